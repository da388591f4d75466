/*
 * Describes the window-frame grid to the shared cell editing and moves its rows to and from stored
 * records. Text goes in through the CellReader callback, so nothing here touches a widget. The
 * work common to the cut lists is left to cutlistrows; what is added here is width and height,
 * which a frame keeps as single-precision numbers. checkList is the full check before a normal
 * save, while storageFailure looks just at what a record can hold. Both report the row, column and
 * message of the first problem and return nullopt when there is none.
 */
#include "frame_list.h"

#include "cut_list_rows.h"
#include "number_text.h"
#include "trim_text.h"

namespace framelist {

// The cutlistrows helpers find the mark by their own constant, while storageFailure uses the one
// of this namespace. If the two drifted apart, the functions would look at different columns, so
// the build stops instead.
static_assert(MarkColumn == cutlistrows::MarkColumn);

using celledit::CellEditor;
using celledit::CellFailure;
using celledit::CellReader;
using celledit::ColumnSpec;

celledit::GridEditConfig editConfig(const QStringList& sectionChoices)
{
    celledit::GridEditConfig config;
    // The entries are positional: each index has to agree with the Column enumeration.
    config.columns = {
        ColumnSpec{},                                                   // row numbers
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("a-e.0")},
        ColumnSpec{.editor = CellEditor::ComboBox, .keyClasses = QStringLiteral("0"), .choices = sectionChoices},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral(".0")},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral(".0")},
        ColumnSpec{.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("0")},
    };
    config.capacity = DataRows;
    // One fill is enough because a single column uses the combo box and its choices do not depend
    // on the row.
    config.refillChoices = false;
    // Without this flag the form would let typed characters into the combo box without testing
    // them against the key classes.
    config.comboKeys = true;
    config.sortRule = editcmd::SortRule::SectionSize;
    return config;
}

FitColumns fitColumns() { return FitColumns{.x = WidthColumn, .y = HeightColumn, .section = SectionColumn}; }

sectionchoices::SectionChoices SectionChoices(const CommaTable& stockTypes, const QString& stockKind)
{
    return sectionchoices::build(stockTypes, sectionchoices::splitStockKind(stockKind).grade, std::nullopt);
}

std::array<QString, ColumnCount> cellsOf(const CutPieceRecord& record)
{
    std::array<QString, ColumnCount> cells = cutlistrows::cellsOf<ColumnCount>(record, {SectionColumn, CountColumn});
    cells[WidthColumn] = numtext::strSingle(record.X);
    cells[HeightColumn] = numtext::strSingle(record.Y);
    return cells;
}

CutPieceRecord recordOf(const CellReader& cell, int row, int16_t position, const FitContext& context)
{
    return cutlistrows::recordOf(cell, row, position, context, {SectionColumn, CountColumn}, 0,
                                 celledit::singleOf(cell(row, WidthColumn)),
                                 celledit::singleOf(cell(row, HeightColumn)));
}

std::vector<CutPieceRecord> recordsOf(const CellReader& cell, int rows, const FitContext& context)
{
    return cutlistrows::recordsOf(cell, rows, context, recordOf);
}

namespace {

std::optional<CellFailure> checkRow(const CellReader& cell, int row, const QStringList& choices)
{
    auto fail = [row](int col, const QString& message) { return CellFailure{row, col, message}; };
    if (auto failure = cutlistrows::markFailure(cell, row, BadMarkText))
        return failure;
    if (auto failure = cutlistrows::sectionFailure(cell, row, SectionColumn, choices, true,
                                                   {NoSectionText, BadSectionText, UnstorableSectionText}))
        return failure;

    const double w = numtext::readNumber(cell(row, WidthColumn));
    const double h = numtext::readNumber(cell(row, HeightColumn));
    // The negated comparison refuses zero and negative numbers, and a NaN as well, which w <= 0
    // would let through.
    if (!(w > 0))
        return fail(WidthColumn, NoWidthText);
    if (!(h > 0))
        return fail(HeightColumn, NoHeightText);
    // A double can be positive and still too large for the record's field: 1e39 passes the test
    // above but lies beyond the single range of about 3.4e38.
    if (!celledit::fitsSingle(w))
        return fail(WidthColumn, HugeWidthText);
    if (!celledit::fitsSingle(h))
        return fail(HeightColumn, HugeHeightText);

    return cutlistrows::countFailure(cell, row, CountColumn, NoCountText, HugeCountText);
}

}  // namespace

std::optional<CellFailure> checkList(const CellReader& cell, int rows, const QStringList& choices)
{
    return cutlistrows::checkList(cell, rows, CountColumn, NoMarkText,
                                  [&](int row) { return checkRow(cell, row, choices); });
}

std::optional<CellFailure> storageFailure(const CellReader& cell, int rows)
{
    for (int row = 1; row <= rows; ++row) {
        const QString mark = NoSpc(cell(row, MarkColumn));
        // Rows without a mark yield no record, so whatever else they contain cannot spoil the
        // file.
        if (mark.isEmpty())
            continue;
        if (!celledit::canStore(mark))
            return CellFailure{row, MarkColumn, BadMarkText};
        if (!celledit::canStore(NoSpc(cell(row, SectionColumn))))
            return CellFailure{row, SectionColumn, UnstorableSectionText};
        if (!celledit::fitsSingle(numtext::readNumber(cell(row, WidthColumn))))
            return CellFailure{row, WidthColumn, HugeWidthText};
        if (!celledit::fitsSingle(numtext::readNumber(cell(row, HeightColumn))))
            return CellFailure{row, HeightColumn, HugeHeightText};
        // The rounded value is what counts, against the largest 16-bit integer: 32767.4 becomes
        // 32767 and passes, 32767.5 goes to the even 32768 and is refused. An empty or zero count
        // is no failure here.
        if (numtext::roundHalfEven(numtext::readNumber(cell(row, CountColumn))) > 32767)
            return CellFailure{row, CountColumn, HugeCountText};
    }
    return std::nullopt;
}

}  // namespace framelist
