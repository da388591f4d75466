#pragma once
// frmInp2: the cutting-conditions form (【作業管理データ】), the second step of data input for
// the model in WorkFolder. It shows the six job-header items, the cutting and stock kinds, the
// stock sizes of the kind, trims, direction, exclusion size, remnant use and the member-CSV
// choice, in a plate and a bar flavour (ModelKind). 次画面 saves KANRIv3.DAT and the
// project's CSVInf.txt, reads the member CSV when asked, and goes on to the cut-list editor of
// the model's kind (frmInp3, frmInp4 or frmInp5); 前画面 (and the close box) saves when the
// entries are complete and returns to the model screen frmInp1. The values behind the controls
// and their check live in conditions_entry.h.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "control_array.h"
#include "form.h"
#include "stock_tables.h"

class PictureBox;
struct ConditionsEntry;

class frmInp2 : public forms::Form {
    Q_OBJECT
public:
    frmInp2();

    QGroupBox* Frame1;                     // header items and kinds
    QGroupBox* Frame2;                     // stock sizes
    QGroupBox* Frame3;                     // trims, direction, exclusion size
    QGroupBox* Frame4;                     // 残材の使用 (RemnantOption 1)
    QGroupBox* Frame5;                     // remnant use choice
    QGroupBox* Frame7;                     // ＣＳＶファイルの読み込み (CsvModelOption 1)
    QGroupBox* Frame8;                     // CSV choice
    forms::ControlArray<QLabel> Label1;    // 0..5 item names, 6 定板種類, 7 板取種類
    QLabel* Label2;                        // 定板指定
    forms::ControlArray<QLabel> Label3;    // 0..3 trim captions, 4..7 units and "×"
    forms::ControlArray<QLabel> Label4;    // remnant frame captions
    QLabel* Label5;                        // no remnants note
    forms::ControlArray<QLineEdit> Text1;  // header items 1..6
    forms::ControlArray<QLineEdit> Text2;  // number boxes: trims, exclusion X, Y, remnant trim
    QLineEdit* Text3;                      // CSV path
    forms::ControlArray<QComboBox> Combo1; // 0 cutting kind, 1 stock kind
    QComboBox* Combo2;                     // direction
    QListWidget* List1;                    // stock sizes, several selectable
    QPushButton* AllSet;
    QPushButton* AllClear;
    forms::ControlArray<QRadioButton> Option1;  // 0 読み込まない, 1 読み込む
    forms::ControlArray<QRadioButton> Option2;  // 0 使用しない, 1 使用する
    QPushButton* Command3;                      // 参照
    forms::ControlArray<QPushButton> Command2;  // 0 次画面, 1 前画面
    PictureBox* StatusBar;                      // progress panel of the CSV read

    // -1 when the user changed something since the first activation, else 0.
    int16_t changedFlag() const { return m_changed; }

    // The check of the entries; quiet 0 shows a failure titled by the caption and focuses the
    // control to fix. True when the entries are complete.
    bool ValidateConditions(int16_t quiet = 0);

    void Combo1_Click(int Index);
    void Combo2_Click();
    void List1_Click();
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Text1_Change(int Index);
    void Text2_Change(int Index);
    void Text3_Change();
    void Text1_GotFocus(int Index);
    void Text2_GotFocus(int Index);
    void Text3_GotFocus();
    void Text2_LostFocus(int Index);
    void AllSet_Click();
    void AllClear_Click();
    void Command2_Click(int Index);
    void Command3_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_KeyPress(int& keyAscii) override;
    // GotFocus and LostFocus of the text boxes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markChanged();
    void loadConditions();
    ConditionsEntry currentEntry() const;
    // Saves the conditions; a failed write is reported and the form stays (false).
    bool saveConditions(const ConditionsEntry& entry);
    void readMemberCsv(const ConditionsEntry& entry);
    void placeStatusBar();

    CommaTable m_stockTypes{StockTypeTable::FieldCount};
    CommaTable m_stockSizes{StockSizeTable::FieldCount};
    CommaTable m_remnants{RemnantTable::FieldCount};
    int16_t m_changed = 0;
    int16_t m_stay = 0;
};
