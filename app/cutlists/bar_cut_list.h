#pragma once
// The bar cut list of frmInp4 apart from its widgets: the grid's columns and their editing, the
// section-size choices of the model's material, the mapping between grid rows and
// CutPieceRecords, and the check of the list (CheckInput's two passes).
//
// Grid: column 0 the row numbers, then 1 mark, 2 section size, 3 bar length, 4 required count;
// row 0 the headers. Numbers are read from cells with the lenient reading of the plate list.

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

namespace barlist {

enum Column { NumberColumn = 0, MarkColumn, SectionColumn, LengthColumn, CountColumn };
inline constexpr int ColumnCount = 5;
inline constexpr int DataRows = 6000;

// Messages of the check, in the order of the checks. BadMarkText, UnstorableSectionText,
// HugeLengthText and HugeCountText refuse values the 80-byte record cannot hold.
inline const QString NoMarkText = QStringLiteral("切り棒マークは必ず入力してください。");
inline const QString BadMarkText = QStringLiteral("切り棒マークに使用できない文字が含まれています。");
inline const QString NoSectionText = QStringLiteral("断面サイズは必ず入力してください。");
inline const QString BadSectionText = QStringLiteral("断面サイズは、選択肢の中から選んでください。");
inline const QString UnstorableSectionText = QStringLiteral("断面サイズに使用できない文字が含まれています。");
inline const QString NoLengthText = QStringLiteral("棒長は必ず０より大きい数値を入力してください。");
inline const QString HugeLengthText = QStringLiteral("棒長は、大きすぎるため登録できません。");
inline const QString NoCountText = QStringLiteral("必要本数は必ず０より大きい数値を入力してください。");
inline const QString HugeCountText = QStringLiteral("必要本数は３２７６７以下の数値を入力してください。");

// The column configuration of the cell editing, with these section choices in column 2 (the
// combo box is filled once).
celledit::GridEditConfig editConfig(const QStringList& sectionChoices);

// The cells a row's fit is computed from: the length (X) and the section size.
FitColumns fitColumns();

// The section choices of a model: the stock-type rows whose grade and material name both match
// the stock kind's (see section_choices.h).
sectionchoices::SectionChoices SectionChoices(const CommaTable& stockTypes, const QString& stockKind);

// The cells of a grid row (columns 1 ... 4; element 0 unused) of a stored record: the mark
// trimmed, the section field as stored (blank padding included), X and Count in the runtime's
// number form (" 1200").
std::array<QString, ColumnCount> cellsOf(const CutPieceRecord& record);

// The record of a grid row at a position of the saved list (its RowNumber): Shape 0, Y 0, its
// fit class that of X, Y 0 and the trimmed section size with the context.
CutPieceRecord recordOf(const celledit::CellReader& cell, int row, int16_t position, const FitContext& context);

// The records of the rows with a mark among data rows 1 ... rows, in grid order, numbered 1, 2,
// 3 ... without gaps; element 0 unused.
std::vector<CutPieceRecord> recordsOf(const celledit::CellReader& cell, int rows, const FitContext& context);

// The first failure of data rows 1 ... rows: pass 1 finds a row with data but no mark; pass 2
// checks the rows with a mark in row order (section size, length, count). With the section
// kind ⑤型鋼 an empty section size fails as one that is not among the choices. A choice that
// CP932 cannot hold (read from a damaged stock-type table) is refused too: it would be stored
// with "?" in its place.
std::optional<celledit::CellFailure> checkList(const celledit::CellReader& cell, int rows,
                                               const sectionchoices::SectionChoices& choices);

}  // namespace barlist
