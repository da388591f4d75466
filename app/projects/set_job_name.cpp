/*
 * Lets the user pick the current project from the folders under DataPath. A spec supplies the
 * texts, columns and button positions, while the overrides supply the rows and keep 次画面 in step
 * with the selection and the new-name panel. A selected row and a new name both end in handOver,
 * which stores the folder and moves on to frmMenu.
 */
#include "set_job_name.h"

#include "app_state.h"
#include "form_helpers.h"
#include "settings_file.h"

namespace {

ListFormSpec projectListSpec()
{
    using folderlists::ColumnOrder;
    ListFormSpec s;
    s.caption = QStringLiteral("物件名選択");
    s.columns = {QStringLiteral("物件名"), QStringLiteral("更新日時")};
    s.columnShares = {{70, 100}, {30, 100}};
    s.orders = {ColumnOrder::TextAscending, ColumnOrder::TimeDescending};
    s.initialSortColumn = 1;
    s.frameLabel = QStringLiteral("物　件　名：");
    s.panelPrompt = QStringLiteral("新規物件名");
    s.suffix = folderlists::kProjectSuffix;
    s.suffixCaption = QStringLiteral(".ＩＴＡ");
    s.suffixLabelLeft = 1440;
    // The panel's first button ends at 4920 + 990 = 5910, leaving 90 before the second at 6000.
    s.panelOkLeft = 4920;
    s.panelOkWidth = 990;
    s.panelBackLeft = 6000;
    s.panelBackWidth = 1095;
    s.rightButton = QStringLiteral("次画面");
    s.secondButton = QStringLiteral("メニューへ");
    s.secondGap = 150;
    s.emptyNameMessage = QStringLiteral("物件名は省略できません！！！");
    s.unusableNameMessage = QStringLiteral("物件名に使用できない文字が含まれています！！！");
    s.deleteWhat = QStringLiteral("物件");
    s.createFailedMessage = QStringLiteral("物件のフォルダを作成できません！！！");
    s.disablePanelWhileDragging = true;
    return s;
}

}  // namespace

SetJobName::SetJobName() : ListFormBase(QStringLiteral("SetJobName"), projectListSpec()) {}

void SetJobName::Form_Load()
{
    // Disabled before prepareForm, so that a row preselected during it can enable the button
    // again.
    Command1(0)->setEnabled(false);
    ReadWriteIni(0);
    PreselectName = folderlists::preselectNameOf(appState().ProjectName, folderlists::kProjectSuffix);
    prepareForm();
}

QString SetJobName::parentFolder() const { return appState().DataPath; }

std::vector<folderlists::ListRow> SetJobName::readRows() const { return folderlists::projectRows(appState().DataPath); }

void SetJobName::rowPreselected(const folderlists::ListRow& row)
{
    Label2->setText(row.texts.value(0));
    Command1(0)->setEnabled(true);
}

void SetJobName::rowClicked(const folderlists::ListRow& row)
{
    Label2->setText(row.texts.value(0));
    Command1(0)->setEnabled(true);
}

void SetJobName::panelOpened()
{
    // Saved before the loop disables the button; panelClosed falls back on it when the panel was
    // not accepted.
    SavedNextEnabled = Command1(0)->isEnabled();
    for (QPushButton* b : {Command1(0), Command1(1), Command2})
        b->setEnabled(false);
}

void SetJobName::panelClosed(bool accepted)
{
    Command1(0)->setEnabled(accepted || SavedNextEnabled);
    Command1(1)->setEnabled(true);
    Command2->setEnabled(true);
}

// The list unloads only if frmMenu opens; otherwise it stays up with ProjectName already changed.
void SetJobName::handOver(const QString& folder)
{
    ApplicationState& s = appState();
    s.ProjectName = folder;
    writeSettingsIni();
    s.DataChanged = 0;
    if (openForm(QStringLiteral("frmMenu")))
        unload();
}

void SetJobName::Command1_Click(int Index)
{
    if (Index == 0) {
        const int row = selectedRow();
        if (row >= 0 && !refuseUnheldFolder(rows()[size_t(row)].folder))
            handOver(rows()[size_t(row)].folder);
    } else if (Index == 1) {
        if (openForm(QStringLiteral("frmStart")))
            unload();
    }
}

void SetJobName::handOverNew(const QString& folder) { handOver(folder); }

void SetJobName::rowDeleted(const folderlists::ListRow& row)
{
    (void)row;
    // Cleared whichever row was deleted, even one that was not the current project.
    appState().ProjectName.clear();
}

void SetJobName::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    (void)cancel;
    // Other unload modes pass without action, and cancel is left as it came.
    if (mode == forms::UnloadMode::ControlMenu)
        Command1_Click(1);
}
