#pragma once
// Where the controls of the project list, the model list and the data path tree stand for a
// given inner size of the form, in twips.

namespace listlayout {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The smallest outer size of the two lists; a smaller form springs back to it.
inline constexpr int kMinOuterWidth = 4305;
inline constexpr int kMinOuterHeight = 4290;

struct ListFormSizes {
    int innerWidth = 0;
    int innerHeight = 0;
    int buttonWidth = 1335;    // the three buttons below the list
    int buttonHeight = 615;
    int frameHeight = 855;     // Frame1
    int panelWidth = 7335;     // the new-name panel
    int panelHeight = 1935;
    // The second button from the right stands this far left of the rightmost one: the project
    // list leaves 150 twips and counts its own width, the model list 250 and the right one's.
    int secondGap = 150;
};

struct ListFormBoxes {
    Box right;     // 次画面 / キャンセル, Command1(0)
    Box second;    // メニューへ / ＯＫ, Command1(1)
    Box newButton; // 新規, Command2
    Box frame;     // Frame1
    Box list;      // ListView
    Box panel;     // InputBase, centred on the list
};

// Margins of 250 twips; the buttons along the bottom, Frame1 above them, the list above that.
// The list's height is never negative.
ListFormBoxes layOutListForm(const ListFormSizes& sizes);

struct TreeFormBoxes {
    Box ok;            // Command1(0)
    Box cancel;        // Command1(1)
    Box tree;          // TreeView; width and height never negative
    int panelWidth;    // the status bar's first panel
};

// The data path tree: buttons at the bottom right above the status bar, 100 twips apart, the
// tree filling the rest with margins of 50.
TreeFormBoxes layOutTreeForm(int innerWidth, int innerHeight, int statusHeight, int buttonWidth = 1215,
                             int buttonHeight = 375);

}  // namespace listlayout
