/*
 * Checks the layout arithmetic of the list form and the tree form on plain numbers, without a
 * window. Boxes are {left, top, width, height}, worked out from the right and bottom edges
 * inwards, and sizes that would fall below zero become zero.
 */
#include <gtest/gtest.h>

#include "list_layout.h"

using listlayout::Box;

namespace {

TEST(ListLayout, ListFormsStackButtonsFrameAndListWithMarginsOf250)
{
    listlayout::ListFormSizes sizes;
    sizes.innerWidth = 12000;
    sizes.innerHeight = 8000;
    sizes.secondGap = 150;   // project list
    listlayout::ListFormBoxes b = listlayout::layOutListForm(sizes);
    EXPECT_EQ(b.right, (Box{10415, 7135, 1335, 615}));
    EXPECT_EQ(b.second, (Box{8930, 7135, 1335, 615}));
    EXPECT_EQ(b.newButton, (Box{250, 7135, 1335, 615}));
    EXPECT_EQ(b.frame, (Box{250, 6030, 11500, 855}));
    EXPECT_EQ(b.list, (Box{250, 250, 11500, 5780}));
    // Centred on the list with halves rounded down: 6000 - 3667 = 2333 and 3140 - 967 = 2173.
    EXPECT_EQ(b.panel, (Box{250 + 5750 - 3667, 250 + 2890 - 967, 7335, 1935}));

    sizes.secondGap = 250;   // model list: ＯＫ stands 250 left of キャンセル
    b = listlayout::layOutListForm(sizes);
    EXPECT_EQ(b.second.left, 10415 - 250 - 1335);

    // The buttons' top is 135 here and the frame's -970, which would leave the list -1220 high.
    sizes.innerHeight = 1000;   // never a negative list
    EXPECT_EQ(listlayout::layOutListForm(sizes).list.height, 0);
}

TEST(ListLayout, TreeFormKeepsItsTreeFromGoingNegative)
{
    listlayout::TreeFormBoxes b = listlayout::layOutTreeForm(9000, 6000, 300);
    EXPECT_EQ(b.cancel, (Box{9000 - 1215 - 100, 6000 - 300 - 50 - 375 - 50, 1215, 375}));
    EXPECT_EQ(b.ok, (Box{9000 - 1215 - 100 - 1215 - 100, 5225, 1215, 375}));
    EXPECT_EQ(b.tree, (Box{50, 50, 8900, 5125}));
    EXPECT_EQ(b.panelWidth, 9000);

    // Unclamped, the tree would be 60 - 100 = -40 wide and -275 - 100 = -375 high.
    b = listlayout::layOutTreeForm(60, 500, 300);
    EXPECT_EQ(b.tree.width, 0);
    EXPECT_EQ(b.tree.height, 0);
}

}  // namespace
