/*
 * Checks how the text of a member list becomes stock-type entries of grade, thickness, width, name
 * and section type. The early tests hand bytes straight to entriesOf, so parsing, merging and
 * progress are covered without a disk. The fixture tests go through StockTypesFromMemberList with
 * real paths, which adds the panel and the messages. A RecordingCoreObserver stands in for the
 * user interface and logs calls in order, so tests can compare the whole sequence.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "../core/recording_core_observer.h"
#include "member_stock_types.h"
#include "test_support.h"

using memberstock::Entry;
using testsupport::sjis;

namespace memberstock {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Entry.
// A failed comparison then prints readable fields, such as {SS400|3|50|帯板|④帯板}.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << "{" << QStringList({e.grade, e.thickness, e.width, e.materialName, e.type}).join("|").toStdString() << "}";
}
}  // namespace memberstock

namespace {

// Column order for the case lines below: in "1,2,SUS304,3,100,500,鋼板" the thickness is 3, the
// width 100 and the length 500.
const char* const Title = "部品番号,総数,材質,板厚,幅,長さ,材料名\r\n";

// Puts the title line in front, because lines before the titles give no entries. The observer is
// thrown away here; progress has its own test.
std::vector<Entry> entries(const std::string& lines)
{
    RecordingCoreObserver observer;
    return memberstock::entriesOf(sjis((Title + lines).c_str()), observer);
}

// Here a is the thickness and b the width, in the field order that PrintTo shows.
Entry entry(const char* grade, const char* a, const char* b, const char* name, const char* type)
{
    return {QString::fromUtf8(grade), QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(name),
            QString::fromUtf8(type)};
}

TEST(MemberStockTypes, OneEntryPerMaterialAndSectionWithItsTypeFromTheName)
{
    struct Case {
        const char* name;
        std::string lines;
        std::vector<Entry> expected;
    };
    // Expected entries stand in order of first appearance and keep the first line's spelling, so 3
    // followed by 3.0 gives one plate "3". Plates come out with an empty width and bars with an
    // empty thickness. For bars, 20 and 20.0005 merge while 20 and 20.01 stay apart. In the
    // moved-column case the eighth field 板厚メモ contains the title 板厚, so that line takes its
    // thickness from there, and the next line yields its eighth field 6 instead of 15.
    const Case cases[] = {
        {"plates of one thickness",
         "1,2,SUS304,3,100,500,鋼板\r\n2,1,SUS304,3.0,200,800,鋼板\r\n",
         {entry("SUS304", "3", "", "鋼板", "①板")}},
        {"strips compare the width, not the thickness",
         "1,1,SS400,3,50,900,帯板\r\n2,1,SS400,4.5,50,900,帯板\r\n",
         {entry("SS400", "3", "50", "帯板", "④帯板")}},
        {"bars within the tolerance",
         "1,1,SS41,0,20,900,丸棒\r\n2,1,SS41,0,20.0005,900,丸棒\r\n",
         {entry("SS41", "", "20", "丸棒", "②棒")}},
        {"bars beyond the tolerance",
         "1,1,SS41,0,20,900,丸棒\r\n2,1,SS41,0,20.01,900,丸棒\r\n",
         {entry("SS41", "", "20", "丸棒", "②棒"), entry("SS41", "", "20.01", "丸棒", "②棒")}},
        {"grades in another case make their own plate, strip and bar rows",
         "1,1,SUS304,3,0,1,板\r\n2,1,sus304,3,0,1,板\r\n"
         "3,1,SUS304,6,40,1,帯板\r\n4,1,sus304,6,40,1,帯板\r\n"
         "5,1,SUS304,0,16,1,棒\r\n6,1,sus304,0,16,1,棒\r\n",
         {entry("SUS304", "3", "", "板", "①板"), entry("sus304", "3", "", "板", "①板"),
          entry("SUS304", "6", "40", "帯板", "④帯板"), entry("sus304", "6", "40", "帯板", "④帯板"),
          entry("SUS304", "", "16", "棒", "②棒"), entry("sus304", "", "16", "棒", "②棒")}},
        {"sections compare grades loosely",
         "1,1,SUS304,5,75,1,ﾁｬﾝﾈﾙ\r\n2,1,sus 304,5,75,1,ﾁｬﾝﾈﾙ\r\n3,1,sus304,5,100,1,ﾁｬﾝﾈﾙ\r\n",
         {entry("SUS304", "5", "75", "ﾁｬﾝﾈﾙ", "⑤型鋼"), entry("sus304", "5", "100", "ﾁｬﾝﾈﾙ", "⑤型鋼")}},
        {"a plate of an earlier strip's grade and thickness adds nothing",
         "1,1,SS400,9,50,1,帯板\r\n2,1,SS400,9,0,1,鋼板\r\n",
         {entry("SS400", "9", "50", "帯板", "④帯板")}},
        {"half-width names of strips and pipes; full-width ones are sections",
         "1,1,A,6,25,1,角棒\r\n2,1,B,6,30,1,ﾌﾗｯﾄﾊﾞｰ\r\n3,1,C,2.3,48.6,1,ﾊﾟｲﾌﾟ\r\n"
         "4,1,D,6,30,1,フラットバー\r\n5,1,E,2.3,48.6,1,パイプ\r\n",
         {entry("A", "6", "25", "角棒", "④帯板"), entry("B", "6", "30", "ﾌﾗｯﾄﾊﾞｰ", "④帯板"),
          entry("C", "2.3", "48.6", "ﾊﾟｲﾌﾟ", "③パイプ"), entry("D", "6", "30", "フラットバー", "⑤型鋼"),
          entry("E", "2.3", "48.6", "パイプ", "⑤型鋼")}},
        {"quoted part numbers and an empty last cell read like plain ones",
         "\"1\",1,\"SS400\",\"9\",0,1,\"鋼板\"\r\n\"2\",1,SS400,12,0,1,鋼板,\r\n3,1,SS400,16,0,1,\r\n",
         {entry("SS400", "9", "", "鋼板", "①板"), entry("SS400", "12", "", "鋼板", "①板"),
          entry("SS400", "16", "0", "", "⑤型鋼")}},
        {"lines without a part number, or too short, are skipped",
         "0,1,SS400,9,0,1,鋼板\r\nX,1,SS400,9,0,1,鋼板\r\n1,1,SS400,9\r\n\r\n",
         {}},
        {"a data field holding a title moves its column",
         "1,1,SS400,9,0,1,鋼板\r\n2,1,SS400,12,0,1,鋼板,板厚メモ\r\n3,1,SS400,15,0,1,鋼板,6\r\n",
         {entry("SS400", "9", "", "鋼板", "①板"), entry("SS400", "板厚メモ", "", "鋼板", "①板"),
          entry("SS400", "6", "", "鋼板", "①板")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries(c.lines), c.expected) << c.name;
}

// The first list lacks the width title 幅, so even its data line gives nothing. The second has all
// the needed titles in a shorter layout: the line above them is ignored and the one below is read
// by the new positions.
TEST(MemberStockTypes, LinesBeforeTheTitlesAndListsWithoutOneOfThemGiveNothing)
{
    RecordingCoreObserver observer;
    EXPECT_TRUE(memberstock::entriesOf(sjis("1,1,SS400,9,0,1,鋼板\r\n部品番号,総数,材質,板厚,長さ,材料名\r\n"
                                            "1,1,SS400,9,1,鋼板\r\n"),
                                       observer)
                    .empty());
    const auto found = memberstock::entriesOf(sjis("1,1,SS400,9,0,1,鋼板\r\n部品番号,材質,板厚,幅,材料名\r\n"
                                                   "2,SS400,12,0,鋼板\r\n"),
                                              observer);
    EXPECT_EQ(found, std::vector<Entry>({entry("SS400", "12", "", "鋼板", "①板")}));
}

TEST(MemberStockTypes, ProgressCountsUsedLinesAgainstTheEstimate)
{
    // The result has a floor of 1, which keeps it usable as a divisor even for an empty list.
    EXPECT_EQ(memberstock::estimatedLines(0, 5), 1);
    EXPECT_EQ(memberstock::estimatedLines(10, 25), 1);   // rounds to 0: 1
    EXPECT_EQ(memberstock::estimatedLines(25, 10), 2);   // halves to even
    EXPECT_EQ(memberstock::estimatedLines(35, 10), 4);

    RecordingCoreObserver observer;
    const QByteArray list = sjis("部品番号,材質,板厚,幅,材料名\r\n1,A,9,0,板\r\n2,A,9,0,板\r\n3,A,12,0,板\r\n");
    // Held as a double so that 100 / estimate below is not cut to a whole number.
    const double estimate = memberstock::estimatedLines(list.size(), 10);
    memberstock::entriesOf(list, observer);
    // The second data line repeats the first and adds no entry, yet it moves the progress: the
    // steps count lines used, not entries found. The n-th line draws 100 * n / estimate.
    EXPECT_EQ(observer.calls, QStringList({QString("draw %1").arg(100 / estimate), QString("draw %1").arg(200 / estimate),
                                           QString("draw %1").arg(300 / estimate)}));
    // Pending events are run once per used line, in step with the draws.
    EXPECT_EQ(observer.eventRuns, 3);
    // Each line's draw gives no text, so the panel shows the percentage ("n%").
    EXPECT_EQ(observer.progressTexts, QStringList({"", "", ""}));
}

// GoogleTest builds a new fixture for each test, so files and recorded calls don't carry over from
// one test to the next.
class MemberStockFile : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    RecordingCoreObserver observer;
};

TEST_F(MemberStockFile, AListIsReadWithTheProgressShown)
{
    const QString path = dir.file("list.csv");
    testsupport::writeFile(path, sjis("部品番号,材質,板厚,幅,材料名\r\n1,A,9,0,板\r\n"));
    // The blanks around the path must be dropped before the file is opened, or this list would not
    // be found.
    const auto found = memberstock::StockTypesFromMemberList(observer, "  " + path + " ");
    // Fatal on purpose: the next line dereferences the result.
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, std::vector<Entry>({entry("A", "9", "", "板", "①板")}));
    // 43 bytes over a first line of 9 characters: 5 lines expected.
    EXPECT_EQ(observer.calls, QStringList({"show", "draw 0", "draw 20", "draw 100", "hide"}));
    // One text for each of the three draws: the opening 0 and the closing 100 carry the caption,
    // the line's own draw at 20 has none.
    EXPECT_EQ(observer.progressTexts, QStringList({"ＣＳＶファイル読み込み中．．．", "", "ＣＳＶファイル読み込み中．．．"}));
    EXPECT_TRUE(observer.messages.empty());
}

TEST_F(MemberStockFile, UnreadableOrUselessListsAreReportedAndGiveNothing)
{
    struct Case {
        QString path;
        QString reason;   // after the message's first line
    };
    // The reason is the path followed by a fixed text, so the empty path leaves a reason that
    // begins with a blank.
    const Case cases[] = {
        {dir.file("missing.csv"), dir.file("missing.csv") + " が見つかりません。"},
        {dir.path(), dir.path() + " はフォルダです。"},
        {QString(), " が見つかりません。"},
    };
    for (const auto& [path, reason] : cases) {
        // The recorder accumulates, so without a new one the second case would see two messages.
        observer = RecordingCoreObserver();
        EXPECT_FALSE(memberstock::StockTypesFromMemberList(observer, path));
        // Stops the test here when no message came, since messages[0] is read next.
        ASSERT_EQ(observer.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(observer.messages[0].text, "ＣＳＶファイルを読み込めませんでした。\r\n" + reason);
        EXPECT_EQ(observer.messages[0].title, "ＶＯＫＴ For Windows");
        EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::Critical);
        EXPECT_EQ(observer.calls, QStringList({"message"}));   // no progress panel
    }

    observer = RecordingCoreObserver();
    // This file opens, but its titles lack 幅 and no entry results. Unlike the cases above, reading
    // has begun, so the panel was up.
    const QString noWidth = dir.file("nowidth.csv");
    testsupport::writeFile(noWidth, sjis("部品番号,材質,板厚,材料名\r\n1,A,9,板\r\n"));
    EXPECT_FALSE(memberstock::StockTypesFromMemberList(observer, noWidth));
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].text, "ＣＳＶファイルから材料を読み取れませんでした。");
    // With "message" last and "hide" also recorded, the panel is known to be gone before the
    // message appears.
    EXPECT_EQ(observer.calls.last(), "message");
    EXPECT_TRUE(observer.calls.contains("hide"));
}

}  // namespace
