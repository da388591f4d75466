/*
 * Checks the frame list with its five data columns: records to cells, cells to records, and two
 * checks of different strictness. checkList wants a complete and correct list, while
 * storageFailure refuses only what a record has no room for. Both go through the grid by way of
 * its reader and return the first failure with its row and column, or nothing. recordsOf numbers
 * the frames and stores the fit class of each; the shared appState().ModelKind is set before it,
 * as the expected classes follow the bar rules.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "frame_list.h"
#include "grid_cells.h"

using namespace framelist;
using celledit::CellFailure;

namespace {

using Cells = GridCells<5>;

// As in the bar list, the section comes back with its padding, 6 characters and 26 blanks, and a
// number with a blank in front. 800.25 is exact in single precision, so no stray digits appear in
// the height.
TEST(FrameRows, StoredFramesLoadIntoTheirCells)
{
    CutPieceRecord r;
    r.setMark("W1");
    r.setSectionSizeText("2.3*34");
    r.X = 1200;
    r.Y = 800.25f;
    r.Count = 3;
    const auto cells = cellsOf(r);
    EXPECT_EQ(cells[MarkColumn], "W1");
    EXPECT_EQ(cells[SectionColumn], "2.3*34" + QString(26, ' '));
    EXPECT_EQ(cells[WidthColumn], " 1200");
    EXPECT_EQ(cells[HeightColumn], " 800.25");
    EXPECT_EQ(cells[CountColumn], " 3");
}

TEST(FrameRows, FramesInRowsOneTwoAndFiveAreNumberedOneToThree)
{
    Cells g;
    g.row(1, {"W1", "2.3*34", "1200", "800", "2.5"});
    g.row(2, {"W2", "25", "500", "400", "3.5"});
    // A row of blanks in the middle, followed by row 4, which is not filled at all: neither ends
    // the list, and row 5 is still read.
    g.row(3, {"  ", "", "", "", ""});
    g.row(5, {"W5", "25", "900", "900", "1"});
    appState().ModelKind = 1;   // the bar rules
    FitContext fit;
    // Only the exclusion size is set, no stock size. W 500 is below 600, while 1200 and 900 are
    // above it.
    fit.ExclusionX = 600;
    const std::vector<CutPieceRecord> records = recordsOf(g.reader(), 3000, fit);
    // Three frames and the placeholder at index 0.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].mark(), "W1" + QString(30, ' '));
    EXPECT_EQ(records[1].sectionSizeText(), "2.3*34" + QString(26, ' '));
    EXPECT_EQ(records[1].Shape, 0);
    EXPECT_EQ(records[1].X, 1200.0f);
    EXPECT_EQ(records[1].Y, 800.0f);
    EXPECT_EQ(records[1].Count, 2);   // 2.5 rounds to even
    EXPECT_EQ(records[2].Count, 4);   // 3.5 rounds to even
    // The fit class of W and H, stored as ClassifyPiece gives it: W 500 lies within the
    // exclusion size (1), the others have nothing to compare with (2).
    EXPECT_EQ(records[1].FitClass, 2);
    EXPECT_EQ(records[2].FitClass, 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(records[std::size_t(i)].RowNumber, i);
    // Grid row 5 has become record 3.
    EXPECT_EQ(records[3].mark(), "W5" + QString(30, ' '));
}

TEST(FrameCheck, FirstFailureByPassAndRow)
{
    // The * is offered in all cases, so that an empty section can be seen to fail as missing even
    // with it among the choices.
    const QStringList choices = {"2.3*34", "25", "*"};
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::array<const char*, 5>>> rows;
        int row;   // 0: valid
        int col;
        QString message;
    };
    // Marks are searched for over the whole list first, so row 3000 is reported before the
    // incomplete row 1. The rows then follow in order, each from left to right. 1e39 and 4e38 are
    // both above the largest single, about 3.4e38, and 0.4 rounds to a count of 0.
    const Case cases[] = {
        {"empty list", {}, 0, 0, {}},
        {"valid", {{1, {"W1", "2.3*34", "1200mm", "800", "2.5"}}, {3, {"W3", "*", "1", "1", "1"}}}, 0, 0, {}},
        {"blank mark with a height", {{2, {" ", "", "", "5", ""}}}, 2, 1, NoMarkText},
        {"pass 1 first", {{1, {"W", "", "", "", ""}}, {3000, {"", "25", "", "", ""}}}, 3000, 1, NoMarkText},
        {"no section, even where * is offered", {{1, {"W", "", "1", "1", "1"}}}, 1, 2, NoSectionText},
        {"section differs", {{1, {"W", "25.0", "1", "1", "1"}}}, 1, 2, BadSectionText},
        {"W with letters first", {{1, {"W", "25", "mm1200", "1", "1"}}}, 1, 3, NoWidthText},
        {"H 0", {{1, {"W", "25", "1200", "0", "1"}}}, 1, 4, NoHeightText},
        {"W beyond single", {{1, {"W", "25", "1e39", "1", "1"}}}, 1, 3, HugeWidthText},
        {"H beyond single", {{1, {"W", "25", "1", "4e38", "1"}}}, 1, 4, HugeHeightText},
        {"count rounds to 0", {{1, {"W", "25", "1", "1", "0.4"}}}, 1, 5, NoCountText},
        {"count 32768", {{1, {"W", "25", "1", "1", "32768"}}}, 1, 5, HugeCountText},
        {"mark CP932 cannot hold", {{1, {"W😀", "25", "1", "1", "1"}}}, 1, 1, BadMarkText},
        {"section CP932 cannot hold, not offered", {{1, {"W", "2😀5", "1", "1", "1"}}}, 1, 2, BadSectionText},
        {"section CP932 cannot hold, offered by a damaged table", {{1, {"W", "2\uFFFD", "1", "1", "1"}}}, 1, 2,
         UnstorableSectionText},
    };
    for (const Case& c : cases) {
        // A new grid for each case, so no cells are left over from the case before.
        Cells g;
        for (const auto& [r, texts] : c.rows)
            g.row(r, texts);
        // The damaged choice is added for the whole table. Only the last case uses that text, so
        // the results of the others do not depend on it. 3000 is the last row and is included.
        const auto failure = checkList(g.reader(), 3000, choices + QStringList{"2\uFFFD"});
        if (c.row == 0) {
            EXPECT_FALSE(failure.has_value()) << c.name << ": " << failure->message.toStdString();
            continue;
        }
        // ASSERT ends the test, which keeps the next line from dereferencing an empty optional.
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(*failure, (CellFailure{c.row, c.col, c.message})) << c.name << ": " << failure->message.toStdString();
    }
}

// This check guards the step from text to the record's fields: marks and sections must fit CP932,
// sizes a single and counts an int16_t. Whether the list makes sense is left to checkList.
TEST(FrameCheck, StorageRefusesOnlyWhatARecordCannotHold)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::array<const char*, 5>>> rows;
        int row;   // 0: storable
        int col;
        QString message;
    };
    // In the first case row 2 holds 1e39 and 99999 and still passes, because a row without a mark
    // becomes no record. The limit on sizes holds for negative numbers too, as -1e39 shows.
    // 32767.5 is refused since it rounds to the even 32768, while 32767 is the largest count that
    // fits.
    const Case cases[] = {
        // Nothing else is checked: no section, zero sizes and counts, rows without a mark.
        {"unchecked rows", {{1, {"W", "", "0", "", "0"}}, {2, {"", "x", "1e39", "", "99999"}}}, 0, 0, {}},
        {"mark", {{1, {"W", "", "", "", ""}}, {4, {"Ｗ😀", "", "", "", ""}}}, 4, 1, BadMarkText},
        {"mark with a control character", {{2, {"W\x7f", "", "", "", ""}}}, 2, 1, BadMarkText},
        {"section", {{1, {"W", "", "", "", ""}}, {3, {"W", "25😀", "", "", ""}}}, 3, 2, UnstorableSectionText},
        {"W", {{2, {"W", "", "-1e39", "", ""}}}, 2, 3, HugeWidthText},
        {"H", {{2, {"W", "", "1", "1e39", ""}}}, 2, 4, HugeHeightText},
        {"count", {{2, {"W", "", "1", "1", "32767.5"}}}, 2, 5, HugeCountText},
        {"count 32767", {{2, {"W", "", "1", "1", "32767"}}}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Cells g;
        for (const auto& [r, texts] : c.rows)
            g.row(r, texts);
        // Unlike checkList, this takes no section choices: a section that is not offered can still
        // be stored.
        const auto failure = storageFailure(g.reader(), 3000);
        if (c.row == 0) {
            // The message is read only if the expectation fails, so a storable list does not touch
            // the empty optional.
            EXPECT_FALSE(failure.has_value()) << c.name << ": " << failure->message.toStdString();
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(*failure, (CellFailure{c.row, c.col, c.message})) << c.name;
    }
}

}  // namespace
