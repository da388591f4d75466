#pragma once
// What the three table editors (stock types, standard plate sizes, remnant registration) share
// apart from their widgets: the grid's size, the failure of a check and its two passes over the
// rows, the refusal of values a table file cannot hold, and the rows 登録 stores.
//
// The grid has 1000 data rows and grows, never drops: a table or an import with more rows
// makes it grow up to MaxDataRows; what lies beyond is not read, and the user is told.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "cell_editing.h"
#include "stock_tables.h"

namespace tableedit {

inline constexpr int DataRows = 1000;      // data rows of a new grid
inline constexpr int MaxDataRows = 32767;  // the most the grid grows to

// The data rows a grid needs to show a table of this many rows: DataRows at least, at most
// MaxDataRows.
int gridRowsFor(int tableRows);

// Said when a table or an import has more rows than the grid can grow to.
QString rowsLeftOutText(int tableRows);

// The failure of a check: the cell to make current and its message (the grid editors' own).
using celledit::CellFailure;

// The refusal of a cell whose value the table file cannot hold, tested on every row that is
// stored (its column 1 not empty) before the editor's own tests, columns left to right:
//  - a comma (the row would split there when read back);
//  - a text that starts, once trimmed, with a double quote (the reader would take the fields
//    up to the next quote as one);
//  - once trimmed, a character CP932 cannot hold (the file would store "?") or a control
//    character (celledit::canStore).
// columnNames are the names of data columns 1, 2, ... as the message gives them.
std::optional<CellFailure> storageFailure(const celledit::CellReader& cell, int row, const QStringList& columnNames);
QString unstorableText(const QString& columnName);

// Whether a data row is stored: its column 1 is not empty once trimmed (NoSpc).
bool isStoredRow(const celledit::CellReader& cell, int row);

// A table's check in its two passes over data rows 1 ... rows: pass 1 finds a row that is not
// stored but has text in another data column (noKeyText on its column 1); pass 2 takes the
// stored rows in order, each refused first by storageFailure, then by the table's own
// checkRow. The first failure; none when the table may be stored.
using RowCheck = std::function<std::optional<CellFailure>(int row)>;
std::optional<CellFailure> checkRows(const celledit::CellReader& cell, int rows, const QStringList& columnNames,
                                     const QString& noKeyText, const RowCheck& checkRow);

// The table 登録 stores: the stored rows of data rows 1 ... rows in grid order, numbered 1, 2,
// 3 ... without gaps, each of its `fields` cells trimmed with NoSpc.
CommaTable collectRows(const celledit::CellReader& cell, int rows, int fields);

// The messages of a table file that cannot be read or written: "<label>を読み込めませんでした。"
// and "<label>を保存できませんでした。", each followed by the reason on a line of its own.
QString readFailedText(const QString& label, const QString& reason);
QString saveFailedText(const QString& label, const QString& reason);

// The File menu's words for a file of the user's choice, named by its path.
QString fileReadFailedText(const QString& path, const QString& reason);
QString fileSaveFailedText(const QString& path, const QString& reason);
// The question before a save-as replaces a file: "<path> は既に存在します。" CR LF "上書きしますか？".
QString replaceQuestionText(const QString& path);

// A chosen path as the dialogs hand it over, with leading and trailing blanks removed and,
// when its file name has no extension, "." + ext added ("DEF9" -> "DEF9.TBL").
QString chosenPath(const QString& path, const QString& ext);

}  // namespace tableedit
