/*
 * Edits the cells of a grid by laying one text box, and on request one combo box, over the current
 * cell. Grid callbacks and an event filter on the editors lead to the handlers here, which test
 * each key against the key classes of the current column. An accepted key in the grid opens the
 * editor; leaving the cell or the editor writes its text back, marks the grid as changed and
 * recolours the row number where a size was edited. The cell-change handlers work only while
 * GridReady is -1, which lets code alter the grid undisturbed.
 */
#include "grid_editor_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <limits>

#include "grid_edit.h"
#include "trim_text.h"
#include "twips.h"

using celledit::CellEditor;
using celledit::KeyVerdict;

namespace {

// The character a key event types, 0 for none: Enter 13, Backspace 8, else the first character
// of its text; keys with Ctrl or Alt are shortcuts, and other control characters (Tab, ESC,
// Delete) are left to the widget.
char32_t typedCharacter(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    if (event->key() == Qt::Key_Backspace)
        return 8;
    // Converting to UCS-4 makes a character outside the basic plane one value instead of two
    // surrogate halves.
    const QList<uint> text = event->text().toUcs4();
    if (text.isEmpty() || text.front() < 32 || text.front() == 127)
        return 0;
    return char32_t(text.front());
}

// The focus moving to another window (a message box, another program) or to the combo box's
// own list is no loss of focus to the form.
bool leavesEditor(const QFocusEvent* event)
{
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

}  // namespace

// Routes the editors' key, input-method and focus events to the form's handlers.
class GridEditorForm::EditorEvents : public QObject {
public:
    // The form is the parent, so the filter is destroyed together with the form it points to.
    explicit EditorEvents(GridEditorForm* form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool box = watched == m_form->InpBox;
        if (!box && watched != m_form->InputCombo)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const char32_t ch = typedCharacter(static_cast<QKeyEvent*>(event));
            // Keys without a character, such as the arrows, go on to the widget untouched.
            if (ch == 0)
                return false;
            int keyAscii = int(ch);
            if (box)
                m_form->InpBox_KeyPress(keyAscii);
            else
                m_form->InputCombo_KeyPress(keyAscii);
            // A handler sets the key to 0 when it has dropped or used it. Returning true then
            // keeps the widget from typing it as well.
            return keyAscii == 0;
        }
        case QEvent::InputMethod:
            return m_form->filterCommitted(static_cast<QWidget*>(watched), static_cast<QInputMethodEvent*>(event));
        case QEvent::FocusOut:
            if (leavesEditor(static_cast<QFocusEvent*>(event))) {
                if (box)
                    m_form->InpBox_LostFocus();
                else
                    m_form->InputCombo_LostFocus();
            }
            // The widget still has to process its own loss of focus, so the event is passed on.
            return false;
        default:
            return false;
        }
    }

private:
    GridEditorForm* m_form;
};

GridEditorForm::GridEditorForm(const QString& name, bool withCombo) : Form(name)
{
    Grid = new FlexGrid(client());
    Grid->setObjectName(QStringLiteral("Grid"));   // the preview finds the grid it prints by this name
    Grid->onKeyPress = [this](int& keyAscii) { Grid_KeyPress(keyAscii); };
    Grid->onDblClick = [this] { Grid_DblClick(); };
    Grid->onGotFocus = [this] { Grid_GotFocus(); };
    Grid->onLeaveCell = [this] { Grid_LeaveCell(); };
    Grid->onRowColChange = [this] { Grid_RowColChange(); };
    Grid->onScroll = [this] { Grid_Scroll(); };
    Grid->onMouseDown = [this](int button, int shift, int x, int y) { Grid_MouseDown(button, shift, x, y); };

    auto* events = new EditorEvents(this);
    InpBox = new QLineEdit(client());
    // No length limit: the box takes every cell's whole text and writes it back on leaving.
    InpBox->setMaxLength(std::numeric_limits<int>::max());
    InpBox->setFocusPolicy(Qt::ClickFocus);
    InpBox->installEventFilter(events);
    gridedit::keepFormShortcuts(InpBox);
    InpBox->hide();
    if (withCombo) {
        InputCombo = new QComboBox(client());
        InputCombo->setEditable(true);
        // Otherwise Enter could add typed text to the list, which would change the count and
        // numbering that startEdit picks from.
        InputCombo->setInsertPolicy(QComboBox::NoInsert);
        InputCombo->setCompleter(nullptr);   // the text is what was typed, never completed
        InputCombo->setFocusPolicy(Qt::ClickFocus);
        InputCombo->installEventFilter(events);
        gridedit::keepFormShortcuts(InputCombo);
        InputCombo->hide();
    }
}

void GridEditorForm::setEditConfig(celledit::GridEditConfig config)
{
    m_config = std::move(config);
    // With refillChoices the list is loaded for each cell as it is reached, so there is nothing to
    // fill in advance.
    if (!InputCombo || m_config.refillChoices)
        return;
    for (const celledit::ColumnSpec& spec : m_config.columns) {
        if (spec.editor == CellEditor::ComboBox) {
            fillComboWith(spec.choices);
            // One combo box serves the whole grid, so a list that is filled once can be that of
            // only one column: the first one using the combo.
            break;
        }
    }
}

bool GridEditorForm::isComboColumn(int col) const
{
    // In a form built without the combo box, a combo column counts as having no editor at all,
    // which spares the callers a null test.
    return InputCombo && m_config.column(col).editor == CellEditor::ComboBox;
}

bool GridEditorForm::isTextColumn(int col) const { return m_config.column(col).editor == CellEditor::TextBox; }

QWidget* GridEditorForm::editorOf(int col) const
{
    if (isComboColumn(col))
        return InputCombo;
    if (isTextColumn(col))
        return InpBox;
    return nullptr;
}

QString GridEditorForm::editorText(const QWidget* editor) const
{
    return editor == InpBox ? InpBox->text() : InputCombo->currentText();
}

bool GridEditorForm::inDataArea() const
{
    return Grid->Row() >= Grid->FixedRows() && Grid->Col() >= Grid->FixedCols();
}

bool GridEditorForm::isShown(const QWidget* editor) const
{
    // The flags are asked rather than the widget's visibility, because an editor left behind the
    // grid with the focus is visible to Qt but counts as hidden here.
    if (editor == InpBox)
        return m_boxShown;
    return editor && editor == InputCombo && m_comboShown;
}

void GridEditorForm::showEditor(QWidget* editor)
{
    (editor == InpBox ? m_boxShown : m_comboShown) = true;
    editor->show();
    editor->raise();
}

// Accepts null, so callers may pass InputCombo in forms that have none.
void GridEditorForm::hideEditor(QWidget* editor)
{
    if (!editor)
        return;
    (editor == InpBox ? m_boxShown : m_comboShown) = false;
    editor->lower();
    // Out of sight even where it reaches beyond the grid; an editor that holds the focus stays
    // (behind the grid) so that typing goes on into it.
    if (!editor->hasFocus())
        editor->hide();
}

void GridEditorForm::fillCombo(int col, int) { fillComboWith(m_config.column(col).choices); }

void GridEditorForm::fillComboWith(const QStringList& choices)
{
    InputCombo->clear();
    InputCombo->addItems(choices);
}

// Moves the column's editor onto the current cell without showing it. This has to happen on every
// cell change, because CommitEdit later writes the editor's text into the cell whether or not the
// editor was opened.
void GridEditorForm::placeEditor()
{
    const int col = Grid->Col();
    if (isComboColumn(col)) {
        if (m_config.refillChoices)
            fillCombo(col, Grid->Row());
        ShowComboOnCell(*Grid, *InputCombo);
        hideEditor(InputCombo);
    } else if (isTextColumn(col)) {
        ShowEditBoxOnCell(*Grid, *InpBox);
        hideEditor(InpBox);
    }
}

void GridEditorForm::setRowNumberColour(int row, int16_t fitClass)
{
    const uint32_t w = celledit::rowNumberColour(fitClass);
    // The colour value has red in its lowest byte: 0x00C08040 gives red 0x40, green 0x80 and blue
    // 0xC0. A value with the top bit set is no plain colour and becomes an invalid QColor instead.
    const QColor colour = (w & 0x80000000u) ? QColor() : QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
    Grid->setCellForeColorAt(row, 0, colour);
}

// ---- keys -------------------------------------------------------------------------------

void GridEditorForm::Grid_KeyPress(int& keyAscii)
{
    // Keys on header cells are left alone. In the data area a key that comes out as 0 has been
    // dealt with.
    if (!inDataArea())
        return;
    const int col = Grid->Col();
    // Enter still moves the cell in a read-only grid; all other characters end here, before an
    // editor could open.
    if (ReadOnlyView && keyAscii != 13) {
        keyAscii = 0;
        return;
    }
    switch (celledit::filterKey(m_config.column(col).keyClasses, char32_t(keyAscii))) {
    case KeyVerdict::Drop:
        keyAscii = 0;
        return;
    case KeyVerdict::Enter:
        keyAscii = 0;
        MoveToNextCell(*Grid, VisibleRows);
        return;
    case KeyVerdict::Pass:
        if (editorOf(col))
            startEdit(char32_t(keyAscii));
        return;
    }
}

// Opens the editor on the current cell for a key that passed the filter. In a text column the
// typed character replaces the old text, unlike a double-click, which keeps it for editing.
void GridEditorForm::startEdit(char32_t typed)
{
    // The editor must cover the cell even when the grid was scrolled away from it.
    Grid->scrollIntoView(Grid->Row(), Grid->Col());
    if (isComboColumn(Grid->Col())) {
        // The list is the one placed with the cell; the typed digit n picks its n-th choice.
        ShowComboOnCell(*Grid, *InputCombo);
        const int index = celledit::choiceForKey(typed, InputCombo->count());
        InputCombo->setCurrentIndex(index);
        // A negative index means that the key picks no choice; the text is emptied too, so that no
        // earlier entry stays in the box.
        if (index < 0)
            InputCombo->setEditText(QString());
        showEditor(InputCombo);
        InputCombo->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowEditBoxOnCell(*Grid, *InpBox);
    // Backspace (8) opens the box empty. This must follow the placing above, so that the typed
    // character is what remains in the box.
    InpBox->setText(typed == 8 ? QString() : QString::fromUcs4(&typed, 1));
    InpBox->setCursorPosition(int(InpBox->text().size()));
    // The box is shown before it is given the focus, because a hidden widget cannot take it at
    // once.
    showEditor(InpBox);
    InpBox->setFocus(Qt::OtherFocusReason);
}

// The key test shared by both editors. It sets the key to 0 when the widget must not see it. Enter
// just moves on to the next cell; writing the text is left to the handlers for leaving a cell or
// an editor.
void GridEditorForm::filterTyped(int& keyAscii)
{
    switch (celledit::filterKey(m_config.column(Grid->Col()).keyClasses, char32_t(keyAscii))) {
    case KeyVerdict::Drop:
        keyAscii = 0;
        break;
    case KeyVerdict::Enter:
        keyAscii = 0;
        MoveToNextCell(*Grid, VisibleRows);
        break;
    case KeyVerdict::Pass:
        break;
    }
}

void GridEditorForm::InpBox_KeyPress(int& keyAscii) { filterTyped(keyAscii); }

void GridEditorForm::InputCombo_KeyPress(int& keyAscii)
{
    // Without comboKeys the combo box takes characters as typed, and Enter does not move the cell
    // either.
    if (m_config.comboKeys && isComboColumn(Grid->Col()))
        filterTyped(keyAscii);
}

// Text from an input method arrives as a whole string without key presses, so it is sent through
// the same key handlers one character at a time. If the column drops letters, a committed "1a2" is
// cut down to "12".
bool GridEditorForm::filterCommitted(QWidget* editor, QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty())
        return false;
    QString kept;
    for (const uint ch : committed.toUcs4()) {
        // Control characters are skipped before the handlers see them, since a 13 would be taken
        // for Enter and move the cell in the middle of the text.
        if (ch < 32)
            continue;
        int keyAscii = int(ch);
        if (editor == InpBox)
            InpBox_KeyPress(keyAscii);
        else
            InputCombo_KeyPress(keyAscii);
        if (keyAscii != 0) {
            const char32_t c = char32_t(keyAscii);
            kept += QString::fromUcs4(&c, 1);
        }
    }
    if (kept != committed)
        event->setCommitString(kept, event->replacementStart(), event->replacementLength());
    // The event goes on to the widget, which inserts the text that was kept.
    return false;
}

// ---- mouse, focus and cell changes ------------------------------------------------------

void GridEditorForm::Grid_DblClick()
{
    if (ReadOnlyView || !inDataArea())
        return;
    const int col = Grid->Col();
    if (isComboColumn(col)) {
        // The list is filled before the combo box is placed, so that the cell's text meets the
        // choices of its own column.
        if (m_config.refillChoices)
            fillCombo(col, Grid->Row());
        ShowComboOnCell(*Grid, *InputCombo);
        showEditor(InputCombo);
        InputCombo->setFocus(Qt::OtherFocusReason);
    } else if (isTextColumn(col)) {
        ShowEditBoxOnCell(*Grid, *InpBox);
        // With everything selected, the first typed character replaces the text, while a cursor
        // key allows it to be edited.
        InpBox->selectAll();
        showEditor(InpBox);
        InpBox->setFocus(Qt::OtherFocusReason);
    }
}

void GridEditorForm::Grid_GotFocus()
{
    if (!inDataArea())
        return;
    // Hides the editor that does not belong to the column; placeEditor then deals with the one
    // that does.
    hideEditor(isComboColumn(Grid->Col()) ? static_cast<QWidget*>(InpBox) : InputCombo);
    placeEditor();
}

void GridEditorForm::Grid_RowColChange()
{
    if (GridReady != -1 || !inDataArea())
        return;
    // The order matters. Returning the focus to the grid makes an open editor lose it, and that
    // handler compares the editor's text with the current cell, which is already the new one.
    // Placed first, the editor no longer carries the text of the old cell.
    placeEditor();
    Grid->SetFocus();
}

void GridEditorForm::Grid_LeaveCell()
{
    if (GridReady != -1 || !inDataArea())
        return;
    CommitEdit();
}

// Writes the editor's text into the cell being left. It relies on Row and Col still naming that
// cell when the grid announces the leave.
void GridEditorForm::CommitEdit()
{
    const int row = Grid->Row(), col = Grid->Col();
    QWidget* editor = editorOf(col);
    if (!editor)
        return;
    const QString text = celledit::storableText(editorText(editor));
    // The comparison needs the old text, so it has to come before setText.
    if (celledit::commitChanges(Grid->Text(), text))
        GridChanged = -1;
    Grid->setText(text);
    // A row whose mark in column 1 is blank is not classified, as it does not stand for a piece
    // yet.
    if (isSizeColumn(col) && !NoSpc(Grid->TextMatrix(row, 1)).isEmpty())
        ReclassifyRow(row);
}

void GridEditorForm::InpBox_LostFocus()
{
    const int row = Grid->Row(), col = Grid->Col();
    // A text equal to the cell's (the box placed on a new cell, say) only hides the box.
    const QString text = celledit::storableText(InpBox->text());
    // The column test matters because the current cell may have moved to a column of another kind;
    // the box's text must not end up there.
    if (isTextColumn(col) && row >= Grid->FixedRows() && text != Grid->Text()) {
        if (celledit::commitChanges(Grid->Text(), text))
            GridChanged = -1;
        Grid->setText(text);
        if (isSizeColumn(col))
            ReclassifyRow(row);
    }
    hideEditor(InpBox);
}

void GridEditorForm::InputCombo_LostFocus()
{
    const int row = Grid->Row(), col = Grid->Col();
    const QString text = celledit::storableText(InputCombo->currentText());
    if (isComboColumn(col) && row >= Grid->FixedRows() && text != Grid->Text()) {
        if (celledit::commitChanges(Grid->Text(), text))
            GridChanged = -1;
        Grid->setText(text);
    }
    hideEditor(InputCombo);
}

// Works out the fit class from the texts now in the grid, so an edited size has to be written to
// its cell before this is called. Nothing happens when the configuration names no fit columns.
void GridEditorForm::ReclassifyRow(int row)
{
    if (!m_config.fit)
        return;
    // While this is 0, the handlers for leaving and changing cells return at once, so reading and
    // colouring the row cannot set off a commit or move an editor.
    GridReady = 0;
    const celledit::FitInput in =
        celledit::fitInputOfRow(*m_config.fit, [this](int r, int c) { return Grid->TextMatrix(r, c); }, row);
    setRowNumberColour(row, classifyPiece(Fit, in.X, in.Y, in.section));
    GridReady = -1;
}

void GridEditorForm::Grid_Scroll()
{
    // The editors would otherwise hang over cells that have scrolled away from under them. One
    // that has the focus keeps it behind the grid and goes on taking keys.
    hideEditor(InpBox);
    hideEditor(InputCombo);
}

void GridEditorForm::Grid_MouseDown(int button, int, int x, int y)
{
    // Button 2 is the right one. Forms without an Edit menu and read-only grids show no popup.
    if (button != 2 || ReadOnlyView || !mnuEdit)
        return;
    // The grid reports the position in twips, but the popup needs screen pixels.
    const QPoint at(twips::toPixelsX(x, Grid), twips::toPixelsY(y, Grid));
    mnuEdit->popup(Grid->mapToGlobal(at));
}
