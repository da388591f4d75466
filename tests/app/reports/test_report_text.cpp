#include <gtest/gtest.h>

#include "plate_result_report.h"
#include "report_text.h"

#include <cmath>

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
