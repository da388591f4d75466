/*
 * Takes the bar list's records to cells and back, and checks which cell is reported when a list is
 * not valid. cellsOf turns a record into cell texts; recordsOf goes the other way, from grid text
 * to records, and gives each record its fit class. checkList reads the same kind of grid and
 * answers with one CellFailure or nothing. The grids are sparse GridCells, so a row that was not
 * filled reads as empty text. The shared appState().ModelKind is set before recordsOf is called,
 * because the expected classes are those of the bar rules.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "bar_cut_list.h"
#include "grid_cells.h"

using namespace barlist;
using celledit::CellFailure;

namespace {

using Cells = GridCells<4>;

// The mark comes back trimmed, while the section keeps its field's full 32 characters: 6 of text
// and 26 blanks. Numbers get a leading blank where a sign would stand. Neither Y 77 nor Shape 1
// appears in the four expected texts.
TEST(BarRows, StoredRecordsLoadIntoTheirCells)
{
    CutPieceRecord r;
    r.setMark(" A1 ");
    r.setSectionSizeText("2.3*34");
    r.Shape = 1;   // as the member-list import stores it
    r.X = 1200.5f;
    r.Y = 77;
    r.Count = 3;
    const auto cells = cellsOf(r);
    EXPECT_EQ(cells[MarkColumn], "A1");
    EXPECT_EQ(cells[SectionColumn], "2.3*34" + QString(26, ' '));   // with its padding
    EXPECT_EQ(cells[LengthColumn], " 1200.5");
    EXPECT_EQ(cells[CountColumn], " 3");
}

TEST(BarRows, FilledRowsBecomeRecordsWithoutGaps)
{
    Cells g;
    g.row(1, {"A1", " 25 ", "1200", "3"});
    // The ideographic space U+3000 counts as a blank too, so the section beside it does not make
    // this row a record.
    g.row(2, {"\u3000 ", "25", "", ""});     // blanks only: no mark, skipped
    g.row(5, {"B", "25", "7000mm", "2.5"});
    appState().ModelKind = 1;   // the bar rules
    FitContext fit;
    fit.StockSizes[1] = "丸鋼[5500]";
    // The one stock size set lies between the two lengths: 1200 is within 5500 and gets class 0,
    // 7000 is beyond it and gets class -1.
    fit.SizeX[1] = 5500;
    const std::vector<CutPieceRecord> records = recordsOf(g.reader(), 6000, fit);
    // Element 0 is a placeholder, so two filled rows make three elements and the first record is
    // records[1].
    ASSERT_EQ(records.size(), 3u);

    const CutPieceRecord& a = records[1];
    EXPECT_EQ(a.mark(), "A1" + QString(30, ' '));
    EXPECT_EQ(a.sectionSizeText(), "25" + QString(30, ' '));
    EXPECT_EQ(a.Shape, 0);
    EXPECT_EQ(a.X, 1200.0f);
    EXPECT_EQ(a.Y, 0.0f);
    EXPECT_EQ(a.Count, 3);
    EXPECT_EQ(a.FitClass, 0);
    EXPECT_EQ(a.RowNumber, 1);

    const CutPieceRecord& b = records[2];
    EXPECT_EQ(b.X, 7000.0f);
    EXPECT_EQ(b.Count, 2);       // 2.5 rounds to even
    EXPECT_EQ(b.FitClass, -1);   // longer than every stock size
    // RowNumber counts the records, not the grid rows: grid row 5 is the second record.
    EXPECT_EQ(b.RowNumber, 2);
}

TEST(BarCheck, FirstFailureByPassAndRow)
{
    const sectionchoices::SectionChoices bars{{"19", "25"}, sectionchoices::BarKind};
    const sectionchoices::SectionChoices shaped{{"*"}, sectionchoices::ShapedKind};
    // A stock-type table with bytes CP932 does not define reads them as U+FFFD.
    const sectionchoices::SectionChoices damaged{{"19", "2\uFFFD"}, sectionchoices::BarKind};
    struct Case {
        const char* name;
        // The "no choices" case binds this reference to a temporary made from {}; in brace
        // initialisation of an aggregate it lives as long as the array.
        const sectionchoices::SectionChoices& choices;
        std::vector<std::pair<int, std::array<const char*, 4>>> rows;
        int row;   // 0: valid
        int col;
        QString message;
    };
    // Within a row the columns are checked from left to right: length 0 with count 5 is reported
    // at column 3. 1e39 is above the largest single, about 3.4e38. A count is judged after
    // rounding to even, so 0.5 becomes 0, and 32767 is the last one an int16_t holds.
    const Case cases[] = {
        {"empty list", bars, {}, 0, 0, {}},
        {"valid rows with a gap", bars, {{1, {"A", "25", "1200", "3"}}, {4, {"B", "19 ", "1 200mm", "2.5"}}}, 0, 0, {}},
        {"mark only", bars, {{1, {"A", "", "", ""}}}, 1, 2, NoSectionText},
        {"blank mark with a length", bars, {{3, {" \u3000", "", "10", ""}}}, 3, 1, NoMarkText},
        {"pass 1 first", bars, {{1, {"A", "", "", ""}}, {6000, {"", "", "", "1"}}}, 6000, 1, NoMarkText},
        {"section not offered", bars, {{1, {"A", "25.0", "10", "1"}}}, 1, 2, BadSectionText},
        {"shaped: empty is not a choice", shaped, {{1, {"A", "", "10", "1"}}}, 1, 2, BadSectionText},
        {"shaped: * passes", shaped, {{1, {"A", "*", "10", "1"}}}, 0, 0, {}},
        {"no choices", {}, {{1, {"A", "25", "10", "1"}}}, 1, 2, BadSectionText},
        {"length 0, count 5", bars, {{1, {"A", "25", "0", "5"}}}, 1, 3, NoLengthText},
        {"length with letters first", bars, {{1, {"A", "25", "mm1200", "5"}}}, 1, 3, NoLengthText},
        {"length beyond single", bars, {{1, {"A", "25", "1e39", "5"}}}, 1, 3, HugeLengthText},
        {"count 0", bars, {{1, {"A", "25", "10", ""}}}, 1, 4, NoCountText},
        {"count rounds to 0", bars, {{1, {"A", "25", "10", "0.5"}}}, 1, 4, NoCountText},
        {"count 32767", bars, {{1, {"A", "25", "10", "32767"}}}, 0, 0, {}},
        {"count 32768", bars, {{1, {"A", "25", "10", "32768"}}}, 1, 4, HugeCountText},
        {"mark CP932 cannot hold", bars, {{2, {"A😀", "25", "10", "1"}}}, 2, 1, BadMarkText},
        {"mark of a pasted ESC", bars, {{2, {"\x1b", "", "", ""}}}, 2, 1, BadMarkText},
        {"mark with a control character", bars, {{2, {"A\x07", "25", "10", "1"}}}, 2, 1, BadMarkText},
        {"section CP932 cannot hold, not offered", bars, {{2, {"A", "2😀5", "10", "1"}}}, 2, 2, BadSectionText},
        {"section CP932 cannot hold, offered by a damaged table", damaged, {{2, {"A", "2\uFFFD", "10", "1"}}}, 2, 2,
         UnstorableSectionText},
        {"first row in order", bars, {{2, {"A", "25", "10", "0"}}, {3, {"B", "", "", ""}}}, 2, 4, NoCountText},
    };
    for (const Case& c : cases) {
        Cells g;
        for (const auto& [r, texts] : c.rows)
            g.row(r, texts);
        // 6000 is the last row and is included: the "pass 1 first" case has its failure there.
        const auto failure = checkList(g.reader(), 6000, c.choices);
        if (c.row == 0) {
            // The streamed text is evaluated only when the expectation fails, that is, when
            // failure holds a value to read.
            EXPECT_FALSE(failure.has_value()) << c.name << ": " << failure->message.toStdString();
            continue;
        }
        // ASSERT leaves the test here, so the next line does not dereference an empty optional.
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(*failure, (CellFailure{c.row, c.col, c.message})) << c.name << ": " << failure->message.toStdString();
    }
}

}  // namespace
