/*
 * Holds the rules of a grid of cut plates: how its columns are edited, which thicknesses can be
 * picked, how rows turn into records and back, and whether the list is valid. editConfig and
 * checkList both take the thickness choices and must get the same list, or the grid would offer
 * values that the check refuses. Cells are read through a CellReader callback, and the mark, count
 * and row-walking steps are delegated to cutlistrows. checkList has to pass before recordsOf is
 * used, because the conversion has no way to report a bad cell.
 */
#include "plate_cut_list.h"

#include "choice_sort.h"
#include "cut_list_rows.h"
#include "number_text.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "trim_text.h"

namespace platelist {

// The cutlistrows calls below are told the thickness and count columns but not the mark column, so
// both constants have to agree. Moving the mark in one enum alone stops the build here.
static_assert(MarkColumn == cutlistrows::MarkColumn);

using celledit::CellEditor;
using celledit::CellReader;
using celledit::ColumnSpec;

celledit::GridEditConfig editConfig(const QStringList& thicknessChoices)
{
    const QStringList shapes = {RectangleChoice, CircleChoice};
    celledit::GridEditConfig config;
    // The position in this list is the grid column, so the entries must follow the order of the
    // Column enum.
    config.columns = {
        ColumnSpec{},                                                   // row numbers
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("a-e.0")},
        ColumnSpec{.editor = CellEditor::ComboBox, .keyClasses = QStringLiteral("0"), .choices = thicknessChoices},
        ColumnSpec{.editor = CellEditor::ComboBox, .keyClasses = QStringLiteral("0"), .choices = shapes},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral(".0")},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral(".0")},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("0")},
    };
    config.capacity = DataRows;
    // Thickness and shape are both combo columns with different lists, so the box has to be
    // refilled when it moves between them.
    config.refillChoices = true;
    config.comboKeys = true;
    config.sortRule = editcmd::SortRule::Thickness;
    return config;
}

FitColumns fitColumns()
{
    // The 2 is the number that CircleChoice begins with, the same value recordOf tests for a
    // circle.
    return FitColumns{.x = XColumn, .y = YColumn, .shape = ShapeColumn, .circleShape = 2, .section = ThicknessColumn};
}

QStringList ThicknessChoices(const CommaTable& stockTypes, const QString& stockKind)
{
    QStringList list;
    const qsizetype bracket = stockKind.indexOf(QLatin1Char('['));
    // "SS400[PL]" gives the grade "SS400". A text that starts with "[" gives an empty grade and
    // therefore no choices.
    const QString grade = bracket < 0 ? stockKind : stockKind.left(bracket);
    if (NoSpc(grade).isEmpty())
        return list;
    for (int row = 1; row <= stockTypes.rows(); ++row) {
        if (!SameKey(stockTypes.value(StockTypeTable::Grade, row), grade))
            continue;
        const QString a = stockTypes.value(StockTypeTable::A, row);
        if (!list.contains(a))
            list.append(a);
    }
    choicesort::sortByNumber(list);
    return list;
}

std::array<QString, ColumnCount> cellsOf(const CutPieceRecord& record)
{
    // The thickness is kept as stored, blank padding included: the list has always loaded it so.
    std::array<QString, ColumnCount> cells = cutlistrows::cellsOf<ColumnCount>(record, {ThicknessColumn, CountColumn});
    cells[ShapeColumn] = record.Shape == 1 ? RectangleChoice : CircleChoice;
    cells[XColumn] = numtext::strSingle(record.X);
    cells[YColumn] = numtext::strSingle(record.Y);
    return cells;
}

CutPieceRecord recordOf(const CellReader& cell, int row, int16_t position, const FitContext& context)
{
    const int16_t shape = numtext::toInt16(numtext::readNumber(cell(row, ShapeColumn)));
    const float x = celledit::singleOf(cell(row, XColumn));
    // Whatever is left in the Y cell of a circle is ignored: X 300 with Y 50 is stored as 300 by
    // 300.
    const float y = shape == 2 ? x : celledit::singleOf(cell(row, YColumn));
    return cutlistrows::recordOf(cell, row, position, context, {ThicknessColumn, CountColumn}, shape, x, y);
}

std::vector<CutPieceRecord> recordsOf(const CellReader& cell, int rows, const FitContext& context)
{
    return cutlistrows::recordsOf(cell, rows, context, recordOf);
}

namespace {

using celledit::fitsSingle;

std::optional<CellFailure> checkRow(const CellReader& cell, int row, const QStringList& choices)
{
    auto fail = [row](int col, const QString& message) { return CellFailure{row, col, message}; };
    if (auto failure = cutlistrows::markFailure(cell, row, BadMarkText))
        return failure;

    const QString thickness = NoSpc(cell(row, ThicknessColumn));
    if (thickness.isEmpty())
        return fail(ThicknessColumn, NoThicknessText);
    if (!choices.contains(thickness))
        return fail(ThicknessColumn, BadThicknessText);

    const QString shapeText = NoSpc(cell(row, ShapeColumn));
    if (shapeText.isEmpty())
        return fail(ShapeColumn, NoShapeText);
    const double shape = numtext::readNumber(shapeText);
    // The number is compared before any rounding. A typed "1.5" is refused here, whereas recordOf
    // would round it to 2 and store a circle.
    if (shape != 1 && shape != 2)
        return fail(ShapeColumn, BadShapeText);

    const double x = numtext::readNumber(cell(row, XColumn));
    if (shape == 1) {
        const double y = numtext::readNumber(cell(row, YColumn));
        // Both sizes are tested for being positive before either is tested for being too large, so
        // a huge X beside a Y of 0 reports Y first. Writing the test as !(x > 0) also refuses a
        // NaN, which x <= 0 would let through.
        if (!(x > 0))
            return fail(XColumn, RectangleSizeText);
        if (!(y > 0))
            return fail(YColumn, RectangleSizeText);
        if (!fitsSingle(x))
            return fail(XColumn, HugeXText);
        if (!fitsSingle(y))
            return fail(YColumn, HugeYText);
    } else {
        // Y is not examined for a circle, since recordOf replaces it with X.
        if (!(x > 0))
            return fail(XColumn, CircleSizeText);
        if (!fitsSingle(x))
            return fail(XColumn, HugeXText);
    }

    return cutlistrows::countFailure(cell, row, CountColumn, NoCountText, HugeCountText);
}

}  // namespace

std::optional<CellFailure> checkList(const CellReader& cell, int rows, const QStringList& thicknessChoices)
{
    return cutlistrows::checkList(cell, rows, CountColumn, NoMarkText,
                                  [&](int row) { return checkRow(cell, row, thicknessChoices); });
}

}  // namespace platelist
