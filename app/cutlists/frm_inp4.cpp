#include "frm_inp4.h"

#include <QMenuBar>
#include <utility>

#include "bar_cut_list.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "twips.h"

namespace {

const int kButtonWidth = 1335;
const int kButtonHeight = 615;

}  // namespace

frmInp4::frmInp4() : CutListForm(QStringLiteral("frmInp4"), true)
{
    setWindowTitle(QStringLiteral("【棒取り入力データ】"));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    setFont(font);
    KeyPreview = true;
    setListFile({false, QStringLiteral("切り棒データ（KIRIxITAv3.DAT）"), 14});

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniFile.add(1, mnuFile->addAction(QStringLiteral("印刷(&P)")));
    addEditMenu();
    mniFile.connectEach(&QAction::triggered, this, [this](int index) { mniFile_Click(index); });

    auto button = [this](const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), client());
        b->setAutoDefault(false);
        twips::resize(b, kButtonWidth, kButtonHeight);
        return b;
    };
    Command2.add(0, button("次へ"));
    Command2.add(1, button("前画面"));
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });
    cmdPrn = button("印刷");
    connect(cmdPrn, &QPushButton::clicked, this, [this] { cmdPrn_Click(); });
    Command1 = button("戻る");
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    CutListWindow window;
    window.spec = cutlistlayout::barListSpec();
    window.navigation = {Command2(0), Command2(1)};
    window.print = cmdPrn;
    window.buttonWidth = kButtonWidth;
    window.buttonHeight = kButtonHeight;
    setWindowLayout(std::move(window));

    // Rows are as high as the combo box in the form's font.
    InputCombo->adjustSize();

    gridedit::setTabIndex(Command2(0), 0);
    gridedit::setTabIndex(Command2(1), 1);
    gridedit::setTabIndex(cmdPrn, 2);
    gridedit::setTabIndex(InpBox, 3);
    gridedit::setTabIndex(InputCombo, 4);
    gridedit::setTabIndex(Grid, 5);
    gridedit::setTabIndex(Command1, 6);
    gridedit::applyTabOrder(this);
}

// ---- loading ----------------------------------------------------------------------------

void frmInp4::Form_Load()
{
    Tag = QStringLiteral("Init");
    setWindowIcon(frmIcon::Icon());
    SetModelCaption(this);

    const CuttingConditions conditions = loadModel();
    CuttingKind = conditions.CuttingKind;
    const sectionchoices::SectionChoices choices = barlist::SectionChoices(StockTypes, conditions.StockKind);
    SectionChoices = choices.texts;
    SectionKind = choices.kind;
    // The configuration comes first: the grid takes its number of rows from it, and the
    // combo box its one list.
    setEditConfig(barlist::editConfig(SectionChoices));

    SetupGrid();
    setFirstSize(true);
    setMode();
    Tag = QStringLiteral("Init");
}

void frmInp4::setMode()
{
    const bool view = CuttingKind == 1;
    ReadOnlyView = view;
    Command1->setVisible(view);
    Command2(0)->setVisible(!view);
    Command2(1)->setVisible(!view);
    if (!view)
        return;
    hideEditor(InpBox);
    hideEditor(InputCombo);
    InpBox->hide();
    InputCombo->hide();
    // Hidden, and disabled so that no shortcut of its items acts either.
    mnuEdit->menuAction()->setVisible(false);
    mnuEdit->menuAction()->setEnabled(false);
    for (QAction* item : mnuEdit->actions())
        item->setEnabled(false);
}

void frmInp4::SetupGrid()
{
    // The sample of column 3 is its header followed by six blanks.
    setUpColumns({{"NO", 7, "9999", 1.5},
                  {"切り棒マーク", 1, "x", 35},
                  {"断面サイズ", 1, "x", 20},
                  {"棒長 (mm)", 7, "棒長 (mm)      ", 1.2},
                  {"必要本数", 7, "必要本数", 1.2}},
                 editConfig().capacity);
}

std::vector<QString> frmInp4::cellsOf(const CutPieceRecord& record) const
{
    const auto texts = barlist::cellsOf(record);
    return {texts.begin(), texts.end()};
}

// ---- checking, saving and leaving --------------------------------------------------------

std::optional<celledit::CellFailure> frmInp4::firstFailure() const
{
    return barlist::checkList(cells(), Grid->Rows() - 1, {SectionChoices, SectionKind});
}

std::vector<CutPieceRecord> frmInp4::recordsOfGrid() const
{
    return barlist::recordsOf(cells(), Grid->Rows() - 1, Fit);
}

void frmInp4::Command1_Click() { unload(); }

void frmInp4::Command2_Click(int index)
{
    // The view offers neither: its buttons are hidden.
    if (ReadOnlyView)
        return;
    if (index == 0)
        goNext();
    else if (index == 1)
        goBack();
}

void frmInp4::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // The view simply closes; the editor's close box presses 前画面.
    if (!Command1->isHidden())
        return;
    CutListForm::Form_QueryUnload(cancel, mode);
}

void frmInp4::Form_Resize()
{
    CutListForm::Form_Resize();
    // 戻る stands where 次へ would.
    if (Command1)
        twips::move(Command1, twips::left(Command2(0)), twips::top(Command2(0)));
}

void frmInp4::cmdPrn_Click() { printList(); }

void frmInp4::mniFile_Click(int index)
{
    if (index == 1)
        cmdPrn_Click();
}
