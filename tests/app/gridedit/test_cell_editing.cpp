/*
 * Tests the rules for editing a cell, apart from any window. A typed character is put into a
 * class, and the key-class text of the column decides whether it passes; in a choice list a digit
 * picks an entry by its number. When an edit ends, one function tells whether the cell really
 * changes, and two others deal with characters that cannot be stored.
 */
#include <gtest/gtest.h>

#include "cell_editing.h"

using celledit::KeyVerdict;

namespace {

TEST(KeyFilter, AdmitsACharacterByItsClassLetter)
{
    struct Case {
        char32_t ch;
        // 0 stands for no class. Such a character is dropped whatever the column allows, except
        // Backspace and Enter, which are let through before classes matter.
        char cls;
        KeyVerdict any, size, count;   // the three key-class texts of the cut lists
    };
    const auto D = KeyVerdict::Drop, P = KeyVerdict::Pass, E = KeyVerdict::Enter;
    const Case cases[] = {
        {U'7', '0', P, P, P},
        {U'.', '.', P, P, D},
        {U'-', '-', P, D, D},
        {U'E', 'e', P, D, D},
        {U'e', 'e', P, D, D},
        {U'x', 'a', P, D, D},
        {U' ', 'a', P, D, D},
        {U'１', 'a', P, D, D},   // a full-width digit is no digit
        {U'板', 'a', P, D, D},
        {8, 0, P, P, P},         // Backspace is never filtered
        {13, 0, E, E, E},        // nor Enter
        {27, 0, D, D, D},        // other control characters have no class: ESC never becomes text
        {0, 0, D, D, D},
        {9, 0, D, D, D},
        {10, 0, D, D, D},
        {31, 0, D, D, D},
        {127, 0, D, D, D},       // nor does DEL
    };
    for (const Case& c : cases) {
        // The character is printed as a number, because control characters would not show in the
        // output.
        EXPECT_EQ(celledit::keyClassOf(c.ch), c.cls) << uint32_t(c.ch);
        EXPECT_EQ(celledit::filterKey("a-e.0", c.ch), c.any) << uint32_t(c.ch);
        EXPECT_EQ(celledit::filterKey(".0", c.ch), c.size) << uint32_t(c.ch);
        EXPECT_EQ(celledit::filterKey("0", c.ch), c.count) << uint32_t(c.ch);
    }
}

TEST(KeyFilter, ADigitPicksTheChoiceOfItsNumber)
{
    struct Case {
        char32_t ch;
        int count;
        int index;
    };
    // Key 1 gives index 0. Key 0, a digit above the number of choices and a key that is no digit
    // all give -1.
    const Case cases[] = {{U'1', 2, 0}, {U'2', 2, 1}, {U'3', 2, -1}, {U'0', 2, -1}, {8, 2, -1}, {U'1', 0, -1}, {U'9', 9, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(celledit::choiceForKey(c.ch, c.count), c.index) << uint32_t(c.ch) << " of " << c.count;
}

TEST(Commit, ChangesTheCellWhenTheTrimmedTextsDiffer)
{
    struct Case {
        const char* cell;
        const char* editor;
        bool changes;
    };
    // Blanks at the ends do not count, the full-width one and TAB included, so the blank in front
    // of a loaded number is no change. Blanks inside and upper or lower case do count.
    const Case cases[] = {
        {"12", " 12 ", false},
        {"a", "\u3000a\t", false},
        {" 1200", "1200", false},
        {"a", "A", true},
        {"", "x", true},
        {"x", "", true},
        {"1 2", "12", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(celledit::commitChanges(QString::fromUtf8(c.cell), QString::fromUtf8(c.editor)), c.changes)
            << c.cell << " / " << c.editor;
}

TEST(Commit, LeavesOutWhatNoFileCanStore)
{
    EXPECT_EQ(celledit::storableText("切板①Ａ-1 ｶﾅ"), "切板①Ａ-1 ｶﾅ");
    // Neither the emoji nor é exists in CP932, so both are left out and the rest closes up.
    EXPECT_EQ(celledit::storableText("A😀B\u00e9"), "AB");
    EXPECT_EQ(celledit::storableText(""), "");
    // Control characters (an input method's, a paste into the box) are left out too.
    EXPECT_EQ(celledit::storableText(QString::fromUtf8("\x1b" "A\tB\x7f\r\n")), "AB");
    EXPECT_TRUE(celledit::canStore("切板①Ａ-1 ｶﾅ"));
    EXPECT_FALSE(celledit::canStore(QString::fromUtf8("A\x1b")));
    // Built from a QChar, since a C string holding only NUL would give an empty text.
    EXPECT_FALSE(celledit::canStore(QString(QChar(0))));
    EXPECT_FALSE(celledit::canStore("A😀"));
}

}  // namespace
