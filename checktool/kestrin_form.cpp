/*
 * Lays out the option window in two stages and shows reports in a message box. The constructor
 * creates one label per help entry at its design position; Form_Load later fills in the captions,
 * measures them and derives the window width from the widest. Both stages call HelpLabels, so
 * every index Form_Load looks up in Lab must have been added by the constructor.
 */
#include "kestrin_form.h"

#include <QFont>
#include <algorithm>

#include "check_report.h"
#include "dovalib.h"
#include "help_text.h"
#include "message_box.h"
#include "twips.h"

namespace {

constexpr int kLabelLeft = 180;        // twips; also the right margin
constexpr int kTitleDesignLeft = 90;
constexpr int kClientHeight = 4770;

}  // namespace

// Only a null notice is replaced by the default; an empty, non-null one is kept.
KestrinForm::KestrinForm(const QString& legalNotice)
    : Form(QStringLiteral("KestrinForm")),
      m_legalNotice(legalNotice.isNull() ? kestrin::LegalNotice() : legalNotice)
{
    setWindowTitle(kestrin::kProgramCaption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // A fixed-pitch face keeps the colons of the option lines under each other.
    const QFont gothic(QStringLiteral("ＭＳ ゴシック"), 9);
    for (const kestrin::HelpLabel& design : kestrin::HelpLabels(QString())) {
        auto* label = new QLabel(client());
        label->setTextFormat(Qt::PlainText);
        if (design.index == kestrin::kLegalNoticeLabel) {
            LegalNotice = label;
        } else {
            label->setFont(gothic);
            Lab.add(design.index, label);
        }
        twips::move(label, design.index == 0 ? kTitleDesignLeft : kLabelLeft, design.top);
    }
    resize(twips::toPixelsX(6000, this), twips::toPixelsY(kClientHeight, this));
}

void KestrinForm::Form_Load()
{
    int widest = 0;
    for (const kestrin::HelpLabel& help : kestrin::HelpLabels(m_legalNotice)) {
        QLabel* label = help.index == kestrin::kLegalNoticeLabel ? LegalNotice : Lab(help.index);
        label->setText(help.caption);
        label->adjustSize();   // labels size themselves to their text
        widest = std::max(widest, twips::width(label));
    }

    // The borders take up width outside the client area, so they are added on top. With a widest
    // label of 5000 and Lab(1) at 180, the client width becomes 5360.
    const int frame = widthTwips() - scaleWidthTwips();
    setWidthTwips(widest + 2 * twips::left(Lab(1)) + frame);
    setHeightTwips(kClientHeight + nonClientHeightTwips());
    setFixedSize(size());

    // Read again after resizing, since both positions below depend on the final client width.
    const int scaleWidth = scaleWidthTwips();
    twips::setLeft(Lab(0), (scaleWidth - twips::width(Lab(0))) / 2);
    twips::setLeft(LegalNotice, scaleWidth - twips::width(LegalNotice) - twips::left(Lab(1)));

    CenterForm(this);
}

void ShowCheckReport(const std::string& report)
{
    msgbox::show(kestrin::kProgramCaption, kestrin::ReportText(report), msgbox::Buttons::Ok,
                 msgbox::Icon::Information);
}
