/*
 * Works out control rectangles in twips from the bottom edge upwards, each box taken from ones set
 * before it, so the order of the assignments matters.
 */
#include "list_layout.h"

#include <algorithm>

namespace listlayout {

ListFormBoxes layOutListForm(const ListFormSizes& s)
{
    ListFormBoxes b;
    b.right = {s.innerWidth - s.buttonWidth - 250, s.innerHeight - 250 - s.buttonHeight, s.buttonWidth,
               s.buttonHeight};
    b.second = {b.right.left - s.secondGap - s.buttonWidth, b.right.top, s.buttonWidth, s.buttonHeight};
    b.newButton = {250, b.right.top, s.buttonWidth, s.buttonHeight};
    b.frame = {250, b.right.top - 250 - s.frameHeight, s.innerWidth - 500, s.frameHeight};
    // With an inner size of 10000 × 8000 and the default sizes, right.top is 7135, frame.top 6030
    // and the list 5780 high.
    b.list = {250, 250, s.innerWidth - 500, std::max(0, b.frame.top - 250)};
    b.panel = {b.list.left + b.list.width / 2 - s.panelWidth / 2, b.list.top + b.list.height / 2 - s.panelHeight / 2,
               s.panelWidth, s.panelHeight};
    return b;
}

TreeFormBoxes layOutTreeForm(int innerWidth, int innerHeight, int statusHeight, int buttonWidth, int buttonHeight)
{
    TreeFormBoxes b;
    b.panelWidth = innerWidth;
    const int top = innerHeight - statusHeight - 50 - buttonHeight - 50;
    b.cancel = {innerWidth - buttonWidth - 100, top, buttonWidth, buttonHeight};
    b.ok = {b.cancel.left - buttonWidth - 100, top, buttonWidth, buttonHeight};
    // The tree ends 50 above the buttons: with top at 5225 it is 5125 high from 50, down to 5175.
    b.tree = {50, 50, std::max(0, innerWidth - 100), std::max(0, top - 100)};
    return b;
}

}  // namespace listlayout
