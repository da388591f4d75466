/*
 * Builds the dialog that saves the working copy into a model folder and then goes to the model
 * menu. Form_Load shows the current model and keeps its name in m_shownModel; apart from printing,
 * the buttons, the menu and the window's close box lead to Command2_Click or mniFile_Click. Saves
 * go through saveWork, and after a failed one the dialog stays open. appState().ModelName names
 * the target, so 別名で保存 changes it first and restoreShownModel puts it back when nothing was saved.
 */
#include "frm_ana1.h"

#include <QMenuBar>

#include "app_state.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "message_box.h"
#include "model_files.h"
#include "model_list_opener.h"
#include "model_title_file.h"
#include "settings_file.h"
#include "twips.h"
#include "work_folder.h"

namespace {

void warn(const QString& text)
{
    msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
}

int ask(const QString& text)
{
    return msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::YesNo, msgbox::Icon::Warning);
}

bool saveWork(SaveInto into = SaveInto::OwnModel)
{
    QString why;
    if (SaveWorkToModel(&why, into))
        return true;
    warn(QStringLiteral("入力データを保存できませんでした。") + "\r\n" + why);
    return false;
}

}  // namespace

frmAna1::frmAna1() : Form(QStringLiteral("frmAna1"))
{
    setWindowTitle(QStringLiteral("【入力全データ保存】"));

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniFile.add(1, mnuFile->addAction(QStringLiteral("上書き保存(&S)")));
    mniFile.add(2, mnuFile->addAction(QStringLiteral("別名で保存(&A)")));
    mnuFile->addSeparator();
    mniPrint = mnuFile->addAction(QStringLiteral("入力データ印刷"));

    Frame1 = new QGroupBox(QStringLiteral("入力全データの保存"), client());
    twips::setGeometry(Frame1, 120, 120, 7815, 2880);
    // Caption and value labels from top to bottom.
    const struct { int caption; const char* text; int value; } rows[] = {
        {0, "データフォルダ：", 0}, {4, "物　　件　　名：", 1}, {1, "モ　デ　ル　名：", 4},
        {5, "板取り／棒取り：", 5}, {2, "タイトル名：", 2},   {3, "会　社　名：", 3},
    };
    // Rows are 420 twips apart from 360, so the sixth starts at 2460 and ends at 2760, inside the
    // frame's 2880.
    int top = 360;
    for (const auto& row : rows) {
        auto* caption = new QLabel(QString::fromUtf8(row.text), Frame1);
        twips::setGeometry(caption, 240, top, 1800, 300);
        Label2.add(row.caption, caption);
        auto* value = new QLabel(Frame1);
        twips::setGeometry(value, 2040, top, 5535, 300);
        Label3.add(row.value, value);
        top += 420;
    }

    auto makeButton = [this](const QString& text, int left) {
        auto* button = new QPushButton(text, client());
        button->setAutoDefault(false);
        // The left position picks the width: the print button at 120 gets 1575, the other two
        // 1335.
        twips::setGeometry(button, left, 3240, left == 120 ? 1575 : 1335, 495);
        return button;
    };
    cmdPrn = makeButton(QStringLiteral("入力データ印刷"), 120);
    Command2.add(0, makeButton(QStringLiteral("保存"), 5040));
    Command2.add(2, makeButton(QStringLiteral("キャンセル"), 6600));

    Command2.connectEach(&QPushButton::clicked, this, [this](int i) { Command2_Click(i); });
    mniFile.connectEach(&QAction::triggered, this, [this](int i) { mniFile_Click(i); });
    connect(mniPrint, &QAction::triggered, this, [this] { mniPrint_Click(); });
    connect(cmdPrn, &QPushButton::clicked, this, [this] { cmdPrn_Click(); });

    resize(twips::toPixelsX(8055, this), twips::toPixelsY(3855, this));
}

void frmAna1::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    ApplicationState& s = appState();
    // A model whose folder is gone is dropped before m_shownModel takes the name, so that field
    // starts either empty or with an existing folder.
    if (!s.ModelName.isEmpty() && !modelfiles::modelFolderExists(s.ModelName))
        s.ModelName.clear();
    m_shownModel = s.ModelName;
    if (!s.ProjectName.isEmpty()) {
        Label3(0)->setText(s.DataPath);
        Label3(1)->setText(modelfiles::baseName(s.ProjectName));
        Label3(4)->setText(modelfiles::baseName(s.ModelName));
    } else {
        Label3(0)->clear();
        Label3(1)->clear();
        Label3(4)->clear();
    }
    int16_t kind = 0;
    QString title, company;
    ReadWriteTitleFile(0, kind, title, company);
    Label3(2)->setText(title);
    Label3(3)->setText(company);
    Label3(5)->setText(kind != 0 ? QStringLiteral("棒取り") : QStringLiteral("板取り"));
    fitHeight();
    centerForm();
}

void frmAna1::Form_Activate() { fitHeight(); }

void frmAna1::fitHeight()
{
    // The 保存 button ends at 3240 + 495 = 3735 twips; 250 more leave a margin below it, and the
    // frame and title bar come on top.
    setHeightTwips(twips::top(Command2(0)) + twips::height(Command2(0)) + 250 + nonClientHeightTwips());
}

// Saves WORK/ into the current model. Without a model folder to save into, offers 別名で保存
// (which leaves the dialog itself when it saves). false when the dialog stays.
bool frmAna1::saveToCurrentModel()
{
    ApplicationState& s = appState();
    if (s.ModelName.isEmpty() || !modelfiles::modelFolderExists(s.ModelName)) {
        s.ModelName.clear();
        m_shownModel.clear();
        Label3(4)->clear();
        if (ask(QStringLiteral("保存先のモデルがありません。別名で保存しますか？")) == msgbox::IdYes)
            mniFile_Click(2);
        // False even when 別名で保存 has saved: it has then already gone to the menu itself, and true
        // would make Command2_Click call leaveToMenu a second time.
        return false;
    }
    return saveWork();
}

void frmAna1::restoreShownModel()
{
    ApplicationState& s = appState();
    // The folder is looked up again because it may have gone while the list was open. The settings
    // are written after the name is put back, so they do not keep the abandoned choice.
    s.ModelName = modelfiles::modelFolderExists(m_shownModel) ? m_shownModel : QString();
    writeSettingsIni();
}

void frmAna1::leaveToMenu()
{
    // This dialog closes only if the menu opened, so a failed opening leaves it on screen.
    if (openForm(QStringLiteral("frmMenu")))
        unload();
}

void frmAna1::Command2_Click(int Index)
{
    if (Index == 0) {
        if (saveToCurrentModel())
            leaveToMenu();
        return;
    }
    if (Index != 2)
        return;
    // Nothing is removed from WORK/ here: the model menu or the model screen does that.
    if (appState().DataChanged == -1 &&
        ask(QStringLiteral("データは変更されています。保存しますか？")) == msgbox::IdYes &&
        !saveToCurrentModel())
        return;
    leaveToMenu();
}

void frmAna1::mniFile_Click(int Index)
{
    if (Index == 1) {
        Command2_Click(0);
        return;
    }
    if (Index != 2)
        return;
    ApplicationState& s = appState();
    const SettingsIniAction action;   // the model list writes VOKT.INI, and so may this
    if (!showModelList(QStringLiteral("frmAna1")))
        return;
    if (!s.ModelName.isEmpty() && !modelfiles::modelFolderExists(s.ModelName))
        s.ModelName.clear();
    // Reached with an empty name when no model was chosen or the chosen one has no folder.
    if (s.ModelName.isEmpty()) {
        restoreShownModel();
        return;
    }
    // Picking the shown model again asks nothing. For another one, holdsFiles is tested before
    // asking, so an empty folder is used without a question.
    if (s.ModelName != m_shownModel && modelfiles::holdsFiles(currentModelFolder()) &&
        ask(QStringLiteral("モデル<<") + modelfiles::baseName(s.ModelName) +
            QStringLiteral(">>には既にデータが存在します。上書きしますか？")) != msgbox::IdYes) {
        restoreShownModel();
        return;
    }
    // Another model takes the working copy's result too, none when it has none.
    if (!saveWork(s.ModelName == m_shownModel ? SaveInto::OwnModel : SaveInto::AnotherModel)) {
        restoreShownModel();
        return;
    }
    leaveToMenu();
}

void frmAna1::printInput()
{
    // The kind is set first because the modal call returns only once frmAna3 is closed.
    appState().PrintKind = 20;
    openForm(QStringLiteral("frmAna3"), forms::ShowMode::Modal);
    forms::unload(QStringLiteral("frmAna3"));
}

void frmAna1::cmdPrn_Click() { printInput(); }
void frmAna1::mniPrint_Click() { printInput(); }

void frmAna1::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // Other ways of unloading pass without a question; only closing by the window's own control is
    // handled as キャンセル.
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    // If this goes to the menu, the dialog is already unloaded on return; if it is still loaded,
    // the close is refused below.
    Command2_Click(2);
    if (isLoaded())
        cancel = true;   // the save failed: the dialog stays
}
