#include <gtest/gtest.h>

#include "cut_list_layout.h"

using namespace cutlistlayout;

namespace {

LayoutInput plateInput(int innerWidth, int innerHeight)
{
    LayoutInput in;
    in.innerWidth = innerWidth;
    in.innerHeight = innerHeight;
    in.colWidths = {600, 3500, 1500, 1500, 1800, 1900, 1200};
    in.rowHeight = 315;
    in.bandHeight = 255;
    in.buttonWidth = 1335;
    in.buttonHeight = 615;
    in.twipsPerPixelY = 15;
    return in;
}

TEST(CutListLayout, PlateListBandsGridAndButtons)
{
    const Layout l = layOut(plateListSpec(), plateInput(14000, 6000));
    ASSERT_EQ(l.bands.size(), 3u);
    EXPECT_EQ(l.bands[0], (Rect{250, 250, 600 + 3500 + 1500, 255}));
    EXPECT_EQ(l.bands[1], (Rect{250 + 5600, 250, 1500 + 1800 + 1900, 255}));
    EXPECT_EQ(l.bands[2], (Rect{250 + 5600 + 5200, 250, 1200, 255}));

    // The grid starts 250 from the left and ends 450 before the right edge, below the bands.
    EXPECT_EQ(l.grid.left, 250);
    EXPECT_EQ(l.grid.top, 505);
    EXPECT_EQ(14000 - l.grid.right(), 450);

    // 次へ, then 前画面, 250 from the right and bottom edges and from each other; 印刷 under the grid.
    ASSERT_EQ(l.navigation.size(), 2u);
    EXPECT_EQ(l.navigation[0], (Rect{14000 - 250 - 1335, 6000 - 250 - 615, 1335, 615}));
    EXPECT_EQ(l.navigation[1].right(), l.navigation[0].left - 250);
    EXPECT_EQ(l.navigation[1].top, l.navigation[0].top);
    EXPECT_EQ(l.print, (Rect{250, l.navigation[0].top, 1335, 615}));

    // h = 5135 - 150 - 505 = 4480: 14 whole rows of 315 and 3 pixels.
    EXPECT_EQ(l.grid.height, 14 * 315 + 45);
    EXPECT_EQ(l.visibleRows, 13);
}

TEST(CutListLayout, GridShowsWholeRowsOnly)
{
    struct Case {
        int room;          // h: from the grid's top to the gap above the buttons
        int height;
        int visibleRows;
    };
    const Case cases[] = {
        {1000, 3 * 315 + 45, 2},
        {945, 3 * 315 + 45, 2},
        {944, 2 * 315 + 45, 1},
        {300, 45, -1},     // less than one row
        {-200, 45, -1},    // no room at all
        {-700, 45, -1},    // buttons more than a row above the grid's top
    };
    for (const Case& c : cases) {
        // innerHeight - 250 - 615 - 150 - 505 = room
        const Layout l = layOut(plateListSpec(), plateInput(13000, c.room + 250 + 615 + 150 + 505));
        EXPECT_EQ(l.grid.height, c.height) << c.room;
        EXPECT_EQ(l.visibleRows, c.visibleRows) << c.room;
    }
}

TEST(CutListLayout, AListWithoutBandsStartsAtTheTop)
{
    CutListLayoutSpec s;
    s.margin = 50;
    s.gap = 100;
    LayoutInput in = plateInput(9690, 3000);
    in.navigationButtons = 3;
    const Layout l = layOut(s, in);
    EXPECT_TRUE(l.bands.empty());
    EXPECT_EQ(l.grid.top, 0);
    EXPECT_EQ(l.grid.width, 9690);
    ASSERT_EQ(l.navigation.size(), 3u);
    EXPECT_EQ(l.navigation[0].right(), 9690 - 50);
    EXPECT_EQ(l.navigation[2].right(), l.navigation[1].left - 50);
}

}  // namespace
