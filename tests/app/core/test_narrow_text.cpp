/*
 * Checks that narrowText turns full-width letters, digits, signs, blanks and katakana into
 * half-width forms and leaves other text alone.
 */
#include <gtest/gtest.h>

#include "narrow_text.h"

namespace {

TEST(NarrowText, MakesFullWidthFormsHalfWidth)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A voiced kana becomes two characters, base and mark, so the result can be longer than the
    // input: ガ gives ｶ and ﾞ.
    const Case cases[] = {
        {"ＳＳ４００", "SS400"},
        {"！～ａｚＡＺ０９［］＊．－＋", "!~azAZ09[]*.-+"},
        {"\u3000Ａ\u3000", " A "},
        {"アイウエオ", "ｱｲｳｴｵ"},
        {"ヲァッーン", "ｦｧｯｰﾝ"},
        {"ガギグゲゴ", "ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
        {"ザダヂヅドバボ", "ｻﾞﾀﾞﾁﾞﾂﾞﾄﾞﾊﾞﾎﾞ"},
        {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        {"ヴ", "ｳﾞ"},
        {"。「」、・ー゛゜", "｡｢｣､･ｰﾞﾟ"},
        {"ひらがな", "ひらがな"},           // hiragana stays
        {"鋼板ＳＳ", "鋼板SS"},               // kanji stays
        {"ヰヱヵヶヮ", "ヰヱヵヶヮ"},           // no half-width form
        {"ｶﾞ SS", "ｶﾞ SS"},                 // already narrow
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(narrowText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
