/*
 * Supplies the model-specific texts, rows and reactions that the shared list form asks for through
 * its virtual methods. The result leaves through appState().ModelName: ＯＫ, キャンセル and a newly made
 * model each set it, write the settings and unload. Form_Load settles m_hasProject first, because
 * parentFolder and readRows answer from it.
 */
#include "select_project.h"

#include <QFileInfo>

#include "app_state.h"
#include "form_helpers.h"
#include "settings_file.h"

namespace {

ListFormSpec modelListSpec()
{
    using folderlists::ColumnOrder;
    ListFormSpec s;
    s.caption = QStringLiteral("モデル名選択");
    s.columns = {QStringLiteral("モデル名"), QStringLiteral("タイトル"), QStringLiteral("更新日時"),
                 QStringLiteral("計算日時")};
    // The numerators add up to the denominator, 25 + 72 + 30 + 30 = 157, so the four columns
    // together fill the width being shared.
    s.columnShares = {{25, 157}, {72, 157}, {30, 157}, {30, 157}};
    s.orders = {ColumnOrder::TextAscending, ColumnOrder::TextAscending, ColumnOrder::TimeDescending,
                ColumnOrder::TimeDescending};
    s.initialSortColumn = 0;
    s.frameLabel = QStringLiteral("モデル名：");
    s.panelPrompt = QStringLiteral("新規モデル名");
    s.suffix = folderlists::kModelSuffix;
    s.suffixCaption = QStringLiteral(".MDL");
    s.suffixLabelLeft = 1920;
    s.panelOkLeft = 5040;
    s.panelOkWidth = 990;
    s.panelBackLeft = 6120;
    s.panelBackWidth = 990;
    s.rightButton = QStringLiteral("キャンセル");
    s.secondButton = QStringLiteral("ＯＫ");
    s.secondGap = 250;
    s.emptyNameMessage = QStringLiteral("データファイル名は省略できません！！！");
    s.unusableNameMessage = QStringLiteral("データファイル名に使用できない文字が含まれています！！！");
    s.deleteWhat = QStringLiteral("モデル");
    s.createFailedMessage = QStringLiteral("モデルのフォルダを作成できません！！！");
    s.disablePanelWhileDragging = false;
    return s;
}

}  // namespace

SelectProject::SelectProject() : ListFormBase(QStringLiteral("SelectProject"), modelListSpec()) {}

void SelectProject::Form_Load()
{
    ApplicationState& s = appState();
    // The caller's current model is the one in WORK/; the settings file may name it too.
    if (!s.ModelName.isEmpty())
        m_openModels.insert(s.ModelName);
    // This can replace ModelName, which is why the name is recorded both before and after it. If
    // the two differ, both folders are kept from deletion by canDelete.
    ReadWriteIni(0);
    if (!s.ModelName.isEmpty())
        m_openModels.insert(s.ModelName);

    // DataPath is joined to the name without a separator, so it has to end in a slash. An empty
    // project name is tested first, as the path would otherwise be the data folder itself and pass
    // as a project.
    m_hasProject = !s.ProjectName.isEmpty() && QFileInfo(s.DataPath + s.ProjectName).isDir();
    PreselectName = folderlists::preselectNameOf(s.ModelName, folderlists::kModelSuffix);
    const bool modelThere = !PreselectName.isEmpty() && m_hasProject
                            && QFileInfo(s.DataPath + s.ProjectName + "/" + s.ModelName + "/").isDir();
    // PreselectName may name a model whose folder is gone; the label then stays empty.
    Label2->setText(modelThere ? PreselectName : QString());
    prepareForm();
    Command2->setVisible(s.ScreenMode == 1);
    Command2->setEnabled(m_hasProject);
    updateMenu();
}

QString SelectProject::parentFolder() const
{
    const ApplicationState& s = appState();
    return m_hasProject ? s.DataPath + s.ProjectName + "/" : QString();
}

std::vector<folderlists::ListRow> SelectProject::readRows() const
{
    // Without a project parentFolder is an empty string, so no folder is read and the list stays
    // empty.
    if (!m_hasProject)
        return {};
    return folderlists::modelRows(parentFolder(), appState().ScreenMode);
}

void SelectProject::rowPreselected(const folderlists::ListRow& row) { Label2->setText(row.texts.value(0)); }

void SelectProject::rowClicked(const folderlists::ListRow& row) { Label2->setText(row.texts.value(0)); }

void SelectProject::panelOpened()
{
    for (QPushButton* b : {Command1(0), Command1(1), Command2})
        b->setEnabled(false);
}

void SelectProject::panelClosed(bool accepted)
{
    (void)accepted;
    for (QPushButton* b : {Command1(0), Command1(1), Command2})
        b->setEnabled(true);
}

void SelectProject::Command1_Click(int Index)
{
    ApplicationState& s = appState();
    if (Index == 1) {
        const int row = selectedRow();
        // A refused folder returns before ModelName or the settings change, and the list stays
        // open for another choice.
        if (row >= 0 && refuseUnheldFolder(rows()[size_t(row)].folder))
            return;
        // ＯＫ with no row selected hands back an empty name, the same result as キャンセル.
        s.ModelName = row >= 0 ? rows()[size_t(row)].folder : QString();
    } else if (Index == 0) {
        s.ModelName.clear();
    } else {
        return;
    }
    writeSettingsIni();
    unload();
}

void SelectProject::handOverNew(const QString& folder)
{
    appState().ModelName = folder;
    writeSettingsIni();
    if (Caller == QLatin1String("frmInp1")) {
        if (forms::Form* screen = forms::find(QStringLiteral("frmInp1")))
            screen->Tag = QStringLiteral("New");
    }
    unload();
}

// Compares whole folder names, suffix included, as ModelName holds them.
bool SelectProject::canDelete(const folderlists::ListRow& row) const { return !m_openModels.contains(row.folder); }

void SelectProject::rowDeleted(const folderlists::ListRow& row)
{
    (void)row;
    appState().ModelName.clear();
}

void SelectProject::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    (void)cancel;
    // Closing through the control menu counts as キャンセル, so ModelName is cleared and the settings
    // are written. Other ways of unloading leave the name that was already set.
    if (mode == forms::UnloadMode::ControlMenu)
        Command1_Click(0);
}

QString SelectModel(const QString& caller)
{
    auto* list = dynamic_cast<SelectProject*>(forms::load(QStringLiteral("SelectProject")));
    if (!list)
        return appState().ModelName;
    // Has to be set before the modal show, because handOverNew reads it while the list is open.
    // After the show the result is taken from appState(), not from the list.
    list->Caller = caller;
    list->showForm(forms::ShowMode::Modal);
    return appState().ModelName;
}
