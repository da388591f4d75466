/*
 * Computes the placement of the table editors' controls as plain arithmetic on twips, without
 * touching a widget. Three functions supply the fixed values of each form, and layOut combines one
 * of them with measured sizes. The grid's height depends on the label row and the button row, and
 * the picture follows the finished grid, so the steps build on each other in order.
 */
#include "table_layout.h"

#include <algorithm>

namespace tablelayout {

TableLayoutSpec stockTypesSpec()
{
    TableLayoutSpec s;
    s.minWidth = 14000;
    s.minHeight = 3000;
    // Both ends are inclusive: the last label stands over column 6 alone.
    s.labelGroups = {{0, 2}, {3, 5}, {6, 6}};
    s.gridStretches = false;
    s.picture = true;
    s.progressPanel = true;
    return s;
}

TableLayoutSpec plateSizesSpec()
{
    TableLayoutSpec s;
    s.minWidth = 6360;
    s.minHeight = 2085;
    return s;
}

TableLayoutSpec remnantsSpec()
{
    TableLayoutSpec s;
    s.minWidth = 6700;
    s.minHeight = 2085;
    return s;
}

Layout layOut(const TableLayoutSpec& spec, const LayoutInput& in)
{
    Layout out;
    out.grid.left = Margin;
    out.grid.top = Margin;
    out.grid.width = spec.gridStretches ? in.innerWidth - 2 * Margin : in.gridWidth;
    if (!spec.labelGroups.empty()) {
        out.grid.top = Margin + in.labelHeight;
        auto colLeft = [&](int col) {
            int x = 0;
            for (int c = 0; c < col && c < int(in.colWidths.size()); ++c)
                x += in.colWidths[std::size_t(c)];
            return x;
        };
        for (const auto& [first, last] : spec.labelGroups) {
            const int left = colLeft(first);
            // The width is the distance to the column after the group: with columns of 500, 1000
            // and 1000, group 0 to 2 starts at 0 and is 2500 wide.
            out.labels.push_back({out.grid.left + left, Margin, colLeft(last + 1) - left, in.labelHeight});
        }
    }

    const int buttonTop = in.innerHeight - Margin - in.buttonHeight;
    out.command2 = {in.innerWidth - Margin - in.buttonWidth, buttonTop, in.buttonWidth, in.buttonHeight};
    out.command1 = {out.command2.left - Margin - in.buttonWidth, buttonTop, in.buttonWidth, in.buttonHeight};
    out.leftControl = {Margin, buttonTop, 0, in.leftControlHeight};

    // Whole rows only; a room smaller than one row, or none at all, leaves the grid its
    // 3-pixel border.
    const int r = std::max(in.rowHeight, 1);
    // With buttonTop 4255 and the grid at 250, room is 3755; rows of 300 fit 12 times, giving 3600
    // + 45 = 3645 at 15 twips a pixel, and 12 less one header row leaves 11 visible.
    const int room = std::max(buttonTop - Margin - out.grid.top, 0);
    out.grid.height = (room / r) * r + 3 * in.twipsPerPixelY;
    out.visibleRows = out.grid.height / r - in.fixedRows;

    if (spec.picture) {
        out.picture.left = out.grid.right() + PictureGap;
        out.picture.top = out.grid.top;
        const int width = in.innerWidth - out.picture.left - Margin;
        out.picture.width = width < 0 ? in.pictureWidth : width;
        out.picture.height = out.grid.height;
    }
    if (spec.progressPanel) {
        // Centred vertically, whatever its width.
        out.progress = {Margin, in.innerHeight / 2 - in.progressHeight / 2, in.innerWidth - 2 * Margin,
                        in.progressHeight};
    }
    return out;
}

}  // namespace tablelayout
