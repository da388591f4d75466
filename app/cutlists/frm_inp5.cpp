/*
 * Sets up the window-frame form, whose save writes two files: the frames themselves and the bar
 * list converted from them. Form_Activate takes a snapshot of both files before anything is
 * written, saveList notes in m_wrote that they have changed, and discardSaved uses the snapshot to
 * undo that. 次へ and 前画面 go through the common goNext and goBack, whereas 棒入力確認 runs showBars,
 * which saves after a storage check alone. Checks and records are obtained by passing the grid's
 * cells to framelist.
 */
#include "frm_inp5.h"

#include <utility>

#include "app_state.h"
#include "cut_list_file.h"
#include "form_core_observer.h"
#include "form_helpers.h"
#include "frame_conversion.h"
#include "frame_list.h"
#include "grid_edit.h"
#include "message_box.h"
#include "picture_box.h"
#include "twips.h"

namespace {

const QString kBarsName = QStringLiteral("切り棒データ（KIRIxITAv3.DAT）");
const QString kCannotRestoreText =
    QStringLiteral("窓枠データ（KIRIxWAKv3.DAT）と切り棒データ（KIRIxITAv3.DAT）を元に戻せませんでした。");

}  // namespace

frmInp5::frmInp5() : CutListForm(QStringLiteral("frmInp5"), true, framelist::fitColumns())
{
    setUpForm(QStringLiteral("【棒取り入力データ  窓枠寸法】"), {true, QStringLiteral("窓枠データ（KIRIxWAKv3.DAT）"), 15});
    // Unlike the plate and bar lists, this form does not see its controls' keys first.
    KeyPreview = false;

    const char* captions[] = {"次へ", "前画面", "棒入力確認"};
    for (int i = 0; i < 3; ++i)
        Command2.add(i, addButton(QString::fromUtf8(captions[i])));
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });
    addPrintButton();

    // The third band stands over the number of frames.
    QFont bandFont(QStringLiteral("ＭＳ 明朝"));
    bandFont.setPointSizeF(9.75);
    const char* bands[] = {"切　　り　　棒", "枠寸法", "窓枠"};
    // The font is set before the band is registered, and the bands keep the order in which the
    // layout receives them below.
    for (int i = 0; i < 3; ++i) {
        QLabel* band = addBand(QString::fromUtf8(bands[i]));
        band->setFont(bandFont);
        Label1.add(i, band);
    }

    CutListWindow window;
    window.spec = cutlistlayout::frameListSpec();
    window.bands = {Label1(0), Label1(1), Label1(2)};
    // This form has three navigation buttons; their indexes are also the cases of Command2_Click.
    window.navigation = {Command2(0), Command2(1), Command2(2)};
    window.print = cmdPrn;
    setWindowLayout(std::move(window));

    gridedit::setTabIndex(Command2(1), 0);
    gridedit::setTabIndex(Command2(0), 1);
    gridedit::setTabIndex(Command2(2), 2);
    gridedit::setTabIndex(cmdPrn, 3);
    gridedit::setTabIndex(InputCombo, 4);
    gridedit::setTabIndex(InpBox, 5);
    gridedit::setTabIndex(Grid, 6);
    gridedit::applyTabOrder(this);
}

// ---- loading ----------------------------------------------------------------------------

void frmInp5::Form_Load()
{
    const CuttingConditions conditions = loadModel();
    // The configuration comes first: the grid takes its number of rows from it, and the
    // combo box its one list.
    SectionChoices = framelist::SectionChoices(StockTypes, conditions.StockKind).texts;
    // The same list is used for the combo box here and for the check in firstFailure, so a picked
    // section is one the check knows.
    setEditConfig(framelist::editConfig(SectionChoices));

    SetupGrid();
    setFirstSize(true);
    Tag = QStringLiteral("Init");
}

void frmInp5::SetupGrid()
{
    setUpColumns({{"NO", 7, "9999", 1.5},
                  {"切り棒マーク", 1, "x", 35},
                  {"断面サイズ", 1, "x", 20},
                  {"横（Ｗ） (mm)", 7, "横（Ｗ） (mm)", 1.2},
                  {"縦（Ｈ） (mm)", 7, "縦（Ｈ） (mm)", 1.2},
                  {"必要枠数", 7, "必要枠数", 1.2}},
                 editConfig().capacity);
}

void frmInp5::Form_Activate()
{
    // Form_Load sets this Tag, which marks the first activation. The snapshot comes before the
    // base handler and before any button can save, so it holds the files as the user found them.
    // Coming back from the bar view must not renew it, or the files written meanwhile would count
    // as the originals.
    if (Tag == QStringLiteral("Init")) {
        const QString work = appState().WorkFolder;
        m_opened.take({work + cutlistfile::FramesName, work + cutlistfile::PiecesName});
    }
    CutListForm::Form_Activate();
}

std::vector<QString> frmInp5::cellsOf(const CutPieceRecord& record) const
{
    const auto texts = framelist::cellsOf(record);
    return {texts.begin(), texts.end()};
}

// ---- checking, saving and leaving --------------------------------------------------------

std::optional<celledit::CellFailure> frmInp5::firstFailure() const
{
    return framelist::checkList(cells(), Grid->Rows() - 1, SectionChoices);
}

std::vector<CutPieceRecord> frmInp5::recordsOfGrid() const
{
    return framelist::recordsOf(cells(), Grid->Rows() - 1, Fit);
}

// Writes the frames, then converts them into bars. The result tells the caller whether both steps
// succeeded, the list held nothing to cut, or something failed; in the last two cases the user has
// already been told.
CutListForm::SaveResult frmInp5::saveList()
{
    std::vector<CutPieceRecord> frames = recordsOfGrid();
    if (!writeList(frames, true, listFile().dataName))
        return SaveResult::Failed;
    // Set before the conversion, because the frame file has changed by now. Even if the conversion
    // fails or finds nothing to cut, discardSaved then knows that there is something to put back.
    m_wrote = true;

    FormCoreObserver observer;
    QString why;
    // 0 means converted, -1 that there was nothing to cut; any other value is an error whose
    // reason stands in why.
    switch (ConvertFramesToBars(observer, &why)) {
    case 0:
        return SaveResult::Saved;
    case -1:
        return SaveResult::NothingToCut;   // the conversion has said so
    default:
        msgbox::show(msgbox::kProgramTitle, kBarsName + QStringLiteral("を保存できませんでした。\r\n") + why,
                     msgbox::Buttons::Ok, msgbox::Icon::Critical);
        return SaveResult::Failed;
    }
}

// Puts both files back as they were at the first activation. True means that nothing of this
// form's saves remains, which includes the case that it has not saved; false means that the
// restore failed and the user has seen why.
bool frmInp5::discardSaved()
{
    if (!m_wrote)
        return true;
    QString why;
    if (!m_opened.restore(&why)) {
        msgbox::show(msgbox::kProgramTitle, kCannotRestoreText + QStringLiteral("\r\n") + why, msgbox::Buttons::Ok,
                     msgbox::Icon::Critical);
        // m_wrote stays true, so another attempt to leave tries the restore again.
        return false;
    }
    // The files match the snapshot once more, so a second call has nothing to do until the next
    // save.
    m_wrote = false;
    return true;
}

void frmInp5::showBars()
{
    // Nothing is checked but what a record cannot hold; nothing is written when that fails.
    if (const auto failure = framelist::storageFailure(cells(), Grid->Rows() - 1)) {
        showFailure(*failure);
        return;
    }
    // The bar view opens only on a complete save, as it would otherwise show bars that do not
    // belong to these frames.
    if (saveList() == SaveResult::Saved)
        openForm(QStringLiteral("frmInp4"), forms::ShowMode::Modal);
}

void frmInp5::Command2_Click(int index)
{
    switch (index) {
    case 0:
        goNext();
        break;
    case 1:
        goBack();
        break;
    case 2:
        showBars();
        break;
    default:
        break;
    }
}
