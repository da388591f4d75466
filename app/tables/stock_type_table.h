#pragma once
// The stock-type table of frmInpDef1 apart from its widgets: the grid's columns and their
// editing, the check of the table (CheckInput's two passes) and its messages.
//
// Grid: column 0 the row numbers, then 1 材質名 (grade), 2 材料名 (material name), 3 タイプ
// (one of the five type texts), 4 a, 5 b, 6 unit weight; row 0 the headers. Cells hold text;
// sizes are read as numbers only to check them (numtext::readNumber, the one lenient reading:
// "3.2mm" is 3.2, "abc" is 0).

#include <QString>
#include <QStringList>
#include <optional>

#include "cell_editing.h"
#include "table_editing.h"

namespace stocktypes {

enum Column { NumberColumn = 0, GradeColumn, MaterialColumn, TypeColumn, AColumn, BColumn, WeightColumn };
inline constexpr int ColumnCount = 7;

// The table file in messages.
inline const QString FileLabel = QStringLiteral("定板種別定義（DEF1.TBL）");

// The five section types, in the order of the type combo (a digit 1 ... 5 picks one).
inline const QString PlateType = QStringLiteral("①板");
inline const QString BarType = QStringLiteral("②棒");
inline const QString PipeType = QStringLiteral("③パイプ");
inline const QString StripType = QStringLiteral("④帯板");
inline const QString SectionType = QStringLiteral("⑤型鋼");
QStringList typeChoices();

// The names of data columns 1 ... 6 in the storage refusal's message.
QStringList columnNames();

inline const QString NoGradeText = QStringLiteral("材質名は必ず入力してください。");
inline const QString NoMaterialText = QStringLiteral("材料名は必ず入力してください。");
inline const QString NoTypeText = QStringLiteral("タイプは必ず入力してください。");
inline const QString BadTypeText = QStringLiteral("タイプは、選択肢の中から選んでください。");
inline const QString PlateSizeText =
    QStringLiteral("タイプ＝①板　の場合、ａ（＝板厚）は必ず０より大きい数値を入力してください。");
inline const QString BarSizeText =
    QStringLiteral("タイプ＝②棒　の場合、ｂ（＝径）は必ず０より大きい数値を入力してください。");
inline const QString PipeSizeText = QStringLiteral(
    "タイプ＝③パイプ　の場合、ａ（＝厚み）と、ｂ（＝径）は必ず０より大きい数値を入力してください。");
inline const QString StripSizeText =
    QStringLiteral("タイプ＝④帯板　の場合、ａと、ｂは必ず０より大きい数値を入力してください。");

// The cell editing: text boxes on every column but タイプ, whose combo box holds the five types
// (filled once) and takes any typed text; grade and material name take any key, a, b and the
// unit weight digits and the point. The grid holds `capacity` data rows.
celledit::GridEditConfig editConfig(int capacity = tableedit::DataRows);

// The first failure of data rows 1 ... rows. Pass 1: a row with an empty grade but text in
// another column, at column 1. Pass 2 (only when pass 1 found nothing), over the rows with a
// grade in row order: the storage refusal, then material name, type, and the sizes the type
// needs (> 0). None when the table may be stored.
std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows);

}  // namespace stocktypes
