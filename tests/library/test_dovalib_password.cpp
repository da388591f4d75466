// Dovalib's password text: digit strings encoded as printable texts and back, over texts and over
// the caller's buffers.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "dovalib.h"

using namespace std::string_literals;

namespace {

size_t expectedLength(size_t digits) { return (8 * ((digits + 1) / 2) + 5) / 6 + 2; }

// The symbol of each value 0 to 63 as the encoder writes it: the symbol of d - 1 stands before
// the last character of every text of d digits.
std::string alphabet()
{
    std::string symbols;
    for (size_t d = 1; d <= 64; ++d) {
        const std::string text = PasswordEncode(std::string(d, '0'));
        symbols += text.size() >= 2 ? text[text.size() - 2] : '?';
    }
    return symbols;
}

// A text made by hand from symbol values.
std::string symbolText(const std::vector<int>& values)
{
    static const std::string symbols = alphabet();
    std::string text;
    for (int v : values)
        text += symbols[static_cast<size_t>(v)];
    return text;
}

}  // namespace

TEST(DovalibPassword, TheSymbolsAreSixtyFourPrintableCharacters)
{
    const std::string symbols = alphabet();
    EXPECT_EQ(std::set<char>(symbols.begin(), symbols.end()).size(), 64u) << symbols;
    for (char c : symbols)
        EXPECT_TRUE(c > 0x20 && c < 0x7F) << symbols;
}

TEST(DovalibPassword, RoundTrips)
{
    const std::string cases[] = {
        "0", "7", "00", "005", "99", "1234567", "0000000", "12345678901234567890",
        std::string(63, '1'), std::string(64, '9'), std::string(64, '0'),
        "9876543210987654321098765432109876543210987654321098765432109876",
    };
    for (const std::string& digits : cases) {
        for (int call = 0; call < 20; ++call) {
            const std::string text = PasswordEncode(digits);
            EXPECT_EQ(text.size(), expectedLength(digits.size())) << digits;
            EXPECT_EQ(PasswordDecode(text), digits) << text;
        }
    }
}

TEST(DovalibPassword, LengthFollowsTheDigitCount)
{
    EXPECT_EQ(PasswordEncode("1").size(), 4u);
    EXPECT_EQ(PasswordEncode("12").size(), 4u);
    EXPECT_EQ(PasswordEncode("1234567").size(), 8u);
    EXPECT_EQ(PasswordEncode(std::string(63, '5')).size(), 45u);
    EXPECT_EQ(PasswordEncode(std::string(64, '5')).size(), 45u);
    for (size_t d = 1; d <= 64; ++d) {
        std::string digits;
        for (size_t i = 0; i < d; ++i)
            digits += static_cast<char>('0' + (i * 7 + d) % 10);
        const std::string text = PasswordEncode(digits);
        EXPECT_EQ(text.size(), expectedLength(d)) << d;
        EXPECT_EQ(PasswordDecode(text), digits) << d;
    }
}

TEST(DovalibPassword, EveryTurnOccursAndDecodes)
{
    // The last character is the symbol of the turn: all 64 turns turn up within a few thousand
    // calls (missing one after 5000 calls has a chance far below 1e-30).
    const std::string digits = std::string(64, '9');
    std::set<char> turns;
    std::set<std::string> texts;
    for (int call = 0; call < 5000 && turns.size() < 64; ++call) {
        const std::string text = PasswordEncode(digits);
        turns.insert(text.back());
        texts.insert(text);
        ASSERT_EQ(PasswordDecode(text), digits) << text;
    }
    EXPECT_EQ(turns.size(), 64u);
    EXPECT_GE(texts.size(), 64u);
    for (const std::string& few : {"0"s, "005"s}) {
        std::set<char> shortTurns;
        for (int call = 0; call < 5000 && shortTurns.size() < 64; ++call) {
            const std::string text = PasswordEncode(few);
            shortTurns.insert(text.back());
            ASSERT_EQ(PasswordDecode(text), few) << text;
        }
        EXPECT_EQ(shortTurns.size(), 64u) << few;
    }
}

TEST(DovalibPassword, DecodesTheLayout)
{
    // Digits packed two to a byte from the end, the number turned left by r, 6-bit symbols from
    // the lowest bit, then d - 1 and r.
    struct Case {
        const char* what;
        std::vector<int> values;
        std::string digits;
    };
    const Case cases[] = {
        {"18 turned by 1 is 36", {36, 0, 1, 1}, "18"},
        {"005 packs as 5, 0", {5, 0, 0, 2, 0}, "005"},
        {"a turn of 63 on 8 bits is one to the right", {40, 0, 1, 63}, "80"},
        {"a turn of 8 swaps the two bytes", {1, 48, 1, 3, 8}, "0128"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordDecode(symbolText(c.values)), c.digits) << c.what;
}

TEST(DovalibPassword, EmptyAndRefused)
{
    EXPECT_EQ(PasswordEncode(""), "");
    EXPECT_EQ(PasswordDecode(""), "");

    // More than 64 digits, or anything but digits.
    EXPECT_EQ(PasswordEncode(std::string(65, '1')), "");
    EXPECT_EQ(PasswordEncode("1A"), "");
    EXPECT_EQ(PasswordEncode("12 "), "");
    EXPECT_EQ(PasswordEncode("-1"), "");
    EXPECT_EQ(PasswordEncode("1\0" "2"s), "");

    // Texts the encoder cannot have written.
    const std::string good = PasswordEncode("1234567");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"one character", good.substr(0, 1)},
        {"a character outside the symbols", "!" + good.substr(1)},
        {"a NUL inside", good.substr(0, 2) + '\0' + good.substr(3)},
        {"a data symbol missing", good.substr(1)},
        {"a data symbol too many", good.substr(0, 1) + good},
        {"a count that does not match", symbolText({5, 0, 5, 0})},
        {"a bit above the number", symbolText({18, 4, 1, 0})},
        {"a byte over 99", symbolText({36, 1, 1, 0})},
        {"a lone first digit over 9", symbolText({5, 40, 0, 2, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordDecode(c.text), "") << c.what;
    EXPECT_EQ(PasswordDecode(symbolText({35, 1, 1, 0})), "99");  // the largest pair
    EXPECT_EQ(PasswordDecode(symbolText({5, 36, 0, 2, 0})), "905");
}

TEST(DovalibPassword, CallersBuffers)
{
    // The digits end at their NUL, or at the end of the buffer; they are only read.
    const std::array<char, 6> digits = {'1', '2', '\0', '3', '4', '\0'};
    std::array<char, 46> text{};
    ASSERT_TRUE(VcPasswordEncode(digits, text));
    EXPECT_EQ(std::string(text.data()).size(), 4u);
    std::array<char, 65> decoded{};
    ASSERT_TRUE(VcPasswordDecode(text, decoded));
    EXPECT_EQ(std::string(decoded.data()), "12");

    const std::array<char, 3> unended = {'0', '0', '5'};
    ASSERT_TRUE(VcPasswordEncode(unended, text));
    const std::string written(text.data());
    ASSERT_TRUE(VcPasswordDecode(std::span<const char>(written.data(), written.size()), decoded));
    EXPECT_EQ(std::string(decoded.data()), "005");

    // 46 bytes hold the longest text and 65 the longest digit string.
    const std::string nines(64, '9');
    ASSERT_TRUE(VcPasswordEncode(nines, text));
    EXPECT_EQ(text[45], '\0');
    ASSERT_TRUE(VcPasswordDecode(text, decoded));
    EXPECT_EQ(std::string(decoded.data()), nines);

    // Empty in, empty out.
    const std::array<char, 1> empty = {'\0'};
    text.fill('x');
    EXPECT_TRUE(VcPasswordEncode(empty, text));
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'x');
    decoded.fill('x');
    EXPECT_TRUE(VcPasswordDecode(empty, decoded));
    EXPECT_EQ(decoded[0], '\0');
    EXPECT_EQ(decoded[1], 'x');
}

TEST(DovalibPassword, CallersBuffersRefuseWhatDoesNotFit)
{
    struct Case {
        const char* what;
        std::string input;
        size_t outputSize;
        bool encode;
    };
    const std::string sevenDigits = PasswordEncode("1234567");  // 8 characters
    const Case cases[] = {
        {"text and NUL need 9 bytes", "1234567", 8, true},
        {"65 digits", std::string(65, '1'), 46, true},
        {"not a digit", "12A4", 46, true},
        {"digits and NUL need 8 bytes", sevenDigits, 7, false},
        {"no room even for the NUL of an empty result", "", 0, true},
        {"not an encoded text", "!!!!", 65, false},
    };
    for (const Case& c : cases) {
        std::vector<char> output(c.outputSize, 'x');
        const bool done = c.encode ? VcPasswordEncode(c.input, output) : VcPasswordDecode(c.input, output);
        EXPECT_FALSE(done) << c.what;
        EXPECT_EQ(output, std::vector<char>(c.outputSize, 'x')) << c.what;  // nothing written
    }
    std::vector<char> exact(9);
    EXPECT_TRUE(VcPasswordEncode("1234567"s, exact));
    std::vector<char> exactDigits(8);
    EXPECT_TRUE(VcPasswordDecode(sevenDigits, exactDigits));
    EXPECT_EQ(std::string(exactDigits.data()), "1234567");
}
