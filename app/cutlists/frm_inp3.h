#pragma once
// frmInp3 (【板取り入力データ】): the cut list of a plate model, the third step of data input.
// The conditions form frmInp2 shows it; 次へ checks and saves the list into WORK/ and goes on to
// the save dialog frmAna1, 前画面 goes back to frmInp2 (saving a valid list, asking before
// leaving an invalid one unsaved), 印刷 hands the grid to the preview (PrintKind 13). The form
// loads its stock-type table, cutting conditions, fit context and thickness choices afresh each
// time; the list fills on the first activation (CutListForm).

#include <QStringList>

#include "cut_list_form.h"

class frmInp3 : public CutListForm {
    Q_OBJECT
public:
    frmInp3();

    forms::ControlArray<QPushButton> Command2;   // 0 次へ, 1 前画面
    forms::ControlArray<QLabel> Label1;           // the bands over the column groups

    QStringList ThicknessChoices;

    void SetupGrid();
    // Clears the combo box and adds the thickness choices (column 2) or the two shapes.
    void FillCombo(int column);

    void Command2_Click(int index);

protected:
    void Form_Load() override;
    void fillCombo(int col, int row) override;
    std::vector<QString> cellsOf(const CutPieceRecord& record) const override;
    std::vector<CutPieceRecord> recordsOfGrid() const override;
    std::optional<celledit::CellFailure> firstFailure() const override;
};
