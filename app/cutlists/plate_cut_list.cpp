#include "plate_cut_list.h"

#include "choice_sort.h"
#include "cp932.h"
#include "number_text.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "trim_text.h"

namespace platelist {

using celledit::CellEditor;
using celledit::CellReader;
using celledit::ColumnSpec;

celledit::GridEditConfig editConfig(const QStringList& thicknessChoices)
{
    celledit::GridEditConfig config;
    config.columns = {
        ColumnSpec{},                                                   // row numbers
        ColumnSpec{CellEditor::TextBox, QStringLiteral("a-e.0"), {}, false},
        ColumnSpec{CellEditor::ComboBox, QStringLiteral("0"), thicknessChoices, false},
        ColumnSpec{CellEditor::ComboBox, QStringLiteral("0"), {RectangleChoice, CircleChoice}, false},
        ColumnSpec{CellEditor::TextBox, QStringLiteral(".0"), {}, true},
        ColumnSpec{CellEditor::TextBox, QStringLiteral(".0"), {}, true},
        ColumnSpec{CellEditor::TextBox, QStringLiteral("0"), {}, false},
    };
    config.capacity = DataRows;
    config.refillChoices = true;
    config.comboKeys = true;
    config.fit = celledit::FitColumns{XColumn, YColumn, ShapeColumn, 2, ThicknessColumn};
    config.sortRule = editcmd::SortRule::Thickness;
    return config;
}

QStringList ThicknessChoices(const CommaTable& stockTypes, const QString& stockKind)
{
    QStringList list;
    const qsizetype bracket = stockKind.indexOf(QLatin1Char('['));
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
    std::array<QString, ColumnCount> cells;
    cells[MarkColumn] = NoSpc(record.mark());
    // Kept as stored, blank padding included: the list has always loaded it so.
    cells[ThicknessColumn] = record.sectionSizeText();
    cells[ShapeColumn] = record.Shape == 1 ? RectangleChoice : CircleChoice;
    cells[XColumn] = numtext::strSingle(record.X);
    cells[YColumn] = numtext::strSingle(record.Y);
    cells[CountColumn] = numtext::strInt(record.Count);
    return cells;
}

CutPieceRecord recordOf(const CellReader& cell, int row, int16_t position, const FitContext& context)
{
    CutPieceRecord r;
    const QString thickness = NoSpc(cell(row, ThicknessColumn));
    r.setMark(NoSpc(cell(row, MarkColumn)));
    r.setSectionSizeText(thickness);
    r.Shape = numtext::toInt16(numtext::readNumber(cell(row, ShapeColumn)));
    r.X = celledit::singleOf(cell(row, XColumn));
    r.Y = r.Shape == 2 ? r.X : celledit::singleOf(cell(row, YColumn));
    r.Count = numtext::toInt16(numtext::readNumber(cell(row, CountColumn)));
    r.FitClass = classifyPiece(context, r.X, r.Y, thickness);
    r.RowNumber = position;
    return r;
}

std::vector<CutPieceRecord> recordsOf(const CellReader& cell, int rows, const FitContext& context)
{
    std::vector<CutPieceRecord> records(1);
    for (int row = 1; row <= rows; ++row) {
        if (NoSpc(cell(row, MarkColumn)).isEmpty())
            continue;
        records.push_back(recordOf(cell, row, int16_t(records.size()), context));
    }
    return records;
}

namespace {

using celledit::fitsSingle;

std::optional<CellFailure> checkRow(const CellReader& cell, int row, const QStringList& choices)
{
    auto fail = [row](int col, const QString& message) { return CellFailure{row, col, message}; };
    if (!cp932::canEncode(NoSpc(cell(row, MarkColumn))))
        return fail(MarkColumn, BadMarkText);

    const QString thickness = NoSpc(cell(row, ThicknessColumn));
    if (thickness.isEmpty())
        return fail(ThicknessColumn, NoThicknessText);
    if (!choices.contains(thickness))
        return fail(ThicknessColumn, BadThicknessText);

    const QString shapeText = NoSpc(cell(row, ShapeColumn));
    if (shapeText.isEmpty())
        return fail(ShapeColumn, NoShapeText);
    const double shape = numtext::readNumber(shapeText);
    if (shape != 1 && shape != 2)
        return fail(ShapeColumn, BadShapeText);

    const double x = numtext::readNumber(cell(row, XColumn));
    if (shape == 1) {
        const double y = numtext::readNumber(cell(row, YColumn));
        if (!(x > 0))
            return fail(XColumn, RectangleSizeText);
        if (!(y > 0))
            return fail(YColumn, RectangleSizeText);
        if (!fitsSingle(x))
            return fail(XColumn, HugeXText);
        if (!fitsSingle(y))
            return fail(YColumn, HugeYText);
    } else {
        if (!(x > 0))
            return fail(XColumn, CircleSizeText);
        if (!fitsSingle(x))
            return fail(XColumn, HugeXText);
    }

    // The count is stored rounded: a count that rounds to 0 is no count.
    const double count = numtext::roundHalfEven(numtext::readNumber(cell(row, CountColumn)));
    if (!(count > 0))
        return fail(CountColumn, NoCountText);
    if (count > 32767)
        return fail(CountColumn, HugeCountText);
    return std::nullopt;
}

}  // namespace

std::optional<CellFailure> checkList(const CellReader& cell, int rows, const QStringList& thicknessChoices)
{
    for (int row = 1; row <= rows; ++row) {
        if (!NoSpc(cell(row, MarkColumn)).isEmpty())
            continue;
        for (int col = ThicknessColumn; col <= CountColumn; ++col)
            if (!NoSpc(cell(row, col)).isEmpty())
                return CellFailure{row, MarkColumn, NoMarkText};
    }
    for (int row = 1; row <= rows; ++row) {
        if (NoSpc(cell(row, MarkColumn)).isEmpty())
            continue;
        if (auto failure = checkRow(cell, row, thicknessChoices))
            return failure;
    }
    return std::nullopt;
}

}  // namespace platelist
