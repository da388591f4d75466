#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace numtext;

namespace {

TEST(NumberText, StrIntPutsBlankOrMinusInTheSignPosition)
{
    struct Case { int32_t value; const char* expected; };
    const Case cases[] = {
        {0, " 0"}, {5, " 5"}, {-1, "-1"}, {32767, " 32767"}, {-32768, "-32768"},
        {std::numeric_limits<int32_t>::max(), " 2147483647"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(strInt(c.value).toStdString(), c.expected) << c.value;
}

TEST(NumberText, StrSingleWritesSevenDigitGeneralForm)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float value; const char* expected; };
    const Case cases[] = {
        {0.0f, " 0"}, {-0.0f, " 0"}, {1.0f, " 1"}, {100.0f, " 100"}, {-1.0f, "-1"},
        {0.5f, " .5"}, {-0.25f, "-.25"}, {0.1f, " .1"}, {1.5f, " 1.5"}, {-1.25f, "-1.25"},
        {3.14159265f, " 3.141593"}, {1234567.0f, " 1234567"}, {9999999.0f, " 9999999"},
        // Exponent form from 1E7 up: mantissa without trailing zeros, two exponent digits.
        {12345678.0f, " 1.234568E+07"}, {-12345678.0f, "-1.234568E+07"}, {1e7f, " 1E+07"},
        {3.4028235e38f, " 3.402823E+38"},
        // Small values: plain down to .0001, exponent form below.
        {0.00012345f, " .00012345"}, {0.0001f, " .0001"}, {1e-5f, " 1E-05"},
        {1.5e-5f, " 1.5E-05"}, {-1.5e-5f, "-1.5E-05"}, {1.401298e-45f, " 1.401298E-45"},
        // Rounding to 7 digits first: these floats lie just below the power of ten.
        {0.01f, " .01"}, {1.9999999f, " 2"}, {99999997952.0f, " 1E+11"},
        // Exact halves at the eighth digit round away from zero.
        {1234568.5f, " 1234569"}, {12345.125f, " 12345.13"}, {-12345.125f, "-12345.13"},
        {inf, " INF"}, {-inf, "-INF"}, {std::numeric_limits<float>::quiet_NaN(), " NAN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strSingle(c.value).toStdString(), c.expected) << c.value;
        // The digits alone are the same text without the sign position.
        const std::string expected = c.expected[0] == ' ' ? c.expected + 1 : c.expected;
        EXPECT_EQ(singleDigits(c.value).toStdString(), expected) << c.value;
    }
}

TEST(NumberText, RoundingTakesHalvesToEvenAndSaturates)
{
    struct Case { double value; double rounded; int16_t i16; int32_t i32; };
    const Case cases[] = {
        {2.5, 2, 2, 2}, {3.5, 4, 4, 4}, {-2.5, -2, -2, -2}, {-3.5, -4, -4, -4},
        {0.5, 0, 0, 0}, {1.5, 2, 2, 2}, {2.4, 2, 2, 2}, {2.6, 3, 3, 3}, {-2.6, -3, -3, -3},
        {0.49999999999999994, 0, 0, 0},
        {32767.4, 32767, 32767, 32767}, {32767.5, 32768, 32767, 32768},
        {-32768.5, -32768, -32768, -32768}, {-40000.0, -40000, -32768, -40000},
        {2147483647.5, 2147483648.0, 32767, 2147483647},
        {-2147483648.5, -2147483648.0, -32768, std::numeric_limits<int32_t>::min()},
        {1e300, 1e300, 32767, std::numeric_limits<int32_t>::max()},
        {-1e20, -1e20, -32768, std::numeric_limits<int32_t>::min()},
        {4503599627370497.0, 4503599627370497.0, 32767, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(toInt16(c.value), c.i16) << c.value;
        EXPECT_EQ(toInt32(c.value), c.i32) << c.value;
    }
    EXPECT_EQ(toInt16(std::nan("")), 0);
    EXPECT_EQ(toInt32(std::nan("")), 0);
}

TEST(NumberText, IntFloorTakesTheIntegerBelow)
{
    struct Case { double value; double expected; };
    const Case cases[] = {{-1.5, -2}, {1.5, 1}, {-0.1, -1}, {3, 3}, {-3, -3}, {0.99999, 0}};
    for (const Case& c : cases) EXPECT_EQ(intFloor(c.value), c.expected) << c.value;
}

TEST(NumberText, ReadNumberReadsLeniently)
{
    struct Case { const char* text; double expected; };
    const Case cases[] = {
        // No number at all.
        {"", 0}, {"abc", 0}, {"-", 0}, {"+", 0}, {".", 0}, {"-.", 0}, {"  ", 0},
        // Plain numbers, stopping at the first character that does not belong.
        {"12.5kg", 12.5}, {"5500]", 5500}, {"1.2.3", 1.2}, {"00012", 12}, {"+5", 5},
        {".5", 0.5}, {"-.5", -0.5}, {"5.", 5}, {"1,5", 1}, {"-0", 0},
        {"12345678901234567890", 12345678901234567890.0},
        // Exponents with E or D in either case; an incomplete exponent is not read.
        {"1e3", 1000}, {"1D3", 1000}, {"1d-2", 0.01}, {"2.5E+2", 250}, {"1E", 1}, {"1E+", 1},
        {"1Ex", 1}, {"-1.5e-5", -1.5e-5},
        // Blanks, tabs and line feeds vanish wherever they stand; a carriage return stops.
        {"1 200", 1200}, {" - 3", -3}, {"\t1\n2", 12}, {"1 . 5 E 2", 150}, {"1\r2", 1},
        // Full-width digits are not digits here.
        {"１２", 0}, {"1２", 1},
        // Hexadecimal and octal: 16-bit up to &HFFFF, 32-bit above.
        {"&HFFFF", -1}, {"&H10", 16}, {"&hff", 255}, {"&H7FFF", 32767}, {"&H8000", -32768},
        {"&H0FFFF", -1}, {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H80000000", -2147483648.0},
        {"&H1G", 1}, {"& H 1 0", 16}, {"&H", 0}, {"&X1", 0}, {"&H100000000", 0},
        {"&O17", 15}, {"&o177777", -1}, {"&O200000", 65536}, {"&17", 15}, {"&O8", 0},
        // Beyond the double range.
        {"1E400", 0}, {"-1E400", 0}, {"1E-400", 0}, {"1E99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        const double value = readNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_FALSE(std::signbit(value) && value == 0.0) << c.text;
    }
}

TEST(NumberText, WrittenSinglesReadBackToTheSameFloat)
{
    // Seven digits are not always enough to hold a float, but the sizes the files hold are.
    const float values[] = {0.5f, -1.25f, 1234.5f, 0.001f, 1.5e7f, 1.5e-5f, 3.141593f};
    for (float v : values) EXPECT_EQ(float(readNumber(strSingle(v))), v) << v;
}

}  // namespace
