#pragma once
// frmMenu: the model menu of one open project: data input, run, results (the model screen in
// its three modes), the project's remnant registration, and back to the main window.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "control_array.h"
#include "form.h"

class frmMenu : public forms::Form {
    Q_OBJECT
public:
    frmMenu();

    QGroupBox* Frame2;
    forms::ControlArray<QLabel> Label1;   // 0 データパス名：, 1 物件名：
    forms::ControlArray<QLabel> Label2;   // 0 the data path, 1 the project
    QGroupBox* Frame1;
    forms::ControlArray<QPushButton> Command1;   // 0 データ入力, 1 解析実行, 2 結果確認, 3 残材の登録, 4 戻る

    void Command1_Click(int Index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
};
