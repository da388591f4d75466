#pragma once
// frmInpDef2 (定板サイズ定義): the editor of the standard plate sizes DEF2.TBL of TableFolder,
// opened modally by the table menu. One row per standard plate: material name, X and Y in mm,
// all edited in the text box (no combo box). 登録, キャンセル, the close box and the File menu
// are TableEditorForm's; 初期値 replaces the rows with the material names of the stock-type
// table, for the user to add the sizes and store.

#include <QPushButton>

#include "table_editor_form.h"

class frmInpDef2 : public TableEditorForm {
    Q_OBJECT
public:
    frmInpDef2();

    QPushButton* Command3;   // 初期値

    // The plate size editor's TableEditorSpec: DEF2.TBL through ReadWriteStockSizes and its grid.
    static TableEditorSpec plateSizeSpec();

    void Command3_Click();

protected:
    std::optional<tableedit::CellFailure> findFailure() const override;
};
