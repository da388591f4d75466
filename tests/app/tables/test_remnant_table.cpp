/*
 * Checks the remnant table, whose validation and drop-down choices depend on the stock types. The
 * shared Types table is turned by stockChoices into grades with their section sizes, and that
 * result feeds sectionChoices, isPlateRemnant and checkTable. Grade matching differs between them:
 * the size list is offered on a loose match, while the plate test and validation respect letter
 * case. The last tests cover the editing setup and the lookup of the project folder, which reads
 * the global application state.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app_state.h"
#include "cell_grid.h"
#include "comma_table_rows.h"
#include "remnant_table.h"
#include "test_support.h"

namespace {

using remnants::checkTable;
using tableedit::CellFailure;

CommaTable stockTypes(const std::vector<std::vector<QString>>& rows)
{
    return commaTable(StockTypeTable::FieldCount, rows);
}

// Each row holds grade, name, type, thickness and width, then one more value. The rows include a
// padded 12, a lower-case grade, a section without sizes and a repeated 9, and the tests below
// rely on each of these.
const CommaTable Types = stockTypes({
    {"SS400", "鋼板", "①板", "9", "", "70.65"},
    {"SS400", "丸鋼", "②棒", "", "25", "3.85"},
    {"SS400", "鋼板", "①板", " 12 ", "", ""},
    {"STK400", "パイプ", "③パイプ", "2.3", "34", ""},
    {"ss400", "FB", "④帯板", "6", "50", ""},
    {"SS400", "Ｈ形鋼", "⑤型鋼", "", "", ""},
    {"SS400", "鋼板", "①板", "9", "", ""},
});

TEST(RemnantTable, GradesOnceEachWithAllTheirSectionSizes)
{
    // A plate contributes its thickness, a bar its width, and the other types both joined by "*".
    // The Ｈ形鋼 row has neither, which leaves the bare "*".
    const remnants::StockChoices c = remnants::stockChoices(Types);
    EXPECT_EQ(c.GradeList, QStringList({"SS400", "STK400", "ss400"}));
    ASSERT_EQ(c.SectionSizeList.size(), 3u);
    EXPECT_EQ(c.SectionSizeList[0], QStringList({"9", "25", "12", "*", "9"}));   // duplicates kept
    EXPECT_EQ(c.SectionSizeList[1], QStringList({"2.3*34"}));
    EXPECT_EQ(c.SectionSizeList[2], QStringList({"6*50"}));

    // A 断面サイズ cell offers the sizes of every grade its text SameKey-matches, in list order.
    EXPECT_EQ(remnants::sectionChoices(c, " ＳＳ４００ "), QStringList({"9", "25", "12", "*", "9", "6*50"}));
    // An unknown or empty grade offers nothing rather than the sizes of all grades.
    EXPECT_EQ(remnants::sectionChoices(c, "SUS304"), QStringList());
    EXPECT_EQ(remnants::sectionChoices(c, ""), QStringList());

    // No cap on the sizes of one grade.
    std::vector<std::vector<QString>> many(150, {"SS400", "鋼板", "①板", "9", "", ""});
    EXPECT_EQ(remnants::stockChoices(stockTypes(many)).SectionSizeList[0].size(), 150);
}

TEST(RemnantTable, APlateRemnantIsOneWhoseGradeAndSizeAPlateRowHas)
{
    const remnants::StockChoices c = remnants::stockChoices(Types);
    struct Case {
        const char* grade;
        const char* section;
        bool plate;
    };
    // Blanks around the grade are ignored but letter case is not, so ss400 with 9 is no plate
    // although SS400 has one. Sizes compare by value, which lets 9.0 match 9.
    const Case cases[] = {
        {"SS400", "9", true},
        {" SS400 ", "9.0", true},    // the size compared as the run compares it
        {"SS400", "12", true},
        {"SS400", "25", false},      // a bar of the grade
        {"SS400", "*", false},
        {"SS400", "16", false},      // no plate of that size
        {"ss400", "9", false},       // the grade exactly
        {"STK400", "2.3*34", false},
        {"板①", "", true},           // the grade's own mark, kept
    };
    for (const Case& t : cases)
        EXPECT_EQ(remnants::isPlateRemnant(c, QString::fromUtf8(t.grade), QString::fromUtf8(t.section)), t.plate)
            << t.grade << " " << t.section;
}

TEST(RemnantTable, EachCheckLandsOnItsCellWithItsMessage)
{
    using namespace remnants;
    const remnants::StockChoices choices = remnants::stockChoices(Types);
    // Columns are code, grade, section size, X, Y and count. Plates need both X and Y, bars and
    // sections just X. An X of "12abc" passes while "x1" fails. In the missing-code case row 1 has
    // an unknown grade, yet row 4 is reported, because codes are checked over all rows before
    // grades.
    const CheckCase cases[] = {
        {"valid plate, bar and section rows",
         {{1, {"R-01", "SS400", "9", "1000", "500", "2"}},
          {2, {"R-02", "SS400", "25", "3000", "", "1"}},
          {3, {"R-03", "STK400", "99", "12abc", "", "1"}},   // a size not in the list is kept
          {5, {" ", "　", "", "", "", ""}}},
         0, 0, {}},
        {"a plate remnant without Y", {{1, {"R-01", "SS400", "9", "1000", "", "2"}}}, 1, 5, PlateSizeText},
        {"a plate remnant without X", {{1, {"R-01", "SS400", " 12 ", "0", "500", "2"}}}, 1, 4, PlateSizeText},
        {"a bar remnant without X", {{1, {"R-02", "SS400", "25", "x1", "500", "2"}}}, 1, 4, BarSizeText},
        {"a count of 0", {{1, {"R-02", "SS400", "25", "3000", "", "0"}}}, 1, 6, CountText},
        {"no grade", {{1, {"R-02", " ", "25", "3000", "", "1"}}}, 1, 2, NoGradeText},
        {"a grade in another letter case", {{1, {"R-02", "Ss400", "25", "3000", "", "1"}}}, 1, 2, BadGradeText},
        {"no code, checked over every row first",
         {{1, {"R-02", "SUS304", "25", "3000", "", "1"}}, {4, {"", "", "", "", "", "3"}}}, 4, 1, NoCodeText},
        {"the refusal comes before the row's own tests", {{1, {"R,1", "", "", "", "", ""}}}, 1, 1,
         "登録コードに使用できない文字が含まれています。"},
    };
    ASSERT_NO_FATAL_FAILURE(expectCheckFailures(
        cases, [&](const celledit::CellReader& cell) { return checkTable(cell, 1000, choices); }));

    // Without stock types every coded row is refused at its grade.
    CellGrid grid;
    // The same values as the valid plate row above, so the failure can come only from the empty
    // choices.
    grid.setRow(1, {"R-01", "SS400", "9", "1000", "500", "2"});
    EXPECT_EQ(checkTable(grid.reader(), 1000, remnants::StockChoices{}),
              (CellFailure{1, 2, remnants::BadGradeText}));
}

TEST(RemnantTable, EditingHasCombosForGradeAndSizeRefilledPerCell)
{
    const celledit::GridEditConfig config = remnants::editConfig();
    EXPECT_EQ(config.capacity, 1000);
    // The sizes on offer depend on the grade typed in the same row, so one fixed list per column
    // would not do.
    EXPECT_TRUE(config.refillChoices);
    EXPECT_FALSE(config.comboKeys);
    EXPECT_EQ(config.sortRule, editcmd::SortRule::None);
    ASSERT_EQ(config.columns.size(), 7u);
    // The empty first element is a filler that lets the column number index the list directly.
    const QStringList keys{"", "a-e.0", "0", "0", ".0", ".0", "0"};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(config.column(c).keyClasses, keys[c]) << c;
        EXPECT_EQ(config.column(c).editor,
                  c == 2 || c == 3 ? celledit::CellEditor::ComboBox : celledit::CellEditor::TextBox)
            << c;
    }
}

TEST(RemnantTable, TheProjectFolderOnlyWhenAProjectIsChosenAndThere)
{
    testsupport::TempDir home;
    // The state is global, so it is reset before use and again at the end to keep the temporary
    // DataPath and the project name out of other tests.
    resetApplicationState();
    ApplicationState& s = appState();
    s.DataPath = home.path() + "/";
    QDir().mkpath(home.file("P.ITA"));
    struct Case {
        const char* project;
        bool there;
    };
    // ".." and "P.ITA/.." both lead to folders that exist, the parent of the data folder and the
    // data folder itself. They must still be refused, so existence alone is not enough.
    for (const Case& c : {Case{"P.ITA", true}, Case{"", false}, Case{"GONE.ITA", false}, Case{"..", false},
                          Case{"P.ITA/..", false}}) {
        s.ProjectName = QString::fromUtf8(c.project);
        const std::optional<QString> folder = remnants::projectFolder();
        EXPECT_EQ(folder.has_value(), c.there) << c.project;
        if (folder) {
            // The folder comes back with a trailing slash, like DataPath, so a file name can be
            // appended directly.
            EXPECT_EQ(*folder, home.file("P.ITA/"));
        }
    }
    resetApplicationState();
}

}  // namespace
