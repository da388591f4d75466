#pragma once
// frmInp3 (【板取り入力データ】): the cut list of a plate model, the third step of data input.
// The conditions form frmInp2 shows it; 次へ checks and saves the list into WORK/ and goes on to
// the save dialog frmAna1, 前画面 goes back to frmInp2 (saving a valid list, asking before
// leaving an invalid one unsaved), 印刷 hands the grid to the preview (PrintKind 13). The form
// loads its stock-type table, cutting conditions, fit context and thickness choices afresh each
// time; the list fills on the first activation.
//
// Two faults of the list's saving are mended: a list that cannot be written is reported and the
// form stays (nothing goes on as if it had been saved), and a list file that cannot be read is
// reported before the empty grid is shown. A list longer than the grid's 6000 rows makes the
// grid grow, so no stored record is dropped.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include "control_array.h"
#include "cut_list_form.h"
#include "stock_tables.h"

class frmInp3 : public CutListForm {
    Q_OBJECT
public:
    frmInp3();

    forms::ControlArray<QPushButton> Command2;   // 0 次へ, 1 前画面
    QPushButton* cmdPrn;                          // 印刷
    forms::ControlArray<QLabel> Label1;           // the bands over the column groups
    QMenu* mnuFile;
    forms::ControlArray<QAction> mniFile;         // 1 印刷(&P)

    QStringList ThicknessChoices;
    CommaTable StockTypes{StockTypeTable::FieldCount};
    int16_t CloseRefused = 0;

    // True when the list is valid; otherwise, unless quiet, the first failure is shown and its
    // cell made current (scrolled into view) with the focus on the grid.
    bool CheckInput(int16_t quiet = 0);
    void SetupGrid();
    // Clears the combo box and adds the thickness choices (column 2) or the two shapes.
    void FillCombo(int column);

    void Command2_Click(int index);
    void cmdPrn_Click();
    void mniFile_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void fillCombo(int col, int row) override;

private:
    void fillList();
    // Writes the grid into KIRIxITAv3.DAT; false (after saying so) when it cannot be written.
    bool saveList();
    // Shows the form of that name and unloads this one; stays when it cannot be shown.
    void leaveFor(const QString& name);
};
