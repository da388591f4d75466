#include "frm_inp1.h"

#include "app_state.h"
#include "batch_analysis.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "message_box.h"
#include "model_files.h"
#include "model_list_opener.h"
#include "model_title_file.h"
#include "picture_box.h"
#include "settings_file.h"
#include "twips.h"
#include "work_folder.h"

namespace {

const QString SaveQuestion = QStringLiteral("入力中のモデルを保存しますか？");
const QString StopCreationQuestion = QStringLiteral("モデルデータ自動作成中です。中断しますか？");
const QString BatchQuestion = QStringLiteral("物件内全モデルを解析します。よろしいですか？");
const QString BatchStopped = QStringLiteral("全モデルデータ解析を中止します。");
const QString NoResultsNotice = QStringLiteral("先に解析実行を行ってください！");

frmInp1::ModelCreator& modelCreator()
{
    static frmInp1::ModelCreator creator;
    return creator;
}

int ask(const QString& text)
{
    return msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::YesNo, msgbox::Icon::Warning);
}

void warn(const QString& text)
{
    msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
}

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    twips::setGeometry(label, left, top, width, height);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    twips::setGeometry(button, left, top, width, height);
    return button;
}

}  // namespace

void frmInp1::setModelCreator(ModelCreator creator) { modelCreator() = std::move(creator); }
bool frmInp1::hasModelCreator() { return bool(modelCreator()); }

frmInp1::frmInp1() : Form(QStringLiteral("frmInp1"))
{
    setWindowTitle(QStringLiteral("【データ入力】"));
    KeyPreview = true;

    Frame1 = new QGroupBox(QStringLiteral("データ入力"), client());
    twips::setGeometry(Frame1, 120, 120, 9015, 4800);
    Label1.add(3, makeLabel(Frame1, QStringLiteral("データフォルダ："), 240, 360, 1800, 300));
    Label1.add(4, makeLabel(Frame1, QStringLiteral("物　　件　　名："), 240, 780, 1800, 300));
    Label1.add(2, makeLabel(Frame1, QStringLiteral("モ　デ　ル　名："), 240, 1200, 1800, 300));
    Label2.add(0, makeLabel(Frame1, QString(), 2040, 360, 6735, 300));
    Label2.add(1, makeLabel(Frame1, QString(), 2040, 780, 6735, 300));
    Label2.add(2, makeLabel(Frame1, QString(), 2040, 1200, 3000, 300));
    Command1.add(0, makeButton(Frame1, QStringLiteral("モデル名選択"), 5160, 1140, 1695, 420));
    CmndCSV = makeButton(Frame1, QStringLiteral("モデル自動作成"), 6960, 1140, 1815, 420);

    Frame2 = new QGroupBox(Frame1);
    twips::setGeometry(Frame2, 120, 1680, 8775, 2220);
    Label1.add(1, makeLabel(Frame2, QStringLiteral("板取り／棒取り："), 120, 360, 1800, 300));
    Label1.add(6, makeLabel(Frame2, QStringLiteral("タイトル名："), 120, 960, 1800, 300));
    Label1.add(5, makeLabel(Frame2, QStringLiteral("会　社　名："), 120, 1560, 1800, 300));
    Combo1 = new QComboBox(Frame2);
    twips::setGeometry(Combo1, 1920, 300, 2400, 360);
    for (int i = 1; i <= 2; ++i) {
        auto* box = new QLineEdit(Frame2);
        twips::setGeometry(box, 1920, 900 + (i - 1) * 600, 6600, 360);
        Text1.add(i, box);
    }

    Label3 = makeLabel(Frame1, NoResultsNotice, 240, 4080, 8535, 300);
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);

    cmdPrn = makeButton(client(), QStringLiteral("入力データ印刷"), 120, 5160, 1575, 495);
    CmdZAN = makeButton(client(), QStringLiteral("残材の残り一覧"), 4320, 5160, 1815, 495);
    Command2.add(1, makeButton(client(), QStringLiteral("メニューへ"), 6360, 5160, 1335, 495));
    Command2.add(0, makeButton(client(), QStringLiteral("次画面"), 7800, 5160, 1335, 495));

    StatusBar = new PictureBox(client());
    twips::setGeometry(StatusBar, 0, 0, 9255, 375);
    StatusBar->hide();

    Command1.connectEach(&QPushButton::clicked, this, [this](int i) { Command1_Click(i); });
    Command2.connectEach(&QPushButton::clicked, this, [this](int i) { Command2_Click(i); });
    connect(cmdPrn, &QPushButton::clicked, this, [this] { cmdPrn_Click(); });
    connect(CmdZAN, &QPushButton::clicked, this, [this] { CmdZAN_Click(); });
    connect(CmndCSV, &QPushButton::clicked, this, [this] { CmndCSV_Click(); });
    // A pick by the user; the screen's own selections call Combo1_Click through selectKind.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    Text1.connectEach(&QLineEdit::textChanged, this, [this](int i) { Text1_Change(i); });

    resize(twips::toPixelsX(9255, this), twips::toPixelsY(5895, this));
}

void frmInp1::Form_Load()
{
    ApplicationState& s = appState();
    setWindowIcon(frmIcon::Icon());
    CreatingModels = 0;
    s.AbortRequested = 0;
    s.BatchRunning = 0;
    centerForm();
    ReadWriteIni(0);

    Tag = QStringLiteral("Init");
    Combo1->clear();
    Combo1->addItem(QStringLiteral("板取り"));
    Combo1->addItem(QStringLiteral("棒取り"));
    selectKind(0);
    Label3->hide();
    CmdZAN->hide();

    m_mode = s.ScreenMode == 2 || s.ScreenMode == 3 ? s.ScreenMode : 1;
    const bool model = !s.ModelName.isEmpty();
    QString title;
    bool reload = true;
    switch (m_mode) {
    case 1:
        title = QStringLiteral("【データ入力】");
        Command2(0)->setText(QStringLiteral("次へ"));
        CmndCSV->setText(QStringLiteral("モデル自動作成"));
        CmndCSV->setVisible(s.CsvModelOption == 1);
        Text1(1)->setEnabled(true);
        Text1(2)->setEnabled(true);
        reload = s.DataChanged == 0;
        break;
    case 2:
        title = QStringLiteral("【解析実行】");
        Command2(0)->setText(QStringLiteral("解析実行"));
        CmndCSV->setText(QStringLiteral("全モデル一括解析"));
        CmndCSV->setVisible(s.CsvModelOption == 1);
        Text1(1)->setEnabled(false);
        Text1(2)->setEnabled(false);
        Combo1->setEnabled(false);
        break;
    default:
        title = QStringLiteral("【結果確認】");
        Command2(0)->setText(QStringLiteral("結果確認"));
        CmndCSV->hide();
        Text1(1)->setEnabled(false);
        Text1(2)->setEnabled(false);
        Combo1->setEnabled(false);
        if (s.RemnantOption == 1) {
            CmdZAN->show();
            twips::setLeft(CmdZAN, twips::left(cmdPrn) + twips::width(cmdPrn) + 50);
            twips::setLeft(Command2(0), twips::left(Frame1) + twips::width(Frame1) - twips::width(Command2(0)));
            twips::setLeft(Command2(1), twips::left(Command2(0)) - 50 - twips::width(Command2(1)));
        }
        break;
    }
    setWindowTitle(title);
    SetModelCaption(this);

    if (model && reload) {
        QString why;
        if (!LoadModelIntoWork(&why))
            reportLoadFailure(why);
    }
    showNames();
    const bool hasTitle = model && readTitleIntoPanel();
    if (!model) {
        selectKind(0);
        Text1(1)->clear();
        Text1(2)->clear();
    }

    switch (m_mode) {
    case 1:
        Combo1->setEnabled(!hasTitle);
        Frame2->setVisible(model);
        Command2(0)->setEnabled(model);
        break;
    case 2:
        applyRunNotice();
        break;
    default:
        applyResultsRule();
        break;
    }
    cmdPrn->setEnabled(HasConditionsFile());
}

void frmInp1::Form_Activate()
{
    // The first activation ends the loading: from now on changes are the user's.
    if (Tag == QLatin1String("Init")) {
        KindChanged = 0;
        Tag.clear();
    }
}

void frmInp1::selectKind(int kind)
{
    Combo1->setCurrentIndex(kind == 0 ? 0 : 1);
    Combo1_Click();
}

void frmInp1::Combo1_Click()
{
    ApplicationState& s = appState();
    s.ModelKind = int16_t(qMax(0, Combo1->currentIndex()));
    if (Tag != QLatin1String("Init"))
        KindChanged = -1;
}

void frmInp1::Text1_Change(int Index)
{
    (void)Index;
    if (Tag != QLatin1String("Init"))
        appState().DataChanged = -1;
}

// Reads TITLEv3.DAT of WORK/ into the panel; true when the file is there.
bool frmInp1::readTitleIntoPanel()
{
    int16_t kind = 0;
    QString title, company;
    const bool missing = ReadWriteTitleFile(0, kind, title, company);
    selectKind(missing ? 0 : kind);
    Text1(1)->setText(missing ? QString() : title);
    Text1(2)->setText(missing ? QString() : company);
    return !missing;
}

void frmInp1::showNames()
{
    const ApplicationState& s = appState();
    Label2(0)->setText(s.DataPath);
    Label2(1)->setText(modelfiles::baseName(s.ProjectName));
    m_shownModel = s.ModelName;
    Label2(2)->setText(modelfiles::baseName(s.ModelName));
}

void frmInp1::applyRunNotice()
{
    const ApplicationState& s = appState();
    if (s.ModelName.isEmpty()) {
        Command2(0)->setEnabled(false);
        Label3->hide();
        return;
    }
    const bool complete = IsInputComplete();
    Command2(0)->setEnabled(complete);
    Label3->setText(complete ? QString()
                             : "<<" + s.ProjectName + QStringLiteral(">>は、入力データが不完全です。先にデータ入力を行ってください！"));
    Label3->setVisible(!complete);
}

// Results mode: 結果確認 and 残材の残り一覧 only with result files, the notice without them.
void frmInp1::applyResultsRule()
{
    if (appState().ModelName.isEmpty()) {
        Command2(0)->setEnabled(false);
        CmdZAN->setEnabled(false);
        Label3->hide();
        return;
    }
    const bool results = HasResultFiles();
    Command2(0)->setEnabled(results);
    CmdZAN->setEnabled(results);
    Label3->setText(NoResultsNotice);
    Label3->setVisible(!results);
}

void frmInp1::reportLoadFailure(const QString& why)
{
    warn(QStringLiteral("モデルデータを読み込めませんでした。") + "\r\n" + why);
}

// The panel's kind, title and company into TITLEv3.DAT of WORK/, and WORK/ into the model
// folder; a failure is reported and nothing else happens.
bool frmInp1::titleRefused()
{
    return refuseUnheldText(Text1(1), QStringLiteral("タイトル名"), msgbox::kProgramTitle)
        || refuseUnheldText(Text1(2), QStringLiteral("会社名"), msgbox::kProgramTitle);
}

bool frmInp1::saveWorkingCopy()
{
    if (titleRefused())
        return false;
    QString why;
    if (SaveWorkingCopy(int16_t(qMax(0, Combo1->currentIndex())), Text1(1)->text(), Text1(2)->text(), &why))
        return true;
    warn(QStringLiteral("入力データを保存できませんでした。") + "\r\n" + why);
    return false;
}

void frmInp1::Command1_Click(int Index)
{
    if (Index != 0)
        return;
    ApplicationState& s = appState();
    if (m_mode == 1) {
        s.DataChanged = int16_t(s.DataChanged | KindChanged);
        if (s.DataChanged == -1 && ask(SaveQuestion) == msgbox::IdYes && !saveWorkingCopy())
            return;
    }

    Tag.clear();
    const SettingsIniAction action;   // the model list writes VOKT.INI, and so may this
    if (!showModelList(QStringLiteral("frmInp1")))
        return;
    const bool created = Tag == QLatin1String("New");
    Tag.clear();
    // A model whose folder is gone is dropped, as a read of VOKT.INI would drop it.
    if (!s.ModelName.isEmpty() && !modelfiles::modelFolderExists(s.ModelName)) {
        s.ModelName.clear();
        writeSettingsIni();
    }

    if (s.ModelName.isEmpty() && !m_shownModel.isEmpty()) {
        // Nothing chosen: the model shown stays the current one.
        s.ModelName = modelfiles::modelFolderExists(m_shownModel) ? m_shownModel : QString();
        writeSettingsIni();
        return;
    }

    if (m_mode == 3)
        Label3->clear();
    QString why;
    if (!DeleteTree(s.WorkFolder, false, &why))
        reportLoadFailure(why);

    if (!s.ModelName.isEmpty()) {
        SetModelCaption(this);
        CmdZAN->setEnabled(true);
        showNames();
        Frame2->show();
        Command2(0)->setEnabled(true);
        if (m_mode == 2)
            applyRunNotice();
        if (created) {
            cmdPrn->setEnabled(false);
            selectKind(0);
            Text1(1)->clear();
            Text1(2)->clear();
            Combo1->setEnabled(true);
        } else {
            if (!LoadModelIntoWork(&why))
                reportLoadFailure(why);
            const bool hasTitle = readTitleIntoPanel();
            cmdPrn->setEnabled(hasTitle);
            Combo1->setEnabled(!hasTitle);
        }
        if (m_mode == 3)
            applyResultsRule();
    } else {
        SetModelCaption(this);
        Command2(0)->setEnabled(false);
        CmdZAN->setEnabled(false);
        cmdPrn->setEnabled(false);
        Frame2->hide();
        Label3->hide();
        m_shownModel.clear();
        Label2(2)->clear();
    }
    KindChanged = 0;
    s.DataChanged = 0;
}

void frmInp1::Command2_Click(int Index)
{
    ApplicationState& s = appState();
    if (Index == 1) {
        if (CreatingModels == -1) {
            // The creation still uses the screen: a confirmed stop leaves once it has ended.
            if (ask(StopCreationQuestion) == msgbox::IdYes) {
                s.AbortRequested = -1;
                m_leaveWhenCreated = true;
            }
            return;
        }
        if (m_mode == 1) {
            s.DataChanged = int16_t(s.DataChanged | KindChanged);
            if (s.DataChanged == -1) {
                if (ask(SaveQuestion) == msgbox::IdYes) {
                    if (!saveWorkingCopy())
                        return;
                } else {
                    s.ModelName.clear();
                    writeSettingsIni();
                }
                DeleteTree(s.WorkFolder, false);
            }
        }
        leaveToMenu();
        return;
    }

    switch (m_mode) {
    case 1: {
        s.DataChanged = int16_t(s.DataChanged | KindChanged);
        if (titleRefused())
            return;
        s.ModelKind = int16_t(qMax(0, Combo1->currentIndex()));
        int16_t kind = s.ModelKind;
        QString title = Text1(1)->text(), company = Text1(2)->text(), why;
        ReadWriteTitleFile(1, kind, title, company, &why);
        if (!why.isEmpty()) {
            warn(QStringLiteral("入力データを保存できませんでした。") + "\r\n" + why);
            return;
        }
        if (openForm(QStringLiteral("frmInp2")))
            unload();
        break;
    }
    case 2:
        if (openForm(QStringLiteral("frmAna2"), forms::ShowMode::Modal))
            leaveToMenu();
        break;
    default:
        s.PrintKind = 0;
        if (openForm(QStringLiteral("frmAna3")))
            unload();
        break;
    }
}

void frmInp1::leaveToMenu()
{
    if (openForm(QStringLiteral("frmMenu")))
        unload();
}

void frmInp1::cmdPrn_Click()
{
    appState().PrintKind = 20;
    openForm(QStringLiteral("frmAna3"), forms::ShowMode::Modal);
    forms::unload(QStringLiteral("frmAna3"));
}

void frmInp1::CmdZAN_Click() { openForm(QStringLiteral("frmZanRes"), forms::ShowMode::Modal); }

void frmInp1::CmndCSV_Click()
{
    if (m_mode == 2) {
        AnalyzeAllModels();
        appState().BatchRunning = 0;
        return;
    }
    if (m_mode != 1)
        return;
    if (!modelCreator()) {
        msgbox::show(msgbox::kProgramTitle, QStringLiteral("この処理（CreateModelsFromCsv）はまだ用意されていません。"),
                     msgbox::Buttons::Ok, msgbox::Icon::Information);
        return;
    }
    m_leaveWhenCreated = false;
    modelCreator()(*this);
    if (CreatingModels == -1)
        endCreation();
    if (m_leaveWhenCreated) {
        // The stop was asked for through メニューへ or the close box: leave now, the way
        // メニューへ does (the save question included).
        m_leaveWhenCreated = false;
        Command2_Click(1);
    }
}

void frmInp1::beginCreation()
{
    CreatingModels = -1;
    appState().AbortRequested = 0;
    m_nextWasEnabled = Command2(0)->isEnabled();
    Command1(0)->setEnabled(false);
    CmndCSV->setEnabled(false);
    cmdPrn->setEnabled(false);
    Command2(0)->setEnabled(false);
}

void frmInp1::endCreation()
{
    Command1(0)->setEnabled(true);
    CmndCSV->setEnabled(true);
    cmdPrn->setEnabled(m_nextWasEnabled);
    Command2(0)->setEnabled(m_nextWasEnabled);
    CreatingModels = 0;
}

void frmInp1::showProgressPanel(bool visible)
{
    if (visible)
        StatusBar->raise();
    StatusBar->setVisible(visible);
}

void frmInp1::AnalyzeAllModels()
{
    if (msgbox::show(msgbox::kProgramTitle, BatchQuestion, msgbox::Buttons::OkCancel, msgbox::Icon::Warning) !=
        msgbox::IdOk)
        return;
    // The run window shows no boxes while BatchRunning is set; ESC in it asks for the stop.
    const batchanalysis::Outcome outcome = batchanalysis::AnalyzeModels([] {
        ApplicationState& s = appState();
        s.RunCompleted = 0;
        forms::show(QStringLiteral("frmAna2"), forms::ShowMode::Modal);
        return s.RunCompleted != 0;
    });
    if (outcome.stopped)
        warn(BatchStopped);

    QStringList problems;
    if (!outcome.notCopied.isEmpty()) {
        QStringList names;
        for (const QString& m : outcome.notCopied)
            names << modelfiles::baseName(m);
        problems << QStringLiteral("次のモデルは作業フォルダへコピーできなかったため、解析していません。") + "\r\n"
                + names.join(QStringLiteral("\r\n"));
    }
    if (!outcome.failed.isEmpty()) {
        QStringList names;
        for (const QString& m : outcome.failed)
            names << modelfiles::baseName(m);
        problems << QStringLiteral("次のモデルは解析を完了できなかったため、結果がありません。") + "\r\n"
                + names.join(QStringLiteral("\r\n"));
    }
    if (!outcome.restored)
        problems << QStringLiteral("モデルデータを読み込めませんでした。") + "\r\n" + outcome.restoreError;
    if (!outcome.iniError.isEmpty())
        problems << settingsfile::writeFailureText(outcome.iniError);
    if (!problems.isEmpty())
        warn(problems.join(QStringLiteral("\r\n")));
}

void frmInp1::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    Command2_Click(1);
    // Still here: the creation is running (a confirmed stop leaves when it ends), or the save
    // failed.
    if (isLoaded())
        cancel = true;
}

void frmInp1::Form_Resize()
{
    twips::setGeometry(StatusBar, 0, scaleHeightTwips() / 2 - twips::height(StatusBar) / 2, scaleWidthTwips(),
                       twips::height(StatusBar));
}

void frmInp1::Form_KeyPress(int& keyAscii)
{
    if (keyAscii != 27)
        return;
    ApplicationState& s = appState();
    if (CreatingModels == -1) {
        if (ask(StopCreationQuestion) == msgbox::IdYes)
            s.AbortRequested = -1;
    } else if (s.BatchRunning != 0) {
        s.AbortRequested = -1;
    }
}
