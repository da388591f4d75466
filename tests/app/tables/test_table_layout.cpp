#include <gtest/gtest.h>

#include "table_layout.h"

namespace {

using tablelayout::layOut;
using tablelayout::Rect;

tablelayout::LayoutInput input(int innerWidth, int innerHeight)
{
    tablelayout::LayoutInput in;
    in.innerWidth = innerWidth;
    in.innerHeight = innerHeight;
    in.colWidths = {675, 2300, 1500, 1200, 1100, 1100, 1000};
    in.rowHeight = 300;
    in.fixedRows = 1;
    in.gridWidth = 675 + 2300 + 1500 + 1200 + 1100 + 1100 + 1000 + 300 + 45;
    in.labelHeight = 255;
    in.buttonWidth = 1215;
    in.buttonHeight = 495;
    in.leftControlHeight = 495;
    in.pictureWidth = 5535;
    in.progressHeight = 375;
    in.twipsPerPixelY = 15;
    return in;
}

TEST(TableLayout, StockTypesLabelTheColumnGroupsAndPutThePictureBesideTheGrid)
{
    const auto in = input(16000, 9000);
    const auto out = layOut(tablelayout::stockTypesSpec(), in);

    // The labels stand exactly over columns 0-2, 3-5 and 6.
    ASSERT_EQ(out.labels.size(), 3u);
    EXPECT_EQ(out.labels[0], (Rect{250, 250, 675 + 2300 + 1500, 255}));
    EXPECT_EQ(out.labels[1], (Rect{250 + 4475, 250, 1200 + 1100 + 1100, 255}));
    EXPECT_EQ(out.labels[2], (Rect{250 + 4475 + 3400, 250, 1000, 255}));

    // Buttons: キャンセル at the right edge, 登録 left of it, the import at the left end.
    EXPECT_EQ(out.command2, (Rect{16000 - 250 - 1215, 9000 - 250 - 495, 1215, 495}));
    EXPECT_EQ(out.command1, (Rect{16000 - 250 - 1215 - 250 - 1215, 8255, 1215, 495}));
    EXPECT_EQ(out.leftControl.left, 250);
    EXPECT_EQ(out.leftControl.top, 8255);

    // The grid below the labels, as wide as its setup made it, cut to whole rows: the room is
    // 8255 - 250 - 505 = 7500 twips, 25 rows of 300.
    EXPECT_EQ(out.grid, (Rect{250, 505, in.gridWidth, 25 * 300 + 45}));
    EXPECT_EQ(out.visibleRows, 24);

    EXPECT_EQ(out.picture, (Rect{250 + in.gridWidth + 120, 505, 16000 - (250 + in.gridWidth + 120) - 250, 7545}));
    EXPECT_EQ(out.progress, (Rect{250, 4500 - 187, 16000 - 500, 375}));
}

TEST(TableLayout, APictureWithoutRoomKeepsItsWidth)
{
    const auto in = input(9000, 5000);
    const auto out = layOut(tablelayout::stockTypesSpec(), in);
    EXPECT_EQ(out.picture.left, 250 + in.gridWidth + 120);
    EXPECT_EQ(out.picture.width, 5535);
}

TEST(TableLayout, TheOtherTablesStretchTheGridFromTheTopMargin)
{
    for (const auto& spec : {tablelayout::plateSizesSpec(), tablelayout::remnantsSpec()}) {
        const auto out = layOut(spec, input(7000, 4000));
        EXPECT_TRUE(out.labels.empty());
        // Room 4000 - 250 - 495 - 250 - 250 = 2755: 9 rows.
        EXPECT_EQ(out.grid, (Rect{250, 250, 6500, 9 * 300 + 45}));
        EXPECT_EQ(out.visibleRows, 8);
        EXPECT_EQ(out.picture, Rect{});
        EXPECT_EQ(out.progress, Rect{});
    }
    EXPECT_EQ(tablelayout::plateSizesSpec().minWidth, 6360);
    EXPECT_EQ(tablelayout::remnantsSpec().minWidth, 6700);
    EXPECT_EQ(tablelayout::remnantsSpec().minHeight, 2085);
    EXPECT_EQ(tablelayout::stockTypesSpec().minWidth, 14000);
    EXPECT_EQ(tablelayout::stockTypesSpec().minHeight, 3000);
}

TEST(TableLayout, TheGridShowsWholeRowsOnlyDownToNone)
{
    struct Case {
        int room;   // between the grid's top and the margin above the buttons
        int gridHeight;
        int visibleRows;
    };
    const Case cases[] = {
        {299, 45, -1},          // less than one row: only the border
        {-400, 45, -1},         // the buttons reach above the grid
        {300, 345, 0},          // the header row alone
        {301, 345, 0},
        {3000, 3045, 9},
    };
    for (const Case& c : cases) {
        const int innerHeight = 250 + c.room + 250 + 495 + 250;
        const auto out = layOut(tablelayout::plateSizesSpec(), input(7000, innerHeight));
        EXPECT_EQ(out.grid.height, c.gridHeight) << c.room;
        EXPECT_EQ(out.visibleRows, c.visibleRows) << c.room;
    }
}

}  // namespace
