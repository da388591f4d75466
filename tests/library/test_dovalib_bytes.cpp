// Dovalib's byte and word functions over sized buffers, their refusals included.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dovalib.h"

using namespace std::string_literals;
using Bytes = std::vector<uint8_t>;

// n is the number of bytes written: the text goes first and zeros fill the rest up to n, while
// bytes from n on keep their old value. With n at 0 or below nothing is written and the call still
// succeeds. An n larger than the buffer is refused before the first byte is touched.
TEST(DovalibBytes, Str2Byte)
{
    struct Case {
        const char* what;
        std::string text;
        size_t size;
        int16_t n;
        bool done;
        Bytes expected;  // buffer afterwards; it starts filled with 0xEE
    };
    const Case cases[] = {
        {"zero fill", "AB", 5, 5, true, {0x41, 0x42, 0, 0, 0}},
        {"n 1 writes only the first byte", "AB", 5, 1, true, {0x41, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"zero fill within n only", "AB", 5, 3, true, {0x41, 0x42, 0, 0xEE, 0xEE}},
        {"n 0", "AB", 3, 0, true, {0xEE, 0xEE, 0xEE}},
        {"negative n", "AB", 3, -2, true, {0xEE, 0xEE, 0xEE}},
        {"NUL in the text", "A\0B"s, 3, 3, true, {0x41, 0, 0x42}},
        {"refused beyond the buffer", "AB", 5, 6, false, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        // The filler is neither zero nor a text byte, so a written zero can be told from a byte
        // left alone.
        Bytes buffer(c.size, 0xEE);
        EXPECT_EQ(Str2Byte(c.text, buffer, c.n), c.done) << c.what;
        EXPECT_EQ(buffer, c.expected) << c.what;
    }
}

TEST(DovalibBytes, Byte2Str)
{
    const Bytes buffer = {0x41, 0x00, 0x82, 0xA0};
    // The s suffix keeps the length of the literal; as a plain C string the expected text would
    // end at the NUL after "A".
    EXPECT_EQ(Byte2Str(buffer, 4), "A\0\x82\xA0"s);
    EXPECT_EQ(Byte2Str(buffer, 1), "A");
    EXPECT_EQ(Byte2Str(buffer, 0), "");
    EXPECT_EQ(Byte2Str(buffer, -1), "");
    // A refusal gives the same empty string as a count of 0, so a caller cannot tell them apart by
    // the result.
    EXPECT_EQ(Byte2Str(buffer, 5), "");  // refused
}

TEST(DovalibBytes, LsetByte)
{
    const Bytes source = {1, 2, 3, 4};
    Bytes destination(3, 0xEE);
    EXPECT_TRUE(LsetByte(source, destination, 2));
    EXPECT_EQ(destination, (Bytes{1, 2, 0xEE}));
    EXPECT_TRUE(LsetByte(source, destination, 0));
    EXPECT_EQ(destination, (Bytes{1, 2, 0xEE}));
    // Beyond the destination or the source: refused.
    EXPECT_FALSE(LsetByte(source, destination, 4));
    // The destination has room for 3 bytes, so this refusal comes from the shortened source alone.
    EXPECT_FALSE(LsetByte(std::span(source).first(2), destination, 3));
    EXPECT_EQ(destination, (Bytes{1, 2, 0xEE}));

    // First byte first: copying one place further within one buffer repeats the first byte.
    Bytes overlap = {'A', 'B', 'C', 'D', 'E'};
    // The copied A at place 1 is the source of place 2, and so on to the end. A memmove would give
    // A A B C D instead.
    EXPECT_TRUE(LsetByte(std::span(overlap).first(4), std::span(overlap).subspan(1), 4));
    EXPECT_EQ(overlap, (Bytes{'A', 'A', 'A', 'A', 'A'}));
}

TEST(DovalibBytes, SwapStruct)
{
    Bytes a = {1, 2, 3};
    Bytes b = {7, 8, 9, 10};
    EXPECT_TRUE(SwapStruct(a, b, 2));
    EXPECT_EQ(a, (Bytes{7, 8, 3}));
    EXPECT_EQ(b, (Bytes{1, 2, 9, 10}));
    EXPECT_TRUE(SwapStruct(a, b, 0));
    // Four bytes fit b but not a; the count has to fit both buffers, which may differ in size.
    EXPECT_FALSE(SwapStruct(a, b, 4));  // beyond a: refused
    EXPECT_EQ(a, (Bytes{7, 8, 3}));
    EXPECT_EQ(b, (Bytes{1, 2, 9, 10}));
}

// Operations 1, 2 and -1 set, test and clear one bit, counted from the lowest bit of the first
// byte: bit 10 is bit 2 of byte 1, hence 0x04. A test gives -1 for a set bit and 0 for a clear
// one. Operation 0 takes the number as a length in bits and zeroes that many from the start.
TEST(DovalibBytes, BitOperation)
{
    Bytes buffer(2, 0);
    EXPECT_EQ(BitOperation(buffer, 10, 1), 0);
    EXPECT_EQ(buffer, (Bytes{0x00, 0x04}));
    EXPECT_EQ(BitOperation(buffer, 10, 2), -1);
    EXPECT_EQ(BitOperation(buffer, 9, 2), 0);
    EXPECT_EQ(BitOperation(buffer, 0, 1), 0);
    EXPECT_EQ(buffer, (Bytes{0x01, 0x04}));
    EXPECT_EQ(BitOperation(buffer, 10, 3), 0);  // unknown operation
    EXPECT_EQ(buffer, (Bytes{0x01, 0x04}));
    EXPECT_EQ(BitOperation(buffer, 10, -1), 0);
    EXPECT_EQ(buffer, (Bytes{0x01, 0x00}));

    Bytes three = {0xFF, 0xFF, 0xFF};
    EXPECT_EQ(BitOperation(three, 16, 0), 0);  // two bytes cleared
    EXPECT_EQ(three, (Bytes{0x00, 0x00, 0xFF}));
    EXPECT_EQ(BitOperation(three, 23, 2), -1);

    // Refused: nothing changes, result 0.
    Bytes two = {0xFF, 0x00};
    // Two bytes hold bits 0 to 15, so 16 is the first bit outside. The same number is accepted by
    // operation 0 below, where it means 16 bits, or two bytes.
    EXPECT_EQ(BitOperation(two, 16, 1), 0);
    EXPECT_EQ(BitOperation(two, -1, 1), 0);
    EXPECT_EQ(BitOperation(two, -8, 0), 0);
    EXPECT_EQ(BitOperation(two, 24, 0), 0);
    // A test outside the buffer reads as a clear bit.
    EXPECT_EQ(BitOperation(two, 16, 2), 0);
    EXPECT_EQ(two, (Bytes{0xFF, 0x00}));
    EXPECT_EQ(BitOperation(two, 16, 0), 0);  // the whole buffer is within reach
    EXPECT_EQ(two, (Bytes{0x00, 0x00}));
}

TEST(DovalibBytes, Words)
{
    // Both halves come back as signed words, so a half of 0x8000 or more is negative.
    EXPECT_EQ(HiWord(0x20003), 2);
    EXPECT_EQ(HiWord(-1), -1);
    EXPECT_EQ(HiWord(INT32_MIN), INT16_MIN);
    EXPECT_EQ(LoWord(0x1ABCD), static_cast<int16_t>(0xABCD));
    EXPECT_LT(LoWord(0x1ABCD), 0);
    EXPECT_EQ(LoWord(0x20003), 3);

    struct Case {
        bool high;
        int16_t v;
        int32_t before;
        uint32_t after;
    };
    // Setting one half must leave the other as it was. A negative low word is the case to watch:
    // -1 put into 0x12340000 gives 0x1234FFFF, with no sign bits spilling into the high half.
    const Case cases[] = {
        {true, 2, 0x12345678, 0x00025678u},
        {true, -2, 0x12345678, 0xFFFE5678u},
        {true, 1, -1, 0x0001FFFFu},
        {false, -1, 0x12340000, 0x1234FFFFu},
        {false, 5, -1, 0xFFFF0005u},
        {false, 0, 0x0001ABCD, 0x00010000u},
    };
    for (const Case& c : cases) {
        int32_t variable = c.before;
        if (c.high)
            SetHiWord(c.v, variable);
        else
            SetLoWord(c.v, variable);
        EXPECT_EQ(static_cast<uint32_t>(variable), c.after) << c.high << " " << c.v << " " << c.before;
    }
}
