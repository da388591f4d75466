#pragma once
// The remnant registration of frmInpDef3 apart from its widgets: the grid's columns and their
// editing, the choices the stock-type table offers (GradeList, SectionSizeList), the check of
// the table (CheckInput's two passes) and where the project's remnant file lies.
//
// Grid: column 0 the row numbers, then 1 登録コード (code), 2 材質名 (grade), 3 断面サイズ
// (section size), 4 X and 5 Y in mm, 6 枚数（本数） (count); row 0 the headers. Data columns
// 1 ... 6 are the six fields of a RemnantTable row. Numbers are read only to check them
// (numtext::readNumber, the one lenient reading).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cell_editing.h"
#include "stock_tables.h"
#include "table_editing.h"

namespace remnants {

enum Column { NumberColumn = 0, CodeColumn, GradeColumn, SectionColumn, XColumn, YColumn, CountColumn };
inline constexpr int ColumnCount = 7;

// The names of data columns 1 ... 6 in the storage refusal's message.
QStringList columnNames();

inline const QString NoCodeText = QStringLiteral("登録コードは必ず入力してください。");
inline const QString NoGradeText = QStringLiteral("材質名は必ず入力してください。");
inline const QString BadGradeText = QStringLiteral("材質名は、選択肢の中から選んでください。");
inline const QString PlateSizeText =
    QStringLiteral("板材　の場合、Ｘ寸法と、Ｙ寸法は必ず０より大きい数値を入力してください。");
inline const QString BarSizeText = QStringLiteral("棒材　の場合、Ｘ寸法は必ず０より大きい数値を入力してください。");
inline const QString CountText = QStringLiteral("枚数（本数）は必ず０より大きい数値を入力してください。");
inline const QString NoProjectText = QStringLiteral("物件が選択されていないため、残材を登録できません。");

// What the stock-type table offers the remnant rows.
struct StockChoices {
    // The grades of the rows, each once, in the order of their first row (compared exactly;
    // grades of every section type).
    QStringList GradeList;
    // For GradeList[i], the section-size texts of its rows (BuildSectionSizeText with "*" for a
    // section), in table order, duplicates kept, as many as there are.
    std::vector<QStringList> SectionSizeList;
    // The grade and section-size text of every ①板 row.
    std::vector<std::pair<QString, QString>> plates;
};
StockChoices stockChoices(const CommaTable& stockTypes);

// FillCombo's list for a 断面サイズ cell: the sections of every GradeList entry that SameKey
// finds equal to the row's grade text, in list order.
QStringList sectionChoices(const StockChoices& choices, const QString& gradeText);

// Whether a remnant of this grade and section size is a plate remnant, which needs X and Y:
// its grade contains "①", or a ①板 row has exactly this grade and a section size SameKey
// finds equal to this one (a plate run matches remnants to pieces by that comparison). Both
// texts are trimmed (NoSpc).
bool isPlateRemnant(const StockChoices& choices, const QString& grade, const QString& section);

// The cell editing: a text box on the code (any key), X and Y (digits and the point) and the
// count (digits); combo boxes on the grade and the section size, refilled whenever they are
// placed (the form's FillCombo), taking any typed text. The grid holds `capacity` data rows.
celledit::GridEditConfig editConfig(int capacity = tableedit::DataRows);

// The first failure of data rows 1 ... rows. Pass 1: a row with an empty code but text in
// another column, at column 1. Pass 2 (only when pass 1 found nothing), over the rows with a
// code in row order: the storage refusal, then the grade (not empty, one of GradeList
// exactly), X and Y > 0 for a plate remnant or X > 0 for any other, and a count > 0. The
// section size is not checked.
std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows,
                                                 const StockChoices& choices);

// The folder of the current project (DataPath + ProjectName + "/"), none when no project is
// chosen or its folder is gone: the remnant file is never read or written elsewhere.
std::optional<QString> projectFolder();

}  // namespace remnants
