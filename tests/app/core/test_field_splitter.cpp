#include <gtest/gtest.h>

#include <QStringList>

#include "field_splitter.h"

namespace {

// Splits the whole line, as the table and CSV readers do.
QStringList split(QString line, const QString& separator = ",", bool trim = true, bool quotes = true)
{
    QStringList fields;
    do
        fields << NextToken(line, separator, trim, quotes);
    while (!line.isEmpty());
    return fields;
}

TEST(NextToken, SplitsLinesIntoFields)
{
    struct Case {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {R"(a,"b,c",d)", {"a", R"("b,c")", "d"}},
        {R"("b,c")", {R"("b,c")"}},
        {R"(x,"y,z)", {"x", R"("y)", "z"}},               // no closing quote: the first comma ends it
        {R"(x,"last,field")", {"x", R"("last,field")"}},  // separator inside the quotes of the last field
        {R"("open,rest)", {R"("open)", "rest"}},
        {" p q ,r", {"p q", "r"}},
        {"", {""}},
        {"abc", {"abc"}},
        {"a,,b,", {"a", "", "b"}},
        {R"("a""b,c",d)", {R"("a""b)", R"(c")", "d"}},    // a doubled quote is no escape
        {R"(a"b,c",d)", {R"(a"b)", R"(c")", "d"}},         // a quote not at the start groups nothing
        {"\u3000x\u3000,y", {"\u3000x\u3000", "y"}},       // full-width blanks are kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(NextToken, LeavesTheRestOfTheLine)
{
    QString line = R"( "b,c" , d,e)";
    // The line starts with a blank, so the quotes do not group.
    EXPECT_EQ(NextToken(line, ",", true), R"("b)");
    EXPECT_EQ(line, R"(c" , d,e)");

    line = R"("b,c" , d,e)";
    EXPECT_EQ(NextToken(line, ",", false), R"("b,c" )");
    EXPECT_EQ(line, " d,e");
}

TEST(NextToken, WithoutQuoteGroupingTheFirstSeparatorEndsTheField)
{
    EXPECT_EQ(split(R"("b,c",d)", ",", true, false), (QStringList{R"("b)", R"(c")", "d"}));
}

TEST(NextToken, OtherSeparators)
{
    QString line = "SS400[PL-9]";
    EXPECT_EQ(NextToken(line, "[", true), "SS400");
    EXPECT_EQ(line, "PL-9]");

    // A separator written with a leading backslash stays at the start of the rest.
    line = "a;b;c";
    EXPECT_EQ(NextToken(line, "\\;", true), "a");
    EXPECT_EQ(line, ";b;c");
}

}  // namespace
