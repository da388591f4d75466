// Dovalib's text functions: trimming, field splitting, byte substrings, NUL cuts, character type.
#include <gtest/gtest.h>

#include <string>

#include "dovalib.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

// CP932 bytes of a UTF-8 literal.
std::string sj(const char* utf8)
{
    const QByteArray b = testsupport::sjis(utf8);
    // The size is passed along, so the copy does not end at a NUL among the bytes.
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The bytes as hex, so a failing case shows lone lead bytes and NULs.
std::string shown(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: as a negative char, a value from 80 up would give a negative
    // index after the shift.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

}  // namespace

// NoSpc trims both ends and takes 81 40 as one blank. Where the end begins can only be told by
// pairing bytes from the front: 82 81 40 is the pair 82 81 and then "@", so nothing is cut,
// although the last two bytes look like a full-width blank.
TEST(DovalibText, NoSpc)
{
    const std::string wide = sj("　");  // 81 40
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // A lead byte pairs only with a possible trail byte here. In 41 81 20 81 40 the 20 is none, so
    // it is a blank and goes together with the 81 40 after it; in 41 81 81 40 the two 81 pair up
    // and the 40 stays as "@".
    const Case cases[] = {
        {"full-width and half-width blanks around", wide + "ABC " + wide, "ABC"},
        {"only blanks, tabs, full-width blanks", " \t" + wide + "\t " + wide, ""},
        {"empty", "", ""},
        {"trailing NUL and backspace", "AB\0\b"s, "AB"},
        {"leading NULs", "\0\0A\0"s, "A"},
        {"inner blanks kept", " A B" + wide + "C ", "A B" + wide + "C"},
        {"trail byte 0x40 after a lead byte other than 0x81", "AB" + sj("ァ"), "AB" + sj("ァ")},
        {"0x81 not followed by 0x40 stops the front", sj("、") + " A ", sj("、") + " A"},
        {"lone lead byte at the front stops it", "\x81 A", "\x81 A"},
        {"kanji then full-width blank", sj("漢") + wide, sj("漢")},
        // ａ is 82 81: its trail byte 81 and the "@" (40) after it are no full-width blank.
        {"trail byte 0x81 followed by @", sj("ａ") + "@", sj("ａ") + "@"},
        {"trail byte 0x81 followed by @ and a blank", sj("ａ") + "@ " + wide, sj("ａ") + "@"},
        {"lone lead byte before trailing blanks", "A\x81 " + wide, "A\x81"},
        {"lead byte pairs with a trail byte 0x81", "A\x81" + wide, "A\x81" + wide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(NoSpc(c.text)), shown(c.expected)) << c.what;
}

TEST(DovalibText, NoSpcHandlesTextsOfAnyLength)
{
    const std::string inner(3000, 'x');
    EXPECT_EQ(NoSpc("  " + inner + "\t\t"), inner);
}

// Both functions return the part before the first separator and shorten the caller's text to what
// follows it. LeftVar splits at a comma, LeftVarTerm at the first byte of the given separator.
// Without a separator the whole text is the field and the rest is empty, so "a" and "a," leave the
// caller with the same result.
TEST(DovalibText, LeftVarAndLeftVarTerm)
{
    struct Case {
        const char* what;
        std::string text;
        const char* separator;  // nullptr: LeftVar
        std::string field;
        std::string rest;
    };
    // Some literals are split in two because a hex escape runs on over following hex digits: in
    // "\xB1" "CD" the C and D would otherwise join the escape.
    const Case cases[] = {
        {"two numbers", "120,340", nullptr, "120", "340"},
        {"no comma", "abc", nullptr, "abc", ""},
        {"leading comma", ",x", nullptr, "", "x"},
        {"first comma only", "a,b,c", nullptr, "a", "b,c"},
        {"trailing comma", "a,", nullptr, "a", ""},
        {"empty", "", nullptr, "", ""},
        // A lead byte takes any non-NUL byte along, even a comma.
        {"comma after a lead byte", "\x95,x", nullptr, "\x95,x", ""},
        {"kanji then comma", sj("表") + ",1", nullptr, sj("表"), "1"},
        {"blank separator", "/S  x", " ", "/S", " x"},
        {"half-width katakana separator", "AB\xB1" "CD", "\xB1", "AB", "CD"},
        // 表 is 95 5C: its second byte is no separator.
        {"separator only inside a kanji", sj("表") + "X", "\\", sj("表") + "X", ""},
        {"separator after a kanji", sj("表") + "\\X", "\\", sj("表"), "X"},
        {"first byte of a longer separator", "a b,c", ",;", "a b", "c"},
        {"empty separator is NUL", "AB\0CD"s, "", "AB", "CD"},
        {"byte 0xFF", "a\xFF" "b", "\xFF", "a", "b"},
    };
    for (const Case& c : cases) {
        // A copy, since the call changes its argument and the table is const.
        std::string text = c.text;
        const std::string field = c.separator ? LeftVarTerm(text, c.separator) : LeftVar(text);
        EXPECT_EQ(shown(field), shown(c.field)) << c.what;
        EXPECT_EQ(shown(text), shown(c.rest)) << c.what;
    }
}

TEST(DovalibText, LeftVarHandlesTextsOfAnyLength)
{
    const std::string head(1000, 'a');
    const std::string tail(1000, 'b');
    std::string text = head + "," + tail;
    EXPECT_EQ(LeftVar(text), head);
    EXPECT_EQ(text, tail);
}

// Positions count from 1 and everything is measured in bytes, so a cut may fall inside a kanji:
// three bytes of 8A BF 8E 9A leave the lead byte 8E alone. A start of 0 gives an empty text, not
// the whole one.
TEST(DovalibText, ByteSubstrings)
{
    const std::string kanji2 = sj("漢字");  // 8A BF 8E 9A
    struct Case {
        const char* what;
        // Filled while the table is built, because the functions differ in their parameters and
        // could not share one call in the loop.
        std::string result;
        std::string expected;
    };
    // A count past the end is held to what is there: from position 4 of "ABCDE" nine bytes are
    // asked for and the two of "DE" come back.
    const Case cases[] = {
        {"LeftA beyond the length", LeftA("ABCDE", 9), "ABCDE"},
        {"LeftA 2", LeftA("ABCDE", 2), "AB"},
        {"LeftA 0", LeftA("ABCDE", 0), ""},
        {"LeftA negative", LeftA("ABCDE", -1), ""},
        {"LeftA of empty", LeftA("", 3), ""},
        {"LeftA cuts a kanji", LeftA(kanji2, 3), "\x8A\xBF\x8E"},
        {"RightA 2", RightA("ABCDE", 2), "DE"},
        {"RightA beyond the length", RightA("ABCDE", 9), "ABCDE"},
        {"RightA 0", RightA("ABCDE", 0), ""},
        {"RightA of empty", RightA("", 2), ""},
        {"MidA0 past the end", MidA0("ABCDE", 6), ""},
        {"MidA0 from 1", MidA0("ABCDE", 1), "ABCDE"},
        {"MidA0 last byte", MidA0("ABCDE", 5), "E"},
        {"MidA0 from 0", MidA0("ABCDE", 0), ""},
        {"MidA1 inside", MidA1("ABCDE", 2, 3), "BCD"},
        {"MidA1 over the end", MidA1("ABCDE", 4, 9), "DE"},
        {"MidA1 from 0", MidA1("ABCDE", 0, 2), ""},
        {"MidA1 n 0", MidA1("ABCDE", 2, 0), ""},
        {"MidA1 past the end", MidA1("ABCDE", 6, 1), ""},
        {"NUL bytes count", MidA1("A\0B\0C"s, 2, 3), "\0B\0"s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.result), shown(c.expected)) << c.what;
}

TEST(DovalibText, ByteSubstringsUseTheFullLength)
{
    // 40000 bytes: a 16-bit length would read negative and give empty texts.
    std::string text(40000, 'x');
    // The last three bytes get their own letters, so RightA cannot pass by returning bytes from
    // some other place.
    text.replace(39997, 3, "XYZ");
    EXPECT_EQ(RightA(text, 3), "XYZ");
    // From position 30000 to 40000, both included, are 10001 bytes.
    EXPECT_EQ(MidA0(text, 30000).size(), 10001u);
    // Only 40000 - 32766 = 7234 bytes are left from position 32767, fewer than the count asked
    // for.
    EXPECT_EQ(MidA1(text, 32767, 32767).size(), 40000u - 32766u);
    EXPECT_EQ(LeftA(text, 32767).size(), 32767u);
}

// NullLeft cuts at the first NUL that does not follow a lead byte. In 82 00 41 00 42 the first NUL
// goes with 82, so the cut comes at the second and 82 00 41 remains.
TEST(DovalibText, NullLeft)
{
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"cut at NUL", "AB\0CD"s, "AB"},
        {"no NUL", "ABC", "ABC"},
        {"empty", "", ""},
        {"leading NUL", "\0AB"s, ""},
        {"NUL after a lead byte goes along", "\x82\0A\0B"s, "\x82\0A"s},
        {"lead byte in the last place", "AB\x82", "AB\x82"},
        {"kanji then NUL padding", sj("漢字") + "\0\0\0"s, sj("漢字")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(NullLeft(c.text)), shown(c.expected)) << c.what;
}

// ChrType gives -1 when the text begins with a complete two-byte character and 0 otherwise; what
// follows that character has no effect.
TEST(DovalibText, ChrType)
{
    struct Case {
        const char* what;
        std::string text;
        int16_t expected;
    };
    // Unlike in NullLeft, a NUL does not complete a lead byte here, so 82 00 40 gives 0. B1 is a
    // character of one byte and no lead byte.
    const Case cases[] = {
        {"kanji first", sj("漢A"), -1},
        {"full-width blank", sj("　"), -1},
        {"ASCII", "A", 0},
        {"empty", "", 0},
        {"half-width katakana", "\xB1\xB2", 0},
        {"lone lead byte", "\x82", 0},
        {"lead byte followed by NUL", "\x82\0\x40"s, 0},
        {"NUL first", "\0\x82\x40"s, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChrType(c.text), c.expected) << c.what;
}
