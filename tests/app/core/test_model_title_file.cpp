/*
 * Checks the small title file that holds a kind number, a title and a company name, one per line
 * in Shift-JIS with CR LF ends. ReadWriteTitleFile works both ways: mode 0 fills its arguments
 * from the file, and modes 1 and 2 write here. It returns false on success and true when there is
 * no file to read. The fixture points the shared WorkFolder at a temporary folder.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "model_title_file.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

class ModelTitleFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().WorkFolder = dir.path() + "/";
    }
    QString file() const { return dir.file("TITLEv3.DAT"); }
    testsupport::TempDir dir;
};

TEST_F(ModelTitleFileTest, WritesThreeLinesAndReadsThemBack)
{
    int16_t kind = 1;
    QString title = QString::fromUtf8("  第1工区 架台");
    QString company = QString::fromUtf8("株式会社テスト");
    EXPECT_FALSE(ReadWriteTitleFile(1, kind, title, company));
    EXPECT_EQ(readFile(file()), sjis(" 1 \r\n  第1工区 架台\r\n株式会社テスト\r\n"));

    int16_t k = 0;
    QString t, c;
    EXPECT_FALSE(ReadWriteTitleFile(0, k, t, c));
    EXPECT_EQ(k, 1);
    EXPECT_EQ(t, title);  // leading blanks kept: the title is read as a whole line
    EXPECT_EQ(c, company);
}

TEST_F(ModelTitleFileTest, TextWithLineBreaksStaysOnItsLine)
{
    int16_t kind = 0;
    QString title = "A\r\nB";
    QString company = "C\nD";
    ReadWriteTitleFile(2, kind, title, company);
    // Each CR and each LF becomes one blank, so CR LF leaves two and a lone LF one. A break left
    // in the title would push the company off the third line, where the reader looks for it.
    EXPECT_EQ(readFile(file()), QByteArray(" 0 \r\nA  B\r\nC D\r\n"));
}

TEST_F(ModelTitleFileTest, ReadsWhatTheFileHolds)
{
    struct Case {
        const char* name;
        QByteArray file;
        int16_t kind;
        const char* title;
        const char* company;
    };
    const Case cases[] = {
        {"kind without blanks", "1\r\nT\r\nC\r\n", 1, "T", "C"},
        {"no final line end", " 0 \r\nT\r\nC", 0, "T", "C"},
        {"two lines", " 1 \r\nT\r\n", 1, "T", ""},
        {"empty file", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(file(), c.file));
        // The start values differ from the expected ones, so a line the file lacks must be
        // cleared: "two lines" has to turn company from "old" into an empty text.
        int16_t kind = 7;
        QString title = "old", company = "old";
        EXPECT_FALSE(ReadWriteTitleFile(0, kind, title, company)) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(company, QString::fromUtf8(c.company)) << c.name;
    }
}

TEST_F(ModelTitleFileTest, MissingFileGivesTrueAndKeepsTheArguments)
{
    int16_t kind = 1;
    QString title = "keep", company = "me";
    EXPECT_TRUE(ReadWriteTitleFile(0, kind, title, company));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(title, "keep");
    EXPECT_EQ(company, "me");
}

}  // namespace
