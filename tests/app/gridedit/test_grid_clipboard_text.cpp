#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "grid_clipboard_text.h"

using gridclip::PastedCell;

namespace {

TEST(GridClipboardText, CopyForm)
{
    auto cell = [](int r, int c) { return QString("%1%2").arg(QChar('a' + r)).arg(c); };
    struct Case { int r1, r2, c1, c2; const char* expected; };
    const Case cases[] = {
        {2, 2, 3, 3, "c3"},                          // one cell: no TAB, no CR
        {1, 2, 1, 3, "b1\tb2\tb3\rc1\tc2\tc3"},      // 2 x 3: two TABs, one CR, nothing trailing
        {0, 2, 4, 4, "a4\rb4\rc4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridclip::copyText(c.r1, c.r2, c.c1, c.c2, cell), QString(c.expected)) << c.expected;

    // Empty cells keep their separators.
    auto empty = [](int, int) { return QString(); };
    EXPECT_EQ(gridclip::copyText(1, 2, 1, 2, empty), QString("\t\r\t"));
}

TEST(GridClipboardText, PasteWalk)
{
    // Grid of 10 rows and 7 columns (last row 9, last column 6) unless a case says otherwise.
    struct Case {
        const char* name;
        QString text;
        int row, col, rows, cols;
        std::vector<PastedCell> expected;
    };
    const QString nul(QChar(0));
    const std::vector<Case> cases = {
        {"copy form", "1\t2\r3\t4", 5, 4, 10, 7, {{5, 4, "1"}, {5, 5, "2"}, {6, 4, "3"}, {6, 5, "4"}}},
        {"spreadsheet CR LF with a trailing line end", "1\t2\r\n3\t4\r\n", 5, 4, 10, 7,
         {{5, 4, "1"}, {5, 5, "2"}, {6, 4, "3"}, {6, 5, "4"}}},
        {"LF line ends", "1\t2\n3\t4\n", 5, 4, 10, 7, {{5, 4, "1"}, {5, 5, "2"}, {6, 4, "3"}, {6, 5, "4"}}},
        {"CR LF after an empty last cell", "a\t\r\n\t\r\n", 1, 1, 10, 7, {{1, 1, "a"}, {1, 2, ""}, {2, 1, ""}, {2, 2, ""}}},
        {"LF after an empty last cell, as CR LF", "a\t\n\t\n", 1, 1, 10, 7, {{1, 1, "a"}, {1, 2, ""}, {2, 1, ""}, {2, 2, ""}}},
        {"no line end after the last line", "x\r\ny", 2, 1, 10, 7, {{2, 1, "x"}, {3, 1, "y"}}},
        {"empty piece empties its cell", "a\t\tb", 1, 1, 10, 7, {{1, 1, "a"}, {1, 2, ""}, {1, 3, "b"}}},
        {"CR LF then TAB: an empty first cell", "x\r\n\ty", 1, 1, 10, 7, {{1, 1, "x"}, {2, 1, ""}, {2, 2, "y"}}},
        {"the last cell is taken unchanged", "a\t  b c ", 1, 1, 10, 7, {{1, 1, "a"}, {1, 2, "  b c "}}},
        {"blanks only", "   ", 1, 1, 10, 7, {}},
        {"empty", "", 1, 1, 10, 7, {}},
        {"a single LF", "\n", 1, 1, 10, 7, {}},
        {"a blank rest ends the paste", "a\t   ", 1, 1, 10, 7, {{1, 1, "a"}}},
        {"NUL becomes a blank", "a" + nul + "b\t" + nul, 1, 1, 10, 7, {{1, 1, "a b"}}},
        {"a lone NUL pastes nothing", nul, 1, 1, 10, 7, {}},
        {"wider than the room: the last column only, rows restart at the start column", "1\t2\r\n3\t4\r\n", 5, 6,
         10, 7, {{5, 6, "1"}, {6, 6, "3"}}},
        {"rows beyond the last are dropped", "1\r2\r3", 8, 2, 10, 7, {{8, 2, "1"}, {9, 2, "2"}}},
        {"last row and column, CR LF block", "p\tq\r\nr\ts\r\n", 9, 6, 10, 7, {{9, 6, "p"}}},
        {"last row and column, LF block", "p\tq\nr\ts\n", 9, 6, 10, 7, {{9, 6, "p"}}},
        {"last row and column, NUL", nul + "z", 9, 6, 10, 7, {{9, 6, " z"}}},
    };
    for (const Case& c : cases) {
        const auto got = gridclip::pasteCells(c.text, c.row, c.col, c.rows, c.cols);
        EXPECT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < std::min(got.size(), c.expected.size()); ++i)
            EXPECT_EQ(got[i], c.expected[i]) << c.name << " #" << i << " got (" << got[i].row << "," << got[i].col
                                             << ") " << got[i].text.toStdString();
    }
}

TEST(GridClipboardText, CopyThenPasteRoundTrips)
{
    const QString cells[2][3] = {{"a", "", "c d"}, {"", "e", ""}};
    const QString text = gridclip::copyText(0, 1, 0, 2, [&](int r, int c) { return cells[r][c]; });
    const auto pasted = gridclip::pasteCells(text, 3, 1, 100, 10);
    // Every cell comes back but the empty last one: after the final TAB the rest is empty.
    ASSERT_EQ(pasted.size(), 5u);
    EXPECT_EQ(pasted[0], (PastedCell{3, 1, "a"}));
    EXPECT_EQ(pasted[2], (PastedCell{3, 3, "c d"}));
    EXPECT_EQ(pasted[4], (PastedCell{4, 2, "e"}));
}

TEST(GridClipboardText, PastedRowCount)
{
    struct Case { QString text; int rows; };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"\n", 0},
        {"abc", 1},
        {"a\tb", 1},
        {"1\t2\r\n3\t4\r\n", 2},     // a trailing line end adds no row
        {"1\r2\r3", 3},
        {"1\n2\n3\n", 3},
        {"x\r\n\r\ny", 3},            // an empty line in between is a row
        {"a\r   ", 1},                 // a blank rest ends the paste
        {"x\r\n\r\n", 1},              // empty or blank lines at the end hold nothing
        {"x\r\n\t \r\n", 1},
        {"\r\n\tx", 2},                 // an empty line before text is a row
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridclip::pastedRowCount(c.text), c.rows) << c.text.toStdString();
    // The count goes beyond the grid: a paste at the last row lays out all three rows.
    EXPECT_EQ(gridclip::pasteCells("1\r2\r3", 9, 1, 10, 7).size(), 1u);
    EXPECT_EQ(gridclip::pastedRowCount("1\r2\r3"), 3);
}

}  // namespace
