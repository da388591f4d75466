#pragma once
// CutListForm: the form of a cut-list editor (the plate, bar and frame lists), a grid editor
// with what the three lists share, so that each editor hands over only its data and a few
// handlers:
//
//  - Building: the caption, the form's font (ＭＳ ゴシック 9.75 pt), the File menu with 印刷(&P)
//    and the Edit menu (setUpForm); the buttons along the bottom edge, 印刷 among them, and the
//    bands over the column groups, in the sizes the window layout takes.
//  - Loading: Tag "Init", the icon and the model's caption, then the model's stock-type table,
//    cutting conditions and fit context (loadModel); the grid's columns from samples of the
//    form's font (setUpColumns), the window's first size.
//  - First activation (Form_Activate while Tag is "Init"): the list file fills the grid, which
//    grows beyond its rows when the file holds more records, so none is dropped; each row's
//    number is coloured by its fit class; the grid gets the focus on cell (1, 1). A file that
//    cannot be read is reported before the empty grid is shown.
//  - Fit: a committed size (FitColumns::isSizeColumn) reclassifies the row and recolours its
//    number (on leaving the cell only when the row has a mark). The row-number colours belong
//    to the rows: after insert, delete, sort, cut and paste every row those moved, emptied or
//    wrote is recoloured, so the red number marks a row that does not fit wherever it now
//    stands.
//  - 次へ (goNext): check with messages, save, DataChanged |= GridChanged, on to frmAna1.
//    前画面 (goBack): a valid list is saved and the editor goes back to frmInp2; an invalid one
//    asks "データに不具合がありますが、…" — Yes leaves without saving, No shows the failure and
//    refuses the close (CloseRefused). The close box commits the text being typed in a cell,
//    then presses 前画面.
//  - Saving: a list that cannot be written is reported with the reason and the editor stays (a
//    close is refused); DataChanged changes only after a save that succeeded.
//  - 印刷 (printList): PrintKind, the preview shown modally, then unloaded.
//  - Window layout: on every resize (not while minimized) the window is kept at its minimum
//    size, the header bands are laid over their groups of grid columns, the grid is stretched
//    across the window and cut to whole rows, the buttons are kept along the bottom edge and
//    VisibleRows is set (cutlistlayout::layOut with the constants of setWindowLayout).

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "cell_editing.h"
#include "control_array.h"
#include "cut_list_layout.h"
#include "cut_piece_record.h"
#include "cutting_conditions_file.h"
#include "fit_context.h"
#include "grid_editor_form.h"
#include "stock_tables.h"

// The sizes (twips) of the buttons and bands of the cut-list editors, as addButton and addBand
// make them; the layout widens the bands and moves the buttons.
inline constexpr int kCutListButtonWidth = 1335;
inline constexpr int kCutListButtonHeight = 615;
inline constexpr int kCutListBandHeight = 255;

// What the layout of one cut-list editor places, and the sizes (twips) the form gives those
// controls; the layout moves them without resizing the buttons.
struct CutListWindow {
    cutlistlayout::CutListLayoutSpec spec;
    std::vector<QWidget*> bands;        // one per column group of the layout, left to right
    std::vector<QWidget*> navigation;   // from the right edge leftwards: 次へ, 前画面, ...
    QWidget* print = nullptr;           // 印刷
    int bandHeight = kCutListBandHeight;
    int buttonWidth = kCutListButtonWidth;
    int buttonHeight = kCutListButtonHeight;
};

// The list file an editor keeps and how its messages name it.
struct CutListFileSpec {
    bool frames = false;   // KIRIxWAKv3.DAT instead of KIRIxITAv3.DAT
    QString dataName;      // "切り板データ（KIRIxITAv3.DAT）": "…を保存できませんでした。"
    int16_t printKind = 0;
};

// A grid column as SetupGrid lays it out: its header, alignment and width (the width of a
// sample text in the form's font times a factor).
struct CutListColumn {
    const char* header;
    int alignment;
    const char* sample;
    double factor;
};

class CutListForm : public GridEditorForm {
    Q_OBJECT
public:
    QPushButton* cmdPrn = nullptr;                // 印刷
    QMenu* mnuFile = nullptr;
    forms::ControlArray<QAction> mniFile;         // 1 印刷(&P)

    CommaTable StockTypes{StockTypeTable::FieldCount};
    FitContext Fit;             // the model the rows are classified against
    int16_t CloseRefused = 0;   // 1 when 前画面 kept the form open; the close box is refused

    void cmdPrn_Click();
    void mniFile_Click(int index);

    // True when the list is valid; otherwise, unless quiet, the first failure is shown and its
    // cell made current (scrolled into view) with the focus on the grid.
    bool CheckInput(int16_t quiet = 0);

    // Classifies a row from its cells and colours its row number.
    void ReclassifyRow(int row);

protected:
    // fit: the cells of a row that its fit is computed from.
    CutListForm(const QString& name, bool withCombo, FitColumns fit);

    // The caption, the font and the list file, then the File menu and the Edit menu; the combo
    // box sized in the font (the grid's rows take its height).
    void setUpForm(const QString& caption, CutListFileSpec file);
    // A button of the row along the bottom edge, never a default button.
    QPushButton* addButton(const QString& caption);
    // 印刷 (cmdPrn), which prints as the File menu's item does.
    void addPrintButton();
    // A band over a group of grid columns: a boxed, centred label (the layout gives its width).
    QLabel* addBand(const QString& text);

    void setWindowLayout(CutListWindow window);
    void setListFile(CutListFileSpec file) { m_file = std::move(file); }
    const CutListFileSpec& listFile() const { return m_file; }

    // The first steps of Form_Load: Tag "Init" (the list fills on the first activation), the
    // icon and the model's caption; then reads the stock-type table and the model's cutting
    // conditions and sets the fit context. Returns the conditions.
    CuttingConditions loadModel();
    // Columns, alignments, widths, headers, row heights (the combo box's) and row numbers of a
    // grid of `rows` data rows; the grid's width is the sum of the widths + 300 twips + 3 px.
    void setUpColumns(const std::vector<CutListColumn>& columns, int rows);
    // The window's first size: the grid's width (+ its left edge when asked) + 5 px, three
    // quarters of the screen's height; centred.
    void setFirstSize(bool withGridLeft);

    // What differs per list: the cells of a stored record (columns 1 ... ; element 0 unused),
    // the records of the grid, the first failure of the check.
    virtual std::vector<QString> cellsOf(const CutPieceRecord& record) const = 0;
    virtual std::vector<CutPieceRecord> recordsOfGrid() const = 0;
    virtual std::optional<celledit::CellFailure> firstFailure() const = 0;

    enum class SaveResult { Saved, NothingToCut, Failed };
    // Writes the grid into the list file. The frame list also derives the bar list; it stays on
    // NothingToCut (no frames) when going on.
    virtual SaveResult saveList();
    // Writes records 1 ... into a list file; false (after saying so) when it cannot be written.
    bool writeList(std::vector<CutPieceRecord>& records, bool frames, const QString& dataName);
    // Leaving without saving after the invalid-data question; false keeps the editor.
    virtual bool discardSaved() { return true; }

    void goNext();
    void goBack();
    void printList();
    // Shows the form of that name and unloads this one; stays when it cannot be shown.
    void leaveFor(const QString& name);
    // The failure's message box, then its cell current and in view, the grid focused.
    void showFailure(const celledit::CellFailure& failure);

    celledit::CellReader cells() const;

    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;

    void cellCommitted(int row, int col, CommitBy by) override;
    // Colours the numbers of rows first ... last (within the data rows) by what the rows hold
    // now: a row with a mark by its fit class, any other (no piece) in the window-text colour.
    void rowsChanged(int first, int last) override;

private:
    void fillList();
    void growTo(int dataRows);

    // Colours the number of a row by its fit class.
    void setRowNumberColour(int row, int16_t fitClass);
    // The fit class of a row as its cells read.
    int16_t fitClassOfRow(int row) const;

    FitColumns m_fit;
    CutListWindow m_window;
    CutListFileSpec m_file;
};
