#include <gtest/gtest.h>

#include "cell_grid.h"
#include "table_editing.h"

namespace {

TEST(TableEditing, TheGridGrowsForLongTablesUpToItsBound)
{
    struct Case {
        int tableRows;
        int gridRows;
    };
    for (const Case& c : {Case{0, 1000}, Case{1000, 1000}, Case{1001, 1001}, Case{32767, 32767}, Case{40000, 32767}})
        EXPECT_EQ(tableedit::gridRowsFor(c.tableRows), c.gridRows) << c.tableRows;
    EXPECT_EQ(tableedit::rowsLeftOutText(32770),
              "データが32767行を超えているため、32768行目以降（3行）は読み込まれていません。");
}

TEST(TableEditing, StoredRowsAreThoseWithAFirstCellTrimmedAndWithoutGaps)
{
    CellGrid grid;
    grid.setRow(1, {" A ", "　x　", " 1 "});
    grid.setRow(2, {"  ", "dropped", "9"});   // no first cell: not stored
    grid.setRow(4, {"B"});
    const CommaTable table = tableedit::collectRows(grid.reader(), 5, 3);
    ASSERT_EQ(table.rows(), 2);
    EXPECT_EQ(table(1, 1), "A");
    EXPECT_EQ(table(2, 1), "x");   // full-width blanks trimmed too
    EXPECT_EQ(table(3, 1), "1");
    EXPECT_EQ(table(1, 2), "B");
    EXPECT_EQ(table(2, 2), "");
    EXPECT_EQ(table(3, 2), "");

    EXPECT_EQ(tableedit::collectRows(CellGrid().reader(), 1000, 3).rows(), 0);
}

TEST(TableEditing, ACheckFindsAMissingFirstCellBeforeItLooksAtAnyStoredRow)
{
    const QStringList names{"一", "二", "三"};
    std::vector<int> checked;
    auto checkRow = [&](int row) -> std::optional<tableedit::CellFailure> {
        checked.push_back(row);
        return std::nullopt;
    };
    CellGrid grid;
    grid.setRow(1, {"A", "x"});
    grid.setRow(3, {"B", "y,z"});    // refused for the file before the table's own test
    grid.setRow(5, {" ", "", "9"});   // text in the last column without a first cell
    grid.set(6, 4, "past the columns");
    EXPECT_EQ(tableedit::checkRows(grid.reader(), 6, names, "no key", checkRow),
              (tableedit::CellFailure{5, 1, "no key"}));
    EXPECT_TRUE(checked.empty());

    grid.set(5, 3, "");
    EXPECT_EQ(tableedit::checkRows(grid.reader(), 6, names, "no key", checkRow),
              (tableedit::CellFailure{3, 2, tableedit::unstorableText("二")}));
    EXPECT_EQ(checked, std::vector<int>{1});

    grid.set(3, 2, "y");
    checked.clear();
    EXPECT_FALSE(tableedit::checkRows(grid.reader(), 6, names, "no key", checkRow));
    EXPECT_EQ(checked, (std::vector<int>{1, 3}));
}

TEST(TableEditing, ValuesATableFileCannotHoldAreRefusedLeftToRight)
{
    const QStringList names{"一", "二", "三"};
    struct Case {
        std::vector<const char*> cells;
        int col;   // 0: stored as it is
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 0},
        {{"a", "5\"", "c\"d"}, 0},        // a quote inside a field reads back as it is
        {{"a", "b,c", "\"x"}, 2},         // the first from the left
        {{"a", "b", "  \"x"}, 3},         // a leading quote once trimmed
        {{"a,", "b", "c"}, 1},
        {{"a", "☃", "c"}, 2},             // not in CP932
        {{"①", "ｱ", "～"}, 0},           // CP932's own additions are fine
        {{"a", "b\x1b", "c"}, 2},         // a control character (a pasted ESC) ...
        {{"\x7f", "b", "c"}, 1},          // ... or DEL would be stored as it is
        {{"a", "\tb\t", "c"}, 0},         // blanks and tabs around the text are not stored
    };
    for (const Case& c : cases) {
        CellGrid grid;
        grid.setRow(7, c.cells);
        const auto failure = tableedit::storageFailure(grid.reader(), 7, names);
        if (c.col == 0) {
            EXPECT_FALSE(failure) << *c.cells.begin();
            continue;
        }
        ASSERT_TRUE(failure) << *c.cells.begin();
        EXPECT_EQ(*failure,
                  (tableedit::CellFailure{7, c.col, names[c.col - 1] + "に使用できない文字が含まれています。"}));
    }
}

TEST(TableEditing, FileFailuresNameTheTableAndTheReason)
{
    EXPECT_EQ(tableedit::saveFailedText("定板種別定義（DEF1.TBL）", "disk full"),
              "定板種別定義（DEF1.TBL）を保存できませんでした。\r\ndisk full");
    EXPECT_EQ(tableedit::readFailedText("定板種別定義（DEF1.TBL）", ""), "定板種別定義（DEF1.TBL）を読み込めませんでした。");
}

TEST(TableEditing, AChosenPathIsTrimmedAndGetsTheExtensionOnlyWithoutOne)
{
    struct Case {
        const char* chosen;
        const char* path;
    };
    const Case cases[] = {
        {"/t/DEF9", "/t/DEF9.TBL"},
        {"  /t/DEF9  ", "/t/DEF9.TBL"},
        {"/t/DEF9.tbl", "/t/DEF9.tbl"},
        {"/t/sizes.csv", "/t/sizes.csv"},
        {"/t.d/DEF9", "/t.d/DEF9.TBL"},   // a point in a folder's name is not the file's
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tableedit::chosenPath(QString::fromUtf8(c.chosen), "TBL"), QString::fromUtf8(c.path)) << c.chosen;
    EXPECT_EQ(tableedit::replaceQuestionText("/t/DEF9.TBL"), "/t/DEF9.TBL は既に存在します。\r\n上書きしますか？");
    EXPECT_EQ(tableedit::fileReadFailedText("/t/x.DAT", "reason"), "/t/x.DAT を読み込めませんでした。\r\nreason");
}

}  // namespace
