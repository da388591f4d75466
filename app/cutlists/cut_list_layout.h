#pragma once
// The window layout of the cut-list editors (Form_Resize), apart from the widgets: header bands
// over groups of grid columns, the grid stretched across the window and cut to whole rows, the
// buttons along the bottom edge, and the number of data rows the grid shows whole. One
// procedure; what differs per editor is a CutListLayoutSpec. All sizes in twips.

#include <utility>
#include <vector>

#include "control_rect.h"

namespace cutlistlayout {

struct CutListLayoutSpec {
    int minWidth = 0;                              // window size, frame and title included
    int minHeight = 0;
    std::vector<std::pair<int, int>> bandGroups;   // first and last grid column under each band
    int bandTop = 0;
    int bandLeft = 0;
    int gridLeft = 0;
    int gridWidthInset = 0;                        // the grid is the inner width less this
    int margin = 0;                                // buttons to the right and bottom edges and between
    int gap = 0;                                   // between the grid area and the buttons
    int printLeft = 0;                             // left edge of the print button
};

// The constants of the plate list (frmInp3), the bar list (frmInp4, no bands) and the
// window-frame list (frmInp5).
CutListLayoutSpec plateListSpec();
CutListLayoutSpec barListSpec();
CutListLayoutSpec frameListSpec();

using Rect = ControlRect;

struct LayoutInput {
    int innerWidth = 0;           // the form's client area
    int innerHeight = 0;
    std::vector<int> colWidths;   // the grid's column widths
    int rowHeight = 1;            // height of grid row 0
    int fixedRows = 1;
    int bandHeight = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int navigationButtons = 2;    // 次へ, 前画面 (and 棒入力確認 on the frame list)
    int twipsPerPixelY = 15;
};

struct Layout {
    std::vector<Rect> bands;
    Rect grid;
    std::vector<Rect> navigation;   // from the right edge leftwards: 次へ, 前画面, ...
    Rect print;
    int visibleRows = 0;
};

// The placement of every control. The grid is (h \ r) x r + 3 pixels high, h being the room
// between its top and the gap above the buttons and r the height of row 0, so it shows whole
// rows only; visibleRows is the grid's height \ r less the fixed rows (-1 when not even one
// row fits).
Layout layOut(const CutListLayoutSpec& spec, const LayoutInput& in);

}  // namespace cutlistlayout
