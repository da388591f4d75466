#pragma once
// Kestrin's option list: the captions of the help window, and the tool's own version
// information (its description and the legal notice the help window shows).

#include <QString>
#include <vector>

namespace kestrin {

// The window caption, the report box's title and the tool's file description.
inline const QString kProgramCaption = QStringLiteral("Kestrin Program");

// The legal notice of the tool's version information.
QString LegalNotice();

// The index of the legal-notice label in HelpLabels (the other labels are Lab(0) to Lab(9)).
inline constexpr int kLegalNoticeLabel = -1;

struct HelpLabel {
    int index;        // Lab(index), or kLegalNoticeLabel
    int top;          // twips
    QString caption;  // lines separated by "\n"
};

// The labels from top to bottom.
std::vector<HelpLabel> HelpLabels(const QString& legalNotice);

// The option list as lines of text, for a terminal.
QString HelpText(const QString& legalNotice);

}  // namespace kestrin
