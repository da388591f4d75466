#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <vector>

#include "grid_edit_rules.h"

using gridrules::EnterStep;
using gridrules::TabStop;

namespace {

TEST(GridEditRules, EnterStep)
{
    struct Case { int row, col, topRow, rows, cols, visible; EnterStep expected; };
    const Case cases[] = {
        {5, 3, 1, 6001, 7, 10, EnterStep::NextColumn},         // not the last column
        {6000, 5, 5991, 6001, 7, 10, EnterStep::NextColumn},   // last row, not the last column
        {7, 6, 1, 6001, 7, 10, EnterStep::NextRow},            // row 7 -> 8 without scrolling
        {8, 6, 1, 6001, 7, 10, EnterStep::NextRow},
        {9, 6, 1, 6001, 7, 10, EnterStep::ScrollAndNextRow},   // the scroll point: one row before the bottom
        {10, 6, 1, 6001, 7, 10, EnterStep::ScrollAndNextRow},  // row 10 scrolls and moves to 11
        {10, 6, 2, 6001, 7, 10, EnterStep::ScrollAndNextRow},
        {100, 6, 95, 6001, 7, 10, EnterStep::NextRow},
        {6000, 6, 5991, 6001, 7, 10, EnterStep::None},         // last row, last column
        {9, 4, 1, 10, 5, 40, EnterStep::None},                 // the whole grid fits: no row after the last
        {8, 4, 1, 10, 5, 40, EnterStep::NextRow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridrules::enterStep(c.row, c.col, c.topRow, c.rows, c.cols, c.visible), c.expected)
            << "row " << c.row << " col " << c.col << " top " << c.topRow;
}

TEST(GridEditRules, NextTabStop)
{
    struct Case {
        const char* name;
        std::vector<TabStop> controls;
        std::optional<int> active;
        int expected;
    };
    const std::vector<Case> cases = {
        {"next above", {{0, true}, {1, true}, {2, true}}, 0, 1},
        {"smallest above, not the next in control order", {{5, true}, {3, true}, {4, true}}, 2, 1},
        {"ineligible skipped", {{0, true}, {1, false}, {2, true}}, 0, 2},
        {"wraps from the highest to the lowest", {{3, true}, {1, true}, {7, true}, {0, false}}, 7, 1},
        {"first in control order among equal indexes", {{4, true}, {2, true}, {2, true}}, 0, 1},
        {"gap in the indexes", {{0, true}, {10, true}, {20, true}}, 12, 2},
        {"no active control: the lowest", {{6, true}, {2, true}}, std::nullopt, 1},
        {"nothing eligible", {{0, false}, {1, false}}, 0, -1},
        {"only the active one", {{4, true}}, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridrules::nextTabStop(c.controls, c.active), c.expected) << c.name;
}

// A value whose order looks only at `key`, to tell which argument came back on a tie.
struct Tagged {
    int key;
    char tag;
    bool operator<=(const Tagged& o) const { return key <= o.key; }
    bool operator>=(const Tagged& o) const { return key >= o.key; }
};

TEST(GridEditRules, MinOfAndMaxOf)
{
    EXPECT_EQ(MinOf(3, 5), 3);
    EXPECT_EQ(MinOf(5, 3), 3);
    EXPECT_EQ(MaxOf(3, 5), 5);
    EXPECT_EQ(MaxOf(-2, -7), -2);
    EXPECT_EQ(MinOf(QString("b"), QString("ab")), QString("ab"));   // texts compare as texts
    EXPECT_EQ(MaxOf(QString("10"), QString("9")), QString("9"));
    EXPECT_EQ(MinOf(Tagged{3, 'a'}, Tagged{3, 'b'}).tag, 'a');     // a tie returns the first
    EXPECT_EQ(MaxOf(Tagged{3, 'a'}, Tagged{3, 'b'}).tag, 'a');
}

}  // namespace
