#pragma once
// frmAna3 (結果確認): the print preview through which every printout of the program passes.
// The opener sets PrintKind and shows the form; on its first activation the form puts the
// printer settings and margins on its print component, builds the document of the kind it was
// opened for (PreviewKind, fixed at load) and shows it fitted to the view. The user zooms,
// pages with the scroll bar (which has the focus after each build, so the arrow, page, Home
// and End keys page too), prints all or the page shown, copies the page shown to the
// clipboard, changes the printer settings (which builds the document again) and leaves. A
// document built before the print server told the default printer, with no printer chosen
// since, is built again on the default printer before it prints, once the server has told it.
//
// While a build runs, the commands are disabled and a close asked for waits for the build's end
// (the result reports let events through while they build); a printout that closes the preview
// does so through a queued call.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "control_array.h"
#include "cutting_conditions_file.h"
#include "form.h"
#include "form_core_observer.h"
#include "picture_box.h"
#include "preview_build.h"
#include "scroll_bar.h"

class PrintPreviewView;

class frmAna3 : public forms::Form {
    Q_OBJECT
public:
    frmAna3();

    QGroupBox* Frame3;
    QGroupBox* Frame1;
    forms::ControlArray<QRadioButton> Option1;   // 0 全体表示, 1..8 25%..200%, 9 サムネイル, 10 ２ページ
    QGroupBox* Frame2;
    forms::ScrollBar* HScroll1;
    QLabel* Label1;
    QPushButton* Ok;           // 全印刷
    QPushButton* PrintPage;    // 頁印刷
    QPushButton* PrintClipB;   // クリップボードにコピー
    QPushButton* CmndPrnSet;   // プリンタ設定
    QPushButton* Cancel;       // 戻る
    PrintPreviewView* Printer1;
    QLabel* Label2;

    int16_t PreviewKind = 0;
    CuttingConditions Conditions;   // the model's cutting conditions, for the result reports

    // The document shown (the component's document).
    PrintDocument& document();

    void BuildPreview();
    void Option1_Click(int Index);
    void HScroll1_Change();
    void Ok_Click();
    void PrintPage_Click();
    void PrintClipB_Click();
    void CmndPrnSet_Click();
    void Cancel_Click();

    bool isBuilding() const { return m_building; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;

private:
    void setCommandsEnabled(bool enabled);
    void takeLateDefaultPrinter();
    PreviewHost host();

    bool m_building = false;
    bool m_closeAfterBuild = false;
    forms::UnloadMode m_deferredMode = forms::UnloadMode::Code;
    bool m_inResize = false;
    FormCoreObserver m_observer;   // the reports' message boxes and event pump
};

// Registers frmAna3 and frmPrinterSet with the forms runtime and plugs the table, cut-list and
// all-input printouts into the preview's printouts.
void registerPreviewForms();
