/*
 * Floats cell editors over a grid's current cell, steps the current cell on Enter, moves text
 * between widgets and the clipboard, and hands on the focus. The decisions are made in gridrules
 * and gridclip: the functions here read widget state, pass it over as plain values and apply the
 * answer. Tab indexes live in a dynamic property of each widget, so setTabIndex must have run
 * before applyTabOrder or FocusNextControl can see a control.
 */
#include "grid_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "clipboard_service.h"
#include "flex_grid.h"
#include "form.h"
#include "grid_clipboard_text.h"
#include "grid_edit_rules.h"
#include "number_text.h"
#include "twips.h"

void ShowComboOnCell(FlexGrid& grid, QComboBox& combo)
{
    twips::move(&combo, grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop());
    twips::setWidth(&combo, grid.CellWidth());
    const QString text = grid.Text();
    // Selecting -1 also clears an editable combo's text, so the cell's text must be set after it.
    // A text that matches no entry then stays in the field with nothing selected.
    combo.setCurrentIndex(-1);
    if (combo.isEditable())
        combo.setEditText(text);
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i) == text) {
            combo.setCurrentIndex(i);
            break;
        }
    }
}

void ShowEditBoxOnCell(FlexGrid& grid, QLineEdit& box)
{
    twips::setGeometry(&box, grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop(), grid.CellWidth(),
                       grid.CellHeight());
    box.setText(grid.Text());
}

void MoveToNextCell(FlexGrid& grid, int visibleRows)
{
    using gridrules::EnterStep;
    switch (gridrules::enterStep(grid.Row(), grid.Col(), grid.TopRow(), grid.Rows(), grid.Cols(), visibleRows)) {
    case EnterStep::NextColumn:
        grid.setCol(grid.Col() + 1);
        break;
    // The scroll comes first and then shares the row step: from row 9 with top row 1 and 10 rows
    // visible, the top row becomes 2 and the current cell row 10, column 1.
    case EnterStep::ScrollAndNextRow:
        grid.setTopRow(grid.TopRow() + 1);
        [[fallthrough]];
    case EnterStep::NextRow:
        grid.setRow(grid.Row() + 1);
        grid.setCol(1);
        break;
    case EnterStep::None:
        break;
    }
}

namespace {

// A text box is a line edit of its own, not the text field of a combo box.
QLineEdit* textBoxOf(QWidget* control)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || qobject_cast<QComboBox*>(box->parentWidget()))
        return nullptr;
    return box;
}

}  // namespace

void ClipboardKeys(QWidget* control, int& keyCode, int& shift)
{
    // Ctrl is tested as one bit, so other modifiers held with it do not matter.
    if ((keyCode != 67 && keyCode != 86) || !(shift & forms::CtrlKey) || !control)
        return;
    auto* grid = qobject_cast<FlexGrid*>(control);
    QLineEdit* box = grid ? nullptr : textBoxOf(control);
    if (!grid && !box)
        return;
    const bool copy = keyCode == 67;
    // Zeroed before the clipboard is used, so the key counts as handled even when there is nothing
    // to copy or paste.
    keyCode = 0;
    shift = 0;

    if (box) {
        if (copy) {
            clipboard::clear();
            clipboard::setText(box->selectedText());
        } else {
            box->insert(clipboard::text());
        }
        return;
    }
    if (copy) {
        // The selection may run upwards or to the left: row 7 with RowSel 3 must become 3 to 7,
        // because copyText only counts upwards.
        const int r1 = MinOf(grid->Row(), grid->RowSel()), r2 = MaxOf(grid->Row(), grid->RowSel());
        const int c1 = MinOf(grid->Col(), grid->ColSel()), c2 = MaxOf(grid->Col(), grid->ColSel());
        const QString text = gridclip::copyText(r1, r2, c1, c2, [grid](int r, int c) { return grid->TextMatrix(r, c); });
        clipboard::clear();
        clipboard::setText(text);
        return;
    }
    // The whole list is laid out before the first write, and cells beyond the grid are already
    // left out of it.
    for (const gridclip::PastedCell& cell :
         gridclip::pasteCells(clipboard::text(), grid->Row(), grid->Col(), grid->Rows(), grid->Cols()))
        grid->setTextMatrix(cell.row, cell.col, cell.text);
}

namespace gridedit {

int columnWidth(const QFont& font, const QString& sample, double factor, const QWidget* widget)
{
    // Rounded once, after the factor: 35 pixels at 15 twips each times 0.5 is 262.5, which gives
    // 262.
    const double textWidth = double(QFontMetrics(font).horizontalAdvance(sample)) * twips::perPixelX(widget);
    return int(numtext::roundHalfEven(textWidth * factor));
}

void setTabIndex(QWidget* control, int tabIndex) { control->setProperty(kTabIndexProperty, tabIndex); }

int tabIndexOf(const QWidget* control)
{
    const QVariant v = control->property(kTabIndexProperty);
    bool ok = false;
    const int index = v.toInt(&ok);
    // A missing or non-numeric property makes toInt return 0, which would pass for a real tab
    // index without these checks.
    return v.isValid() && ok ? index : -1;
}

namespace {

// The form's controls that have a tab index, in the form's control order.
std::vector<QWidget*> indexedControls(QWidget* form)
{
    std::vector<QWidget*> controls;
    // The search is recursive, so controls nested in containers take part too.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (tabIndexOf(w) >= 0)
            controls.push_back(w);
    return controls;
}

}  // namespace

void applyTabOrder(QWidget* form)
{
    std::vector<QWidget*> controls = indexedControls(form);
    // Stable, so controls sharing a tab index keep the form's order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](QWidget* a, QWidget* b) { return tabIndexOf(a) < tabIndexOf(b); });
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

namespace {

// Qt offers a key to the focused widget as a ShortcutOverride before it tries shortcuts; returning
// true ends that offer before the editor can accept it.
class ShortcutPassFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete on the numeric keypad carries KeypadModifier, which would fail the exact
        // comparisons below.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const int k = key->key();
        const bool ctrlLetter = mods == Qt::ControlModifier &&
                                (k == Qt::Key_C || k == Qt::Key_X || k == Qt::Key_V || k == Qt::Key_A);
        const bool insertOrDelete = (mods == Qt::ControlModifier && k == Qt::Key_Insert) ||
                                    (mods == Qt::NoModifier && k == Qt::Key_Delete);
        // Not accepting the override lets the window's shortcuts have the key first; when the
        // form has none for it, the key still reaches the editor.
        return ctrlLetter || insertOrDelete;
    }
};

}  // namespace

void keepFormShortcuts(QWidget* editor)
{
    // The filter keeps no state per editor, so one instance serves all of them; qApp owns it and
    // must exist before the first call.
    static ShortcutPassFilter* filter = new ShortcutPassFilter(qApp);
    editor->installEventFilter(filter);
    // The text field exists only once the combo is editable, so setEditable must come before this
    // call.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

}  // namespace gridedit

void FocusNextControl()
{
    QWidget* form = QApplication::activeWindow();
    if (!form)
        form = forms::activeForm();
    if (!form)
        return;

    std::vector<QWidget*> controls = gridedit::indexedControls(form);
    // Ineligible controls get an entry too, which keeps both lists index for index alike: the
    // result of nextTabStop is used directly on controls.
    std::vector<gridrules::TabStop> stops;
    for (QWidget* w : controls)
        stops.push_back({gridedit::tabIndexOf(w), forms::takesTabFocus(w, form)});

    // The active control is the focused one, or the control it belongs to (the text field of
    // a combo box belongs to the combo box).
    std::optional<int> active;
    for (QWidget* w = QApplication::focusWidget(); w && w != form; w = w->parentWidget()) {
        if (gridedit::tabIndexOf(w) >= 0) {
            active = gridedit::tabIndexOf(w);
            break;
        }
    }
    const int next = gridrules::nextTabStop(stops, active);
    if (next >= 0)
        controls[std::size_t(next)]->setFocus(Qt::TabFocusReason);
}
