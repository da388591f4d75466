#pragma once
// GridEdit: the routines the grid forms share to edit cells through a text box or a combo box
// floated over the current cell, to move on with Enter, to copy and paste blocks through the
// clipboard, and to move the focus in tab-index order.
//
// Tab indexes: a control takes part in FocusNextControl through its "TabIndex" property
// (setTabIndex); a control without one is passed over. applyTabOrder makes the Tab key follow
// the same order.

#include <QString>

class FlexGrid;
class QFont;
class QComboBox;
class QLineEdit;
class QWidget;

// Moves the combo box over the current cell (left, top and width; its height stays), gives it
// the cell's text and selects the first list entry equal to that text (none when no entry is).
// Neither the z-order nor the focus changes.
void ShowComboOnCell(FlexGrid& grid, QComboBox& combo);

// Moves and sizes the text box over the current cell in one step and gives it the cell's text.
// Neither the z-order, nor the focus, nor the grid's selection changes.
void ShowEditBoxOnCell(FlexGrid& grid, QLineEdit& box);

// Enter on the grid: the next column, or column 1 of the next row, scrolling by one row when
// the cell nears the bottom of the `visibleRows` rows shown; nothing on the last cell.
void MoveToNextCell(FlexGrid& grid, int visibleRows);

// Ctrl+C and Ctrl+V (key codes 67 and 86 with the Ctrl bit 2 of `shift`) on a grid or a text
// box: copies the selected block or text to the clipboard, or pastes the clipboard text into
// the grid from the current cell (GridClipboardText) or in place of the box's selection. A key
// it handles has its key code and shift state set to 0. Other controls (a combo box among
// them) and other keys are left alone.
void ClipboardKeys(QWidget* control, int& keyCode, int& shift);

// Gives the focus to the next control of the active form by tab index (see above).
void FocusNextControl();

namespace gridedit {

inline constexpr char kTabIndexProperty[] = "TabIndex";

void setTabIndex(QWidget* control, int tabIndex);
// The control's tab index, -1 when it has none.
int tabIndexOf(const QWidget* control);

// Chains the Tab key through the form's controls that have a tab index, in index order.
void applyTabOrder(QWidget* form);

// A grid column width in twips: the width of a sample text in the font times a factor, rounded
// to whole twips with halves to even.
int columnWidth(const QFont& font, const QString& sample, double factor, const QWidget* widget);

// Lets Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+A, Delete and Ctrl+Insert reach the form's menu shortcuts
// while this editor (a line edit or an editable combo box) has the focus, instead of being
// taken by the editor's own text commands.
void keepFormShortcuts(QWidget* editor);

}  // namespace gridedit
