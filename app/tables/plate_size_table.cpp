/*
 * Supplies the plate size grid with its column names, editing setup and table check, and picks its
 * initial material names out of the stock-type table. The check leaves the walk over the rows to
 * tableedit::checkRows and adds one rule of its own, a filled X. No state is kept between calls.
 */
#include "plate_size_table.h"

#include <QSet>

#include "trim_text.h"

namespace platesizes {

QStringList columnNames()
{
    return {QStringLiteral("材料名"), QStringLiteral("Ｘ寸法(mm)"), QStringLiteral("Ｙ寸法(mm)")};
}

celledit::GridEditConfig editConfig(int capacity)
{
    using celledit::CellEditor;
    celledit::GridEditConfig config;
    const QString decimal = QStringLiteral(".0");
    // The entries stand in the order of Column, so a new column goes in at the same place here, in
    // the enum and in columnNames().
    config.columns = {
        {.editor = CellEditor::None},
        {.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("a-e.0")},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
    };
    config.capacity = capacity;
    config.refillChoices = false;
    config.comboKeys = false;
    config.sortRule = editcmd::SortRule::None;   // the table has no sort entry
    return config;
}

std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows)
{
    static_assert(MaterialColumn == 1);
    return tableedit::checkRows(cell, rows, columnNames(), NoMaterialText, [&](int r) -> std::optional<tableedit::CellFailure> {
        if (NoSpc(cell(r, XColumn)).isEmpty())
            return tableedit::CellFailure{r, XColumn, NoXText};
        return std::nullopt;
    });
}

QStringList distinctMaterialNames(const CommaTable& stockTypes)
{
    QStringList names;
    // The set answers the duplicate test while the list keeps the order: A, B, A gives A, B.
    QSet<QString> seen;
    for (int r = 1; r <= stockTypes.rows(); ++r) {
        const QString& name = stockTypes(StockTypeTable::MaterialName, r);
        // A row without a name (an empty line of the file) would only leave a gap.
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

}  // namespace platesizes
