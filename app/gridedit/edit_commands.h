#pragma once
// The Edit menu's row commands of the grid editors (insert, delete, sort) apart from the
// widgets, over the grid's data cells: rows 1 ... dataRows, columns 1 ... dataCols. Rows move
// cell by cell, so a cell may hold any text (a TAB or a CR from a paste included).
//
// A row is filled when its first data column, trimmed (NoSpc), is not empty; text in the other
// columns does not count. Insert and delete move rows only down to the last filled row: the
// rows below it are free, even when other columns hold text.

#include <QString>
#include <functional>
#include <vector>

namespace editcmd {

using CellReader = std::function<QString(int row, int col)>;
using CellWriter = std::function<void(int row, int col, const QString& text)>;

// The last filled row of rows from ... to, 0 when none of them is.
int lastFilledRow(const CellReader& cell, int from, int to);

// Insert row at the current row r. Refused when the last data row is filled (wherever r is);
// nothing to do when no row from r down is filled; otherwise rows r ... lastFilled move down
// by one (the unfilled row below them is overwritten) and row r is emptied.
enum class InsertOutcome { Refused, Nothing, Done };
struct InsertPlan {
    InsertOutcome outcome = InsertOutcome::Nothing;
    int row = 0;          // r
    int lastFilled = 0;   // L
};
InsertPlan planInsert(const CellReader& cell, int dataRows, int currentRow);
void insertRow(const InsertPlan& plan, const CellReader& cell, const CellWriter& write, int dataCols);

// Delete the rows first ... last (the current row and the selection's end row, in either
// order; the selected columns do not matter). The rows below them down to the last filled one
// move up; the rows left over at the end of that stretch are emptied; rows below it stay.
struct DeletePlan {
    int first = 0;        // r1
    int last = 0;         // r2
    int lastFilled = 0;   // L: the last filled row below r2, r2 when there is none
};
DeletePlan planDelete(const CellReader& cell, int dataRows, int currentRow, int selectionEndRow);
void deleteRows(const DeletePlan& plan, const CellReader& cell, const CellWriter& write, int dataCols);

// Sort of the cut lists by their column 2. The rows 1 ... n take part, where row n + 1 is the
// first row whose column 2 is empty once trimmed (n = dataRows when none is); the rows after it
// keep their places. The order is the one the exchange loops leave (for j = 1 ... n - 1, for
// k = j + 1 ... n: rows j and k change places when row j must come after row k), which is
// ascending by number but not stable; equal numbers are ordered by mark (column 1, compared by
// UTF-16 code units) only between rows whose keys are the same text as it stands, untrimmed.
//  - Thickness (plate list): j after k when the number of j's key is greater.
//  - SectionSize (bar and frame lists): a = the number before the key's first "*" (the whole
//    key without one), b = the number after it (0 without one); j after k when a is greater,
//    or a is equal and b is greater.
// Numbers are read leniently (numtext::readNumber: blanks skipped, 0 for no number).
enum class SortRule { None, Thickness, SectionSize };

// The menu caption of a sort rule ("板厚で整列(&A)", "棒径で整列(&A)"); empty for None.
QString sortCaption(SortRule rule);

// The rows the sort takes part: n.
int sortedRowCount(const CellReader& cell, int dataRows);

// The order the sort leaves rows 1 ... n in: element i - 1 is the row that lands on row i.
// Each row's keys are read once.
std::vector<int> sortOrder(const CellReader& cell, int rowCount, SortRule rule);

// Sorts the grid's rows in place; returns n.
int sortRows(SortRule rule, const CellReader& cell, const CellWriter& write, int dataRows, int dataCols);

// The message of a refused insert: "最大データ数＝１０００です。これ以上挿入できません。" with the
// grid's number of data rows in full-width digits.
QString capacityText(int dataRows);

// The message after a paste whose last rows fell beyond the last data row.
QString pasteOverflowText(int rowsLeftOut);

}  // namespace editcmd
