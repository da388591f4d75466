#pragma once
// frmInp5 (【棒取り入力データ  窓枠寸法】): the window frames of a bar model whose cutting kind
// is 1, entered by mark, section size, width W, height H and number of frames. Every save
// writes KIRIxWAKv3.DAT and converts the frames into the bar list KIRIxITAv3.DAT that the
// optimiser cuts (ConvertFramesToBars). 次へ checks, saves and goes on to frmAna1 (it stays when
// the list holds no frame); 前画面 goes back to frmInp2 as in the other lists; 棒入力確認 saves
// without the checks and shows the derived bar list in frmInp4's view; 印刷 hands the grid to
// the preview (PrintKind 15).
//
// Since 棒入力確認 (or a 次へ without frames) writes both files before the user has decided to
// keep them, the editor keeps both files as they were at its first activation; leaving without
// saving after the invalid-data question puts them back. What a record cannot hold (a mark
// that cannot be stored, W or H beyond single precision, more than 32767 frames) is refused before
// any write, 棒入力確認 included.

#include <QStringList>

#include "cut_list_form.h"
#include "files_snapshot.h"

class frmInp5 : public CutListForm {
    Q_OBJECT
public:
    frmInp5();

    forms::ControlArray<QPushButton> Command2;   // 0 次へ, 1 前画面, 2 棒入力確認
    forms::ControlArray<QLabel> Label1;           // the bands over the column groups

    QStringList SectionChoices;

    void SetupGrid();

    void Command2_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    std::vector<QString> cellsOf(const CutPieceRecord& record) const override;
    std::vector<CutPieceRecord> recordsOfGrid() const override;
    std::optional<celledit::CellFailure> firstFailure() const override;
    SaveResult saveList() override;
    bool discardSaved() override;

private:
    void showBars();

    FilesSnapshot m_opened;    // both lists as they were at the first activation
    bool m_wrote = false;      // this editor has written them since
};
