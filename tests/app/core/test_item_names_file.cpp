/*
 * Covers the table of six item names, kept one per line in PARAM1.TBL and held in memory at index
 * 1 to 6 with slot 0 empty. Mode 1 writes the names, 0 reads them and -1 returns the built-in
 * names without touching the file. On reading, the built-in names stand in for a missing file or
 * missing lines. The fixture resets the global state and points TableFolder at a temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app_state.h"
#include "item_names_file.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

class ItemNamesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().TableFolder = dir.path() + "/";
    }
    QString file() const { return dir.file("PARAM1.TBL"); }
    testsupport::TempDir dir;
};

const std::vector<QString> builtIn{"",
                                   QString::fromUtf8("作 業 名"),
                                   QString::fromUtf8("受 注 先"),
                                   QString::fromUtf8("作業番号"),
                                   QString::fromUtf8("注文番号"),
                                   QString::fromUtf8("手配番号"),
                                   QString::fromUtf8("作 成 者")};

TEST_F(ItemNamesFileTest, MissingFileGivesTheBuiltInNames)
{
    // Starts with one wrong entry, so the call must replace both content and size.
    std::vector<QString> names{"x"};
    ReadWriteItemNames(0, names);
    EXPECT_EQ(names, builtIn);
}

TEST_F(ItemNamesFileTest, WritesSixQuotedLinesAndReadsThemBack)
{
    // The empty name, the outer blanks in " D " and the comma in "E,F" survive the round trip
    // because names are written in quotes. An empty quoted line stays empty and does not bring
    // back the built-in name.
    std::vector<QString> names{"", QString::fromUtf8("工事名"), "B", "", " D ", "E,F", "G"};
    ReadWriteItemNames(1, names);
    EXPECT_EQ(readFile(file()), sjis("\"工事名\"\r\n\"B\"\r\n\"\"\r\n\" D \"\r\n\"E,F\"\r\n\"G\"\r\n"));

    std::vector<QString> back;
    ReadWriteItemNames(0, back);
    EXPECT_EQ(back, (std::vector<QString>{"", QString::fromUtf8("工事名"), "B", "", " D ", "E,F", "G"}));

    // -1 gives the built-in names even though the file exists, and leaves it alone.
    ReadWriteItemNames(-1, back);
    EXPECT_EQ(back, builtIn);
    EXPECT_EQ(readFile(file()).count('\n'), 6);
}

TEST_F(ItemNamesFileTest, ShortFileKeepsTheBuiltInNamesForTheMissingLines)
{
    ASSERT_TRUE(writeFile(file(), "\"A\"\r\n  B  \r\n"));
    std::vector<QString> names;
    ReadWriteItemNames(0, names);
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[1], "A");
    EXPECT_EQ(names[2], "B");
    EXPECT_EQ(names[3], builtIn[3]);
    EXPECT_EQ(names[6], builtIn[6]);
}

}  // namespace
