/*
 * Checks the result parameter file, METDxPRM.OUT in the folder of the current project and model,
 * by writing it, comparing its bytes and reading it back. ReadWriteResultParams writes in mode 1
 * and reads in mode 0, where it resizes both vectors to the counts it finds. Sections, entries and
 * remaining counts are numbered from 1, so element 0 of each vector is a filler. The fixture sets
 * the shared application state from which the path follows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "app_state.h"
#include "result_param_file.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

class ResultParamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().DataPath = dir.path() + "/";
        appState().ProjectName = "P.ITA";
        appState().ModelName = "M.MDL";
        QDir().mkpath(dir.file("P.ITA/M.MDL"));
    }
    QString file() const { return dir.file("P.ITA/M.MDL/METDxPRM.OUT"); }
    testsupport::TempDir dir;
};

// Every line gets a CR LF, the last one too, so an empty list still yields one line end and cannot
// stand for an empty file.
QByteArray lines(const QStringList& list) { return sjis((list.join("\r\n") + "\r\n").toUtf8().constData()); }

CuttingSection section(const QString& name, float weight, std::initializer_list<StockEntry> entries)
{
    CuttingSection s;
    s.Name = name;
    s.UnitWeight = weight;
    for (const StockEntry& e : entries)
        s.addEntry(e);
    return s;
}

TEST_F(ResultParamFileTest, WritesSectionsEntriesAndRemainingCountsLineForLine)
{
    // The filler section at index 0 is not written: the file starts with the count 2 and goes
    // straight on to "9".
    std::vector<CuttingSection> sections{
        CuttingSection{},
        section("9", 7.85f, {{800, 600, 2, "R-1[800*600]"}, {1000, 500.5f, 1, "R-2[1000*500.5]"}}),
        section("12", 7.85f, {{1219, 2438, 32767, QString::fromUtf8("鉄板[1219*2438]")}}),
    };
    // The number of remaining counts is stored on its own and need not agree with the entries:
    // there are three entries here, but k is 5.
    std::vector<int16_t> remaining{0, 0, 3, 0, 0, 1};
    int16_t n = 2, k = 5;
    EXPECT_FALSE(ReadWriteResultParams(1, n, sections, k, remaining));

    // All names and unit weights come first, then for each section its entry count and four lines
    // per entry, then k and its counts. Numbers stand between blanks, texts as they are.
    const QStringList expected{" 2 ", "9", " 7.85 ", "12", " 7.85 ",
                               " 2 ", " 800 ", " 600 ", " 2 ", "R-1[800*600]",
                               " 1000 ", " 500.5 ", " 1 ", "R-2[1000*500.5]",
                               " 1 ", " 1219 ", " 2438 ", " 32767 ", QString::fromUtf8("鉄板[1219*2438]"),
                               " 5 ", " 0 ", " 3 ", " 0 ", " 0 ", " 1 "};
    ASSERT_EQ(expected.size(), 25);
    EXPECT_EQ(readFile(file()), lines(expected));

    int16_t n2 = 0, k2 = 0;
    std::vector<CuttingSection> back;
    std::vector<int16_t> rem;
    EXPECT_FALSE(ReadWriteResultParams(0, n2, back, k2, rem));
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(k2, 5);
    EXPECT_EQ(back, sections);
    EXPECT_EQ(rem, remaining);
    EXPECT_EQ(back[1].entryCount(), 2);
    EXPECT_EQ(back[1].entry(2).Label, "R-2[1000*500.5]");
}

TEST_F(ResultParamFileTest, RunWithoutSections)
{
    std::vector<CuttingSection> sections(1);
    std::vector<int16_t> remaining{0, 4};
    int16_t n = 0, k = 1;
    ReadWriteResultParams(1, n, sections, k, remaining);
    EXPECT_EQ(readFile(file()), QByteArray(" 0 \r\n 1 \r\n 4 \r\n"));

    // Starts with too many sections and a wrong n, so the read must shrink the vector to its
    // filler and not just add to it.
    std::vector<CuttingSection> back(5);
    n = 9;
    ReadWriteResultParams(0, n, back, k, remaining);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(remaining, (std::vector<int16_t>{0, 4}));
}

TEST_F(ResultParamFileTest, MissingFileLeavesEverythingUnchanged)
{
    // SetUp made no folder of this name, so there is no file to open; true is returned and the
    // arguments stay as they were.
    appState().ModelName = "NEVER_RUN.MDL";
    std::vector<CuttingSection> sections{CuttingSection{}, section("9", 1, {})};
    std::vector<int16_t> remaining{0, 7};
    int16_t n = 1, k = 1;
    EXPECT_TRUE(ReadWriteResultParams(0, n, sections, k, remaining));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].Name, "9");
    EXPECT_EQ(k, 1);
    EXPECT_EQ(remaining[1], 7);
}

TEST_F(ResultParamFileTest, MoreThanAHundredEntriesAreHeld)
{
    CuttingSection big;
    big.Name = "*";
    for (int j = 1; j <= 150; ++j)
        big.addEntry({float(j), 0, int16_t(j), QString("L%1").arg(j)});
    // Writes 150 entries and reads them back; the last label shows that the tail arrives too, not
    // just the count.
    std::vector<CuttingSection> sections{CuttingSection{}, big};
    std::vector<int16_t> remaining(1);
    int16_t n = 1, k = 0;
    ReadWriteResultParams(1, n, sections, k, remaining);

    std::vector<CuttingSection> back;
    ReadWriteResultParams(0, n, back, k, remaining);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].entryCount(), 150);
    EXPECT_EQ(back[1].entry(150).Label, "L150");
}

// A file cut short reads what it holds and says so (cutShort); bad counts in a whole file do not.
TEST_F(ResultParamFileTest, BadCountsAndShortFilesReadCleanly)
{
    struct Case {
        const char* name;
        QStringList lines;
        int n;
        int m1;  // entries of section 1 (-1: no section 1)
        int k;
        bool cutShort;
    };
    // A negative count is taken as 0 and reading goes on with the next line: after "-2" no names
    // or entries follow, so " 3 " is k. Sizes come from the counts, not from the lines present:
    // "ends in the entries" announces 2 entries and gets 2, though the file stops inside the
    // first.
    const Case cases[] = {
        {"negative n", {"-2", " 3 ", " 1 ", " 2 ", " 9 "}, 0, -1, 3, false},  // the next line is k
        {"negative m and k", {" 1 ", "9", " 7.85 ", "-4", "-1"}, 1, 0, 0, false},
        {"whole", {" 1 ", "9", " 7.85 ", " 1 ", " 800 ", " 600 ", " 2 ", "R-1", " 1 ", " 0 "}, 1, 1, 1, false},
        {"ends in the names", {" 3 ", "9", " 7.85 ", "12"}, 3, 0, 0, true},
        {"ends in the entries", {" 1 ", "9", " 7.85 ", " 2 ", " 800 ", " 600 "}, 1, 2, 0, true},
        {"ends after an entry", {" 1 ", "9", " 7.85 ", " 2 ", " 800 ", " 600 ", " 2 ", "R-1"}, 1, 2, 0, true},
        {"ends before k", {" 1 ", "9", " 7.85 ", " 1 ", " 800 ", " 600 ", " 2 ", "R-1"}, 1, 1, 0, true},
        {"ends in the remaining counts", {" 0 ", " 4 ", " 1 "}, 0, -1, 4, true},
        {"empty file", {}, 0, -1, 0, true},
    };
    for (const Case& c : cases) {
        // The empty file is passed as an empty array because lines() would add a line end.
        ASSERT_TRUE(writeFile(file(), c.lines.isEmpty() ? QByteArray() : lines(c.lines)));
        int16_t n = 77, k = 77;
        std::vector<CuttingSection> sections;
        std::vector<int16_t> remaining;
        // Starts as the opposite of the expected value, so the reader must set the flag in both
        // cases, not only when the file is short.
        bool cutShort = !c.cutShort;
        // A file cut short still returns false; only the flag tells it from a whole one.
        EXPECT_FALSE(ReadWriteResultParams(0, n, sections, k, remaining, nullptr, &cutShort)) << c.name;
        EXPECT_EQ(cutShort, c.cutShort) << c.name;
        EXPECT_EQ(n, c.n) << c.name;
        EXPECT_EQ(sections.size(), size_t(c.n) + 1) << c.name;
        EXPECT_EQ(k, c.k) << c.name;
        EXPECT_EQ(remaining.size(), size_t(c.k) + 1) << c.name;
        // With no section read there is no element 1 to look at, hence the -1 rows are skipped.
        if (c.m1 >= 0) {
            EXPECT_EQ(sections[1].entryCount(), c.m1) << c.name;
        }
    }
}

}  // namespace
