#include "grid_editor_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <algorithm>
#include <limits>

#include "clipboard_service.h"
#include "edit_commands.h"
#include "grid_clipboard_text.h"
#include "grid_edit.h"
#include "grid_edit_rules.h"
#include "message_box.h"
#include "twips.h"

using celledit::CellEditor;
using celledit::KeyVerdict;

namespace {

// The character a key event types, 0 for none: Enter 13, Backspace 8, else the first character
// of its text; keys with Ctrl or Alt are shortcuts, and other control characters (Tab,
// Delete) are left to the widget.
char32_t typedCharacter(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    if (event->key() == Qt::Key_Backspace)
        return 8;
    const QList<uint> text = event->text().toUcs4();
    if (text.isEmpty() || celledit::isControlCharacter(text.front()))
        return 0;
    return char32_t(text.front());
}

// The focus moving to another window (a message box, another program) or to the combo box's
// own list is no loss of focus to the form.
bool leavesEditor(const QFocusEvent* event)
{
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

// The text field of the focused control when it is a text box or a combo box's text field.
QLineEdit* focusedTextField(const QWidget* form)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != form)
        return nullptr;
    if (auto* box = qobject_cast<QLineEdit*>(focus))
        return box;
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    return nullptr;
}

}  // namespace

// Routes the editors' key, input-method and focus events to the form's handlers.
class GridEditorForm::EditorEvents : public QObject {
public:
    explicit EditorEvents(GridEditorForm* form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool box = watched == m_form->InpBox;
        if (!box && watched != m_form->InputCombo)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                m_form->CancelEdit();
                return true;
            }
            const char32_t ch = typedCharacter(key);
            if (ch == 0)
                return false;
            int keyAscii = int(ch);
            if (box)
                m_form->InpBox_KeyPress(keyAscii);
            else
                m_form->InputCombo_KeyPress(keyAscii);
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

    m_events = new EditorEvents(this);
    InpBox = new QLineEdit(client());
    // No length limit: the box takes every cell's whole text and writes it back on leaving.
    InpBox->setMaxLength(std::numeric_limits<int>::max());
    InpBox->setFocusPolicy(Qt::ClickFocus);
    InpBox->installEventFilter(m_events);
    gridedit::keepFormShortcuts(InpBox);
    InpBox->hide();
    if (withCombo) {
        InputCombo = new QComboBox(client());
        InputCombo->setEditable(true);
        InputCombo->setInsertPolicy(QComboBox::NoInsert);
        InputCombo->setCompleter(nullptr);   // the text is what was typed, never completed
        InputCombo->setFocusPolicy(Qt::ClickFocus);
        InputCombo->installEventFilter(m_events);
        gridedit::keepFormShortcuts(InputCombo);
        InputCombo->hide();
    }
}

GridEditorForm::~GridEditorForm()
{
    // The editors outlive this part of the form while the window is taken down, and their last
    // events (losing the focus, say) must not reach handlers of a form that is gone.
    delete m_events;
}

void GridEditorForm::setEditConfig(celledit::GridEditConfig config)
{
    m_config = std::move(config);
    updateSortItem();
    if (!InputCombo || m_config.refillChoices)
        return;
    for (const celledit::ColumnSpec& spec : m_config.columns) {
        if (spec.editor == CellEditor::ComboBox) {
            fillComboWith(spec.choices);
            break;
        }
    }
}

bool GridEditorForm::isComboColumn(int col) const
{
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

void GridEditorForm::takeFocusFromEditor()
{
    // The close box and the menus leave the focus where it was; what is being typed in a cell
    // must count as it does when a button is clicked and the editor loses the focus to it.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return;
    if (focus == InpBox)
        InpBox_LostFocus();
    else if (InputCombo && (focus == InputCombo || focus == InputCombo->lineEdit()))
        InputCombo_LostFocus();
    else
        return;
    Grid->SetFocus();
}

void GridEditorForm::cellCommitted(int, int, CommitBy) {}

void GridEditorForm::rowsChanged(int, int) {}

// ---- keys -------------------------------------------------------------------------------

void GridEditorForm::Grid_KeyPress(int& keyAscii)
{
    if (!inDataArea())
        return;
    const int col = Grid->Col();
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

void GridEditorForm::startEdit(char32_t typed)
{
    // The editor must cover the cell even when the grid was scrolled away from it.
    Grid->scrollIntoView(Grid->Row(), Grid->Col());
    if (isComboColumn(Grid->Col())) {
        // The list is the one placed with the cell; the typed digit n picks its n-th choice.
        ShowComboOnCell(*Grid, *InputCombo);
        const int index = celledit::choiceForKey(typed, InputCombo->count());
        InputCombo->setCurrentIndex(index);
        if (index < 0)
            InputCombo->setEditText(QString());
        showEditor(InputCombo);
        InputCombo->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowEditBoxOnCell(*Grid, *InpBox);
    InpBox->setText(typed == 8 ? QString() : QString::fromUcs4(&typed, 1));
    InpBox->setCursorPosition(int(InpBox->text().size()));
    showEditor(InpBox);
    InpBox->setFocus(Qt::OtherFocusReason);
}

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
    if (m_config.comboKeys && isComboColumn(Grid->Col()))
        filterTyped(keyAscii);
}

bool GridEditorForm::filterCommitted(QWidget* editor, QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty())
        return false;
    QString kept;
    for (const uint ch : committed.toUcs4()) {
        if (celledit::isControlCharacter(ch))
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
    return false;
}

// ---- mouse, focus and cell changes ------------------------------------------------------

void GridEditorForm::Grid_DblClick()
{
    if (ReadOnlyView || !inDataArea())
        return;
    const int col = Grid->Col();
    if (isComboColumn(col)) {
        if (m_config.refillChoices)
            fillCombo(col, Grid->Row());
        ShowComboOnCell(*Grid, *InputCombo);
        showEditor(InputCombo);
        InputCombo->setFocus(Qt::OtherFocusReason);
    } else if (isTextColumn(col)) {
        ShowEditBoxOnCell(*Grid, *InpBox);
        InpBox->selectAll();
        showEditor(InpBox);
        InpBox->setFocus(Qt::OtherFocusReason);
    }
}

void GridEditorForm::Grid_GotFocus()
{
    if (!inDataArea())
        return;
    hideEditor(isComboColumn(Grid->Col()) ? static_cast<QWidget*>(InpBox) : InputCombo);
    placeEditor();
}

void GridEditorForm::Grid_RowColChange()
{
    if (GridReady != -1 || !inDataArea())
        return;
    placeEditor();
    Grid->SetFocus();
}

void GridEditorForm::Grid_LeaveCell()
{
    if (GridReady != -1 || !inDataArea())
        return;
    CommitEdit();
}

void GridEditorForm::CommitEdit()
{
    if (ReadOnlyView)
        return;
    QWidget* editor = editorOf(Grid->Col());
    if (!editor)
        return;
    writeCommit(celledit::storableText(editorText(editor)), CommitBy::LeavingCell);
}

void GridEditorForm::InpBox_LostFocus() { commitOnFocusLoss(InpBox); }

void GridEditorForm::InputCombo_LostFocus() { commitOnFocusLoss(InputCombo); }

void GridEditorForm::commitOnFocusLoss(QWidget* editor)
{
    // Only the editor of the current column commits, and a text equal to the cell's (the editor
    // placed on a new cell, say) only hides it.
    const QString text = celledit::storableText(editorText(editor));
    if (!ReadOnlyView && editorOf(Grid->Col()) == editor && Grid->Row() >= Grid->FixedRows() && text != Grid->Text())
        writeCommit(text, CommitBy::LosingFocus);
    hideEditor(editor);
}

void GridEditorForm::writeCommit(const QString& text, CommitBy by)
{
    const int row = Grid->Row(), col = Grid->Col();
    if (celledit::commitChanges(Grid->Text(), text))
        GridChanged = -1;
    Grid->setText(text);
    cellCommitted(row, col, by);
}

void GridEditorForm::CancelEdit()
{
    // The editor holds the cell's text again before the grid takes the focus, so losing the
    // focus commits nothing.
    loadEditorText();
    Grid->SetFocus();
}

void GridEditorForm::Grid_Scroll()
{
    hideEditor(InpBox);
    hideEditor(InputCombo);
}

void GridEditorForm::Grid_MouseDown(int button, int, int x, int y)
{
    if (button != 2 || ReadOnlyView || !mnuEdit)
        return;
    const QPoint at(twips::toPixelsX(x, Grid), twips::toPixelsY(y, Grid));
    mnuEdit->popup(Grid->mapToGlobal(at));
}

// ---- the Edit menu ----------------------------------------------------------------------

void GridEditorForm::addEditMenu()
{
    mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    auto item = [this](const QString& caption, const QKeySequence& shortcut, void (GridEditorForm::*handler)()) {
        QAction* action = mnuEdit->addAction(caption);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    mnuCutItem = item(QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), &GridEditorForm::mnuCutItem_Click);
    mnuCopyItem = item(QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), &GridEditorForm::mnuCopyItem_Click);
    mnuPasteItem = item(QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), &GridEditorForm::mnuPasteItem_Click);
    mnuEdit->addSeparator();
    mnuAddRowItem =
        item(QStringLiteral("行挿入(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Insert), &GridEditorForm::mnuAddRowItem_Click);
    mnuDelRowItem = item(QStringLiteral("行削除(&D)"), QKeySequence(Qt::Key_Delete), &GridEditorForm::mnuDelRowItem_Click);
    m_sortSeparator = mnuEdit->addSeparator();
    mnuAlignItem = item(QString(), QKeySequence(Qt::CTRL | Qt::Key_A), &GridEditorForm::mnuAlignItem_Click);
    updateSortItem();
}

void GridEditorForm::updateSortItem()
{
    if (!mnuAlignItem)
        return;
    // A hidden item's shortcut is off too, so Ctrl+A stays the text box's select-all there.
    const bool sorts = m_config.sortRule != editcmd::SortRule::None;
    mnuAlignItem->setText(editcmd::sortCaption(m_config.sortRule));
    mnuAlignItem->setVisible(sorts);
    m_sortSeparator->setVisible(sorts);
}

void GridEditorForm::mnuCutItem_Click()
{
    int keyCode = 88;
    Form_KeyDown(keyCode, forms::CtrlKey);
}

void GridEditorForm::mnuCopyItem_Click()
{
    int keyCode = 67;
    Form_KeyDown(keyCode, forms::CtrlKey);
}

void GridEditorForm::mnuPasteItem_Click()
{
    int keyCode = 86;
    Form_KeyDown(keyCode, forms::CtrlKey);
}

void GridEditorForm::Form_KeyDown(int& keyCode, int shift)
{
    if (!(shift & forms::CtrlKey) || (keyCode != 67 && keyCode != 88 && keyCode != 86) || ReadOnlyView)
        return;
    const int command = keyCode;
    keyCode = 0;
    if (command == 67)
        copyBlock();
    else if (command == 88)
        cutBlock();
    else
        pasteBlock();
}

celledit::CellReader GridEditorForm::gridCells() const
{
    return [grid = Grid](int r, int c) { return grid->TextMatrix(r, c); };
}

editcmd::CellWriter GridEditorForm::gridWriter()
{
    return [grid = Grid](int r, int c, const QString& text) { grid->setTextMatrix(r, c, text); };
}

void GridEditorForm::loadEditorText()
{
    const int col = Grid->Col();
    if (isComboColumn(col))
        ShowComboOnCell(*Grid, *InputCombo);
    else if (isTextColumn(col))
        ShowEditBoxOnCell(*Grid, *InpBox);
}

void GridEditorForm::copyBlock()
{
    // Whichever control has the focus, the grid's block is copied, as the cells hold it.
    int keyCode = 67, shift = forms::CtrlKey;
    ClipboardKeys(Grid, keyCode, shift);
}

void GridEditorForm::cutBlock()
{
    GridChanged = -1;
    copyBlock();
    const int r1 = MinOf(Grid->Row(), Grid->RowSel()), r2 = MaxOf(Grid->Row(), Grid->RowSel());
    const int c1 = MinOf(Grid->Col(), Grid->ColSel()), c2 = MaxOf(Grid->Col(), Grid->ColSel());
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            Grid->setTextMatrix(r, c, QString());
    rowsChanged(r1, r2);
    // The current cell lies in the block: its editor must hold the same empty text, also
    // over what was being typed into it.
    InpBox->setText(QString());
    if (InputCombo) {
        InputCombo->setCurrentIndex(-1);
        InputCombo->setEditText(QString());
    }
}

void GridEditorForm::pasteBlock()
{
    GridChanged = -1;
    const int row = Grid->Row();
    const QString text = clipboard::text();
    // Every row the paste writes, also one whose cells it only empties (a blank line of a block).
    int lastWritten = row - 1;
    for (const gridclip::PastedCell& cell : gridclip::pasteCells(text, row, Grid->Col(), Grid->Rows(), Grid->Cols()))
        lastWritten = std::max(lastWritten, cell.row);
    // Into the grid from the current cell, also while an editor has the focus: a paste into
    // the editor's text would be overwritten by the cell's text straight after.
    int keyCode = 86, shift = forms::CtrlKey;
    ClipboardKeys(Grid, keyCode, shift);
    loadEditorText();
    rowsChanged(row, lastWritten);
    const int leftOut = row + gridclip::pastedRowCount(text) - 1 - (Grid->Rows() - 1);
    if (leftOut > 0)
        msgbox::show(msgbox::kProgramTitle, editcmd::pasteOverflowText(leftOut), msgbox::Buttons::Ok,
                     msgbox::Icon::Information);
}

void GridEditorForm::afterRowsMoved()
{
    GridReady = -1;
    GridChanged = -1;
    // The editor of column 1 (a text column in every editor) takes the new current cell's
    // text; the grid taking the focus hides whichever editor had it without committing it,
    // since its text is the cell's own or it belongs to another column.
    placeEditor();
    Grid->SetFocus();
}

void GridEditorForm::mnuAddRowItem_Click()
{
    if (ReadOnlyView)
        return;
    const editcmd::InsertPlan plan = editcmd::planInsert(gridCells(), dataRows(), Grid->Row());
    switch (plan.outcome) {
    case editcmd::InsertOutcome::Refused:
        msgbox::show(msgbox::kProgramTitle, editcmd::capacityText(dataRows()), msgbox::Buttons::Ok,
                     msgbox::Icon::Critical);
        return;
    case editcmd::InsertOutcome::Nothing:
        return;
    case editcmd::InsertOutcome::Done:
        break;
    }
    GridReady = 0;
    editcmd::insertRow(plan, gridCells(), gridWriter(), dataCols());
    rowsChanged(plan.row, plan.lastFilled + 1);
    Grid->setRow(plan.row);
    Grid->setCol(Grid->FixedCols());
    Grid->setColSel(Grid->Cols() - 1);
    afterRowsMoved();
}

void GridEditorForm::mnuDelRowItem_Click()
{
    if (ReadOnlyView)
        return;
    // In a text box or a combo box's text field Delete is the field's own key, on the text as
    // shown, the caret kept; rows are deleted from the grid or any other control.
    if (QLineEdit* field = focusedTextField(this)) {
        field->del();
        return;
    }
    const editcmd::DeletePlan plan = editcmd::planDelete(gridCells(), dataRows(), Grid->Row(), Grid->RowSel());
    GridReady = 0;
    editcmd::deleteRows(plan, gridCells(), gridWriter(), dataCols());
    rowsChanged(plan.first, plan.lastFilled);
    Grid->setRow(plan.first);
    Grid->setCol(Grid->FixedCols());
    afterRowsMoved();
}

void GridEditorForm::mnuAlignItem_Click()
{
    if (ReadOnlyView || m_config.sortRule == editcmd::SortRule::None)
        return;
    GridChanged = -1;
    const int sorted = editcmd::sortRows(m_config.sortRule, gridCells(), gridWriter(), dataRows(), dataCols());
    rowsChanged(1, sorted);
    // What was being typed into the editor is dropped: it would put the text of the row that
    // stood here before into the cell.
    loadEditorText();
}
