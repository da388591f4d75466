#pragma once
// The decisions of the grid editing routines, apart from the widgets they act on.

#include <optional>
#include <vector>

// The smaller and the larger of two values; on a tie the first argument.
template <class T>
T MinOf(const T& a, const T& b)
{
    return a <= b ? a : b;
}

template <class T>
T MaxOf(const T& a, const T& b)
{
    return a >= b ? a : b;
}

namespace gridrules {

// What Enter does on a grid whose first data column is 1 (MoveToNextCell):
//  - before the last column: the next column of the same row;
//  - in the last column, while row < topRow + visibleRows - 2: column 1 of the next row;
//  - otherwise, unless on the last row: scroll down one row, then column 1 of the next row;
//  - on the last row of the last column: nothing, however many rows are visible.
enum class EnterStep { None, NextColumn, NextRow, ScrollAndNextRow };
EnterStep enterStep(int row, int col, int topRow, int rows, int cols, int visibleRows);

// One control of a form as FocusNextControl sees it, in the form's control order.
struct TabStop {
    int tabIndex;
    bool eligible;   // tab stop, enabled and visible
};

// The control FocusNextControl gives the focus to: of the eligible controls, the first (in
// control order) with the smallest tab index above the active control's; when there is none,
// the first with the smallest tab index of all (the focus wraps round). No active control
// counts as one before every other. -1 when no control is eligible.
int nextTabStop(const std::vector<TabStop>& controls, std::optional<int> activeTabIndex);

}  // namespace gridrules
