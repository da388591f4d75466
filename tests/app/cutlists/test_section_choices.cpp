/*
 * Checks how a stock kind such as "SS400[丸鋼]" is taken apart and which section sizes it then
 * offers. The text is split into grade and material name; the bar list keeps the stock-type rows
 * that match both, the frame list those that match the grade alone. The matching rows are turned
 * into texts such as "2*30", put in order by the first number and, depending on the type of the
 * last bar row, by the second number as well.
 */
#include <gtest/gtest.h>

#include "bar_cut_list.h"
#include "comma_table_rows.h"
#include "frame_list.h"
#include "section_choices.h"
#include "stock_tables.h"

using sectionchoices::SectionChoices;

namespace {

// Stock-type rows: grade, material name, type, a, b.
CommaTable stockTypes(const std::vector<std::vector<QString>>& rows)
{
    return commaTable(StockTypeTable::FieldCount, rows);
}

TEST(SectionChoices, StockKindSplitsIntoGradeAndMaterialName)
{
    struct Case {
        const char* stockKind;
        const char* grade;
        const char* material;
    };
    const Case cases[] = {
        {"SS400[丸鋼]", "SS400", "丸鋼"},
        {" SS400 [ 丸鋼 ] ", "SS400", "丸鋼"},        // trimmed; the text after the last "]" is dropped
        {"SS400[丸鋼", "SS400", "丸鋼"},              // no "]": to the end
        {"SS400[a[b]c]", "SS400", "a[b]c"},           // the first "[" and the last "]"
        {"SS400[丸鋼]x", "SS400", "丸鋼"},
        {"a]b[c", "a]b", "c"},                        // no "]" after the "["
        {"SS400", "SS400", ""},                       // without "[" the whole text is the grade
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto parts = sectionchoices::splitStockKind(QString::fromUtf8(c.stockKind));
        EXPECT_EQ(parts.grade, QString::fromUtf8(c.grade)) << c.stockKind;
        EXPECT_EQ(parts.materialName, QString::fromUtf8(c.material)) << c.stockKind;
    }
}

TEST(SectionChoices, BarListMatchesGradeAndMaterialName)
{
    struct Case {
        const char* name;
        std::vector<std::vector<QString>> rows;
        QStringList texts;
        // The number that begins the type of the last matching bar row, or 0 when no row matches.
        int kind;
    };
    // Pipes found as 2*30, 3*25, 2*20 are first sorted by a, giving 2*30, 2*20, 3*25; the second
    // sort then exchanges the two that share a = 2. That second sort is left out when the last bar
    // row is a ②棒, so row order in the table changes the result. In the case without "*", 25
    // counts as its own second number and goes behind 25*3, since 3 is less than 25.
    const Case cases[] = {
        {"pipes ordered by a, then by b",
         {{"STK", "鋼管", "③パイプ", "2", "30"}, {"STK", "鋼管", "③パイプ", "3", "25"}, {"STK", "鋼管", "③パイプ", "2", "20"}},
         {"2*20", "2*30", "3*25"}, 3},
        {"a ②棒 row last: no second sort",
         {{"STK", "鋼管", "③パイプ", "2", "30"}, {"STK", "鋼管", "③パイプ", "2", "20"}, {"STK", "鋼管", "②棒", " ", "5"}},
         {"2*30", "2*20", "5"}, 2},
        {"the last row of a bar type counts even when its text is not new",
         {{"STK", "鋼管", "④帯板", "2", "30"}, {"STK", "鋼管", "④帯板", "2", "20"}, {"STK", "鋼管", "②棒", "", "5"},
          {"STK", "鋼管", "④帯板", "2", "30"}},
         {"2*20", "2*30", "5"}, 4},
        {"a choice without * is read whole by the second sort",
         {{"STK", "鋼管", "②棒", "", "25"}, {"STK", "鋼管", "③パイプ", "25", "3"}},
         {"25*3", "25"}, 3},
        {"⑤型鋼 offers *", {{"STK", "鋼管", "⑤型鋼", "100", "50"}, {"STK", "鋼管", "⑤型鋼", "1", "1"}}, {"*"}, 5},
        {"other types add nothing and keep the kind",
         {{"STK", "鋼管", "②棒", "", "25"}, {"STK", "鋼管", "①板", "9", ""}, {"STK", "鋼管", "板", "9", "9"}},
         {"25"}, 2},
        {"parts trimmed, grade and name compared loosely",
         {{" stk ", "鋼管", "③パイプ", " 2.3 ", " 34 "}, {"STK", " 鋼管　", "②棒", "", "25"}},
         {"2.3*34", "25"}, 2},
        {"another material name or grade counts not",
         {{"STK", "角管", "②棒", "", "25"}, {"SS400", "鋼管", "②棒", "", "32"}}, {}, 0},
        {"the type is compared as written", {{"STK", "鋼管", " ②棒", "", "25"}}, {}, 0},
    };
    for (const Case& c : cases) {
        // Each case asks for the same stock kind, so the table rows alone make the difference.
        const SectionChoices choices = barlist::SectionChoices(stockTypes(c.rows), "STK[鋼管]");
        EXPECT_EQ(choices.texts, c.texts) << c.name;
        EXPECT_EQ(choices.kind, c.kind) << c.name;
    }
    // A stock kind without a grade offers nothing.
    EXPECT_EQ(barlist::SectionChoices(stockTypes({{"", "", "②棒", "", "25"}}), "[鋼管]"), SectionChoices{});
}

TEST(SectionChoices, FrameListMatchesTheGradeAlone)
{
    // Three material names under one grade: asking for 鋼管 must still bring all three.
    const std::vector<QString> pipe48 = {"STK", "鋼管", "③パイプ", "2.3", "48.6"};
    const std::vector<QString> pipe34 = {"STK", "角管", "③パイプ", "2.3", "34"};
    const std::vector<QString> bar25 = {"STK", "丸鋼", "②棒", "", "25"};
    // The ②棒 row comes last, so the pipes stay as found, 48.6 before 34.
    EXPECT_EQ(framelist::SectionChoices(stockTypes({pipe48, pipe34, bar25}), "STK[鋼管]").texts,
              QStringList({"2.3*48.6", "2.3*34", "25"}));
    // Now a pipe row comes last and the second sort runs, which puts 34 before 48.6.
    EXPECT_EQ(framelist::SectionChoices(stockTypes({bar25, pipe48, pipe34}), "STK[鋼管]").texts,
              QStringList({"2.3*34", "2.3*48.6", "25"}));
    // Without "[" the whole text is the grade.
    EXPECT_EQ(framelist::SectionChoices(stockTypes({bar25}), "STK").texts, QStringList({"25"}));
    EXPECT_EQ(framelist::SectionChoices(stockTypes({{"STK", "", "⑤型鋼", "", ""}}), "STK[x]").texts, QStringList({"*"}));
}

}  // namespace
