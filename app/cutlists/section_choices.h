#pragma once
// The section-size choices of the bar list (frmInp4) and the window-frame list (frmInp5): the
// sizes the model's material offers, built from the stock-type table when the list loads.
//
// A stock-type row that counts offers a text by its type (field 3, compared as written):
//   ②棒 b, ③パイプ and ④帯板 a*b, ⑤型鋼 "*", each part trimmed; other types offer nothing.
// Each distinct text is listed once, in ascending order of its numeric value (a*b reads a) by
// the exchange sort of the choice lists. The section kind is the type of the last counted row
// of one of the four types (whether or not its text was new); when it is a pipe or a strip a
// second exchange pass orders texts of equal value by the number after the first "*", a text
// without "*" being read whole ("25" and "25*3" end as "25*3", "25").

#include <QString>
#include <QStringList>
#include <optional>

class CommaTable;

namespace sectionchoices {

enum Kind : int { NoKind = 0, BarKind = 2, PipeKind = 3, StripKind = 4, ShapedKind = 5 };

struct SectionChoices {
    QStringList texts;
    int kind = NoKind;
    bool operator==(const SectionChoices&) const = default;
};

// The grade and material name of a stock kind 材質名[材料名], both trimmed: the grade is the text
// before the first "[" (the whole text without one), the material name the text between that
// "[" and the last "]" (to the end when no "]" follows it; empty without "[").
struct StockKindParts {
    QString grade;
    QString materialName;
};
StockKindParts splitStockKind(const QString& stockKind);

// The choices of the stock-type rows whose grade SameKey-matches `grade` and, when a material
// name is given, whose material name SameKey-matches it too. An empty grade offers nothing.
SectionChoices build(const CommaTable& stockTypes, const QString& grade,
                     const std::optional<QString>& materialName);

// The two sorts above, on a list built in table order.
void sortSections(QStringList& texts, int kind);

}  // namespace sectionchoices
