/*
 * Tests the stock type table's cell rules and its grid settings without opening a form. Rows
 * written as literals are read through a cell reader by checkTable, and the failure it returns is
 * compared by row, column and message. The first test runs a list of such cases, and the second
 * varies only how many rows are checked. The last reads the edit configuration on its own. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "cell_grid.h"
#include "stock_type_table.h"

namespace {

using stocktypes::checkTable;
using tableedit::CellFailure;

// Each case gives its rows by grid row number, then the expected row, column and message; 0, 0 and
// an empty text mean that the check passes. A missing grade is looked for in the whole table
// first: with no material in row 1 and only 7.85 in row 2, the result is row 2, column 1.
TEST(StockTypeTable, EachCheckLandsOnItsCellWithItsMessage)
{
    using namespace stocktypes;
    const QString unstorableGrade = "材質名に使用できない文字が含まれています。";
    // The type decides which sizes count: ① needs column 4, ② column 5, ③ and ④ both with column 4
    // reported first, ⑤ neither. So the bar row with x in column 4 passes. A size of 0, -1 or abc
    // counts as missing, while 3.2mm is accepted.
    const CheckCase cases[] = {
        {"valid rows of every type",
         {{1, {"SS400", "板材", "①板", "3.2mm", "", ""}},
          {2, {"SS400", "丸棒", "②棒", "x", "25", "abc"}},
          {3, {"STK", "パイプ", "③パイプ", "2.3", "48.6", ""}},
          {4, {"SS400", "FB", "④帯板", "6", "50", ""}},
          {5, {"SS400", "Ｈ形鋼", "⑤型鋼", "", "", ""}},
          {7, {"  ", " ", "", "", "", "　"}}},   // blanks only: an empty row
         0, 0, {}},
        {"plate without a", {{1, {"SS400", "板材", "①板", "", "9", ""}}}, 1, 4, PlateSizeText},
        {"plate with a of 0.0", {{1, {"SS400", "板材", "①板", "0.0", "", ""}}}, 1, 4, PlateSizeText},
        {"plate with a of abc", {{1, {"SS400", "板材", "①板", "abc", "", ""}}}, 1, 4, PlateSizeText},
        {"bar without b", {{1, {"SS400", "丸棒", "②棒", "25", "0", ""}}}, 1, 5, BarSizeText},
        {"pipe without b", {{1, {"STK", "パイプ", "③パイプ", "2", "", ""}}}, 1, 5, PipeSizeText},
        {"pipe without a", {{1, {"STK", "パイプ", "③パイプ", "", "48.6", ""}}}, 1, 4, PipeSizeText},
        {"strip without a", {{1, {"SS400", "FB", "④帯板", "", "", ""}}}, 1, 4, StripSizeText},
        {"strip without b", {{1, {"SS400", "FB", "④帯板", "6", "-1", ""}}}, 1, 5, StripSizeText},
        {"type only half of a choice", {{1, {"SS400", "板材", "①", "9", "", ""}}}, 1, 3, BadTypeText},
        {"type as its name", {{1, {"SS400", "板材", "板", "9", "", ""}}}, 1, 3, BadTypeText},
        {"no type", {{1, {"SS400", "板材", " ", "9", "", ""}}}, 1, 3, NoTypeText},
        {"no material name", {{1, {"SS400", "", "①板", "9", "", ""}}}, 1, 2, NoMaterialText},
        {"a row without grade wins over an earlier row's error",
         {{1, {"SS400", "", "①板", "9", "", ""}}, {2, {"", "", "", "", "", "7.85"}}}, 2, 1, NoGradeText},
        {"a blank grade with text beside it", {{3, {"   ", "板材", "", "", "", ""}}}, 3, 1, NoGradeText},
        {"the grade cannot be stored", {{2, {"SS,400", "", "", "", "", ""}}}, 2, 1, unstorableGrade},
        {"the refusal comes before the row's own tests",
         {{1, {"SS400", "板材", "①板", "9", "", "7,85"}}}, 1, 6, "単位重量に使用できない文字が含まれています。"},
        {"a quoted material name", {{1, {"SS400", "\"板材\"", "①板", "9", "", ""}}}, 1, 2,
         "材料名に使用できない文字が含まれています。"},
    };
    expectCheckFailures(cases, [](const celledit::CellReader& cell) { return checkTable(cell, 1000); });
}

TEST(StockTypeTable, RowsBeyondTheFirstThousandAreCheckedInAGrownGrid)
{
    CellGrid grid;
    grid.setRow(1200, {"SS400", "", "", "", "", ""});
    // The second argument is the last row checked, inclusive: with 1000 the faulty row 1200 is not
    // reached, with 1200 it is.
    EXPECT_FALSE(checkTable(grid.reader(), 1000));
    EXPECT_EQ(checkTable(grid.reader(), 1200), (CellFailure{1200, 2, stocktypes::NoMaterialText}));
}

TEST(StockTypeTable, EditingTakesAnyTextButDigitsInTheSizesAndTheTypesFromItsCombo)
{
    const celledit::GridEditConfig config = stocktypes::editConfig();
    EXPECT_EQ(config.capacity, 1000);
    EXPECT_FALSE(config.refillChoices);
    EXPECT_FALSE(config.comboKeys);
    EXPECT_EQ(config.sortRule, editcmd::SortRule::None);
    // An ASSERT, because the lines below index columns up to 6.
    ASSERT_EQ(config.columns.size(), 7u);
    EXPECT_EQ(config.column(0).editor, celledit::CellEditor::None);
    EXPECT_EQ(config.column(3).editor, celledit::CellEditor::ComboBox);
    // These full strings are what the check accepts as a type; ① or 板 alone is refused in the
    // cases above.
    EXPECT_EQ(config.column(3).choices, QStringList({"①板", "②棒", "③パイプ", "④帯板", "⑤型鋼"}));
    EXPECT_EQ(config.column(3).keyClasses, "0");
    for (int c : {1, 2})
        EXPECT_EQ(config.column(c).keyClasses, "a-e.0");
    for (int c : {4, 5, 6}) {
        EXPECT_EQ(config.column(c).keyClasses, ".0");
        EXPECT_EQ(config.column(c).editor, celledit::CellEditor::TextBox);
    }
}

}  // namespace
