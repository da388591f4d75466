#pragma once
// The standard plate size table of frmInpDef2 apart from its widgets: the grid's columns and
// their editing, the check of the table (CheckInput's two passes) and 初期値's material names.
//
// Grid: column 0 the row numbers, then 1 材料名 (material name), 2 X and 3 Y in mm; row 0 the
// headers. Cells hold text; the sizes are stored as typed (trimmed) and never read as numbers.

#include <QString>
#include <QStringList>
#include <optional>

#include "cell_editing.h"
#include "stock_tables.h"
#include "table_editing.h"

namespace platesizes {

enum Column { NumberColumn = 0, MaterialColumn, XColumn, YColumn };
inline constexpr int ColumnCount = 4;

// The names of data columns 1 ... 3 in the storage refusal's message.
QStringList columnNames();

inline const QString NoMaterialText = QStringLiteral("材料名は必ず入力してください。");
inline const QString NoXText = QStringLiteral("Ｘ寸法(mm)は必ず入力してください。");
inline const QString FillQuestionText = QStringLiteral(
    "定板種別定義テーブルより材料名を抽出します。現在のデータは消去されますが、よろしいですか。");

// The cell editing: text boxes only; the material name takes any key, X and Y digits and the
// point. The grid holds `capacity` data rows.
celledit::GridEditConfig editConfig(int capacity = tableedit::DataRows);

// The first failure of data rows 1 ... rows. Pass 1: a row with an empty material name but an
// X or Y, at column 1. Pass 2 (only when pass 1 found nothing), over the rows with a material
// name in row order: the storage refusal, then an empty X at column 2. Y is never required.
std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows);

// 初期値: the material names (field 2) of the stock-type table, each once, in the order of
// their first row; names are compared exactly as the reader gave them. Rows without a name are
// passed over.
QStringList distinctMaterialNames(const CommaTable& stockTypes);

}  // namespace platesizes
