/*
 * Works out from plain numbers where Enter takes the current cell and which control gets the focus
 * next.
 */
#include "grid_edit_rules.h"

namespace gridrules {

EnterStep enterStep(int row, int col, int topRow, int rows, int cols, int visibleRows)
{
    if (col < cols - 1)
        return EnterStep::NextColumn;
    if (row >= rows - 1)
        return EnterStep::None;   // also when the whole grid fits: there is no next row
    // With top row 1 and 10 visible rows, rows up to 8 step down without scrolling; row 9 scrolls.
    if (row < topRow + visibleRows - 2)
        return EnterStep::NextRow;
    return EnterStep::ScrollAndNextRow;
}

int nextTabStop(const std::vector<TabStop>& controls, std::optional<int> activeTabIndex)
{
    std::optional<int> above, lowest;
    for (const TabStop& t : controls) {
        if (!t.eligible)
            continue;
        // For eligible indexes 1, 3 and 3, active 1 leads to the first 3; active 3 finds nothing
        // above and wraps to 1.
        if ((!activeTabIndex || t.tabIndex > *activeTabIndex) && (!above || t.tabIndex < *above))
            above = t.tabIndex;
        if (!lowest || t.tabIndex < *lowest)
            lowest = t.tabIndex;
    }
    const std::optional<int> target = above ? above : lowest;
    if (!target)
        return -1;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].eligible && controls[i].tabIndex == *target)
            return int(i);
    return -1;
}

}  // namespace gridrules
