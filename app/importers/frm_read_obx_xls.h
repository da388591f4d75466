#pragma once
// frmReadOBXXLS: the yield workbook import form (歩留解析表取込) of the OBX edition. The user
// chooses the customer's yield workbook with 参照 (it is converted at once and, for an
// aluminium workbook, suggests the project name) and types the project name; 取込 makes the
// project (yieldimport::ImportYieldWorkbookFiles), キャンセル and the close box go back to the
// main window. Unlike the other forms it is not centred.

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstdint>

#include "control_array.h"
#include "form.h"

class frmReadOBXXLS : public forms::Form {
    Q_OBJECT
public:
    frmReadOBXXLS();

    QLabel* Label1;
    QLabel* xlsFileName;                         // the chosen workbook path
    QPushButton* Command1;                       // 参照
    QLabel* Label2;
    QLineEdit* Text1;                            // 物件名
    forms::ControlArray<QPushButton> Command2;   // 0 取込, 1 キャンセル
    QProgressBar* ProgressBar1;

    // -1 while an import runs (neither Command2 button acts then), else 0.
    int16_t ImportBusy = 0;

    void Command1_Click();
    void Command2_Click(int Index);
    void ImportYieldWorkbook(int Index);

    // How long one run of the spreadsheet application may take (tests shorten it); 0 restores
    // the default.
    static void setConversionTimeout(int milliseconds);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
};
