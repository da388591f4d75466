// Dovalib's number reading and the exchange of two variables.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "dovalib.h"

using namespace std::string_literals;

// Checks how Val2 reads the number at the start of a text and how Swap exchanges two variables
// whose types may differ. The Val2 tests cover tables of texts, values beyond the range of double
// and a locale with a decimal comma. Compile-time assertions settle which type pairs Swap accepts
// before the run-time tests look at the converted values. The numeric Swap cases share variables,
// so some start from what the case before left behind.
TEST(DovalibNumber, Val2)
{
    struct Case {
        std::string text;
        double expected;
    };
    const Case cases[] = {
        {"12.5kg", 12.5},
        {"", 0},
        {"abc", 0},
        {" -3e2", -300},
        {"+4", 4},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"-.25x", -0.25},
        {" \t\n\r\v\f7", 7},
        {"1e", 1},     // an exponent without digits does not count
        {"1e+", 1},
        {"2E-1x", 0.2},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {"1d2", 1},    // D is no exponent here
        {"0x1A", 0},   // no hexadecimal
        {"0x1p3", 0},
        {"inf", 0},
        {"nan", 0},
        {"-infinity", 0},
        {"\x81\x40" "5", 0},  // a full-width blank is no white space
        {"3\0" "4"s, 3},
        {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val2(c.text), c.expected) << c.text;
    // EXPECT_DOUBLE_EQ tolerates 4 ULPs and would also accept the largest finite double, so
    // infinity is compared exactly.
    EXPECT_EQ(Val2("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val2("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val2("1e-400"), 0.0);
}

TEST(DovalibNumber, Val2IgnoresTheNumericLocale)
{
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* chosen = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Both texts are read before any check, so the process-wide locale is back at "C" even when a
    // check fails.
    const double read = Val2("1.5");
    const double comma = Val2("1,5");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(read, 1.5);
    EXPECT_EQ(comma, 1.0);
}

namespace {

// True when the call compiles, so a refused pair becomes a testable false instead of a build
// error.
template <typename A, typename B>
concept Exchangeable = requires(A& a, B& b) { Swap(a, b); };

}  // namespace

// A text and a number cannot be exchanged; neither can types outside the numeric five.
static_assert(Exchangeable<std::string, std::string>);
static_assert(Exchangeable<int16_t, double>);
static_assert(Exchangeable<uint8_t, float>);
static_assert(!Exchangeable<std::string, int16_t>);
static_assert(!Exchangeable<int16_t, std::string>);
static_assert(!Exchangeable<int64_t, int16_t>);
// bool is an integral type, so a constraint on integral types alone would let it in.
static_assert(!Exchangeable<bool, int16_t>);

TEST(DovalibNumber, SwapNumbers)
{
    int16_t a16 = 3, b16 = 5;
    Swap(a16, b16);
    EXPECT_EQ(a16, 5);
    EXPECT_EQ(b16, 3);

    double d = 2.9;
    int16_t i = 7;
    Swap(d, i);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(i, 2);  // truncated

    // i still holds 2 from the case above, which is why d ends at 2.0.
    d = -2.9;
    Swap(i, d);
    EXPECT_EQ(i, -2);  // toward zero
    EXPECT_EQ(d, 2.0);

    int32_t big = 70000;
    int16_t small = -1;
    Swap(big, small);
    EXPECT_EQ(big, -1);
    EXPECT_EQ(small, 4464);  // 70000 cut to 16 bits

    uint8_t byte = 200;
    // -1 is FFFF in 16 bits; its low byte FF gives 255.
    small = -1;
    Swap(byte, small);
    EXPECT_EQ(byte, 255);
    EXPECT_EQ(small, 200);

    int32_t whole = 0;
    d = 1e10;
    Swap(whole, d);
    EXPECT_EQ(whole, 1410065408);  // 10^10 modulo 2^32
    EXPECT_EQ(d, 0.0);

    // The fraction goes first, then 65536 is added: -70000 + 65536 = -4464.
    d = -70000.9;
    small = 0;
    Swap(small, d);
    EXPECT_EQ(small, -4464);

    d = std::nan("");
    whole = 9;
    Swap(whole, d);
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(d, 9.0);

    float f = 1.0f;
    d = 0.1;
    Swap(f, d);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, 1.0);
}

TEST(DovalibNumber, SwapTexts)
{
    std::string a = "abc";
    std::string b = "x\0y"s;
    Swap(a, b);
    EXPECT_EQ(a, "x\0y"s);
    EXPECT_EQ(b, "abc");
}
