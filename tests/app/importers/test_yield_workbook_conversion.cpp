#include <gtest/gtest.h>

#include <QFileInfo>

#include "../core/recording_core_observer.h"
#include "yield_fixture.h"
#include "yield_workbook_conversion.h"

using namespace yieldfixture;
using testsupport::readFile;

namespace {

// The names as the conversion reports them. The tests also create sheets with ASCII blanks in
// front, which are accepted and do not appear in the reported name.
const char* const Stainless = "ＡＬ歩留表ｽﾃﾝｶﾗｰ）";
const char* const Black = "ＡＬ歩留表（ﾌﾞﾗｯｸ）";
const char* const Wood = "障子集成材製品寸法一覧";

class Conversion : public ::testing::Test {
protected:
    void SetUp() override { csv = yieldCsvFileNames(home.work()); }

    // Returns 0 on success and -1 on failure. Mode and names are passed from the members, so what
    // one call leaves there is the input of the next.
    int16_t convert()
    {
        WorkbookConversion conversion(observer);
        return conversion.ConvertWorkbook(home.workbook(), mode, names, csv);
    }

    YieldHome home;
    RecordingCoreObserver observer;
    CsvFileNames csv;
    int16_t mode = 1;
    SheetNames names;
};

TEST_F(Conversion, TheLaterOfAnAluminiumAndTheWoodSheetSetsTheModeAndTmp1)
{
    struct Case {
        QStringList order;
        int16_t mode;
        const char* tmp1;
    };
    const Case cases[] = {
        {{"Other", Wood, " ＡＬ歩留表ｽﾃﾝｶﾗｰ）"}, 2, "stainless"},
        {{" ＡＬ歩留表ｽﾃﾝｶﾗｰ）", "Other", Wood}, 1, "wood"},
    };
    home.office.sheet(" ＡＬ歩留表ｽﾃﾝｶﾗｰ）", "stainless\n");
    home.office.sheet(Wood, "wood\n");
    home.office.sheet("Other", "other\n");
    for (const Case& c : cases) {
        home.office.order(c.order);
        // Cleared for each order, so that the second case cannot pass on values left by the first.
        mode = 1;
        names = {};
        ASSERT_EQ(convert(), 0);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(readFile(csv[1]), QByteArray(c.tmp1) + "\r\n");
        EXPECT_EQ(names[1], c.mode == 2 ? QString(Stainless) : QString(Wood));
        // Neither order contains the black sheet, the only one that goes to Tmp2.csv.
        EXPECT_FALSE(QFileInfo::exists(csv[2]));
    }
    EXPECT_EQ(home.conversions(), 4);   // each workbook twice: the sheets, then their order
    EXPECT_TRUE(observer.messages.empty());
}

TEST_F(Conversion, TheTwoColourSheetsGoToTheirOwnFilesWithoutAskingForTheOrder)
{
    home.office.sheet(Black, "black\n");
    home.office.sheet("  ＡＬ歩留表ｽﾃﾝｶﾗｰ）", "stainless\n");
    ASSERT_EQ(convert(), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(readFile(csv[1]), "stainless\r\n");
    EXPECT_EQ(readFile(csv[2]), "black\r\n");
    EXPECT_EQ(names[1], QString(Stainless));
    EXPECT_EQ(names[2], QString(Black));
    EXPECT_EQ(QDir(home.work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Tmp1.csv", "Tmp2.csv"}));
    EXPECT_EQ(home.conversions(), 1);

    // The spreadsheet application's private folder is gone with the conversion.
    const QString run = home.office.calls().last();
    // Takes the word after --outdir from the recorded command line. It is checked for being empty
    // first, since an empty path never exists and would let the last check pass without proof.
    const QString outdir = run.section(" --outdir ", 1).section(' ', 0, 0);
    EXPECT_FALSE(outdir.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outdir));
}

TEST_F(Conversion, OnlyTheExactNamesCount)
{
    // An opening parenthesis, a full-width blank, other letter case: none is a known sheet.
    home.office.sheet("ＡＬ歩留表（ｽﾃﾝｶﾗｰ）", "a\n");
    home.office.sheet("　障子集成材製品寸法一覧", "b\n");
    home.office.sheet("ａＬ歩留表（ﾌﾞﾗｯｸ）", "c\n");
    ASSERT_EQ(convert(), 0);
    // Without a known sheet the conversion still succeeds and mode keeps its starting value of 1.
    EXPECT_EQ(mode, 1);
    EXPECT_FALSE(QFileInfo::exists(csv[1]));
    EXPECT_FALSE(QFileInfo::exists(csv[2]));
    EXPECT_TRUE(names[1].isEmpty());
}

TEST_F(Conversion, OfTwoSheetsWithTheSameNameTheLaterOneIsKept)
{
    home.office.sheet(Black, "first\n");
    home.office.sheet(" ＡＬ歩留表（ﾌﾞﾗｯｸ）", "second\n");
    // Both names are the same once the leading blank is dropped, so only the order tells which is
    // later.
    home.office.order({Black, " ＡＬ歩留表（ﾌﾞﾗｯｸ）"});
    ASSERT_EQ(convert(), 0);
    EXPECT_EQ(readFile(csv[2]), "second\r\n");
    EXPECT_FALSE(QFileInfo::exists(csv[1]));
}

TEST_F(Conversion, AFailureOfTheApplicationIsToldOnce)
{
    // The order is needed but the application gives no flat ODF.
    home.office.sheet(Stainless, "a\n");
    home.office.sheet(Wood, "b\n");
    EXPECT_EQ(convert(), -1);
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].text, "歩留解析表を変換できませんでした。\r\nLibreOfficeがファイルを読み込めませんでした。");
    EXPECT_EQ(observer.messages[0].title, "ＶＯＫＴ For Windows");
    EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::Warning);
}

}  // namespace
