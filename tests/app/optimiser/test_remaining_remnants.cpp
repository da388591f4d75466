/*
 * Checks how the stock that a run cut from remnants is taken off the registered remnant counts,
 * first on tables in memory and then through files in a temporary project. A table row and a
 * section entry meet by label text, the code followed by its sizes in brackets, and the number
 * used comes from the matching element of a layout header's SheetsUsed. The file tests reach their
 * folders through the global application state, so its paths must be set before anything is
 * written or listed. Rows count from 1, and element 0 of the section and use lists stays unused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app_state.h"
#include "comma_table_rows.h"
#include "layout_file.h"
#include "remaining_remnants.h"
#include "result_param_file.h"
#include "stock_tables.h"
#include "test_support.h"

namespace {

// A remnant table of these rows: code, grade, section, X, Y, count.
CommaTable tableOf(const std::vector<std::vector<QString>>& rows)
{
    return commaTable(RemnantTable::FieldCount, rows);
}

// The order of the entries matters: the first becomes entry 1, so it pairs with element 1 of the
// use list. The sizes stay 0, which leaves the label as the only link to a row. A count of 32767
// marks standard stock.
CuttingSection sectionOf(std::initializer_list<std::pair<const char*, int16_t>> entries)
{
    CuttingSection s;
    // The same name serves sections of other sizes too, as in the bar case, because the
    // subtraction does not depend on it.
    s.Name = "9";
    for (const auto& [label, count] : entries)
        s.addEntry(StockEntry{0, 0, count, QString::fromUtf8(label)});
    return s;
}

// Returns the counts as text, so the comparisons also cover how a result is written, such as "3.5"
// or "-2".
QStringList countsOf(const CommaTable& t)
{
    QStringList counts;
    for (int r = 1; r <= t.rows(); ++r)
        counts << t(RemnantTable::Count, r);
    return counts;
}

TEST(RemainingRemnants, EntryLabels)
{
    // A second size of 0 or an empty one means a bar, whose label holds the length alone.
    const CommaTable t = tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}, {"B1", "S45C", "30", "2500", "0", "2"},
                                  {"B2", "S45C", "30", "2500", "", "2"}, {"P1", "SS400", "9", "1000.0", " 500", "1"}});
    EXPECT_EQ(remnantEntryLabel(t, 1), "Z1[1000*500]");
    EXPECT_EQ(remnantEntryLabel(t, 2), "B1[2500]");
    EXPECT_EQ(remnantEntryLabel(t, 3), "B2[2500]");
    EXPECT_EQ(remnantEntryLabel(t, 4), "P1[1000.0* 500]");   // the texts as registered
}

TEST(RemainingRemnants, SubtractUse)
{
    struct Case {
        const char* name;
        CommaTable table;
        std::vector<CuttingSection> sections;   // element 0 unused
        // used[s][e] is the number taken of entry e in section s. In the two-section bar case, {0,
        // 9, 6} skips the 9 standard bars and takes 6 from B2, leaving 6 - 6 = 0, while B1 keeps 3
        // - 1 = 2.
        std::vector<std::vector<int16_t>> used;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"5 registered, 2 used",
         tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}})}, {{}, {0, 2}}, {"3"}},
        {"standard sizes never change a row, even with a matching code",
         tableOf({{"SS", "SS400", "9", "1000", "500", "5"}}),
         {{}, sectionOf({{"SS[1000*500]", 32767}})}, {{}, {0, 4}}, {"5"}},
        {"a code registered twice: each entry finds its own row by its sizes",
         tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}, {"Z1", "SS400", "9", "800", "400", "4"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}, {"Z1[800*400]", 4}})}, {{}, {0, 2, 1}}, {"3", "3"}},
        {"sizes changed after the run: the first row with the code",
         tableOf({{"Z1", "SS400", "9", "1200", "500", "5"}, {"Z1", "SS400", "9", "800", "400", "4"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}})}, {{}, {0, 2}}, {"3", "4"}},
        {"a code no longer registered changes nothing",
         tableOf({{"Z2", "SS400", "9", "1000", "500", "5"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}})}, {{}, {0, 2}}, {"5"}},
        {"registration lowered after the run: negative",
         tableOf({{"Z1", "SS400", "9", "1000", "500", "1"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}})}, {{}, {0, 3}}, {"-2"}},
        {"bar remnants across two sections",
         tableOf({{"B1", "S45C", "30", "2500", "0", "3"}, {"B2", "S45C", "40", "2000", "0", "6"}}),
         {{}, sectionOf({{"B1[2500]", 3}}), sectionOf({{"S45C[5500]", 32767}, {"B2[2000]", 6}})},
         {{}, {0, 1}, {0, 9, 6}}, {"2", "0"}},
        {"a header with more entries than the section, and one with fewer",
         tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}, {"Z2", "SS400", "9", "900", "500", "5"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}}), sectionOf({{"Z2[900*500]", 5}})}, {{}, {0, 1, 7, 7}, {0}},
         {"4", "5"}},
        {"no layout for a section", tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}})}, {}, {"5"}},
        {"a fractional registration", tableOf({{"Z1", "SS400", "9", "1000", "500", "5.5"}}),
         {{}, sectionOf({{"Z1[1000*500]", 5}})}, {{}, {0, 2}}, {"3.5"}},
    };
    for (const Case& c : cases) {
        // The subtraction changes its table in place, so it works on a copy and c.table still
        // holds the registered values for the comparison.
        CommaTable t = c.table;
        // The second number is the last section index, one less than the size because of the
        // unused element 0.
        subtractRemnantUse(t, c.sections, int(c.sections.size()) - 1, c.used);
        EXPECT_EQ(countsOf(t), c.expected) << c.name;
        EXPECT_EQ(t(RemnantTable::Code, 1), c.table(RemnantTable::Code, 1)) << c.name;
    }
}

class RemainingRemnantsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        ApplicationState& s = appState();
        s.DataPath = dir.path() + "/";
        s.ProjectName = "P.ITA";
        s.ModelName = "M.MDL";
        QDir().mkpath(model());
    }
    // Runs before dir is destroyed, so no later test inherits paths into a deleted folder.
    void TearDown() override { resetApplicationState(); }
    QString model() const { return dir.path() + "/P.ITA/M.MDL/"; }

    void writeRemnants(CommaTable t) { ASSERT_FALSE(ReadWriteRemnants(1, t)); }
    void writeParams(std::vector<CuttingSection> sections)
    {
        // No cut pieces are recorded: k is 0 and remaining holds just its unused element.
        int16_t n = int16_t(sections.size() - 1), k = 0;
        std::vector<int16_t> remaining(1);
        ReadWriteResultParams(1, n, sections, k, remaining);
    }
    void writeLayout(const QString& path, std::vector<int16_t> sheetsUsed)
    {
        LayoutFileWriter w;
        LayoutHeader h;
        // Only the use counts are filled in; no layout record is appended.
        h.SheetsUsed = std::move(sheetsUsed);
        w.setHeader(h);
        ASSERT_TRUE(w.write(path));
    }

    testsupport::TempDir dir;
};

TEST_F(RemainingRemnantsFiles, ReadsTheRunsFiles)
{
    writeRemnants(tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}, {"Z2", "SS400", "12", "800", "400", "4"},
                           {"Z3", "SS400", "9", "600", "300", "2"}}));
    writeParams({{}, sectionOf({{"Z1[1000*500]", 5}, {"Z3[600*300]", 2}}), sectionOf({{"Z2[800*400]", 4}}),
                 sectionOf({{"SS400[1219*2438]", 32767}})});
    writeLayout(layoutFilePath(model(), 1), {0, 2, 1});
    writeLayout(olderLayoutFilePath(model(), 2), {0, 4});   // older results only
    // Section 3 has no layout file.

    const CommaTable t = ListRemainingRemnants();
    // Z1 gives 5 - 2 = 3 and Z3 gives 2 - 1 = 1 from section 1, and Z2 gives 4 - 4 = 0 from
    // section 2. The result keeps the order of the registration, not that of the sections.
    EXPECT_EQ(countsOf(t), (QStringList{"3", "0", "1"}));
    EXPECT_EQ(appState().PieceNumberBase, 1000);   // the last header read was an older one

    // The registration itself is untouched.
    CommaTable registered(RemnantTable::FieldCount);
    ReadWriteRemnants(0, registered);
    EXPECT_EQ(countsOf(registered), (QStringList{"5", "4", "2"}));
}

TEST_F(RemainingRemnantsFiles, WithoutResultsTheRegisteredCountsStay)
{
    writeRemnants(tableOf({{"Z1", "SS400", "9", "1000", "500", "5"}}));
    EXPECT_EQ(countsOf(ListRemainingRemnants()), QStringList{"5"});

    // The registration lies in the project folder, above the model folder. Without it the list is
    // empty.
    QFile::remove(dir.path() + "/P.ITA/Zanzaiv3.DAT");
    EXPECT_EQ(ListRemainingRemnants().rows(), 0);
}

}  // namespace
