/*
 * Builds the list of section sizes that a grade, and optionally a material name, can be cut from.
 * build walks the stock-type rows, asks offered for the text and kind of each matching row, drops
 * repeated texts and hands the rest to sortSections. The kind found on the way decides whether the
 * second sorting pass runs. splitStockKind stands apart and yields the two trimmed names from a
 * combined text.
 */
#include "section_choices.h"

#include "choice_sort.h"
#include "number_text.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "trim_text.h"

namespace sectionchoices {

StockKindParts splitStockKind(const QString& stockKind)
{
    StockKindParts parts;
    const qsizetype open = stockKind.indexOf(QLatin1Char('['));
    if (open < 0) {
        parts.grade = NoSpc(stockKind);
        return parts;
    }
    parts.grade = NoSpc(stockKind.left(open));
    const qsizetype close = stockKind.lastIndexOf(QLatin1Char(']'));
    // Taking the last "]" keeps inner brackets: "G[a[b]c]" gives "a[b]c". In "A]B[C" the only "]"
    // lies before the "[", so the rest of the text, "C", is taken.
    parts.materialName = NoSpc(close > open ? stockKind.mid(open + 1, close - open - 1) : stockKind.mid(open + 1));
    return parts;
}

namespace {

// The text a counted row offers and its kind; NoKind for a type that offers nothing.
std::pair<QString, int> offered(const CommaTable& t, int row)
{
    const QString type = t.value(StockTypeTable::StockShapeType, row);
    const QString a = NoSpc(t.value(StockTypeTable::A, row));
    const QString b = NoSpc(t.value(StockTypeTable::B, row));
    if (type == QStringLiteral("②棒"))
        return {b, BarKind};
    if (type == QStringLiteral("③パイプ"))
        return {a + QLatin1Char('*') + b, PipeKind};
    if (type == QStringLiteral("④帯板"))
        return {a + QLatin1Char('*') + b, StripKind};
    if (type == QStringLiteral("⑤型鋼"))
        return {QStringLiteral("*"), ShapedKind};
    return {QString(), NoKind};
}

// The second number of a section text: the one after its first "*", or the whole text's.
double secondNumber(const QString& text)
{
    const qsizetype star = text.indexOf(QLatin1Char('*'));
    return numtext::readNumber(star < 0 ? text : text.mid(star + 1));
}

}  // namespace

void sortSections(QStringList& texts, int kind)
{
    choicesort::sortByNumber(texts);
    if (kind != PipeKind && kind != StripKind)
        return;
    // Only entries with equal first numbers are exchanged, so the ascending order of the first
    // pass survives. "30*5", "30*3" becomes "30*3", "30*5".
    choicesort::exchangeSort(texts, [](const QString& later, const QString& earlier) {
        return numtext::readNumber(later) == numtext::readNumber(earlier) && secondNumber(later) < secondNumber(earlier);
    });
}

SectionChoices build(const CommaTable& stockTypes, const QString& grade, const std::optional<QString>& materialName)
{
    SectionChoices choices;
    if (NoSpc(grade).isEmpty())
        return choices;
    for (int row = 1; row <= stockTypes.rows(); ++row) {
        if (!SameKey(NoSpc(stockTypes.value(StockTypeTable::Grade, row)), grade))
            continue;
        // Without a value, rows of any material count; a name that is present is compared even
        // when it is empty.
        if (materialName && !SameKey(NoSpc(stockTypes.value(StockTypeTable::MaterialName, row)), *materialName))
            continue;
        const auto [text, kind] = offered(stockTypes, row);
        if (kind == NoKind)
            continue;
        // Set before the duplicate test, so a repeated text still decides the kind. A pipe row
        // followed by a bar row leaves BarKind, and the second pass is skipped.
        choices.kind = kind;
        if (!choices.texts.contains(text))
            choices.texts.append(text);
    }
    sortSections(choices.texts, choices.kind);
    return choices;
}

}  // namespace sectionchoices
