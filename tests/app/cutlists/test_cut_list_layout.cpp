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

TEST(CutListLayout, BarAndFrameListConstants)
{
    // The bar list: no bands, the grid over the whole inner width from the top, buttons 50
    // from the edges and from each other, 印刷 at the left edge.
    const CutListLayoutSpec bar = barListSpec();
    EXPECT_EQ(bar.minWidth, 9690);
    EXPECT_EQ(bar.minHeight, 2250);
    const Layout b = layOut(bar, plateInput(9690, 3000));
    EXPECT_TRUE(b.bands.empty());
    EXPECT_EQ(b.grid, (Rect{0, 0, 9690, b.grid.height}));
    EXPECT_EQ(b.navigation[0], (Rect{9690 - 50 - 1335, 3000 - 50 - 615, 1335, 615}));
    EXPECT_EQ(b.print, (Rect{0, b.navigation[0].top, 1335, 615}));
    // h = 2335 - 100 - 0: 7 rows of 315.
    EXPECT_EQ(b.grid.height, 7 * 315 + 45);

    // The frame list: bands from the corner over columns 0-2, 3-4 and 5; the grid below them.
    const CutListLayoutSpec frame = frameListSpec();
    EXPECT_EQ(frame.minWidth, 10995);
    EXPECT_EQ(frame.minHeight, 2400);
    LayoutInput in = plateInput(11000, 3000);
    in.colWidths = {600, 3500, 2000, 1800, 1800, 1100};
    in.navigationButtons = 3;
    const Layout f = layOut(frame, in);
    ASSERT_EQ(f.bands.size(), 3u);
    EXPECT_EQ(f.bands[0], (Rect{0, 0, 6100, 255}));
    EXPECT_EQ(f.bands[1], (Rect{6100, 0, 3600, 255}));
    EXPECT_EQ(f.bands[2], (Rect{9700, 0, 1100, 255}));
    EXPECT_EQ(f.grid.top, 255);
    EXPECT_EQ(f.grid.left, 0);
    EXPECT_EQ(f.grid.width, 11000);
    // 棒入力確認, 前画面, 次へ from left to right, 50 apart and 50 from the right edge.
    EXPECT_EQ(f.navigation[0].right(), 11000 - 50);
    EXPECT_EQ(f.navigation[1].right(), f.navigation[0].left - 50);
    EXPECT_EQ(f.navigation[2].right(), f.navigation[1].left - 50);
    EXPECT_EQ(f.print.left, 0);
}

}  // namespace
