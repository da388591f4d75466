// Dovalib's code conversions (JIS X 0208 and Shift-JIS) and float conversions (IEEE and MBF).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "dovalib.h"

namespace {

// An MBF pattern from its bytes as a file holds them, lowest first ("00 00 88 7F").
uint32_t mbfSingle(std::initializer_list<uint8_t> bytes)
{
    // The first byte lands in the lowest eight bits, so 00 00 88 7F becomes 0x7F880000 whatever
    // the byte order of the machine.
    uint32_t pattern = 0;
    int shift = 0;
    for (uint8_t b : bytes) {
        pattern |= uint32_t{b} << shift;
        shift += 8;
    }
    return pattern;
}

uint64_t mbfDouble(std::initializer_list<uint8_t> bytes)
{
    uint64_t pattern = 0;
    int shift = 0;
    for (uint8_t b : bytes) {
        // The byte is widened before the shift, because from the fifth byte on the shift is 32 or
        // more, too far for an int.
        pattern |= uint64_t{b} << shift;
        shift += 8;
    }
    return pattern;
}

// Comparing patterns tells -0.0 from 0.0, which compare equal as numbers.
uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
uint64_t bitsOf(double value) { return std::bit_cast<uint64_t>(value); }

// The conversions take and give signed 16-bit codes, so codes from 0x8000 up become negative:
// 0x82A0 is -32096.
int16_t code(unsigned value) { return static_cast<int16_t>(value); }

// Lead bytes leave out 0xA0 to 0xDF, where Shift-JIS has its single-byte katakana; trail bytes
// leave out 0x7F.
bool isLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

// Two JIS rows share one lead byte. An odd row adds 0x1F to the cell, or 0x20 from cell 0x60 on to
// step over 0x7F, so 0x3B7A ends in 0x9A. An even row adds 0x7E: 0x2422 ends in 0xA0.
TEST(DovalibConversions, JisAndShiftJis)
{
    struct Case {
        const char* what;
        unsigned jis;
        unsigned sjis;
    };
    const Case cases[] = {
        {"hiragana a", 0x2422, 0x82A0},
        {"full-width blank", 0x2121, 0x8140},
        {"division sign, stepping over 0x7F", 0x2160, 0x8180},
        {"first row after the gap", 0x5F21, 0xE040},
        {"first kanji", 0x3021, 0x889F},
        {"last of level 2", 0x7426, 0xEAA4},
        {"odd row, cell from 0x60", 0x3B7A, 0x8E9A},
        {"last cell before the gap", 0x5E7E, 0x9FFC},
        {"last code", 0x7E7E, 0xEFFC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Jis2Sjis(code(c.jis)), code(c.sjis)) << c.what;
        EXPECT_EQ(Sjis2Jis(code(c.sjis)), code(c.jis)) << c.what;
    }
}

// Goes through the 94 by 94 codes; coming back unchanged also shows that no two of them share a
// Shift-JIS code.
TEST(DovalibConversions, EveryJisCodeGivesAShiftJisCharacterAndComesBack)
{
    for (unsigned j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (unsigned j2 = 0x21; j2 <= 0x7E; ++j2) {
            const unsigned jis = j1 << 8 | j2;
            // Made unsigned first, since shifting a negative code right would carry sign bits into
            // the lead byte.
            const auto sjis = static_cast<uint16_t>(Jis2Sjis(code(jis)));
            ASSERT_TRUE(isLead(sjis >> 8) && isTrail(sjis & 0xFF)) << std::hex << jis;
            ASSERT_EQ(Sjis2Jis(code(sjis)), code(jis)) << std::hex << jis;
        }
    }
}

// Codes outside the table are neither refused nor marked, so a result says nothing about whether
// the input was valid. Row 0 is treated as an even row: cell 0 plus 0x7E gives the trail byte
// 0x7E. The way back does not restore such codes.
TEST(DovalibConversions, CodesOutsideJisAreConvertedByTheSameArithmetic)
{
    EXPECT_EQ(Jis2Sjis(0x0000), code(0x707E));
    EXPECT_EQ(Jis2Sjis(code(0xFFFF)), code(0x301F));
    EXPECT_EQ(Jis2Sjis(0x7F7F), code(0xF09F));
    EXPECT_EQ(Sjis2Jis(0x0000), code(0x1FE1));
    EXPECT_EQ(Sjis2Jis(code(0xFFFF)), code(0x9E81));
}

// The top byte of an MBF single is the exponent, with 0x81 for 2^0, and the sign is the bit just
// below it. So -2.5, which is -1.25 × 2^1, has exponent 0x82, and its next byte is 0xA0: 0x80 for
// the sign and 0x20 for the fraction.
TEST(DovalibConversions, SingleToMbfAndBack)
{
    struct Case {
        float value;
        uint32_t mbf;
    };
    const Case cases[] = {
        {1.0f, mbfSingle({0x00, 0x00, 0x00, 0x81})},
        {-1.0f, mbfSingle({0x00, 0x00, 0x80, 0x81})},
        {0.5f, mbfSingle({0x00, 0x00, 0x00, 0x80})},
        {-2.5f, mbfSingle({0x00, 0x00, 0xA0, 0x82})},
        {100.0f, mbfSingle({0x00, 0x00, 0x48, 0x87})},
        {0.1f, mbfSingle({0xCD, 0xCC, 0x4C, 0x7D})},
        // Read as IEEE singles these two patterns are signalling NaNs.
        {-0.265625f, mbfSingle({0x00, 0x00, 0x88, 0x7F})},
        {-0.3125f, mbfSingle({0x00, 0x00, 0xA0, 0x7F})},
        {std::ldexp(1.0f, -125), mbfSingle({0x00, 0x00, 0x00, 0x04})},  // smallest kept
        {std::ldexp(0x1.fffffep0f, 126), mbfSingle({0xFF, 0xFF, 0x7F, 0xFF})},  // largest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ieee2MbfS(c.value), c.mbf) << c.value;
        EXPECT_EQ(bitsOf(Mbf2IeeeS(c.mbf)), bitsOf(c.value)) << c.value;
    }
}

// MBF has no infinity, NaN or negative zero. Values too large become the largest pattern with
// their sign kept, while NaN and values too small become plain zero. 2^127 is the first to
// overflow, as its exponent byte would have to be 256.
TEST(DovalibConversions, SingleZeroOverflowAndUnderflow)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float value;
        uint32_t mbf;
    };
    const Case cases[] = {
        {"zero", 0.0f, 0},
        {"negative zero", -0.0f, 0},
        {"denormal", std::numeric_limits<float>::denorm_min(), 0},
        {"below 2^-125", std::ldexp(1.5f, -126), 0},
        {"2^127", std::ldexp(1.0f, 127), 0xFF7FFFFF},
        {"largest single", std::numeric_limits<float>::max(), 0xFF7FFFFF},
        {"infinity", infinity, 0xFF7FFFFF},
        {"negative infinity", -infinity, 0xFFFFFFFF},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ieee2MbfS(c.value), c.mbf) << c.what;

    // An exponent byte of 0 is zero, +0, whatever the other bytes hold.
    for (uint32_t mbf : {0x00000000u, 0x00FFFFFFu, 0x00800000u, 0x00123456u})
        EXPECT_EQ(bitsOf(Mbf2IeeeS(mbf)), 0u) << std::hex << mbf;
    // Exponent bytes 1 and 2 lie below the normal singles: denormals.
    EXPECT_EQ(Mbf2IeeeS(0x02000000), std::ldexp(1.0f, -127));
    // The way back reaches lower than the way there: patterns down to 2^-128 are read, though
    // Ieee2MbfS already turns 1.5 × 2^-126 into zero.
    EXPECT_EQ(Mbf2IeeeS(0x01000000), std::ldexp(1.0f, -128));
    EXPECT_EQ(Mbf2IeeeS(0x01800000), -std::ldexp(1.0f, -128));
    // With its hidden bit the mantissa is 0xFFFFFF, and shifted right by 2 it is 0x3FFFFF.
    // Rounding would have given 0x400000.
    EXPECT_EQ(bitsOf(Mbf2IeeeS(0x017FFFFF)), 0x003FFFFFu);  // lowest 2 bits dropped
}

TEST(DovalibConversions, SinglesFrom2PowMinus125UpComeBackExactly)
{
    // The bounds are the exponents that survive: 2^-125 is the smallest single kept and 2^127
    // overflows. The mantissas include the lowest bit alone and all bits set, so a bit lost at
    // either end shows.
    for (int exponent = -125; exponent <= 126; ++exponent)
        for (float mantissa : {1.0f, 1.5f, 0x1.000002p0f, 0x1.fffffep0f, 0x1.234566p0f})
            for (float sign : {1.0f, -1.0f}) {
                const float value = sign * std::ldexp(mantissa, exponent);
                ASSERT_EQ(bitsOf(Mbf2IeeeS(Ieee2MbfS(value))), bitsOf(value)) << value;
            }
}

// The MBF double has the same 8-bit exponent as the single but 55 mantissa bits, three more than
// IEEE. The 52 bits move up by three and the low ones are zero, which is why 0.1 starts with the
// byte D0.
TEST(DovalibConversions, DoubleToMbfAndBack)
{
    struct Case {
        double value;
        uint64_t mbf;
    };
    const Case cases[] = {
        {1.0, mbfDouble({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81})},
        {-1.0, mbfDouble({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x81})},
        {0.5, mbfDouble({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80})},
        {-2.5, mbfDouble({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x82})},
        {100.0, mbfDouble({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x87})},
        {0.1, mbfDouble({0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D})},
        {-0.265625, mbfDouble({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0x7F})},
        {std::ldexp(1.0, -128), mbfDouble({0, 0, 0, 0, 0, 0, 0x00, 0x01})},  // smallest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ieee2MbfD(c.value), c.mbf) << c.value;
        EXPECT_EQ(bitsOf(Mbf2IeeeD(c.mbf)), bitsOf(c.value)) << c.value;
    }
}

TEST(DovalibConversions, DoubleZeroOverflowAndUnderflow)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Exponent byte 0xFF, sign bit 55 clear and all mantissa bits set; the negative counterpart
    // differs in bit 55 alone.
    const uint64_t largest = 0xFF7FFFFFFFFFFFFF;
    struct Case {
        const char* what;
        double value;
        uint64_t mbf;
    };
    const Case cases[] = {
        {"zero", 0.0, 0},
        {"negative zero", -0.0, 0},
        {"denormal", std::numeric_limits<double>::denorm_min(), 0},
        {"just below 2^-128", std::nextafter(std::ldexp(1.0, -128), 0.0), 0},
        {"2^-200", std::ldexp(1.0, -200), 0},
        {"2^127", std::ldexp(1.0, 127), largest},
        {"1e300", 1e300, largest},
        {"negative infinity", -infinity, largest | uint64_t{1} << 55},
        {"infinity", infinity, largest},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ieee2MbfD(c.value), c.mbf) << c.what;

    // The last pattern has its sign bit set and still has to give +0, which the comparison of bits
    // checks.
    for (uint64_t mbf : {uint64_t{0}, uint64_t{0x00FFFFFFFFFFFFFF}, uint64_t{0x0080000000000000}})
        EXPECT_EQ(bitsOf(Mbf2IeeeD(mbf)), 0u) << std::hex << mbf;
    // The 3 lowest mantissa bits are dropped without rounding.
    EXPECT_EQ(Mbf2IeeeD(0x8100000000000007), 1.0);
    // The IEEE exponent 0x47D is 1149, or 2^126 after taking off 1023. The next line states the
    // same limit as the last double below 2^127.
    EXPECT_EQ(bitsOf(Mbf2IeeeD(largest)), 0x47DFFFFFFFFFFFFFu);
    EXPECT_EQ(Mbf2IeeeD(largest), std::nextafter(std::ldexp(1.0, 127), 0.0));
}

// Doubles come back from 2^-128 on, three powers lower than singles, because these values are
// still normal numbers in a double.
TEST(DovalibConversions, DoublesFrom2PowMinus128UpComeBackExactly)
{
    // IEEE exponents 895 to 1149.
    for (int exponent = -128; exponent <= 126; ++exponent)
        for (double mantissa : {1.0, 1.5, 0x1.0000000000001p0, 0x1.fffffffffffffp0, 0x1.23456789abcdep0})
            for (double sign : {1.0, -1.0}) {
                const double value = sign * std::ldexp(mantissa, exponent);
                ASSERT_EQ(bitsOf(Mbf2IeeeD(Ieee2MbfD(value))), bitsOf(value)) << value;
            }
}
