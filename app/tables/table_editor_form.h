#pragma once
// TableEditorForm: the form of a table editor (the stock types frmInpDef1, the standard plate
// sizes frmInpDef2, the remnant registration frmInpDef3), a grid editor of text cells over one
// comma table file. What the three share is here once; what differs is a TableEditorSpec and
// each form's check.
//
//  - Loading: the grid is set up from the TableEditorSpec's columns and the editing configuration's
//    capacity (1000 data rows), the window sized and centred; the first activation reads the
//    table into the grid, cursor on (1, 1), GridChanged 0. A table of more rows makes the grid
//    grow (tableedit::gridRowsFor); rows beyond the bound are not read, and the user is told.
//    A table that cannot be read is reported; the editor then opens empty, or (a
//    TableEditorSpec with leaveWhenUnreadable) leaves, so that 登録 cannot write an empty table
//    over it.
//  - 登録 (Command1): the check (the form's findFailure: message, current cell, focus), then
//    the stored rows (column 1 not empty, cells trimmed) replace the table file through the
//    table's own writer, then the form leaves. A file that cannot be written is reported with
//    the reason and the form stays.
//  - キャンセル (Command2): after a change it asks "データは変更されています。保存しますか。"; Yes
//    stores as 登録 does, No leaves without storing. Without a change it leaves at once.
//  - Close box: presses キャンセル, the text being typed in a cell committed first as the
//    button's click commits it; when the form is still there afterwards (the check or the
//    write failed) the close is refused.
//  - File menu (mniFile_Click), through the file-dialog service, starting in the
//    TableEditorSpec's folder; a name typed without an extension gets the TableEditorSpec's:
//      1 定義ファイル読み込み: an existing file of the table's kind is read whole with the
//        table's reader and replaces the grid's rows (GridChanged -1); a missing or unreadable
//        file is reported and grid and GridChanged stay as they were;
//      2 別名で保存: after the file was chosen the grid is checked as for 登録; an existing file
//        is replaced only when the user says so ("... は既に存在します。上書きしますか？",
//        default No); the stored rows go through the table's own writer (the same bytes, a
//        temporary file and a rename), a failure is reported and leaves nothing behind;
//        GridChanged stays;
//      3 印刷: PrintKind, then the preview modal (it reads the child grid named "Grid").
//    Save-as and print first commit the text being typed in a cell, as the close box does.
//    None of them touches the editor's own table file (unless the user picks it for 2).
//  - While a long command runs (runBusy), 登録, キャンセル, the close box and the File menu do
//    nothing, so nothing acts on a half-built grid.
//  - The Edit menu is the grid editors' own (cut, copy, paste, insert and delete rows, no
//    sort); an insert into a full grid says "最大データ数＝１０００です。これ以上挿入できません。".
//  - Resizing: tablelayout with the TableEditorSpec's layout; the form hands over the extra
//    controls it places (setWindowControls).

#include <QMenu>
#include <QPushButton>
#include <functional>
#include <optional>
#include <vector>

#include "control_array.h"
#include "file_dialogs.h"
#include "grid_editor_form.h"
#include "stock_tables.h"
#include "table_editing.h"
#include "table_layout.h"

// The per-form values of a table editor.
struct TableEditorSpec {
    struct Column {
        QString header;    // row 0
        int alignment = 1; // ColAlignment: 1 left, 7 right (vertically centred)
        QString sample;    // the width is the sample's width in the form's font ...
        double factor = 1; // ... times this, rounded halves to even
    };

    // The table's reader or writer: at path, or at the table's own place when none is given;
    // error is set to the reason of a failure ("" otherwise).
    using TableAccess = std::function<void(CommaTable&, const std::optional<QString>& path, QString* error)>;

    QString caption;
    QString fileLabel;     // the table file in messages: "定板種別定義（DEF1.TBL）"
    int fields = 0;        // data columns 1 ... fields are the table's fields
    TableAccess read;
    TableAccess write;
    // The own table cannot be read: false opens the editor empty, true leaves it.
    bool leaveWhenUnreadable = false;
    std::vector<Column> columns;            // grid columns 0 ... fields
    bool rowsAsHighAsCombo = false;         // rows as high as InputCombo, else as InpBox
    QString saveAsCaption = QStringLiteral("別名で保存(&A)");
    tablelayout::TableLayoutSpec layout;

    // The File menu.
    QString openTitle;                      // the open dialog's title (the save dialog's is fixed)
    QString dialogFileName;                 // the file name both dialogs propose
    QString defaultExt;                     // added to a name typed without one ("TBL")
    QString filter;                         // the dialogs' filter
    std::function<QString()> dialogFolder;  // the folder both dialogs start in
    int16_t printKind = 0;                  // what the preview prints
};

// The controls a form's layout places besides the grid and 登録 / キャンセル.
struct TableWindow {
    std::vector<QWidget*> labels;   // one per label group of the layout, left to right
    QWidget* leftControl = nullptr; // at the left end of the button row
    QWidget* picture = nullptr;
    QWidget* progress = nullptr;
};

class TableEditorForm : public GridEditorForm {
    Q_OBJECT
public:
    QPushButton* Command1;   // 登録
    QPushButton* Command2;   // キャンセル
    QMenu* mnuFile;
    forms::ControlArray<QAction> mniFile;   // 1 定義ファイル読み込み, 2 別名で保存, 3 印刷

    // True when the grid may be stored; otherwise the first failure is shown and its cell made
    // current, with the focus on the grid.
    bool CheckInput();
    void SetupGrid();

    void Command1_Click();
    void Command2_Click();
    // 1 open a table file into the grid, 2 save the grid as a file, 3 print the grid.
    void mniFile_Click(int index);

    const TableEditorSpec& spec() const { return m_spec; }
    bool isBusy() const { return m_busy; }

protected:
    TableEditorForm(const QString& name, bool withCombo, TableEditorSpec spec);

    void setWindowControls(TableWindow window);

    // The first failure of the grid's data rows, none when it may be stored.
    virtual std::optional<tableedit::CellFailure> findFailure() const = 0;
    // Leaves the editor after a store or a cancel; by default it unloads.
    virtual void leave();
    // The window's first size: by default 500 twips wider than the grid, three quarters of the
    // screen high.
    virtual void sizeWindow();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;

    // Puts a table into the grid: its rows into data rows 1 ... n (the grid grows when n is
    // beyond its rows), every other data row emptied; then, with GridReady 0, the grid scrolled
    // to its top and cell (1, 1) made current, the text box over it with its text.
    void showTable(const CommaTable& table);

    // Runs a long command with the form busy (see above).
    void runBusy(const std::function<void()>& work);

    celledit::CellReader gridCells() const;
    int dataRows() const { return Grid->Rows() - 1; }

private:
    void openTableFile();
    void saveTableAs();
    void printGrid();
    filedialogs::Request fileRequest(const QString& title) const;

    void growGrid(int rows);
    // Writes the grid into the table file; false (after saying why) when it cannot be written.
    bool store();

    TableEditorSpec m_spec;
    TableWindow m_window;
    bool m_busy = false;
};
