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
        {CellEditor::None, {}, {}, false},
        {CellEditor::TextBox, any, {}, false},
        {CellEditor::TextBox, any, {}, false},
        {CellEditor::ComboBox, QStringLiteral("0"), typeChoices(), false},
        {CellEditor::TextBox, decimal, {}, false},
        {CellEditor::TextBox, decimal, {}, false},
        {CellEditor::TextBox, decimal, {}, false},
    };
    config.capacity = capacity;
    config.refillChoices = false;
    config.comboKeys = false;
    config.sortRule = editcmd::SortRule::None;   // the table has no sort entry
    return config;
}

std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows)
{
    auto text = [&](int r, int c) { return NoSpc(cell(r, c)); };
    auto positive = [&](int r, int c) { return numtext::readNumber(cell(r, c)) > 0; };

    for (int r = 1; r <= rows; ++r) {
        if (!text(r, GradeColumn).isEmpty())
            continue;
        for (int c = MaterialColumn; c <= WeightColumn; ++c) {
            if (!text(r, c).isEmpty())
                return tableedit::CellFailure{r, GradeColumn, NoGradeText};
        }
    }

    const QStringList names = columnNames();
    const QStringList types = typeChoices();
    for (int r = 1; r <= rows; ++r) {
        if (text(r, GradeColumn).isEmpty())
            continue;
        if (auto failure = tableedit::storageFailure(cell, r, names))
            return failure;
        if (text(r, MaterialColumn).isEmpty())
            return tableedit::CellFailure{r, MaterialColumn, NoMaterialText};
        const QString type = text(r, TypeColumn);
        if (type.isEmpty())
            return tableedit::CellFailure{r, TypeColumn, NoTypeText};
        if (!types.contains(type))
            return tableedit::CellFailure{r, TypeColumn, BadTypeText};
        const bool a = positive(r, AColumn), b = positive(r, BColumn);
        if (type == PlateType && !a)
            return tableedit::CellFailure{r, AColumn, PlateSizeText};
        if (type == BarType && !b)
            return tableedit::CellFailure{r, BColumn, BarSizeText};
        if (type == PipeType && !(a && b))
            return tableedit::CellFailure{r, a ? BColumn : AColumn, PipeSizeText};
        if (type == StripType && !(a && b))
            return tableedit::CellFailure{r, a ? BColumn : AColumn, StripSizeText};
    }
    return std::nullopt;
}

}  // namespace stocktypes
