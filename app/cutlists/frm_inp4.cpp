/*
 * Sets up the bar cut-list form, which serves as an editor or as a read-only view. The constructor
 * creates the buttons of both uses; Form_Load reads the cutting kind, prepares choices,
 * configuration and grid, and lets setMode hide what the current use does not offer. Later
 * handlers go by the state setMode leaves behind: ReadOnlyView for clicks and the visibility of
 * Command1 for closing. The section texts and their kind come from the same build and are handed
 * to the check together.
 */
#include "frm_inp4.h"

#include <utility>

#include "bar_cut_list.h"
#include "grid_edit.h"
#include "twips.h"

frmInp4::frmInp4() : CutListForm(QStringLiteral("frmInp4"), true, barlist::fitColumns())
{
    setUpForm(QStringLiteral("【棒取り入力データ】"), {false, QStringLiteral("切り棒データ（KIRIxITAv3.DAT）"), 14});
    KeyPreview = true;

    Command2.add(0, addButton(QStringLiteral("次へ")));
    Command2.add(1, addButton(QStringLiteral("前画面")));
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });
    addPrintButton();
    Command1 = addButton(QStringLiteral("戻る"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    CutListWindow window;
    window.spec = cutlistlayout::barListSpec();
    window.navigation = {Command2(0), Command2(1)};
    window.print = cmdPrn;
    setWindowLayout(std::move(window));

    gridedit::setTabIndex(Command2(0), 0);
    gridedit::setTabIndex(Command2(1), 1);
    gridedit::setTabIndex(cmdPrn, 2);
    gridedit::setTabIndex(InpBox, 3);
    gridedit::setTabIndex(InputCombo, 4);
    gridedit::setTabIndex(Grid, 5);
    // 戻る comes last in the tab order; it and the two navigation buttons are not shown together.
    gridedit::setTabIndex(Command1, 6);
    gridedit::applyTabOrder(this);
}

// ---- loading ----------------------------------------------------------------------------

void frmInp4::Form_Load()
{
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
    // This relies on CuttingKind having been read above.
    setMode();
    Tag = QStringLiteral("Init");
}

// Switches the form between its two uses. Every cutting kind other than 1 gives the editor, for
// which the button visibility is all there is to set.
void frmInp4::setMode()
{
    const bool view = CuttingKind == 1;
    ReadOnlyView = view;
    Command1->setVisible(view);
    Command2(0)->setVisible(!view);
    Command2(1)->setVisible(!view);
    if (!view)
        return;
    // hideEditor clears the shown flags but leaves an editor that has the focus on screen behind
    // the grid. The plain hide() calls after it take the editors away in that case too.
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
    // The kind travels with the texts so that the check knows which sort of list it compares the
    // sections with.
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

// isHidden() tells whether the button itself was hidden, regardless of whether the form is on
// screen, so it identifies the view reliably. Returning early leaves cancel as it came in and
// skips the saving and the questions of the base class.
void frmInp4::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // The view simply closes; the editor's close box presses 前画面.
    if (!Command1->isHidden())
        return;
    CutListForm::Form_QueryUnload(cancel, mode);
}

void frmInp4::Form_Resize()
{
    // The base class has to lay out the window first, since 戻る copies the resulting position of
    // 次へ. That button is part of the layout even while it is hidden. Command1 is null until the
    // constructor has added it, hence the test below.
    CutListForm::Form_Resize();
    // 戻る stands where 次へ would.
    if (Command1)
        twips::move(Command1, twips::left(Command2(0)), twips::top(Command2(0)));
}
