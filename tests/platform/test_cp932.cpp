#include <gtest/gtest.h>

#include "cp932.h"
#include "test_support.h"

using testsupport::hex;

namespace {

QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

TEST(Cp932, RoundTripsTheWindowsCharacters)
{
    struct Case { const char* utf8; const char* bytes; };
    const Case cases[] = {
        {"①板", "8740 94C2"},          // the stock types start with ①: strict SHIFT_JIS refuses it
        {"～", "8160"},                 // full-width tilde
        {"表", "955C"},                 // trail byte 0x5C, the backslash byte
        {"\\", "5C"},                   // 0x5C alone stays the backslash
        {"ｶﾞ", "B6DE"},                 // half-width katakana are single bytes
        {"ＳＳ４００", "8272 8272 8253 824F 824F"},
        {"A\x7e", "417E"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        const cp932::Encoded e = cp932::encode(text);
        EXPECT_TRUE(e.ok()) << c.utf8;
        EXPECT_EQ(bytesOf(e.bytes), hex(c.bytes)) << c.utf8;
        const QByteArray b = hex(c.bytes);
        EXPECT_EQ(cp932::decode(std::string_view(b.constData(), size_t(b.size()))), text) << c.utf8;
    }
}

TEST(Cp932, ReportsCharactersItCannotHold)
{
    const cp932::Encoded e = cp932::encode(QString::fromUtf8("A€한B"));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.unencodable, QString::fromUtf8("€한"));
    EXPECT_EQ(e.bytes, "A??B");
    EXPECT_FALSE(cp932::canEncode(QString::fromUtf8("𠮷")));  // outside the BMP
    EXPECT_TRUE(cp932::canEncode(QString::fromUtf8("鋼材")));
}

// Held means read back unchanged: characters CP932 writes as another one are not held, those
// other ones are.
TEST(Cp932, HoldsOnlyWhatComesBackUnchanged)
{
    struct Case { const char* utf8; bool held; };
    const Case cases[] = {
        {"〜", false}, {"～", true},     // U+301C comes back as U+FF5E
        {"−", false}, {"－", true},     // U+2212 as U+FF0D
        {"¢", false}, {"￠", true},     // U+00A2 as U+FFE0
        {"—", false}, {"―", true},     // U+2014 as U+2015
        {"ü", false}, {"\uFFFD", false}, {"①", true}, {"\\", true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(cp932::canEncode(text), c.held) << c.utf8;
        const cp932::Encoded e = cp932::encode(QStringLiteral("a") + text);
        EXPECT_EQ(e.unencodable, c.held ? QString() : text) << c.utf8;
    }
}

TEST(Cp932, DecodesBrokenBytesWithoutLosingTheRest)
{
    // 0x80 is undefined; a lead byte at the very end has no partner.
    const QByteArray b = hex("41 80 42 88");
    const QString text = cp932::decode(std::string_view(b.constData(), size_t(b.size())));
    EXPECT_EQ(text, QString::fromUtf8("A\uFFFDB\uFFFD"));
}

TEST(Cp932, FixedWidthFieldsPadAndCutOnCharacterBoundaries)
{
    struct Case { const char* utf8; int width; const char* bytes; };
    const Case cases[] = {
        {"AB", 5, "4142 202020"},
        {"鋼材", 4, "8D7C 8DDE"},
        {"鋼材", 3, "8D7C 20"},        // the cut would split 材: one blank ends the field
        {"A鋼材", 4, "41 8D7C 20"},
        {"ABCDEF", 4, "41424344"},
        {"", 3, "202020"},
        {"AB", 0, ""},
    };
    for (const Case& c : cases) {
        const cp932::Encoded e = cp932::encodeField(QString::fromUtf8(c.utf8), c.width);
        EXPECT_EQ(bytesOf(e.bytes), hex(c.bytes)) << c.utf8 << " width " << c.width;
        EXPECT_EQ(int(e.bytes.size()), std::max(c.width, 0));
    }
}

}  // namespace
