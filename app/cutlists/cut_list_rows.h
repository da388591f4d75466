#pragma once
// What the plate, bar and frame lists do the same way with their grid rows, apart from the
// widgets: a row counts when it has a mark (column 1 of each list); its data columns follow
// the mark up to the required count, the last column. Each list hands over how it maps a row
// to a record and how it checks one, and its own messages.

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "cell_editing.h"
#include "cut_piece_record.h"
#include "fit_context.h"
#include "number_text.h"
#include "trim_text.h"

namespace cutlistrows {

inline constexpr int MarkColumn = 1;

// The columns a list keeps besides the mark: the section size (the plate list's thickness)
// and the required count.
struct RecordColumns {
    int section;
    int count;
};

// The cells of a grid row (element 0 unused) as every list fills them from a record: the mark
// trimmed, the section field as stored (blank padding included), the count in the runtime's
// number form. The list adds its sizes (and the plate list its shape).
template <std::size_t N>
std::array<QString, N> cellsOf(const CutPieceRecord& record, RecordColumns columns)
{
    std::array<QString, N> cells;
    cells[MarkColumn] = NoSpc(record.mark());
    cells[std::size_t(columns.section)] = record.sectionSizeText();
    cells[std::size_t(columns.count)] = numtext::strInt(record.Count);
    return cells;
}

// The record of a grid row at a position of the saved list (its RowNumber) with the shape and
// sizes the list read from the row: the trimmed mark and section size, the count rounded, the
// fit class of the sizes and the trimmed section size with the context.
CutPieceRecord recordOf(const celledit::CellReader& cell, int row, int16_t position, const FitContext& context,
                        RecordColumns columns, int16_t shape, float x, float y);

// The records of the rows with a mark among data rows 1 ... rows, in grid order, numbered 1,
// 2, 3 ... without gaps (the position handed to the list's recordOf); element 0 unused.
using RecordOf = std::function<CutPieceRecord(const celledit::CellReader& cell, int row, int16_t position,
                                              const FitContext& context)>;
std::vector<CutPieceRecord> recordsOf(const celledit::CellReader& cell, int rows, const FitContext& context,
                                      const RecordOf& recordOf);

// CheckInput's two passes over data rows 1 ... rows: pass 1 finds a row with data in columns
// 2 ... countColumn but no mark (noMarkText on its mark cell); pass 2 checks the rows with a
// mark in row order. The first failure, none when the list is valid.
using RowCheck = std::function<std::optional<celledit::CellFailure>(int row)>;
std::optional<celledit::CellFailure> checkList(const celledit::CellReader& cell, int rows, int countColumn,
                                               const QString& noMarkText, const RowCheck& checkRow);

// A mark that cannot be stored as it stands (celledit::canStore): a character CP932 cannot
// hold would be stored as "?", a control character (pasted) as it is.
std::optional<celledit::CellFailure> markFailure(const celledit::CellReader& cell, int row, const QString& badMarkText);

// The section size of a bar or frame row: missing, not among the choices, or (a choice read
// from a damaged stock-type table) one that cannot be stored (celledit::canStore). When empty is not missing (the
// section kind ⑤型鋼 of the bar list) an empty size is checked as any other choice.
struct SectionMessages {
    QString missing;
    QString notAChoice;
    QString unstorable;
};
std::optional<celledit::CellFailure> sectionFailure(const celledit::CellReader& cell, int row, int col,
                                                    const QStringList& choices, bool emptyIsMissing,
                                                    const SectionMessages& messages);

// The required count: stored rounded, so a count that rounds to 0 is no count (noCountText);
// one above 32767 cannot be stored (hugeCountText).
std::optional<celledit::CellFailure> countFailure(const celledit::CellReader& cell, int row, int col,
                                                  const QString& noCountText, const QString& hugeCountText);

}  // namespace cutlistrows
