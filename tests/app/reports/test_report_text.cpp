#include <gtest/gtest.h>

#include "cp932.h"
#include "drawing_primitives.h"
#include "plate_result_report.h"
#include "print_document.h"
#include "report_text.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace reporttext;

TEST(ReportText, Fixed1RoundsTheSevenDigitFormHalfAwayFromZero)
{
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {1250, "1250.0"}, {0, "0.0"}, {0.5f, "0.5"}, {12.25f, "12.3"}, {0.35f, "0.4"}, {0.04f, "0.0"},
        {99.96f, "100.0"}, {603, "603.0"}, {1e7f, "10000000.0"}, {-2.25f, "-2.3"}, {-0.01f, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed1(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(ReportText, StrLeftRightAndTheLeadingZeroOfTotals)
{
    EXPECT_EQ(str(int32_t(7)), " 7");
    EXPECT_EQ(right("    " + str(int32_t(7)), 4), "   7");
    EXPECT_EQ(right("    " + str(int32_t(12345)), 4), "2345");
    EXPECT_EQ(right(str(int32_t(123)), 2), "23");
    EXPECT_EQ(left("M1.MDL", 2), "M1");
    EXPECT_EQ(left("MDL", -1), "");
    EXPECT_EQ(ltrim(str(2.5f)), "2.5");
    EXPECT_EQ(afterFirst(str(0.212f)), ".212");

    struct Case { const char* text; const char* shown; };
    const Case cases[] = {{".5", "0.5"}, {"0", "0"}, {"12.3", "12.3"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(withLeadingZero(c.text), c.shown) << c.text;
}

// The cut as the cover made it: the last UTF-16 unit off, the whole line measured again, until
// the line fits or nothing is left.
QString cutOneAtATime(QString title, const std::function<bool(const QString&)>& fits)
{
    while (!fits(title) && !title.isEmpty())
        title.chop(1);
    return title;
}

QString repeated(const QString& pattern, int length)
{
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

// The cover's title line at 16 points from L + 20 mm of the A4 frame: each case's cut is the
// one-at-a-time cut's. That cut is tried from at most 600 units (beyond that it takes minutes):
// the head of 600 is checked to be over the line, and a longer head only adds glyphs.
TEST(ReportText, TheTitleCutIsTheOneAtATimeCut)
{
    const QString caption = QStringLiteral("タイトル名： ");
    const double x = MmToTwips(25) + MmToTwips(20);
    const double frameRight = 11906 - MmToTwips(10);
    PrintDocument doc;
    doc.setFontSize(16);
    const auto lineEnd = [&](const QString& title) { return x + doc.TextWidth(caption + title); };

    const QString exact = QString(20, QChar(0x5DE5)) + "ABC";
    // A damaged title line: any bytes but the line ends.
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < 3000)
        if (const char b = char(random() & 0xFF); b != '\r' && b != '\n')
            bytes += b;
    const QString mixed = QStringLiteral("ﾓﾃﾞﾙ A-1 全角\tＡＢ𠮷😀 x");
    struct Case { const char* name; QString title; double right; };
    const Case cases[] = {
        {"empty", "", frameRight},
        {"short", "テスト工事", frameRight},
        {"exactly fitting", exact, lineEnd(exact)},
        {"one over", exact + "D", lineEnd(exact)},
        {"no room for any of it", "テスト工事", x + 100},
        {"long ASCII", repeated("Model-0123 abc ", 5000), frameRight},
        {"long full-width", repeated("長い全角のモデル題名、", 5000), frameRight},
        {"mixed", repeated(mixed, 300), frameRight},
        {"short lines", repeated("工事名\r\n", 300), frameRight},   // the widest line counts
        {"60,000 characters", repeated(mixed, 60000), frameRight},
        {"damaged", cp932::decode(bytes), frameRight},
    };
    constexpr int kLongestTried = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype measured = 0;
        const auto fits = [&](const QString& head) {
            measured += head.size();
            return x + doc.TextWidth(caption + head) <= c.right;
        };
        const QString cut = longestFittingHead(c.title, fits);
        // Far less than measuring the whole title once, for a title far longer than its line.
        if (c.title.size() >= 5000) {
            EXPECT_LT(measured, c.title.size()) << measured;
        }

        const QString tried = c.title.left(kLongestTried);
        if (tried.size() < c.title.size()) {
            ASSERT_FALSE(fits(tried));
        }
        EXPECT_EQ(cut, cutOneAtATime(tried, fits)) << cut.size();
    }
}

// Any measure that never shrinks as whole characters are added, over 60,000 units: the first
// 50,000 measure nothing, then ordinary characters, characters that measure nothing, lone low
// surrogates and surrogate pairs whose lone high half measures less or more than the pair. For
// every limit the cut is the one-at-a-time cut.
TEST(ReportText, TheTitleCutIsTheOneAtATimeCutUnderAnyGrowingMeasure)
{
    const QString pair = QString::fromUcs4(U"😀");
    const QString title = QString(50000, 'z') + repeated("a" + pair + "b" + QChar(0xDC00) + pair + pair + "c", 10000);
    ASSERT_EQ(title.size(), 60000);
    for (const int loneHigh : {1, 3}) {
        // widths[k]: the head of k units, a pair 2, a lone high half loneHigh, 'z' and 'b' 0, others 2.
        std::vector<int> widths(size_t(title.size()) + 1, 0);
        int whole = 0;
        for (qsizetype k = 1; k <= title.size(); ++k) {
            const QChar ch = title[k - 1];
            if (ch.isHighSurrogate()) {
                widths[size_t(k)] = whole + loneHigh;
                continue;
            }
            whole += ch == 'z' || ch == 'b' ? 0 : 2;
            widths[size_t(k)] = whole;
        }
        for (int limit = -1; limit <= 80; ++limit) {
            SCOPED_TRACE(testing::Message() << "lone high " << loneHigh << ", limit " << limit);
            const auto fits = [&](const QString& head) { return widths[size_t(head.size())] <= limit; };
            EXPECT_EQ(longestFittingHead(title, fits).size(), cutOneAtATime(title, fits).size());
        }
        const auto all = [](const QString&) { return true; };
        EXPECT_EQ(longestFittingHead(title, all), title);
    }
}

TEST(PlateTotals, SinglePrecisionStepByStep)
{
    struct Case {
        const char* name;
        float usedArea, SX, SY, unitWeight;
        const char *weight, *area, *yield;
    };
    const Case cases[] = {
        {"floored yield feeds weight and area", 2500000, 1219, 2438, 78.5f, "196.201", "2.499", "84.1"},
        {"yield just below 30.4 in single precision", 903750, 1219, 2438, 78.5f, "70.921", "0.903", "30.4"},
        {"a floored yield is printed as it is, not as 80.69", 807500, 1000, 1000, 78.5f, "63.349", "0.807", "80.7"},
        {"nor 2.1 as 2.09", 21000, 1000, 1000, 78.5f, "1.648", "0.021", "2.1"},
        {"a weight below 1 gets its zero", 10000, 1000, 1000, 50, "0.5", "0.01", "1"},
        {"nothing placed prints 0, not 00", 0, 1000, 500, 78.5f, "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlateTotals t = plateTotals(c.usedArea, c.SX, c.SY, c.unitWeight);
        EXPECT_EQ(t.weightText, c.weight);
        EXPECT_EQ(t.areaText, c.area);
        EXPECT_EQ(t.yieldText, c.yield);
    }
    // The same figure in double precision would print 30.39.
    const PlateTotals t = plateTotals(903750, 1219, 2438, 78.5f);
    EXPECT_EQ(std::floor(double(t.yield) * 100) / 100, 30.39);
}
