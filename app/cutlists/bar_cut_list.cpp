/*
 * Supplies what is particular to bars in a cut list: the column rules, the mapping between grid
 * rows and records, and the check of a row. The work shared between lists goes to the cutlistrows
 * helpers, which are told the section and count columns, while the length is handled here. Cells
 * are read through a CellReader, so the mapping and the check need no widget.
 */
#include "bar_cut_list.h"

#include "cut_list_rows.h"
#include "number_text.h"
#include "trim_text.h"

namespace barlist {

// The cutlistrows helpers are not told the mark column, so the two constants must agree or marks
// would be read from the wrong cells.
static_assert(MarkColumn == cutlistrows::MarkColumn);

using celledit::CellEditor;
using celledit::CellFailure;
using celledit::CellReader;
using celledit::ColumnSpec;

celledit::GridEditConfig editConfig(const QStringList& sectionChoices)
{
    celledit::GridEditConfig config;
    // An entry's place in this list is its grid column, so the order must follow the Column enum.
    config.columns = {
        ColumnSpec{},                                                   // row numbers
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("a-e.0")},
        ColumnSpec{.editor = CellEditor::ComboBox, .keyClasses = QStringLiteral("0"), .choices = sectionChoices},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral(".0")},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("0")},
    };
    config.capacity = DataRows;
    config.refillChoices = false;
    config.comboKeys = true;
    config.sortRule = editcmd::SortRule::SectionSize;
    return config;
}

FitColumns fitColumns() { return FitColumns{.x = LengthColumn, .section = SectionColumn}; }

sectionchoices::SectionChoices SectionChoices(const CommaTable& stockTypes, const QString& stockKind)
{
    const sectionchoices::StockKindParts parts = sectionchoices::splitStockKind(stockKind);
    return sectionchoices::build(stockTypes, parts.grade, parts.materialName);
}

std::array<QString, ColumnCount> cellsOf(const CutPieceRecord& record)
{
    std::array<QString, ColumnCount> cells = cutlistrows::cellsOf<ColumnCount>(record, {SectionColumn, CountColumn});
    cells[LengthColumn] = numtext::strSingle(record.X);
    return cells;
}

CutPieceRecord recordOf(const CellReader& cell, int row, int16_t position, const FitContext& context)
{
    // The 0 before the length is the Shape and the one after it is Y.
    return cutlistrows::recordOf(cell, row, position, context, {SectionColumn, CountColumn}, 0,
                                 celledit::singleOf(cell(row, LengthColumn)), 0);
}

std::vector<CutPieceRecord> recordsOf(const CellReader& cell, int rows, const FitContext& context)
{
    return cutlistrows::recordsOf(cell, rows, context, recordOf);
}

namespace {

// Checks the cells from left to right and stops at the first failure.
std::optional<CellFailure> checkRow(const CellReader& cell, int row, const sectionchoices::SectionChoices& choices)
{
    auto fail = [row](int col, const QString& message) { return CellFailure{row, col, message}; };
    if (auto failure = cutlistrows::markFailure(cell, row, BadMarkText))
        return failure;
    if (auto failure = cutlistrows::sectionFailure(cell, row, SectionColumn, choices.texts,
                                                   choices.kind != sectionchoices::ShapedKind,
                                                   {NoSectionText, BadSectionText, UnstorableSectionText}))
        return failure;

    const double length = numtext::readNumber(cell(row, LengthColumn));
    // Written as a negation so that NaN fails as well; length <= 0 would let it through.
    if (!(length > 0))
        return fail(LengthColumn, NoLengthText);
    // Tested while the value is still a double, before recordOf narrows it to a single.
    if (!celledit::fitsSingle(length))
        return fail(LengthColumn, HugeLengthText);

    return cutlistrows::countFailure(cell, row, CountColumn, NoCountText, HugeCountText);
}

}  // namespace

std::optional<CellFailure> checkList(const CellReader& cell, int rows, const sectionchoices::SectionChoices& choices)
{
    return cutlistrows::checkList(cell, rows, CountColumn, NoMarkText,
                                  [&](int row) { return checkRow(cell, row, choices); });
}

}  // namespace barlist
