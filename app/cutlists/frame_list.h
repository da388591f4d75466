#pragma once
// The window-frame list of frmInp5 apart from its widgets: the grid's columns and their
// editing, the section-size choices of the model's grade, the mapping between grid rows and
// the frame records of KIRIxWAKv3.DAT, and the checks of the list.
//
// Grid: column 0 the row numbers, then 1 mark, 2 section size, 3 width W, 4 height H,
// 5 number of frames; row 0 the headers. A frame is stored as a CutPieceRecord with W in X,
// H in Y and the number of frames in Count.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "cell_editing.h"
#include "cut_piece_record.h"
#include "fit_context.h"
#include "section_choices.h"

class CommaTable;

namespace framelist {

enum Column { NumberColumn = 0, MarkColumn, SectionColumn, WidthColumn, HeightColumn, CountColumn };
inline constexpr int ColumnCount = 6;
inline constexpr int DataRows = 3000;

// Messages of the check, in the order of the checks. BadMarkText, UnstorableSectionText,
// HugeWidthText, HugeHeightText and HugeCountText refuse values the 80-byte record cannot hold.
inline const QString NoMarkText = QStringLiteral("切り棒マークは必ず入力してください。");
inline const QString BadMarkText = QStringLiteral("切り棒マークに使用できない文字が含まれています。");
inline const QString NoSectionText = QStringLiteral("断面サイズは必ず入力してください。");
inline const QString BadSectionText = QStringLiteral("断面サイズは、選択肢の中から選んでください。");
inline const QString UnstorableSectionText = QStringLiteral("断面サイズに使用できない文字が含まれています。");
inline const QString NoWidthText = QStringLiteral("横（Ｗ）は必ず０より大きい数値を入力してください。");
inline const QString NoHeightText = QStringLiteral("縦（Ｈ）は必ず０より大きい数値を入力してください。");
inline const QString HugeWidthText = QStringLiteral("横（Ｗ）は、大きすぎるため登録できません。");
inline const QString HugeHeightText = QStringLiteral("縦（Ｈ）は、大きすぎるため登録できません。");
inline const QString NoCountText = QStringLiteral("必要枠数は必ず０より大きい数値を入力してください。");
inline const QString HugeCountText = QStringLiteral("必要枠数は３２７６７以下の数値を入力してください。");

// The column configuration of the cell editing, with these section choices in column 2 (the
// combo box is filled once). W and H are size columns.
celledit::GridEditConfig editConfig(const QStringList& sectionChoices);

// The cells a row's fit is computed from: the width (X), the height (Y) and the section size.
FitColumns fitColumns();

// The section choices of a model: the stock-type rows whose grade matches the stock kind's;
// the material name plays no part (see section_choices.h).
sectionchoices::SectionChoices SectionChoices(const CommaTable& stockTypes, const QString& stockKind);

// The cells of a grid row (columns 1 ... 5; element 0 unused) of a stored frame: the mark
// trimmed, the section field as stored (blank padding included), W, H and the count in the
// runtime's number form (" 1200").
std::array<QString, ColumnCount> cellsOf(const CutPieceRecord& record);

// The frame record of a grid row at a position of the saved list (its RowNumber): Shape 0,
// FitClass the class of W, H and the trimmed section size with the context, unchanged.
CutPieceRecord recordOf(const celledit::CellReader& cell, int row, int16_t position, const FitContext& context);

// The records of the rows with a mark among data rows 1 ... rows, in grid order, numbered 1,
// 2, 3 ... without gaps; element 0 unused.
std::vector<CutPieceRecord> recordsOf(const celledit::CellReader& cell, int rows, const FitContext& context);

// The first failure of data rows 1 ... rows: pass 1 finds a row with data but no mark; pass 2
// checks the rows with a mark in row order (section size, W, H, count). A choice that CP932
// cannot hold (read from a damaged stock-type table) is refused too.
std::optional<celledit::CellFailure> checkList(const celledit::CellReader& cell, int rows, const QStringList& choices);

// The first row with a mark whose values a record cannot hold (a mark or a section size that
// cannot be stored, celledit::canStore; W or H beyond single precision, a count above 32767): what 棒入力確認 refuses
// before it writes, although it checks nothing else.
std::optional<celledit::CellFailure> storageFailure(const celledit::CellReader& cell, int rows);

}  // namespace framelist
