/*
 * Checks the two steps that turn a converted sheet into fields: readLines() cuts the file into
 * lines, SplitCsvLine() cuts a line into an array the caller has sized. Fields go to elements 1
 * and up.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "yield_workbook_csv.h"

namespace {

TEST(SplitCsvLine, SplitsAsTheImportReadsIt)
{
    struct Case {
        const char* line;
        QStringList fields;
    };
    // Quotes are dropped, even doubled ones, and so is a comma between them: "1,234" becomes 1234.
    // Blanks are kept.
    const Case cases[] = {
        {"", {""}},
        {",,,", {"", "", "", ""}},
        {"a,\"1,234\",b", {"a", "1234", "b"}},
        {"x\"\"y", {"xy"}},
        {"\"a\"\"b\",c", {"ab", "c"}},
        {"a,\"open,end", {"a"}},          // the appended comma falls inside the quotes
        {" 物件NO ,１２", {" 物件NO ", "１２"}},
    };
    for (const Case& c : cases) {
        // The filler "old" makes an element that was not written recognisable.
        std::vector<QString> fields(10, "old");
        int32_t count = -1;
        SplitCsvLine(QString::fromUtf8(c.line), fields, count);
        ASSERT_EQ(count, c.fields.size()) << c.line;
        for (int i = 1; i <= count; ++i)
            EXPECT_EQ(fields[size_t(i)], c.fields[i - 1]) << c.line << " field " << i;
        // Element 0 and the fields above count keep what they held.
        EXPECT_EQ(fields[0], "old") << c.line;
        for (size_t i = size_t(count) + 1; i < fields.size(); ++i)
            EXPECT_EQ(fields[i], "old") << c.line;
    }
}

TEST(SplitCsvLine, NeverWritesPastTheCallersArray)
{
    std::vector<QString> fields(4);
    int32_t count = 0;
    SplitCsvLine("1,2,3,4,5,6", fields, count);
    // The count is that of the line, not of what was stored: four elements hold fields 1 to 3, yet
    // 6 is reported. A caller must check its array size before using count as an index.
    EXPECT_EQ(count, 6);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[3], "3");

    std::vector<QString> none;
    SplitCsvLine("a,b", none, count);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(none.empty());
}

TEST(YieldCsv, LinesEndAtCrLfOrCrButNotAtALoneLf)
{
    testsupport::TempDir dir;
    const QString path = dir.file("Tmp1.csv");
    testsupport::writeFile(path, "a,\"x\ny\"\r\n" + testsupport::sjis("物件") + "\r\rlast");
    QStringList lines;
    ASSERT_TRUE(yieldcsv::readLines(path, lines));
    // The second CR in a row ends an empty line, and text without a line end still counts as a
    // line.
    EXPECT_EQ(lines, (QStringList{"a,\"x\ny\"", "物件", "", "last"}));

    testsupport::writeFile(path, "a\r\n\r\n");
    ASSERT_TRUE(yieldcsv::readLines(path, lines));
    EXPECT_EQ(lines, (QStringList{"a", ""}));

    EXPECT_FALSE(yieldcsv::readLines(dir.file("none.csv"), lines));
    // A failed read also clears the lines of the read before.
    EXPECT_TRUE(lines.isEmpty());
}

}  // namespace
