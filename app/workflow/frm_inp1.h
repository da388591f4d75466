#pragma once
// frmInp1: the model screen between the model menu and the work on one model, in the mode the
// menu asked for (ScreenMode 1 data input, 2 run, 3 results). It shows the data folder, the
// project and the current model, lets the user pick another model through the model list,
// and in data input edits the model's kind, title and company. Its next-step button leads to
// the conditions form, the run window or the result preview; it also prints all input data,
// opens the remaining-remnants list, and starts the model creation from a CSV member list
// (data input) or the batch analysis of the project (run), with its progress panel.
//
// Opening or picking a model copies the model folder into WORK/ (in data input only while
// there is no unsaved input, so input survives the way back from the conditions form).
// A save that fails is reported and the screen stays, with WORK/ as it was.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>

#include "control_array.h"
#include "form.h"

class PictureBox;

class frmInp1 : public forms::Form {
    Q_OBJECT
public:
    frmInp1();

    // The model creation from a CSV member list, installed by its module. It runs inside the
    // screen: beginCreation() and endCreation() around the models, the progress on StatusBar
    // (showProgressPanel), events let through so that ESC, メニューへ and the close box can
    // ask for the stop; the screen never unloads while it runs.
    using ModelCreator = std::function<void(frmInp1& screen)>;
    static void setModelCreator(ModelCreator creator);
    // Whether a creator is there (start-up installs it).
    static bool hasModelCreator();

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    forms::ControlArray<QLabel> Label1;        // captions 1..6
    forms::ControlArray<QLabel> Label2;        // 0 data folder, 1 project, 2 model
    forms::ControlArray<QPushButton> Command1; // 0 モデル名選択
    QPushButton* CmndCSV;                      // モデル自動作成 / 全モデル一括解析
    QComboBox* Combo1;                         // 板取り / 棒取り
    forms::ControlArray<QLineEdit> Text1;      // 1 title, 2 company
    QLabel* Label3;                            // notice of a missing precondition
    QPushButton* cmdPrn;                       // 入力データ印刷
    QPushButton* CmdZAN;                       // 残材の残り一覧
    forms::ControlArray<QPushButton> Command2; // 0 next step, 1 メニューへ
    PictureBox* StatusBar;                     // progress panel

    int16_t KindChanged = 0;      // -1 once the user picked another kind
    int16_t CreatingModels = 0;   // -1 while the CSV model creation runs

    void Command1_Click(int Index);
    void Command2_Click(int Index);
    void cmdPrn_Click();
    void CmdZAN_Click();
    void CmndCSV_Click();
    void Combo1_Click();
    void Text1_Change(int Index);

    // The batch analysis of every complete model of the project (run mode).
    void AnalyzeAllModels();

    // For the model creation: CreatingModels on, AbortRequested cleared, the buttons that
    // start other work disabled (メニューへ stays for the stop question); endCreation puts
    // them back, 入力データ印刷 and 次へ as 次へ was before.
    void beginCreation();
    void endCreation();
    // Brings the progress panel to the front and shows it, or hides it.
    void showProgressPanel(bool visible);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;
    void Form_KeyPress(int& keyAscii) override;

private:
    void selectKind(int kind);
    bool readTitleIntoPanel();
    void showNames();
    void applyRunNotice();
    void applyResultsRule();
    bool saveWorkingCopy();
    // The title and company boxes are refused (message, focus) when CP932 cannot hold them.
    bool titleRefused();
    void leaveToMenu();
    void reportLoadFailure(const QString& why);

    int m_mode = 1;
    QString m_shownModel;          // the model folder the panel shows ("" for none)
    bool m_nextWasEnabled = false;
    bool m_leaveWhenCreated = false;
};
