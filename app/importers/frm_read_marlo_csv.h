#pragma once
// frmReadMarloCSV: the Marlo cut-data import (板取データ取込), opened modeless by the main
// window of the edition with MarloOption 1. The user picks a project folder (参照, the data
// path tree as a folder picker), selects models of the list by clicking their rows or with the
// space bar (only models with a cut-data file, "有") and imports them (取込); marlo_import.h
// does the work.
//
// A row's selection lives only in the background colour of its cells in columns 1 to 3: white
// not selected, blue selected; an imported row's current cell turns red. Every way out (取込,
// キャンセル, the close box) shows the main window again; 取込 with nothing selected stays.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "control_array.h"
#include "flex_grid.h"
#include "form.h"

class frmReadMarloCSV : public forms::Form {
    Q_OBJECT
public:
    frmReadMarloCSV();

    QGroupBox* Frame1;
    QLabel* Label1;
    QLabel* lblPathName;                         // the project folder shown
    QPushButton* Command1;                       // 参照
    QGroupBox* Frame2;
    FlexGrid* Grid1;                             // No, モデル名(*.MDL), タイトル, CSVﾌｧｲﾙ
    QLabel* Label2;
    forms::ControlArray<QPushButton> Command3;   // 0 全選択, 1 全解除
    forms::ControlArray<QPushButton> Command2;   // 0 取込, 1 キャンセル

    // The folder label; a text that differs from the shown one refills the list.
    void setPathName(const QString& text);

    // Refills the grid with the models of the folder shown.
    void ListImportModels();
    // Whether a row is selected (blue).
    bool isSelected(int row) const;

    void Command1_Click();
    void Grid1_Click();
    void Command3_Click(int Index);
    void Command2_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void leave();
    // The current cell's colours: selected or not.
    void setCellSelected(bool selected);

    bool m_firstActivation = false;
    bool m_bulk = false;          // 全選択 or 全解除 running
    bool m_bulkSelect = false;    // its target: selected (全選択) or not
    bool m_pressOnCell = false;   // the left press of a click landed on a data cell
};
