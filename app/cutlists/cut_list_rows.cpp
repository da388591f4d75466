/*
 * Turns grid rows into records and checks them, reading cells through a CellReader so that no
 * widget is needed. recordsOf and checkList skip a row by the same test, an empty trimmed mark, so
 * the rows checked in detail are the rows that become records. The single checks return a failure
 * with its cell, or nothing when the value passes. recordOf refuses nothing itself, so bad values
 * have to be caught by the checks beforehand.
 */
#include "cut_list_rows.h"

#include "number_text.h"
#include "trim_text.h"

namespace cutlistrows {

using celledit::CellFailure;
using celledit::CellReader;

CutPieceRecord recordOf(const CellReader& cell, int row, int16_t position, const FitContext& context,
                        RecordColumns columns, int16_t shape, float x, float y)
{
    CutPieceRecord r;
    const QString section = NoSpc(cell(row, columns.section));
    r.setMark(NoSpc(cell(row, MarkColumn)));
    r.setSectionSizeText(section);
    r.Shape = shape;
    r.X = x;
    r.Y = y;
    r.Count = numtext::toInt16(numtext::readNumber(cell(row, columns.count)));
    r.FitClass = classifyPiece(context, x, y, section);
    r.RowNumber = position;
    return r;
}

std::vector<CutPieceRecord> recordsOf(const CellReader& cell, int rows, const FitContext& context,
                                      const RecordOf& recordOf)
{
    // The blank element 0 makes size() the position of the next record: with marks on rows 1 and 4
    // only, row 4 is given position 2.
    std::vector<CutPieceRecord> records(1);
    for (int row = 1; row <= rows; ++row) {
        if (NoSpc(cell(row, MarkColumn)).isEmpty())
            continue;
        records.push_back(recordOf(cell, row, int16_t(records.size()), context));
    }
    return records;
}

std::optional<CellFailure> checkList(const CellReader& cell, int rows, int countColumn, const QString& noMarkText,
                                     const RowCheck& checkRow)
{
    // recordsOf would drop a row without a mark and lose its other cells, so such a row is a
    // failure. This pass covers the whole list first: a missing mark in row 9 is reported before a
    // bad size in row 2.
    for (int row = 1; row <= rows; ++row) {
        if (!NoSpc(cell(row, MarkColumn)).isEmpty())
            continue;
        for (int col = MarkColumn + 1; col <= countColumn; ++col)
            if (!NoSpc(cell(row, col)).isEmpty())
                return CellFailure{row, MarkColumn, noMarkText};
    }
    for (int row = 1; row <= rows; ++row) {
        if (NoSpc(cell(row, MarkColumn)).isEmpty())
            continue;
        if (auto failure = checkRow(row))
            return failure;
    }
    return std::nullopt;
}

std::optional<CellFailure> markFailure(const CellReader& cell, int row, const QString& badMarkText)
{
    if (!celledit::canStore(NoSpc(cell(row, MarkColumn))))
        return CellFailure{row, MarkColumn, badMarkText};
    return std::nullopt;
}

std::optional<CellFailure> sectionFailure(const CellReader& cell, int row, int col, const QStringList& choices,
                                          bool emptyIsMissing, const SectionMessages& messages)
{
    const QString section = NoSpc(cell(row, col));
    if (section.isEmpty() && emptyIsMissing)
        return CellFailure{row, col, messages.missing};
    // An empty size that does not count as missing comes here too, and passes only if the choices
    // contain an empty string.
    if (!choices.contains(section))
        return CellFailure{row, col, messages.notAChoice};
    if (!celledit::canStore(section))
        return CellFailure{row, col, messages.unstorable};
    return std::nullopt;
}

std::optional<CellFailure> countFailure(const CellReader& cell, int row, int col, const QString& noCountText,
                                        const QString& hugeCountText)
{
    // Rounded before both limits are tested, so they apply to the whole number: 0.5 becomes 0 and
    // is refused, 1.5 becomes 2, and 32767.4 becomes 32767 and passes.
    const double count = numtext::roundHalfEven(numtext::readNumber(cell(row, col)));
    // Written as a negation so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(count > 0))
        return CellFailure{row, col, noCountText};
    if (count > 32767)
        return CellFailure{row, col, hugeCountText};
    return std::nullopt;
}

}  // namespace cutlistrows
