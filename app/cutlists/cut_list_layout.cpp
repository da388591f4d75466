/*
 * Computes where the controls of a cut-list editor go, as plain rectangles with no widget touched.
 * Each spec function supplies the constants of one editor, and layOut combines them with the
 * measured window. The bands come first because their bottom edge is the grid's top; the button
 * row is placed from the bottom edge, and the grid takes the whole rows that fit between.
 */
#include "cut_list_layout.h"

#include <algorithm>

namespace cutlistlayout {

CutListLayoutSpec plateListSpec()
{
    CutListLayoutSpec s;
    s.minWidth = 13000;
    s.minHeight = 2370;
    s.bandGroups = {{0, 2}, {3, 5}, {6, 6}};
    s.bandTop = 250;
    s.bandLeft = 250;
    s.gridLeft = 250;
    s.gridWidthInset = 700;
    s.margin = 250;
    s.gap = 150;
    s.printLeft = 250;
    return s;
}

CutListLayoutSpec barListSpec()
{
    CutListLayoutSpec s;
    s.minWidth = 9690;
    s.minHeight = 2250;
    s.margin = 50;
    s.gap = 100;
    return s;
}

CutListLayoutSpec frameListSpec()
{
    CutListLayoutSpec s;
    s.minWidth = 10995;
    s.minHeight = 2400;
    s.bandGroups = {{0, 2}, {3, 4}, {5, 5}};
    s.margin = 50;
    s.gap = 100;
    return s;
}

Layout layOut(const CutListLayoutSpec& spec, const LayoutInput& in)
{
    Layout out;
    int left = spec.bandLeft;
    for (const auto& [first, last] : spec.bandGroups) {
        int width = 0;
        // The size test ends a group at the last measured column, so a group reaching past it gets
        // a narrower band instead of a read beyond the vector.
        for (int c = first; c <= last && c < int(in.colWidths.size()); ++c)
            width += in.colWidths[std::size_t(c)];
        out.bands.push_back({left, spec.bandTop, width, in.bandHeight});
        left += width;
    }

    out.grid.top = out.bands.empty() ? 0 : out.bands.front().bottom();
    out.grid.left = spec.gridLeft;
    out.grid.width = in.innerWidth - spec.gridWidthInset;

    const int top = in.innerHeight - spec.margin - in.buttonHeight;
    int right = in.innerWidth - spec.margin;
    for (int i = 0; i < in.navigationButtons; ++i) {
        out.navigation.push_back({right - in.buttonWidth, top, in.buttonWidth, in.buttonHeight});
        right -= in.buttonWidth + spec.margin;
    }
    out.print = {spec.printLeft, top, in.buttonWidth, in.buttonHeight};

    // A room smaller than one row, or none at all (the buttons reach above the grid's top),
    // leaves the grid only its 3-pixel border.
    const int r = std::max(in.rowHeight, 1);
    const int h = std::max(top - spec.gap - out.grid.top, 0);
    // With h = 5000, r = 300 and 15 twips per pixel the height is 16 * 300 + 45 = 4845; dividing
    // by 300 gives 16 again, so one fixed row leaves 15 visible. The border adds no row as long as
    // r is larger than it.
    out.grid.height = (h / r) * r + 3 * in.twipsPerPixelY;
    out.visibleRows = out.grid.height / r - in.fixedRows;
    return out;
}

}  // namespace cutlistlayout
