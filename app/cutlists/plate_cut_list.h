#pragma once
// The plate cut list of frmInp3 apart from its widgets: the grid's columns and their editing,
// the plate-thickness choices, the mapping between grid rows and CutPieceRecords, and the check
// of the list (CheckInput's two passes).
//
// Grid: column 0 the row numbers, then 1 mark, 2 thickness, 3 shape ("1:矩形" / "2:円"),
// 4 X, 5 Y (ignored for circles), 6 required count; row 0 the headers.
//
// Numbers are read from cells with the one lenient reading (numtext::readNumber): blanks are
// skipped anywhere and reading stops at the first character that cannot go on ("1 200" is
// 1200, "12abc" is 12, "1:矩形" is 1); counts and shapes are rounded halves to even.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "cell_editing.h"
#include "cut_piece_record.h"
#include "fit_context.h"

class CommaTable;

namespace platelist {

enum Column { NumberColumn = 0, MarkColumn, ThicknessColumn, ShapeColumn, XColumn, YColumn, CountColumn };
inline constexpr int ColumnCount = 7;
inline constexpr int DataRows = 6000;

inline const QString RectangleChoice = QStringLiteral("1:矩形");
inline const QString CircleChoice = QStringLiteral("2:円");

// Messages of the check, in the order of the checks. The last four refuse values a record
// cannot hold, which the 80-byte record would otherwise store wrongly.
inline const QString NoMarkText = QStringLiteral("切り板マークは必ず入力してください。");
inline const QString BadMarkText = QStringLiteral("切り板マークに使用できない文字が含まれています。");
inline const QString NoThicknessText = QStringLiteral("板厚は必ず入力してください。");
inline const QString BadThicknessText = QStringLiteral("板厚は、選択肢の中から選んでください。");
inline const QString NoShapeText = QStringLiteral("形は必ず入力してください。");
inline const QString BadShapeText = QStringLiteral("形は、選択肢の中から選んでください。");
inline const QString RectangleSizeText =
    QStringLiteral("タイプ＝1:矩形　の場合、Ｘ(ａ）寸法と、Ｙ（ｂ）寸法は必ず０より大きい数値を入力してください。");
inline const QString CircleSizeText =
    QStringLiteral("タイプ＝2:円　の場合、Ｘ(ａ）寸法（＝径）は必ず０より大きい数値を入力してください。");
inline const QString HugeXText = QStringLiteral("Ｘ(ａ）寸法は、大きすぎるため登録できません。");
inline const QString HugeYText = QStringLiteral("Ｙ（ｂ）寸法は、大きすぎるため登録できません。");
inline const QString NoCountText = QStringLiteral("必要枚数は必ず０より大きい数値を入力してください。");
inline const QString HugeCountText = QStringLiteral("必要枚数は３２７６７以下の数値を入力してください。");

// The column configuration of the cell editing, with these thickness choices in column 2.
celledit::GridEditConfig editConfig(const QStringList& thicknessChoices);

// The cells a row's fit is computed from: X, Y (a circle's Y is its X) and the thickness.
FitColumns fitColumns();

// The thickness choices of a model: the size-a texts (field 4, as the table holds them) of the
// stock-type rows whose grade SameKey-matches the grade of the stock kind (its text before the
// first "["), each distinct text once, in ascending numeric order by an exchange sort (two texts
// of equal value both stay, in the order the sort leaves them). A stock kind without a grade
// offers nothing.
QStringList ThicknessChoices(const CommaTable& stockTypes, const QString& stockKind);

// The cells of a grid row (columns 1 ... 6; element 0 unused) of a stored record: the mark
// trimmed, the thickness field as stored (blank padding included), the shape as its choice
// text ("2:円" for any shape but 1), X, Y and Count in the runtime's number form (" 1200").
std::array<QString, ColumnCount> cellsOf(const CutPieceRecord& record);

// The record of a grid row at a position of the saved list (its RowNumber), its fit class
// from the context. A circle stores Y = X.
CutPieceRecord recordOf(const celledit::CellReader& cell, int row, int16_t position, const FitContext& context);

// The records of the filled rows (those with a mark) of data rows 1 ... rows, in grid order,
// numbered 1, 2, 3 ... without gaps; element 0 unused.
std::vector<CutPieceRecord> recordsOf(const celledit::CellReader& cell, int rows, const FitContext& context);

using CellFailure = celledit::CellFailure;

// The first failure of data rows 1 ... rows: pass 1 finds a row with data but no mark; pass 2
// checks the rows with a mark in row order (thickness, shape, sizes, count). None when the list
// is valid.
std::optional<CellFailure> checkList(const celledit::CellReader& cell, int rows, const QStringList& thicknessChoices);

}  // namespace platelist
