/*
 * Checks the text line format from both sides. The writer gathers CP932 lines ending in CR LF in
 * memory and puts them in a file only on commit; the reader splits loaded bytes into lines, and
 * each item call takes one whole line. The static parsers work on a single line and are tested
 * apart from the reader's position. The last test joins the two halves through a real file.
 */
#include <gtest/gtest.h>

#include "test_support.h"
#include "text_lines.h"

using testsupport::hex;
using testsupport::sjis;

namespace {

TEST(TextLineWriter, WritesTheFourLineForms)
{
    TextLineWriter w;
    w.textLine(QString::fromUtf8("板取り"));
    // Inner quotes are written as they are, not doubled. This can be read back because the reader
    // strips just the outer pair.
    w.quotedLine(QString::fromUtf8("A \"B\" C"));
    // A number that is not negative gets a blank where the minus sign would stand, and a blank
    // follows every number.
    w.numberLine(int32_t(0));
    w.numberLine(int32_t(-1));
    w.numberLine(0.5f);
    // Of the 13 blanks, one ends the first number, eleven fill its zone up to 14 characters, and
    // one is the sign place of the second number.
    w.numberPairLine(0.0f, 0.0f);
    w.numberPairLine(5.0f, 2.5f);
    QByteArray expected = sjis("板取り") + "\r\n";
    expected += "\"A \"B\" C\"\r\n";
    expected += " 0 \r\n";
    expected += "-1 \r\n";
    expected += " .5 \r\n";
    expected += " 0" + QByteArray(13, ' ') + "0 \r\n";  // a blank, 0, 13 blanks, 0, a blank
    expected += " 5" + QByteArray(13, ' ') + "2.5 \r\n";  // first number padded to 14 characters
    EXPECT_EQ(w.bytes(), expected);
    EXPECT_TRUE(w.unencodable().isEmpty());
}

TEST(TextLineWriter, LongFirstNumberPadsToTheNextZone)
{
    TextLineWriter w;
    w.numberPairLine(-1.234568e+20f, 1.0f);  // "-1.234568E+20 " is 14 characters: no padding
    // These 12 characters get two blanks of padding. With the number's own final blank and the
    // sign place of the 1, that makes the four blanks expected below.
    w.numberPairLine(int32_t(-2147483647), int32_t(1));  // "-2147483647 " fits in one zone
    EXPECT_EQ(w.bytes(), QByteArray("-1.234568E+20  1 \r\n-2147483647    1 \r\n"));
}

TEST(TextLineWriter, OneLineTextsCannotBreakTheFile)
{
    TextLineWriter w;
    // CR and LF each become one blank, hence two blanks between a and b. A real break would add a
    // line and shift every item read after it.
    w.textLine("a\r\nb");
    w.quotedLine("c\nd");
    EXPECT_EQ(w.bytes(), QByteArray("a  b\r\n\"c d\"\r\n"));
}

TEST(TextLineWriter, ReportsUnencodableCharacters)
{
    TextLineWriter w;
    // The character is replaced by ? in the bytes and also remembered, which is what makes the
    // later commit fail.
    w.textLine(QString::fromUtf8("x€"));
    EXPECT_EQ(w.unencodable(), QString::fromUtf8("€"));
    EXPECT_EQ(w.bytes(), QByteArray("x?\r\n"));

    // Such lines are never committed: the old file stays.
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("a.txt"), "old"));
    QString why;
    EXPECT_FALSE(w.commit(dir.file("a.txt"), &why));
    EXPECT_EQ(why, QString::fromUtf8("「€」はファイルに保存できない文字です。（") + dir.file("a.txt") + QString::fromUtf8("）"));
    EXPECT_EQ(testsupport::readFile(dir.file("a.txt")), "old");
}

TEST(TextLineReader, SplitsLinesWhateverTheEnding)
{
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},       // a final CR LF makes no extra empty line
        {"a\nb", {"a", "b"}},             // LF only, last line without ending
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        TextLineReader r(c.bytes);
        QStringList lines;
        // An empty line is a value holding an empty string, so it does not end this loop; only the
        // end of the data does.
        while (auto line = r.wholeLine())
            lines << *line;
        EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
        EXPECT_FALSE(r.wholeLine().has_value());
    }
}

TEST(TextLineReader, TextItems)
{
    struct Case { const char* line; const char* item; };
    const Case cases[] = {
        {"  \"ABC\" ", "ABC"},
        {"A,B", "A,B"},          // a comma stays in the text
        {"\"", "\""},            // one quote alone is not a pair
        {"\"\"", ""},
        {"  x  ", "x"},
        {"\"a\"b\"", "a\"b"},
    };
    // Outer blanks go first, then one pair of quotes, if there is one.
    for (const Case& c : cases)
        EXPECT_EQ(TextLineReader::textItemOf(QString::fromUtf8(c.line)), QString::fromUtf8(c.item)) << c.line;
}

TEST(TextLineReader, NumberItemsReadWithinTheirLine)
{
    // Parsing stops at the first character that cannot continue the number, and no number at all
    // gives 0. An exponent may be marked with D, so 2.5D1 is 25, while an exponent without digits
    // is dropped, so 1e is 1.
    struct Case { const char* line; double value; };
    const Case cases[] = {
        {" 0 ", 0}, {"-1 ", -1}, {" .5 ", 0.5}, {"", 0}, {"   ", 0}, {"12abc", 12},
        {" 1.234568E+07 ", 12345680}, {"1 200", 1}, {"+3", 3}, {"-.25", -0.25}, {"x5", 0},
        {"1e", 1}, {"2.5D1", 25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TextLineReader::numberItemOf(c.line), c.value) << c.line;

    // An empty line gives 0 and does not take the next line's number.
    TextLineReader r(QByteArray("\r\n 7 \r\n"));
    EXPECT_EQ(r.numberItem(), 0.0);
    EXPECT_EQ(r.numberItem(), 7.0);
    // The end of the data gives no value, which keeps it apart from the 0 of an empty line.
    EXPECT_FALSE(r.numberItem().has_value());
}

TEST(TextLineReader, NumberPairs)
{
    // Blanks, a comma, or a comma with blanks separate the two numbers, and a missing number
    // counts as 0.
    struct Case { const char* line; double first, second; };
    const Case cases[] = {
        {" 0             0 ", 0, 0}, {"0,0", 0, 0}, {"0 0", 0, 0}, {" 5            2.5 ", 5, 2.5},
        {"-1, -2", -1, -2}, {" 3 ", 3, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        const auto [a, b] = TextLineReader::numberPairOf(c.line);
        EXPECT_DOUBLE_EQ(a, c.first) << c.line;
        EXPECT_DOUBLE_EQ(b, c.second) << c.line;
    }
}

TEST(TextLineFiles, WriteThenReadBack)
{
    testsupport::TempDir dir;
    TextLineWriter w;
    w.quotedLine(QString::fromUtf8("ＳＳ４００[軟鋼]"));
    w.numberLine(0.5f);
    w.numberPairLine(int32_t(0), int32_t(0));
    ASSERT_TRUE(w.commit(dir.file("a.txt")));

    // Items must be read in the order they were written, since nothing in the file names them.
    TextLineReader r;
    ASSERT_TRUE(r.load(dir.file("a.txt")));
    EXPECT_EQ(r.textItem(), QString::fromUtf8("ＳＳ４００[軟鋼]"));
    EXPECT_EQ(r.numberItem(), 0.5);
    EXPECT_EQ(r.numberPair(), std::make_pair(0.0, 0.0));
    EXPECT_TRUE(r.atEnd());

    EXPECT_FALSE(r.load(dir.file("missing.txt")));
    EXPECT_TRUE(r.atEnd());
}

}  // namespace
