#pragma once
// frmInpDef1 (定板種別定義): the editor of the stock-type table DEF1.TBL of TableFolder, opened
// modally by the table menu. One row per stock material: grade, material name, section type
// (chosen from the five types), sizes a and b and the unit weight; beside the grid a picture
// explains the types and where a and b are measured. 登録, キャンセル, the close box and the
// File menu are TableEditorForm's; CSVファイルより初期値作成 (only when CsvModelOption is 1)
// replaces the rows with the stock types of a CSV member list, for the user to review and store.

#include <QLabel>
#include <QPushButton>

#include "control_array.h"
#include "table_editor_form.h"

class PictureBox;

class frmInpDef1 : public TableEditorForm {
    Q_OBJECT
public:
    frmInpDef1();

    QPushButton* Command3;                  // CSVファイルより初期値作成
    forms::ControlArray<QLabel> Label1;     // 7 材質, 8 断面, 9 単位重量: over the column groups
    QLabel* Picture1;                       // the section-type picture
    PictureBox* StatusBar;                  // the progress panel of the import

    // The stock-type editor's TableEditorSpec: DEF1.TBL through ReadWriteStockTypes and its grid.
    static TableEditorSpec stockTypeSpec();

    void Command3_Click();

protected:
    void Form_Load() override;
    void sizeWindow() override;
    std::optional<tableedit::CellFailure> findFailure() const override;
};
