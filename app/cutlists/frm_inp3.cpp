/*
 * Sets up the plate cut-list form on top of CutListForm. The constructor builds the buttons,
 * bands, layout and tab order; Form_Load then reads the model and derives the thickness choices,
 * the edit configuration and the grid from it, in that order. The overrides below hand the base
 * class what is particular to plates by passing the grid's cells to the platelist functions. The
 * thickness choices serve both the combo box and the check, so what can be picked is also what the
 * check is given.
 */
#include "frm_inp3.h"

#include <utility>

#include "grid_edit.h"
#include "plate_cut_list.h"
#include "twips.h"

frmInp3::frmInp3() : CutListForm(QStringLiteral("frmInp3"), true, platelist::fitColumns())
{
    setUpForm(QStringLiteral("【板取り入力データ】"), {false, QStringLiteral("切り板データ（KIRIxITAv3.DAT）"), 13});
    KeyPreview = true;

    Command2.add(0, addButton(QStringLiteral("次へ")));
    Command2.add(1, addButton(QStringLiteral("前画面")));
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });
    addPrintButton();

    const char* bands[] = {"切　　り　　板 ", "切り板寸法", "切り板"};
    for (int i = 0; i < 3; ++i)
        Label1.add(i, addBand(QString::fromUtf8(bands[i])));

    CutListWindow window;
    window.spec = cutlistlayout::plateListSpec();
    window.bands = {Label1(0), Label1(1), Label1(2)};
    window.navigation = {Command2(0), Command2(1)};
    window.print = cmdPrn;
    setWindowLayout(std::move(window));

    // The tab order puts 前画面 before 次へ, unlike the order of their indexes.
    gridedit::setTabIndex(Command2(1), 0);
    gridedit::setTabIndex(Command2(0), 1);
    gridedit::setTabIndex(cmdPrn, 2);
    gridedit::setTabIndex(Grid, 3);
    gridedit::setTabIndex(InputCombo, 4);
    gridedit::setTabIndex(InpBox, 5);
    gridedit::applyTabOrder(this);
}

// ---- loading ----------------------------------------------------------------------------

void frmInp3::Form_Load()
{
    const CuttingConditions conditions = loadModel();
    // The configuration comes first: the grid takes its number of rows from it.
    ThicknessChoices = platelist::ThicknessChoices(StockTypes, conditions.StockKind);
    // The choices must be in place by now, because the configuration is built from them.
    setEditConfig(platelist::editConfig(ThicknessChoices));

    SetupGrid();
    setFirstSize(false);
    // The combo box stays empty until fillCombo loads the list of the column being edited.
    InputCombo->clear();
}

void frmInp3::SetupGrid()
{
    // The samples of columns 4 and 5 are not their headers: half-width a and b, and no blank
    // before "(mm)" in the X sample.
    setUpColumns({{"NO", 7, "9999", 1.5},
                  {"切り板マーク", 1, "x", 35},
                  {"板厚(mm)", 1, "x", 15},
                  {"形", 1, "x", 15},
                  {"Ｘ(ａ)寸法 (mm)", 7, "Ｘ(a)寸法(mm)", 1.2},
                  {"Ｙ(ｂ)寸法 (mm)", 7, "Ｙ(b)寸法 (mm)", 1.2},
                  {"必要枚数", 7, "必要枚数", 1.2}},
                 editConfig().capacity);
}

std::vector<QString> frmInp3::cellsOf(const CutPieceRecord& record) const
{
    const auto texts = platelist::cellsOf(record);
    return {texts.begin(), texts.end()};
}

void frmInp3::FillCombo(int column)
{
    // Columns other than the thickness column get the two shapes, so a further combo column would
    // need a case of its own.
    fillComboWith(column == platelist::ThicknessColumn ? ThicknessChoices
                                                       : QStringList{platelist::RectangleChoice, platelist::CircleChoice});
}

// The hook of the base class also passes the row, which is ignored because the lists depend on the
// column alone.
void frmInp3::fillCombo(int col, int) { FillCombo(col); }

// ---- checking, saving and leaving --------------------------------------------------------

std::optional<celledit::CellFailure> frmInp3::firstFailure() const
{
    // Row 0 holds the headers, so Rows() - 1 is the number of the last data row.
    return platelist::checkList(cells(), Grid->Rows() - 1, ThicknessChoices);
}

std::vector<CutPieceRecord> frmInp3::recordsOfGrid() const
{
    return platelist::recordsOf(cells(), Grid->Rows() - 1, Fit);
}

void frmInp3::Command2_Click(int index)
{
    if (index == 0)
        goNext();
    else if (index == 1)
        goBack();
}
