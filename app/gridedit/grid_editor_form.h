#pragma once
// GridEditorForm: the form of a grid editor (the plate, bar and frame cut lists, the stock-type,
// plate-size and remnant tables) with its in-place cell editing. A text box InpBox and, on forms
// with list columns, an editable combo box InputCombo float over the grid's current cell; the
// editor of the current column always lies over it, either hidden or shown.
//
//  - Hidden: behind the grid, out of sight and out of the tab chain. An editor that still holds
//    the focus (the grid was scrolled while the user typed) stays hidden behind the grid and
//    keeps the focus, so what was typed is committed when the cell or the editor is left.
//  - Shown: in front of the grid over the current cell, with the focus; after a key typed on
//    the grid (the typed character replaces the text, or picks the n-th choice of a combo
//    column) or a double click (the cell's text).
//  - Typed keys are filtered by the current column's key classes (celledit::filterKey), on the
//    grid, in the text box and (cut lists) in the combo box; text committed by an input method
//    is filtered character by character in the same way. Enter moves on (MoveToNextCell with
//    VisibleRows). No column admits a control character: ESC on the grid does nothing.
//  - ESC in an editor cancels the edit: the editor takes the cell's text back and the grid
//    takes the focus, so the cell keeps its text and nothing counts as changed.
//  - Commit: leaving a cell writes the current column's editor text into it (Grid_LeaveCell,
//    while GridReady is -1); an editor that loses the focus writes its text into the current
//    cell when the current column is its own kind. Characters a file cannot store (those CP932
//    cannot hold, control characters) are left out of a committed text. A commit whose trimmed
//    text differs sets GridChanged. A commit then calls cellCommitted, where a form acts on the
//    new text (the cut lists reclassify the row).
//
// The Edit menu (addEditMenu), also the grid's right-button popup: cut, copy, paste, insert and
// delete rows and, in the cut lists, sort. Its shortcuts act whichever control has the focus.
//  - Copy, cut and paste go through Form_KeyDown (Ctrl with C, X or V), which the menu items
//    run and which, on a form with KeyPreview, also sees the keys with Shift or Alt held. They
//    always work on the grid's block (ClipboardKeys, GridClipboardText), never on the text of
//    an editor: a paste writes from the current cell, and what it leaves in the current cell
//    is put into the cell's editor; a cut empties the editors. A paste that reaches past the
//    last data row says how many rows were left out.
//  - Insert opens an empty row at the current row, delete removes the selected rows, sort
//    orders the rows by column 2 (editcmd). Delete while an editor has the focus is the
//    editor's own Delete key instead. After insert and delete the editor lies hidden over the
//    new current cell (column 1) and the grid has the focus; after any command the editor of
//    the current column holds the current cell's text, so no stale text is committed later.
//  - After insert, delete, sort, cut and paste, rowsChanged names the rows those moved, emptied
//    or wrote (the cut lists recolour their numbers).
//  - In the read-only view no Edit command acts.
//
// What differs per editor is data: a celledit::GridEditConfig (columns, key classes, choices,
// capacity, sort rule). The forms fill the grid with GridReady 0 and then set it to -1.

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <cstdint>

#include "cell_editing.h"
#include "flex_grid.h"
#include "form.h"

class GridEditorForm : public forms::Form {
    Q_OBJECT
public:
    FlexGrid* Grid = nullptr;
    QLineEdit* InpBox = nullptr;
    QComboBox* InputCombo = nullptr;   // none on a form without list columns
    QMenu* mnuEdit = nullptr;          // the Edit menu, also the grid's right-button popup
    QAction* mnuCutItem = nullptr;
    QAction* mnuCopyItem = nullptr;
    QAction* mnuPasteItem = nullptr;
    QAction* mnuAddRowItem = nullptr;
    QAction* mnuDelRowItem = nullptr;
    QAction* mnuAlignItem = nullptr;   // shown only with a sort rule

    int16_t GridReady = 0;     // -1 when the grid is filled and the cell handlers act
    int16_t GridChanged = 0;   // -1 once the user has changed the grid
    int16_t VisibleRows = 0;   // data rows the grid shows whole (the window layout sets it)
    // A view of a list that nothing edits: no editor opens, no commit writes a cell and the
    // Edit menu does not pop up; Enter still moves the current cell.
    bool ReadOnlyView = false;

    void Grid_KeyPress(int& keyAscii);
    void Grid_DblClick();
    void Grid_GotFocus();
    void Grid_LeaveCell();
    void Grid_RowColChange();
    void Grid_Scroll();
    void Grid_MouseDown(int button, int shift, int x, int y);
    void InpBox_KeyPress(int& keyAscii);
    void InputCombo_KeyPress(int& keyAscii);
    void InpBox_LostFocus();
    void InputCombo_LostFocus();
    // ESC in either editor.
    void CancelEdit();

    void mnuCutItem_Click();
    void mnuCopyItem_Click();
    void mnuPasteItem_Click();
    void mnuAddRowItem_Click();
    void mnuDelRowItem_Click();
    void mnuAlignItem_Click();

    // Writes the current column's editor text into the current cell (leaving a cell).
    void CommitEdit();

    // Whether the editor is shown over the current cell (in front of the grid).
    bool isShown(const QWidget* editor) const;

    const celledit::GridEditConfig& editConfig() const { return m_config; }

    ~GridEditorForm() override;

protected:
    GridEditorForm(const QString& name, bool withCombo);

    // The configuration of the cell editing; without refillChoices the combo box takes the
    // choices of the first combo column now, once. Its sort rule shows or hides the sort entry.
    void setEditConfig(celledit::GridEditConfig config);

    // Adds the Edit menu to the menu bar, after the menus already there: 切り取り(&T) Ctrl+X,
    // コピー(&C) Ctrl+C, 貼り付け(&P) Ctrl+V, a separator, 行挿入(&I) Ctrl+Insert, 行削除(&D)
    // Delete and, with a sort rule, a second separator and the sort entry (Ctrl+A).
    void addEditMenu();

    // Ctrl+C, Ctrl+X and Ctrl+V (any other shift keys held too): copy, cut, paste; the key goes
    // no further. Other keys pass.
    void Form_KeyDown(int& keyCode, int shift) override;

    // Refills the combo box for a combo column of a row (refillChoices): by default with the
    // column's choices.
    virtual void fillCombo(int col, int row);
    void fillComboWith(const QStringList& choices);

    // How a commit wrote an editor's text into its cell: the grid leaving the cell (whatever
    // the text), or the editor losing the focus with a text other than the cell's.
    enum class CommitBy { LeavingCell, LosingFocus };
    // After a commit wrote into cell (row, col); nothing by default.
    virtual void cellCommitted(int row, int col, CommitBy by);
    // After an Edit command moved, emptied or wrote rows first ... last (last may lie below the
    // grid's last row; none when it is above first); nothing by default.
    virtual void rowsChanged(int first, int last);

    // Commits the text of a cell editor that has the focus, as its losing the focus would, and
    // gives the focus to the grid: before the grid is read where the focus stays (the close box,
    // a menu).
    void takeFocusFromEditor();

    // Places the current column's editor over the current cell, hidden, with the cell's text.
    void placeEditor();
    void hideEditor(QWidget* editor);

private:
    class EditorEvents;
    friend class EditorEvents;

    bool isComboColumn(int col) const;
    bool isTextColumn(int col) const;
    QWidget* editorOf(int col) const;
    QString editorText(const QWidget* editor) const;
    void showEditor(QWidget* editor);
    bool inDataArea() const;
    void startEdit(char32_t typed);
    // Key classes of the current column for a character typed into an editor; 0 drops it.
    void filterTyped(int& keyAscii);
    bool filterCommitted(QWidget* editor, class QInputMethodEvent* event);
    // An editor losing the focus: its text into the current cell when the current column is
    // its own and the texts differ; then the editor is hidden.
    void commitOnFocusLoss(QWidget* editor);
    // Writes a committed text into the current cell, notes a change, calls cellCommitted.
    void writeCommit(const QString& text, CommitBy by);

    celledit::CellReader gridCells() const;
    editcmd::CellWriter gridWriter();
    int dataRows() const { return Grid->Rows() - Grid->FixedRows(); }
    int dataCols() const { return Grid->Cols() - Grid->FixedCols(); }
    // Puts the current cell's text into the current column's editor, shown or hidden.
    void loadEditorText();
    // After rows moved: the editor hidden over the new current cell, the focus on the grid.
    void afterRowsMoved();
    void copyBlock();
    void cutBlock();
    void pasteBlock();
    void updateSortItem();

    celledit::GridEditConfig m_config;
    bool m_boxShown = false;
    bool m_comboShown = false;
    QAction* m_sortSeparator = nullptr;
    EditorEvents* m_events = nullptr;
};
