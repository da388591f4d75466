#pragma once
// frmStart: the main window, the hub from which the project list, the importer of the
// customer editions, the table menu and the data path tree are opened, and the program ends.

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

#include "control_array.h"
#include "form.h"

class frmStart : public forms::Form {
    Q_OBJECT
public:
    frmStart();

    QGroupBox* Frame1;
    forms::ControlArray<QPushButton> Command1;   // 0 物件名選択, 1 importer, 2 テーブル設定, 3 データパス設定, 4 終了
    QAction* mnuJobSet;
    QAction* ItaRead;
    QAction* mnuTblSet;
    QAction* mnuDatPath;
    QMenu* mnuHelp;
    forms::ControlArray<QAction> mniHELP;        // 1 操作マニュアル, 2 バージョン情報
    QAction* mnuEND;

    void Command1_Click(int Index);
    void mniHELP_Click(int Index);

    // The outer height that fits the frame: the resize snaps back to it.
    int fittedHeightTwips() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;

private:
    bool m_snapping = false;
};
