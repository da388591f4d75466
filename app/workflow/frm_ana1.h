#pragma once
// frmAna1: the save-all-input dialog, the last step of data input. It shows the model being
// saved and copies the whole working copy WORK/ into its model folder (保存, 上書き保存), into
// another model chosen in the model list (別名で保存), or leaves without saving after a
// question when there are changes (キャンセル); it also prints all input data. Every way out
// leads to the model menu.
//
// A save that fails is reported and the dialog stays. A current model whose folder is gone
// is dropped (as a VOKT.INI read would drop it); saving then offers 別名で保存. Saving into
// another existing model that already holds files asks first.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "control_array.h"
#include "form.h"

class frmAna1 : public forms::Form {
    Q_OBJECT
public:
    frmAna1();

    QGroupBox* Frame1;
    forms::ControlArray<QLabel> Label2;        // fixed captions 0..5
    forms::ControlArray<QLabel> Label3;        // values 0..5
    forms::ControlArray<QPushButton> Command2; // 0 保存, 2 キャンセル
    QPushButton* cmdPrn;                       // 入力データ印刷
    QMenu* mnuFile;
    forms::ControlArray<QAction> mniFile;      // 1 上書き保存, 2 別名で保存
    QAction* mniPrint;

    void Command2_Click(int Index);
    void mniFile_Click(int Index);
    void cmdPrn_Click();
    void mniPrint_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void fitHeight();
    bool saveToCurrentModel();
    void restoreShownModel();
    void leaveToMenu();
    void printInput();

    QString m_shownModel;   // the model folder Label3(4) shows ("" for none)
};
