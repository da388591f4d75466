#pragma once
// frmTableMenu: the menu of the shared tables' editors (item names, stock types, standard
// sizes). However it is closed, the main window comes back.

#include <QGroupBox>
#include <QPushButton>

#include "control_array.h"
#include "form.h"

class frmTableMenu : public forms::Form {
    Q_OBJECT
public:
    frmTableMenu();

    QGroupBox* Frame1;
    forms::ControlArray<QPushButton> Command1;   // 0 項目名の設定, 1 定板種別定義の設定, 2 定板サイズ定義の設定, 3 メニューへ

    void Command1_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
