#pragma once
// frmInpItem: the item-name editor (項目設定), opened modally from the table menu. It edits
// the six job-header item names of TABLE/PARAM1.TBL: 登録 saves and closes, キャンセル asks
// before dropping changes, 初期値 shows the built-in names, and the File menu loads a names
// file over PARAM1.TBL or saves the names under another file name.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "control_array.h"
#include "form.h"

class frmInpItem : public forms::Form {
    Q_OBJECT
public:
    frmInpItem();

    QGroupBox* Frame1;
    forms::ControlArray<QLabel> Label1;     // 0 会社名 (never shown), 1..6 the item captions
    forms::ControlArray<QLineEdit> Text1;   // 1..6 the item names
    QPushButton* Command1;                  // 登録
    QPushButton* Command2;                  // キャンセル
    QPushButton* Command3;                  // 初期値
    QMenu* mnuFile;
    forms::ControlArray<QAction> mniFile;   // 1 項目名ファイル読み込み, 2 別名で保存

    // -1 when the names were changed since they were shown, else 0.
    int16_t changedFlag() const { return m_changed; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void mniFile_Click(int Index);
    void Text1_GotFocus(int Index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& keyAscii) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNames(const std::vector<QString>& names);
    void loadNamesFile();
    void saveNamesAs();
    // A name CP932 cannot hold is refused in its box (message, focus).
    bool namesRefused();

    int16_t m_changed = 0;
};
