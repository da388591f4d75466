/*
 * Exercises reading and writing of the cutting conditions, a CP932 text file in which the position
 * of a line gives its meaning. Mode 1 writes and mode 0 reads; the result is true when there is no
 * file to read. The fixture resets the global application state and points WorkFolder at a
 * temporary folder, so both directions meet in the same KANRIv3.DAT. Two switches in that state
 * decide whether the CSV and remnant blocks are written, and the reader has to cope with missing
 * blocks, short files and an older layout.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "app_state.h"
#include "cutting_conditions_file.h"
#include "file_limit.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

class CuttingConditionsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().WorkFolder = dir.path() + "/";
    }
    QString file() const { return dir.file("KANRIv3.DAT"); }
    testsupport::TempDir dir;
};

// Lines joined with CR LF, the last one included, in CP932.
QByteArray lines(const QStringList& list)
{
    return sjis((list.join("\r\n") + "\r\n").toUtf8().constData());
}

// HeaderItems and StockSizes are used from index 1, so slot 0 stays empty. The commas in the
// customer name and the CSV path show that a text line is taken whole and not split into fields.
CuttingConditions sample()
{
    CuttingConditions c;
    c.HeaderItems = {QString(), QString::fromUtf8("工事A"), QString::fromUtf8("顧客,株式会社"), "W-01", "", "X", "E"};
    c.CuttingKind = 0;
    c.StockKind = QString::fromUtf8("SS400[鉄板]");
    c.StockSizes[1] = QString::fromUtf8("鉄板[1219*2438]");
    c.StockSizes[2] = QString::fromUtf8("鉄板[1524*3048]");
    c.StockTrim = 5;
    c.PieceMargin = 0;
    c.Direction = QString::fromUtf8("自由");
    c.ExclusionX = 100.5f;
    c.ExclusionY = 0;
    c.CsvOptionFlag = 1;
    c.RemnantOptionFlag = 1;
    c.CsvReadChoice = 1;
    c.CsvPath = "C:\\data\\a,b.csv";
    c.RemnantUse = 1;
    c.RemnantTrim = 0.5f;
    return c;
}

QStringList sampleLines()
{
    QStringList l{"VER5", QString::fromUtf8("工事A"), QString::fromUtf8("顧客,株式会社"), "W-01", "", "X", "E",
                  " 0 ", QString::fromUtf8("SS400[鉄板]"), QString::fromUtf8("鉄板[1219*2438]"),
                  QString::fromUtf8("鉄板[1524*3048]")};
    for (int i = 3; i <= 20; ++i)
        l << "";
    // A positive number has a blank in front and one behind, and the second of a pair starts in a
    // fixed column. " 5" plus 13 blanks and " 100.5" plus 9 blanks both take 15 characters before
    // the next digit. A fraction below one has no leading zero, as in " .5 ".
    l << " 5" + QString(13, ' ') + "0 " << QString::fromUtf8("自由") << " 100.5" + QString(9, ' ') + "0 ";
    l << " 1 " << " 1 " << " 1 " << "C:\\data\\a,b.csv" << " 1 " << " .5 ";
    return l;
}

TEST_F(CuttingConditionsFileTest, WritesTheCurrentLayoutLineForLine)
{
    CuttingConditions c = sample();
    EXPECT_FALSE(ReadWriteCuttingConditions(1, c));
    const QStringList expected = sampleLines();
    ASSERT_EQ(expected.size(), 38);
    EXPECT_EQ(readFile(file()), lines(expected));

    CuttingConditions back;
    EXPECT_FALSE(ReadWriteCuttingConditions(0, back));
    EXPECT_EQ(back, c);
}

TEST_F(CuttingConditionsFileTest, SwitchesOffLeaveTheirBlocksOut)
{
    // The flags in sample() are 1, yet zeros are expected in the file: what gets written follows
    // the application switches, not the flags in the passed object.
    appState().CsvModelOption = 0;
    appState().RemnantOption = 0;
    CuttingConditions c = sample();
    ReadWriteCuttingConditions(1, c);
    // The first 32 lines end with the exclusion pair; the two flags are still written, so a reader
    // can tell that the blocks are absent.
    QStringList expected = sampleLines().mid(0, 32);
    expected << " 0 " << " 0 ";
    EXPECT_EQ(readFile(file()), lines(expected));

    // Read with the switches on: the CSV values stay as given, the remnant values are 0.
    appState().CsvModelOption = 1;
    appState().RemnantOption = 1;
    CuttingConditions back;
    back.CsvReadChoice = 1;
    back.CsvPath = "given";
    back.RemnantUse = 1;
    back.RemnantTrim = 3;
    ReadWriteCuttingConditions(0, back);
    EXPECT_EQ(back.CsvReadChoice, 1);
    EXPECT_EQ(back.CsvPath, "given");
    EXPECT_EQ(back.RemnantUse, 0);
    EXPECT_EQ(back.RemnantTrim, 0.0f);
    EXPECT_EQ(back.CsvOptionFlag, 0);
    EXPECT_EQ(back.StockSizes[2], c.StockSizes[2]);
}

TEST_F(CuttingConditionsFileTest, ReadsTheOlderLayoutWithFiveSizes)
{
    // There is no version line, so the first line is already header item 1, and five sizes come
    // before the trim pair instead of twenty. The reader must still return 21 slots, with 6 to 20
    // empty, and must accept "50,0" as the pair 50 and 0.
    QStringList l{"H1", "H2", "H3", "H4", "H5", "H6", "1", "SS400[B]"};
    for (int i = 1; i <= 5; ++i)
        l << QString("B[%1]").arg(i * 1000);
    // Pair lines written by another program, without the leading blank.
    l << "0" + QString(13, ' ') + "0" << QString::fromUtf8("固定") << "50,0";
    ASSERT_TRUE(writeFile(file(), lines(l)));

    CuttingConditions c;
    c.CsvPath = "keep";
    EXPECT_FALSE(ReadWriteCuttingConditions(0, c));
    EXPECT_EQ(c.HeaderItems[1], "H1");
    EXPECT_EQ(c.HeaderItems[6], "H6");
    EXPECT_EQ(c.CuttingKind, 1);
    EXPECT_EQ(c.StockKind, "SS400[B]");
    ASSERT_EQ(c.StockSizes.size(), 21u);
    EXPECT_EQ(c.StockSizes[1], "B[1000]");
    EXPECT_EQ(c.StockSizes[5], "B[5000]");
    for (int i = 6; i <= 20; ++i)
        EXPECT_EQ(c.StockSizes[size_t(i)], "") << i;
    EXPECT_EQ(c.StockTrim, 0.0f);
    EXPECT_EQ(c.PieceMargin, 0.0f);
    EXPECT_EQ(c.Direction, QString::fromUtf8("固定"));
    EXPECT_EQ(c.ExclusionX, 50.0f);
    EXPECT_EQ(c.ExclusionY, 0.0f);
    EXPECT_EQ(c.CsvPath, "keep");
}

TEST_F(CuttingConditionsFileTest, ShortFileReadsTheMissingLinesAsEmptyOrZero)
{
    struct Case {
        const char* name;
        int lineCount;
    };
    const Case cases[] = {{"after the stock kind", 9}, {"after the trims", 30}, {"inside the CSV block", 35}, {"empty", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(file(), c.lineCount ? lines(sampleLines().mid(0, c.lineCount)) : QByteArray()));
        CuttingConditions back;
        back.CsvReadChoice = 0;
        back.CsvPath = "given";
        back.RemnantUse = 1;
        // Values other than the defaults are set beforehand, so a missing line has to clear them
        // actively; the CSV path is the exception and keeps what the caller gave.
        back.ExclusionX = 9;
        EXPECT_FALSE(ReadWriteCuttingConditions(0, back)) << c.name;
        const CuttingConditions full = sample();
        EXPECT_EQ(back.StockKind, c.lineCount >= 9 ? full.StockKind : "") << c.name;
        EXPECT_EQ(back.StockTrim, c.lineCount >= 30 ? 5.0f : 0.0f) << c.name;
        EXPECT_EQ(back.ExclusionX, c.lineCount >= 32 ? 100.5f : 0.0f) << c.name;
        EXPECT_EQ(back.RemnantUse, 0) << c.name;
        EXPECT_EQ(back.CsvReadChoice, c.lineCount >= 35 ? 1 : 0) << c.name;
        EXPECT_EQ(back.CsvPath, "given") << c.name;  // line 36 is missing in every case
        EXPECT_EQ(back.StockSizes.size(), 21u) << c.name;
    }
}

TEST_F(CuttingConditionsFileTest, MissingFileClearsAllButTheCsvValues)
{
    CuttingConditions c = sample();
    c.CsvReadChoice = 1;
    c.CsvPath = "members.csv";
    EXPECT_TRUE(ReadWriteCuttingConditions(0, c));
    // The comparison is with a default object, so whatever sample() filled in must be cleared,
    // apart from the two CSV values.
    CuttingConditions expected;
    expected.CsvReadChoice = 1;
    expected.CsvPath = "members.csv";
    EXPECT_EQ(c, expected);
}

TEST_F(CuttingConditionsFileTest, NineteenArgumentFormMapsEveryArgument)
{
    QString h[7] = {"", "a", "b", "c", "d", "e", "f"};
    QString stockKind = "SS400[PL]";
    std::vector<QString> sizes(21);
    sizes[20] = "PL[10*20]";
    int16_t cuttingKind = 1;
    // The five floats all differ, so two of them swapped in the argument mapping would show up.
    float stockTrim = 1.5f, pieceMargin = 2, exclusionX = 3, exclusionY = 4, remnantTrim = 6;
    QString direction = QString::fromUtf8("固定");
    int16_t csvChoice = 1, remnantUse = 1;
    QString csvPath = "p.csv";
    EXPECT_FALSE(ReadWriteCuttingConditions(1, h[1], h[2], h[3], h[4], h[5], h[6], stockKind, sizes, cuttingKind,
                                            stockTrim, pieceMargin, direction, exclusionX, exclusionY, csvChoice,
                                            csvPath, remnantUse, remnantTrim));

    CuttingConditions c;
    ReadWriteCuttingConditions(0, c);
    EXPECT_EQ(c.HeaderItems[1], "a");
    EXPECT_EQ(c.HeaderItems[6], "f");
    EXPECT_EQ(c.StockKind, stockKind);
    EXPECT_EQ(c.StockSizes[20], "PL[10*20]");
    EXPECT_EQ(c.CuttingKind, 1);
    EXPECT_EQ(c.StockTrim, 1.5f);
    EXPECT_EQ(c.PieceMargin, 2.0f);
    EXPECT_EQ(c.Direction, direction);
    EXPECT_EQ(c.ExclusionX, 3.0f);
    EXPECT_EQ(c.ExclusionY, 4.0f);
    EXPECT_EQ(c.CsvReadChoice, 1);
    EXPECT_EQ(c.CsvPath, "p.csv");
    EXPECT_EQ(c.RemnantUse, 1);
    EXPECT_EQ(c.RemnantTrim, 6.0f);

    QString r[7];
    QString rk, rd, rp;
    // Passed in empty; the read has to bring it to 21 entries itself.
    std::vector<QString> rs;
    int16_t rck = 0, rcc = 0, rru = 0;
    float rst = 0, rpm = 0, rex = 0, rey = 0, rrt = 0;
    EXPECT_FALSE(ReadWriteCuttingConditions(0, r[1], r[2], r[3], r[4], r[5], r[6], rk, rs, rck, rst, rpm, rd, rex,
                                            rey, rcc, rp, rru, rrt));
    EXPECT_EQ(r[3], "c");
    EXPECT_EQ(rs.size(), 21u);
    EXPECT_EQ(rs[20], "PL[10*20]");
    EXPECT_EQ(rck, 1);
    EXPECT_EQ(rpm, 2.0f);
    EXPECT_EQ(rey, 4.0f);
    EXPECT_EQ(rp, "p.csv");
    EXPECT_EQ(rrt, 6.0f);
}

TEST_F(CuttingConditionsFileTest, LineBreaksInsideTextsCannotShiftTheLines)
{
    CuttingConditions c = sample();
    // CR and LF are replaced one for one, so "\r\n" becomes two blanks and "\n" one. Left in
    // place, a break would push the later values down a line; RemnantTrim, on the last line, would
    // show that.
    c.HeaderItems[1] = "one\r\ntwo";
    c.CsvPath = "x\ny";
    ReadWriteCuttingConditions(1, c);
    CuttingConditions back;
    ReadWriteCuttingConditions(0, back);
    EXPECT_EQ(back.HeaderItems[1], "one  two");
    EXPECT_EQ(back.HeaderItems[2], c.HeaderItems[2]);
    EXPECT_EQ(back.CsvPath, "x y");
    EXPECT_EQ(back.RemnantTrim, 0.5f);
}

TEST_F(CuttingConditionsFileTest, FailedWriteKeepsTheOldFile)
{
    CuttingConditions c = sample();
    ReadWriteCuttingConditions(1, c);
    const QByteArray before = readFile(file());
    c.HeaderItems[1] = QString(300, 'x');
    QString error;
    {
        // The 300-character header item alone exceeds the 100 bytes allowed, so the write must
        // fail. The inner block ends the limit object before the old content is read back.
        FileSizeLimit limit(100);
        ReadWriteCuttingConditions(1, c, &error);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(file()), before);
}

}  // namespace
