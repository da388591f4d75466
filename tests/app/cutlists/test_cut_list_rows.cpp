/*
 * Checks the row rules on their own, without a particular list: which rows become records, in what
 * order a list is checked, and how a count and a section size are judged. recordsOf and checkList
 * walk the rows and leave the work on a row to a callback; the tests pass lambdas that note the
 * rows they get, which shows what was visited and what was skipped. countFailure and
 * sectionFailure judge a single cell and return a failure at that cell or nothing.
 */
#include <gtest/gtest.h>

#include "cut_list_rows.h"
#include "grid_cells.h"

using celledit::CellFailure;

namespace {

using Cells = GridCells<6>;

TEST(CutListRows, RecordsAreTheRowsWithAMarkNumberedWithoutGaps)
{
    Cells cells;
    cells.set(1, 1, "A");
    cells.set(2, 2, "9");   // data without a mark: no record
    cells.set(3, 1, "  ");
    cells.set(4, 1, " B ");
    std::vector<int> rowsSeen;
    // position is the running number among the marked rows: grid row 4 arrives with position 2,
    // because rows 2 and 3 have no mark.
    auto recordOf = [&](const celledit::CellReader&, int row, int16_t position, const FitContext&) {
        rowsSeen.push_back(row);
        CutPieceRecord r;
        r.RowNumber = position;
        return r;
    };
    const auto records = cutlistrows::recordsOf(cells.reader(), 4, FitContext{}, recordOf);
    // Two records and the placeholder at index 0.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(rowsSeen, (std::vector<int>{1, 4}));
    EXPECT_EQ(records[1].RowNumber, 1);
    EXPECT_EQ(records[2].RowNumber, 2);
}

TEST(CutListRows, DataWithoutAMarkIsFoundBeforeAnyRowIsChecked)
{
    Cells cells;
    cells.set(1, 1, "A");
    cells.set(3, 4, "5");   // the count column of a row without a mark
    cells.set(4, 1, "B");
    cells.set(5, 5, "7");   // past the count column: not looked at
    std::vector<int> checked;
    auto check = [&](int row) -> std::optional<CellFailure> {
        checked.push_back(row);
        return CellFailure{row, 2, "bad"};
    };
    // The 5 is the last row and the 4 the last column searched for data. Row 1 would fail in
    // check, yet row 3 is reported, because the search for missing marks covers the whole list
    // first.
    EXPECT_EQ(cutlistrows::checkList(cells.reader(), 5, 4, "no mark", check), (CellFailure{3, 1, "no mark"}));
    EXPECT_TRUE(checked.empty());

    // With the stray count gone the callback gets its turn. Its first failure ends the walk, so
    // row 4 is not reached.
    cells.map.erase({3, 4});
    EXPECT_EQ(cutlistrows::checkList(cells.reader(), 5, 4, "no mark", check), (CellFailure{1, 2, "bad"}));
    EXPECT_EQ(checked, std::vector<int>{1});

    checked.clear();
    EXPECT_EQ(cutlistrows::checkList(cells.reader(), 5, 4, "no mark", [&](int row) -> std::optional<CellFailure> {
                  checked.push_back(row);
                  return std::nullopt;
              }),
              std::nullopt);
    // A check that passes lets the walk go on, but only to marked rows: 2, 3 and 5 are left out.
    EXPECT_EQ(checked, (std::vector<int>{1, 4}));
}

TEST(CutListRows, CountsAreCheckedAsTheyAreStoredRounded)
{
    struct Case {
        const char* text;
        const char* message;   // nullptr: a count
    };
    // 1.5 and 2.5 both round to 2. 32767.5 lies halfway and rounds to the even 32768, one more
    // than an int16_t holds. Text without a number and negative numbers are reported like a
    // missing count.
    const Case cases[] = {{"", "none"}, {"0.5", "none"}, {"-3", "none"}, {"abc", "none"}, {"1.5", nullptr},
                          {"2.5", nullptr}, {"32767", nullptr}, {"32767.5", "huge"}, {"1e9", "huge"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Cells cells;
        cells.set(2, 6, c.text);
        const auto failure = cutlistrows::countFailure(cells.reader(), 2, 6, "none", "huge");
        if (c.message)
            EXPECT_EQ(failure, (CellFailure{2, 6, c.message}));
        else
            EXPECT_EQ(failure, std::nullopt);
    }
}

TEST(CutListRows, SectionSizesAreChoicesCp932CanHold)
{
    const cutlistrows::SectionMessages messages{"missing", "not a choice", "unstorable"};
    // The empty text is among the choices on purpose: it is accepted when emptyIsMissing is false
    // and still reported as missing when it is true.
    const QStringList choices{"25", "2.3*34", "", "鋼材", "25😀"};   // the last one read from a damaged table
    struct Case {
        const char* text;
        bool emptyIsMissing;
        const char* message;   // nullptr: accepted
    };
    // Being a choice comes before being storable: 25😀 is offered, so only the CP932 test can
    // refuse it.
    const Case cases[] = {{" 25 ", true, nullptr},      {"", true, "missing"},  {"", false, nullptr},
                          {"19", true, "not a choice"}, {"鋼材", true, nullptr}, {"25😀", true, "unstorable"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Cells cells;
        cells.set(1, 2, c.text);
        const auto failure = cutlistrows::sectionFailure(cells.reader(), 1, 2, choices, c.emptyIsMissing, messages);
        if (c.message)
            EXPECT_EQ(failure, (CellFailure{1, 2, c.message}));
        else
            EXPECT_EQ(failure, std::nullopt);
    }
}

}  // namespace
