/*
 * Checks the plate size table: validation of its rows, the names it starts with and its editing
 * setup. Validation runs as data-driven cases through expectCheckFailures, which gets checkTable
 * wrapped in a lambda with a capacity of 1000.
 */
#include <gtest/gtest.h>

#include "cell_grid.h"
#include "plate_size_table.h"

namespace {

using platesizes::checkTable;

TEST(PlateSizeTable, EachCheckLandsOnItsCellWithItsMessage)
{
    using namespace platesizes;
    // Each case gives the filled rows, then the expected row, column and message; 0, 0 and an
    // empty text mean the table passes. In the two-pass case row 1 lacks its X, but row 6 is
    // reported because names are checked over all rows first.
    const CheckCase cases[] = {
        {"sizes are not read as numbers, Y is not required",
         {{1, {"SS400", "1219", "2438"}}, {2, {"SUS304", "1000", ""}}, {3, {"x", "-abc", "1e9"}},
          {5, {" ", "　", ""}}},   // blanks only: an empty row
         0, 0, {}},
        {"no X", {{2, {"SS400", " ", "2438"}}}, 2, 2, NoXText},
        {"a size without a name", {{4, {"", "", "2438"}}}, 4, 1, NoMaterialText},
        {"pass 1 over every row before pass 2",
         {{1, {"SS400", "", ""}}, {6, {"　", "914", ""}}}, 6, 1, NoMaterialText},
        {"the refusal comes before the row's own tests", {{1, {"SS400", "", "24,38"}}}, 1, 3,
         "Ｙ寸法(mm)に使用できない文字が含まれています。"},
        {"a quoted name", {{1, {"\"SS400\"", "1", "1"}}}, 1, 1, "材料名に使用できない文字が含まれています。"},
    };
    expectCheckFailures(cases, [](const celledit::CellReader& cell) { return checkTable(cell, 1000); });
}

TEST(PlateSizeTable, InitialNamesAreTheStockTypesMaterialNamesOnceEachInTheirOrder)
{
    CommaTable types(StockTypeTable::FieldCount);
    // Names are compared exactly: the second "A" and the empty name drop out, while "a" and "B "
    // with its blank count as different.
    for (const char* name : {"A", "B", "A", "a", "", "B "}) {
        const int r = types.addRow();
        types(StockTypeTable::Grade, r) = "G";
        types(StockTypeTable::MaterialName, r) = QString::fromUtf8(name);
    }
    EXPECT_EQ(platesizes::distinctMaterialNames(types), QStringList({"A", "B", "a", "B "}));
    EXPECT_TRUE(platesizes::distinctMaterialNames(CommaTable(StockTypeTable::FieldCount)).isEmpty());
}

TEST(PlateSizeTable, EditingHasTextBoxesOnlyWithDigitsAndThePointInTheSizes)
{
    const celledit::GridEditConfig config = platesizes::editConfig();
    EXPECT_EQ(config.capacity, 1000);
    EXPECT_EQ(config.sortRule, editcmd::SortRule::None);
    // Fatal, because columns 1 to 3 are looked up below; index 0 is not an editable column here.
    ASSERT_EQ(config.columns.size(), 4u);
    EXPECT_EQ(config.column(1).keyClasses, "a-e.0");
    for (int c : {1, 2, 3})
        EXPECT_EQ(config.column(c).editor, celledit::CellEditor::TextBox);
    for (int c : {2, 3})
        EXPECT_EQ(config.column(c).keyClasses, ".0");
}

}  // namespace
