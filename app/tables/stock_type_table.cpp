/*
 * Sets up the columns and type choices of the stock-type grid and decides whether its rows may be
 * stored. typeChoices gives the same list to the combo box and to the check, so the two agree on
 * the permitted types. checkTable lets tableedit::checkRows walk the rows and adds the local
 * checkRow, which ties the required sizes to the type.
 */
#include "stock_type_table.h"

#include "number_text.h"
#include "trim_text.h"

namespace stocktypes {

QStringList typeChoices() { return {PlateType, BarType, PipeType, StripType, SectionType}; }

QStringList columnNames()
{
    return {QStringLiteral("材質名"), QStringLiteral("材料名"), QStringLiteral("タイプ"),
            QStringLiteral("ａ（ｍｍ）"), QStringLiteral("ｂ（ｍｍ）"), QStringLiteral("単位重量")};
}

celledit::GridEditConfig editConfig(int capacity)
{
    using celledit::CellEditor;
    celledit::GridEditConfig config;
    const QString any = QStringLiteral("a-e.0");
    const QString decimal = QStringLiteral(".0");
    config.columns = {
        {.editor = CellEditor::None},
        {.editor = CellEditor::TextBox, .keyClasses = any},
        {.editor = CellEditor::TextBox, .keyClasses = any},
        {.editor = CellEditor::ComboBox, .keyClasses = QStringLiteral("0"), .choices = typeChoices()},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
    };
    config.capacity = capacity;
    // The type list does not depend on other cells, so one filling is enough.
    config.refillChoices = false;
    config.comboKeys = false;
    config.sortRule = editcmd::SortRule::None;   // the table has no sort entry
    return config;
}

namespace {

std::optional<tableedit::CellFailure> checkRow(const celledit::CellReader& cell, int r, const QStringList& types)
{
    auto text = [&](int c) { return NoSpc(cell(r, c)); };
    auto positive = [&](int c) { return numtext::readNumber(cell(r, c)) > 0; };
    if (text(MaterialColumn).isEmpty())
        return tableedit::CellFailure{r, MaterialColumn, NoMaterialText};
    const QString type = text(TypeColumn);
    if (type.isEmpty())
        return tableedit::CellFailure{r, TypeColumn, NoTypeText};
    // The combo box takes typed text, so the type is tested here. Without this an unknown type
    // would match none of the branches below and pass with no size check.
    if (!types.contains(type))
        return tableedit::CellFailure{r, TypeColumn, BadTypeText};
    const bool a = positive(AColumn), b = positive(BColumn);
    if (type == PlateType && !a)
        return tableedit::CellFailure{r, AColumn, PlateSizeText};
    if (type == BarType && !b)
        return tableedit::CellFailure{r, BColumn, BarSizeText};
    // The failure points at the first missing size: a = 3.2 with b empty gives column b, while
    // both empty gives column a.
    if (type == PipeType && !(a && b))
        return tableedit::CellFailure{r, a ? BColumn : AColumn, PipeSizeText};
    if (type == StripType && !(a && b))
        return tableedit::CellFailure{r, a ? BColumn : AColumn, StripSizeText};
    // A section type gets here without a size test, and so does a plate whose b is empty; the unit
    // weight is not checked for any type.
    return std::nullopt;
}

}  // namespace

std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows)
{
    static_assert(GradeColumn == 1);
    const QStringList types = typeChoices();
    return tableedit::checkRows(cell, rows, columnNames(), NoGradeText, [&](int r) { return checkRow(cell, r, types); });
}

}  // namespace stocktypes
