#pragma once
// The window layout of the table editors (Form_Resize), apart from the widgets. One procedure
// for the three forms; what differs is a TableLayoutSpec. All sizes in twips.
//
// Inside a margin of 250: the column-group labels (stock types) above the grid, the grid, and
// the button row along the bottom edge (キャンセル at the right, 登録 left of it, the form's
// own control at the left end). The grid is cut to whole rows above the button row and
// VisibleRows is the number of data rows it shows whole. The stock types place their picture
// to the right of the grid and centre the progress panel vertically.

#include <utility>
#include <vector>

#include "control_rect.h"

namespace tablelayout {

inline constexpr int Margin = 250;
inline constexpr int PictureGap = 120;

struct TableLayoutSpec {
    int minWidth = 0;    // window size, frame and title included
    int minHeight = 0;
    // The first and last grid column under each label above the grid; none: the grid stands
    // at the top margin.
    std::vector<std::pair<int, int>> labelGroups;
    bool gridStretches = true;   // false: the grid keeps the width its setup gave it
    bool picture = false;        // a picture to the right of the grid
    bool progressPanel = false;  // a progress panel across the window, centred vertically
};

// The three forms.
TableLayoutSpec stockTypesSpec();   // frmInpDef1
TableLayoutSpec plateSizesSpec();   // frmInpDef2
TableLayoutSpec remnantsSpec();     // frmInpDef3

using Rect = ControlRect;

struct LayoutInput {
    int innerWidth = 0;           // the form's client area
    int innerHeight = 0;
    std::vector<int> colWidths;   // the grid's column widths
    int rowHeight = 1;            // height of grid row 0
    int fixedRows = 1;
    int gridWidth = 0;            // as the grid setup made it
    int labelHeight = 0;
    int buttonWidth = 0;          // 登録 and キャンセル
    int buttonHeight = 0;
    int leftControlHeight = 0;    // the control at the left end of the button row
    int pictureWidth = 0;         // the picture's width now
    int progressHeight = 0;
    int twipsPerPixelY = 15;
};

struct Layout {
    std::vector<Rect> labels;
    Rect grid;
    Rect command1;   // 登録
    Rect command2;   // キャンセル
    Rect leftControl;   // left and top only: the control keeps its size
    Rect picture;
    Rect progress;
    int visibleRows = 0;
};

// The placement of every control. The grid is (s \ r) x r + 3 pixels high, s being the room
// between its top and the margin above the buttons and r the height of row 0; visibleRows is
// the grid's height \ r less the fixed rows (-1 when not even one row fits). A picture that
// would get a negative width keeps the width it has.
Layout layOut(const TableLayoutSpec& spec, const LayoutInput& in);

}  // namespace tablelayout
