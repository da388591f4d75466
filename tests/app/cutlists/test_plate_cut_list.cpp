/*
 * Pins down the plate cut list from stock data to grid and back. One group of tests fixes which
 * thicknesses a stock-type table offers for a grade and in what order; another fixes the editors,
 * choices and capacity of the grid's columns. The rest turn stored records into cell texts, grid
 * rows into records, and look for the first cell that fails the list check. The row tests fill a
 * six-column grid, whose rows and columns count from 1, and hand its reader to the code under test
 * together with the last row to look at.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "comma_table_rows.h"
#include "plate_cut_list.h"
#include "stock_tables.h"
#include "test_support.h"
#include "grid_cells.h"

using namespace platelist;

namespace {

// Each row gives the grade, the material name, the type and the thickness first. The choices below
// depend on the first and the fourth cell.
CommaTable stockTypes(const std::vector<std::vector<QString>>& rows)
{
    return commaTable(StockTypeTable::FieldCount, rows);
}

using Cells = GridCells<6>;

TEST(ThicknessChoices, DistinctTextsOfTheGradeInNumericOrder)
{
    const CommaTable t = stockTypes({
        {"SS400", "SS400", "①板", "10", "", "7.85"},
        {"ss４００", "鉄板", "①板", "9", "", ""},   // the grade is compared loosely
        {"SUS304", "SUS", "①板", "3", "", ""},     // another grade
        {"SS400", "丸棒", "②棒", "6", "25", ""},    // the type is not looked at
        {"SS400", "SS400", "①板", "6.0", "", ""},   // same value, other text: both stay
        {"SS400", "SS400", "①板", "9", "", ""},     // the same text once
    });
    // The matching rows give 10, 9, 6, 6.0; the second 9 is dropped because its text is already
    // there. Numbers decide the order, so 10 comes last, where a sort by text would put it first.
    EXPECT_EQ(ThicknessChoices(t, "SS400[SS400]"), QStringList({"6", "6.0", "9", "10"}));
    EXPECT_EQ(ThicknessChoices(t, "SUS304[SUS]"), QStringList({"3"}));
    EXPECT_EQ(ThicknessChoices(t, "SUS304"), QStringList({"3"}));   // no "[": the whole text
    EXPECT_TRUE(ThicknessChoices(t, "").isEmpty());                  // no grade (no conditions)
    // Nothing stands before the "[", so the grade is empty and no row can match. In the next line
    // SS400 is only the material name, and no row has the grade SS41.
    EXPECT_TRUE(ThicknessChoices(t, "[SS400]").isEmpty());
    EXPECT_TRUE(ThicknessChoices(t, "SS41[SS400]").isEmpty());
}

TEST(ThicknessChoices, TheExchangeSortDecidesTheOrderOfEqualValues)
{
    // 6 is found before 6.0, but the exchange of 6 with 5 puts 6 last.
    const CommaTable t = stockTypes({{"A", "", "", "6", "", ""}, {"A", "", "", "6.0", "", ""}, {"A", "", "", "5", "", ""}});
    // A stable sort would give 5, 6, 6.0 and fail here. After 6 and 5 change places the list is 5,
    // 6.0, 6, and the last comparison finds equal values and leaves them.
    EXPECT_EQ(ThicknessChoices(t, "A[B]"), QStringList({"5", "6.0", "6"}));
}

TEST(Configuration, PlateListColumns)
{
    const celledit::GridEditConfig config = editConfig({"6", "9"});
    // Column 0 has no editor and columns 1 to 6 hold the data, which makes seven entries for six
    // cells.
    ASSERT_EQ(config.columns.size(), 7u);
    using celledit::CellEditor;
    struct Expect {
        CellEditor editor;
        const char* keys;
    };
    // The letters name the kinds of key a column accepts. X and Y take ".0", digits and the point,
    // so neither a minus nor an exponent can be typed there; the list check below still has to
    // deal with texts such as -5 and 1e39.
    const Expect expected[] = {{CellEditor::None, ""},      {CellEditor::TextBox, "a-e.0"},
                               {CellEditor::ComboBox, "0"}, {CellEditor::ComboBox, "0"},
                               {CellEditor::TextBox, ".0"}, {CellEditor::TextBox, ".0"},
                               {CellEditor::TextBox, "0"}};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(config.column(c).editor, expected[c].editor) << c;
        EXPECT_EQ(config.column(c).keyClasses, expected[c].keys) << c;
    }
    EXPECT_EQ(config.column(2).choices, QStringList({"6", "9"}));
    EXPECT_EQ(config.column(3).choices, QStringList({"1:矩形", "2:円"}));
    EXPECT_EQ(config.capacity, 6000);
    EXPECT_TRUE(config.refillChoices);
    // Asking for a column past the end is allowed and gives one without an editor.
    EXPECT_EQ(config.column(7).editor, CellEditor::None);   // beyond the columns
}

TEST(PlateRows, StoredRecordsLoadIntoTheirCells)
{
    CutPieceRecord r;
    r.setMark("  A-1 ");
    r.setSectionSizeText("9");
    r.Shape = 1;
    r.X = 1200;
    r.Y = 600.5f;
    r.Count = 2;
    auto cells = cellsOf(r);
    EXPECT_EQ(cells[MarkColumn], "A-1");
    // The mark is trimmed on loading but the thickness keeps its padding to 32 characters. The
    // check therefore has to accept a padded thickness, which the case "thickness padded" covers.
    EXPECT_EQ(cells[ThicknessColumn], "9" + QString(31, ' '));   // with its padding
    EXPECT_EQ(cells[ShapeColumn], "1:矩形");
    // A number that is not negative gets a blank where the sign would stand, and a fraction below
    // 1 has no zero before its point: 0.5 becomes " .5", while -3 fills the sign's place.
    EXPECT_EQ(cells[XColumn], " 1200");
    EXPECT_EQ(cells[YColumn], " 600.5");
    EXPECT_EQ(cells[CountColumn], " 2");

    // Only shape 1 loads as a rectangle; each other number tried, even 0 and -1, shows as a
    // circle.
    for (int16_t shape : {0, 2, 3, -1}) {
        r.Shape = shape;
        EXPECT_EQ(cellsOf(r)[ShapeColumn], "2:円") << shape;
    }
    r.X = 0.5f;
    r.Count = -3;
    EXPECT_EQ(cellsOf(r)[XColumn], " .5");
    EXPECT_EQ(cellsOf(r)[CountColumn], "-3");
}

TEST(PlateRows, FilledRowsBecomeRecordsWithoutGaps)
{
    Cells g;
    // Blanks inside a number are skipped, so "1 200" reads 1200. The shape cell may hold the whole
    // choice, as here, or just its digit, as in row 5.
    g.row(2, {" A ", "9", "1:矩形", "1 200", "600", "2.5"});
    g.row(3, {"\u3000", "", "", "", "", ""});                 // blanks only: no mark, skipped
    g.row(5, {"B", " 12 ", "2", "500", "77", "3.5"});          // a circle: Y = X
    FitContext fit;
    fit.StockSizes[1] = "SS400[1219*2438]";
    fit.SizeX[1] = 1219;
    fit.SizeY[1] = 2438;
    const std::vector<CutPieceRecord> records = recordsOf(g.reader(), 6000, fit);
    // Two filled rows give three elements, because the records start at index 1. RowNumber follows
    // that index and not the grid: rows 2 and 5 become 1 and 2.
    ASSERT_EQ(records.size(), 3u);

    const CutPieceRecord& a = records[1];
    EXPECT_EQ(a.mark(), "A" + QString(31, ' '));
    EXPECT_EQ(a.sectionSizeText(), "9" + QString(31, ' '));
    EXPECT_EQ(a.Shape, 1);
    EXPECT_EQ(a.X, 1200.0f);
    EXPECT_EQ(a.Y, 600.0f);
    EXPECT_EQ(a.Count, 2);   // 2.5 rounds to even
    // 1200 x 600 goes into the stock size 1219 x 2438, hence class 0.
    EXPECT_EQ(a.FitClass, 0);
    EXPECT_EQ(a.RowNumber, 1);

    const CutPieceRecord& b = records[2];
    EXPECT_EQ(b.sectionSizeText(), "12" + QString(30, ' '));
    EXPECT_EQ(b.Shape, 2);
    EXPECT_EQ(b.X, 500.0f);
    EXPECT_EQ(b.Y, 500.0f);
    EXPECT_EQ(b.Count, 4);   // 3.5 rounds to even
    EXPECT_EQ(b.RowNumber, 2);

    // A piece larger than every stock size is stored with the class that colours it.
    g.row(5, {"B", "12", "1", "5000", "77", "1"});
    // 5000 is longer than both sides of the only stock size, so the class is -1. With an empty
    // context there is no stock size to compare with, and the same piece gets class 2.
    EXPECT_EQ(recordsOf(g.reader(), 6000, fit)[2].FitClass, -1);
    EXPECT_EQ(recordsOf(g.reader(), 6000, FitContext{})[2].FitClass, 2);
}

TEST(PlateCheck, FirstFailureByPassAndRow)
{
    const QStringList choices = {"6", "9", "12"};
    struct Case {
        const char* name;
        // Pairs of a grid row and the texts of its columns 1 to 6; rows not named stay empty.
        std::vector<std::pair<int, std::array<const char*, 6>>> rows;
        int row;   // 0: valid
        int col;
        QString message;
    };
    // A thickness must match a choice as text, so "6.0" fails although 6 is offered. A count is
    // rounded before it is judged: 0.4 becomes 0 and fails, 2.5 becomes 2 and passes, and 32767 is
    // the highest one accepted. Sizes must fit a single-precision float, whose limit lies near
    // 3.4e38, so 4e38 fails. A circle is judged by X alone, so its Y may be empty or negative.
    const Case cases[] = {
        {"empty list", {}, 0, 0, {}},
        {"valid rows with a gap", {{1, {"A", "9", "1:矩形", "10", "20", "1"}}, {4, {"B", "12", "2:円", "5", "", "1"}}}, 0, 0, {}},
        {"mark only", {{1, {"A", "", "", "", "", ""}}}, 1, 2, NoThicknessText},
        {"blank mark with a count", {{3, {" \u3000", "", "", "", "", "1"}}}, 3, 1, NoMarkText},
        // Pass 1 runs over every row before pass 2 looks at any.
        {"pass 1 first", {{1, {"A", "", "", "", "", ""}}, {6000, {"", "9", "", "", "", ""}}}, 6000, 1, NoMarkText},
        {"thickness not offered", {{1, {"A", "6.0", "1", "10", "10", "1"}}}, 1, 2, BadThicknessText},
        {"thickness padded", {{1, {"A", "9   ", "1", "10", "10", "1"}}}, 0, 0, {}},
        {"no shape", {{1, {"A", "9", "", "10", "10", "1"}}}, 1, 3, NoShapeText},
        {"shape 3", {{1, {"A", "9", "3:x", "10", "10", "1"}}}, 1, 3, BadShapeText},
        {"shape 1.5", {{1, {"A", "9", "1.5", "10", "10", "1"}}}, 1, 3, BadShapeText},
        {"rectangle X 0", {{1, {"A", "9", "1", "0", "10", "1"}}}, 1, 4, RectangleSizeText},
        {"rectangle Y 0", {{1, {"A", "9", "1", "100", "", "1"}}}, 1, 5, RectangleSizeText},
        {"circle X 0", {{1, {"A", "9", "2", "", "50", "1"}}}, 1, 4, CircleSizeText},
        {"circle ignores Y", {{1, {"A", "9", "2", "100", "-5", "1"}}}, 0, 0, {}},
        {"size with letters", {{1, {"A", "9", "1", "12abc", "1 200", "1"}}}, 0, 0, {}},
        {"count 0", {{1, {"A", "9", "1", "10", "10", "0"}}}, 1, 6, NoCountText},
        {"count rounds to 0", {{1, {"A", "9", "1", "10", "10", "0.4"}}}, 1, 6, NoCountText},
        {"count 2.5", {{1, {"A", "9", "1", "10", "10", "2.5"}}}, 0, 0, {}},
        {"count 32767", {{1, {"A", "9", "1", "10", "10", "32767"}}}, 0, 0, {}},
        {"count 32768", {{1, {"A", "9", "1", "10", "10", "32768"}}}, 1, 6, HugeCountText},
        {"X beyond single", {{1, {"A", "9", "1", "1e39", "10", "1"}}}, 1, 4, HugeXText},
        {"Y beyond single", {{1, {"A", "9", "1", "10", "4e38", "1"}}}, 1, 5, HugeYText},
        {"circle beyond single", {{1, {"A", "9", "2", "1e300", "", "1"}}}, 1, 4, HugeXText},
        {"mark CP932 cannot hold", {{2, {"A😀", "9", "1", "10", "10", "1"}}}, 2, 1, BadMarkText},
        {"mark of a pasted ESC", {{2, {"\x1b", "", "", "", "", ""}}}, 2, 1, BadMarkText},
        {"first row in order", {{2, {"A", "9", "1", "10", "10", "0"}}, {3, {"B", "", "", "", "", ""}}}, 2, 6, NoCountText},
    };
    for (const Case& c : cases) {
        Cells g;
        for (const auto& [r, texts] : c.rows)
            g.row(r, texts);
        // Row 6000 is still looked at; the case "pass 1 first" puts its failure there.
        const auto failure = checkList(g.reader(), 6000, choices);
        if (c.row == 0) {
            // The streamed text is evaluated only when the expectation fails, that is, when there
            // is a failure to read the message from.
            EXPECT_FALSE(failure.has_value()) << c.name << ": " << failure->message.toStdString();
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(*failure, (CellFailure{c.row, c.col, c.message})) << c.name << ": " << failure->message.toStdString();
    }
}

TEST(PlateCheck, NoChoicesFailEveryMarkedRowAtTheThickness)
{
    Cells g;
    g.row(1, {"A", "9", "1", "10", "10", "1"});
    // An empty optional never equals a value, so this comparison also fails cleanly if no failure
    // is found.
    EXPECT_EQ(checkList(g.reader(), 10, {}), (CellFailure{1, 2, BadThicknessText}));
}

TEST(PlateCheck, RowsBeyondSixThousandAreChecked)
{
    Cells g;
    g.row(6500, {"A", "", "", "", "", ""});
    // The last row comes from the caller. The same text in row 6500 goes unnoticed with 6000 and
    // is reported with 7000.
    EXPECT_FALSE(checkList(g.reader(), 6000, {"9"}).has_value());
    EXPECT_EQ(checkList(g.reader(), 7000, {"9"}), (CellFailure{6500, 2, NoThicknessText}));
}

}  // namespace
