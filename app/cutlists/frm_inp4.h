#pragma once
// frmInp4 (【棒取り入力データ】): the cut list of a bar model, in two uses told apart by the
// cutting kind of the model's conditions.
//  - The editor (cutting kind 0): the third step of data input, as the plate list: 次へ checks
//    and saves KIRIxITAv3.DAT and goes on to frmAna1, 前画面 goes back to frmInp2, 印刷 hands the
//    grid to the preview (PrintKind 14).
//  - The view (cutting kind 1): shown modally by the window-frame list's 棒入力確認, it shows the
//    bar list derived from the frames. Nothing edits there (ReadOnlyView): no editor opens,
//    the Edit menu is hidden and its items disabled, no commit writes a cell; Enter moves the
//    cell, 印刷 prints, and 戻る (where 次へ would stand) or the close box close it without a word.

#include <QStringList>

#include "cut_list_form.h"

class frmInp4 : public CutListForm {
    Q_OBJECT
public:
    frmInp4();

    QPushButton* Command1 = nullptr;              // 戻る, the view only
    forms::ControlArray<QPushButton> Command2;   // 0 次へ, 1 前画面; the editor only

    QStringList SectionChoices;
    int SectionKind = 0;        // sectionchoices::Kind of the list
    int16_t CuttingKind = 0;    // from KANRIv3.DAT; 1 is the view

    void SetupGrid();

    void Command1_Click();
    void Command2_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;
    std::vector<QString> cellsOf(const CutPieceRecord& record) const override;
    std::vector<CutPieceRecord> recordsOfGrid() const override;
    std::optional<celledit::CellFailure> firstFailure() const override;

private:
    void setMode();
};
