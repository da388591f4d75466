#include "frm_inp3.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <utility>

#include "app_state.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "message_box.h"
#include "plate_cut_list.h"
#include "trim_text.h"
#include "twips.h"

namespace {

const int kButtonWidth = 1335;
const int kButtonHeight = 615;
const int kBandHeight = 255;

const QString kLeaveUnsavedQuestion = QStringLiteral("データに不具合がありますが、保存せずに全画面にもどりますか？");
const QString kCannotReadText = QStringLiteral("切り板データ（KIRIxITAv3.DAT）を読み込めませんでした。");
const QString kCannotSaveText = QStringLiteral("切り板データ（KIRIxITAv3.DAT）を保存できませんでした。");

}  // namespace

frmInp3::frmInp3() : CutListForm(QStringLiteral("frmInp3"), true)
{
    setWindowTitle(QStringLiteral("【板取り入力データ】"));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    setFont(font);
    KeyPreview = true;

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniFile.add(1, mnuFile->addAction(QStringLiteral("印刷(&P)")));
    addEditMenu();
    mniFile.connectEach(&QAction::triggered, this, [this](int index) { mniFile_Click(index); });

    const char* captions[] = {"次へ", "前画面"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), client());
        button->setAutoDefault(false);
        twips::resize(button, kButtonWidth, kButtonHeight);
        Command2.add(i, button);
    }
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });
    cmdPrn = new QPushButton(QStringLiteral("印刷"), client());
    cmdPrn->setAutoDefault(false);
    twips::resize(cmdPrn, kButtonWidth, kButtonHeight);
    connect(cmdPrn, &QPushButton::clicked, this, [this] { cmdPrn_Click(); });

    const char* bands[] = {"切　　り　　板 ", "切り板寸法", "切り板"};
    for (int i = 0; i < 3; ++i) {
        auto* band = new QLabel(QString::fromUtf8(bands[i]), client());
        band->setFrameShape(QFrame::Box);
        band->setAlignment(Qt::AlignCenter);
        twips::resize(band, 1000, kBandHeight);
        Label1.add(i, band);
    }

    CutListWindow window;
    window.spec = cutlistlayout::plateListSpec();
    window.bands = {Label1(0), Label1(1), Label1(2)};
    window.navigation = {Command2(0), Command2(1)};
    window.print = cmdPrn;
    window.bandHeight = kBandHeight;
    window.buttonWidth = kButtonWidth;
    window.buttonHeight = kButtonHeight;
    setWindowLayout(std::move(window));

    // Rows are as high as the combo box in the form's font.
    InputCombo->adjustSize();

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
    Tag = QStringLiteral("Init");
    setWindowIcon(frmIcon::Icon());
    SetModelCaption(this);

    ReadWriteStockTypes(0, StockTypes);
    CuttingConditions conditions;
    ReadWriteCuttingConditions(0, conditions);
    Fit = loadFitContext(conditions);
    // The configuration comes first: the grid takes its number of rows from it.
    ThicknessChoices = platelist::ThicknessChoices(StockTypes, conditions.StockKind);
    setEditConfig(platelist::editConfig(ThicknessChoices));

    SetupGrid();

    setWidthTwips(Grid->Width() + 5 * twips::perPixelX(this));
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setHeightTwips(s->geometry().height() * twips::perPixelY(this) * 3 / 4);
    centerForm();

    InputCombo->clear();
}

void frmInp3::SetupGrid()
{
    Grid->setCols(platelist::ColumnCount);
    Grid->setRows(editConfig().capacity + 1);
    Grid->setFixedCols(1);
    Grid->setFixedRows(1);

    struct Column {
        const char* header;
        int alignment;
        const char* sample;
        double factor;
    };
    // The samples of columns 4 and 5 are not their headers: half-width a and b, and no blank
    // before "(mm)" in the X sample.
    const Column columns[platelist::ColumnCount] = {
        {"NO", 7, "9999", 1.5},
        {"切り板マーク", 1, "x", 35},
        {"板厚(mm)", 1, "x", 15},
        {"形", 1, "x", 15},
        {"Ｘ(ａ)寸法 (mm)", 7, "Ｘ(a)寸法(mm)", 1.2},
        {"Ｙ(ｂ)寸法 (mm)", 7, "Ｙ(b)寸法 (mm)", 1.2},
        {"必要枚数", 7, "必要枚数", 1.2},
    };
    int total = 0;
    for (int c = 0; c < platelist::ColumnCount; ++c) {
        const int width = gridedit::columnWidth(font(), QString::fromUtf8(columns[c].sample), columns[c].factor, this);
        Grid->setColAlignment(c, columns[c].alignment);
        Grid->setColWidth(c, width);
        total += width;
    }
    Grid->setWidth(total + 300 + 3 * twips::perPixelX(this));
    for (int c = 0; c < platelist::ColumnCount; ++c)
        Grid->setTextMatrix(0, c, QString::fromUtf8(columns[c].header));

    Grid->setRowHeight(-1, twips::height(InputCombo));
    for (int r = 1; r < Grid->Rows(); ++r)
        Grid->setTextMatrix(r, 0, QString::number(r));
}

void frmInp3::Form_Activate()
{
    if (Tag != QStringLiteral("Init"))
        return;
    GridReady = 0;
    fillList();
    Grid->setTopRow(1);
    Grid->setRow(1);
    Grid->setCol(1);
    GridReady = -1;
    ShowEditBoxOnCell(*Grid, *InpBox);
    hideEditor(InpBox);
    InpBox->setText(Grid->Text());
    Grid->SetFocus();
    GridChanged = 0;
    Tag.clear();
}

void frmInp3::fillList()
{
    int16_t count = 0;
    std::vector<CutPieceRecord> records;
    QString error;
    ReadWriteCutList(0, count, records, std::nullopt, &error);
    if (!error.isEmpty())
        msgbox::show(msgbox::kProgramTitle, kCannotReadText, msgbox::Buttons::Ok, msgbox::Icon::Critical);

    // A list longer than the grid (written by the member-list import, say) makes it grow.
    if (count > Grid->Rows() - 1) {
        const int first = Grid->Rows();
        Grid->setRows(count + 1);
        for (int r = first; r < Grid->Rows(); ++r) {
            Grid->setRowHeight(r, Grid->RowHeight(0));
            Grid->setTextMatrix(r, 0, QString::number(r));
        }
    }
    for (int i = 1; i <= count; ++i) {
        const CutPieceRecord& record = records[std::size_t(i)];
        const auto cells = platelist::cellsOf(record);
        for (int c = platelist::MarkColumn; c <= platelist::CountColumn; ++c)
            Grid->setTextMatrix(i, c, cells[std::size_t(c)]);
        const int16_t cls = classifyPiece(Fit, record.X, record.Y, NoSpc(record.sectionSizeText()));
        if (cls != 0)
            setRowNumberColour(i, cls);
    }
}

void frmInp3::FillCombo(int column)
{
    fillComboWith(column == platelist::ThicknessColumn ? ThicknessChoices
                                                       : QStringList{platelist::RectangleChoice, platelist::CircleChoice});
}

void frmInp3::fillCombo(int col, int) { FillCombo(col); }

// ---- checking, saving and leaving --------------------------------------------------------

bool frmInp3::CheckInput(int16_t quiet)
{
    const auto failure = platelist::checkList([this](int r, int c) { return Grid->TextMatrix(r, c); },
                                              Grid->Rows() - 1, ThicknessChoices);
    if (!failure)
        return true;
    if (quiet == 0) {
        msgbox::show(msgbox::kProgramTitle, failure->message, msgbox::Buttons::Ok, msgbox::Icon::Critical);
        Grid->scrollIntoView(failure->row, failure->col);
        Grid->setCol(failure->col);
        Grid->setRow(failure->row);
        Grid->SetFocus();
    }
    return false;
}

bool frmInp3::saveList()
{
    std::vector<CutPieceRecord> records =
        platelist::recordsOf([this](int r, int c) { return Grid->TextMatrix(r, c); }, Grid->Rows() - 1, Fit);
    int16_t count = int16_t(records.size() - 1);
    QString error;
    ReadWriteCutList(1, count, records, std::nullopt, &error);
    if (!error.isEmpty()) {
        msgbox::show(msgbox::kProgramTitle, kCannotSaveText, msgbox::Buttons::Ok, msgbox::Icon::Critical);
        return false;
    }
    return true;
}

void frmInp3::leaveFor(const QString& name)
{
    if (openForm(name))
        unload();
}

void frmInp3::Command2_Click(int index)
{
    ApplicationState& st = appState();
    if (index == 0) {
        if (!CheckInput(0) || !saveList())
            return;
        st.DataChanged = int16_t(st.DataChanged | GridChanged);
        leaveFor(QStringLiteral("frmAna1"));
        return;
    }

    CloseRefused = 0;
    if (CheckInput(1)) {
        if (!saveList()) {
            CloseRefused = 1;
            return;
        }
        st.DataChanged = int16_t(st.DataChanged | GridChanged);
        leaveFor(QStringLiteral("frmInp2"));
        return;
    }
    if (msgbox::show(msgbox::kProgramTitle, kLeaveUnsavedQuestion, msgbox::Buttons::YesNo, msgbox::Icon::Critical) ==
        msgbox::IdYes) {
        leaveFor(QStringLiteral("frmInp2"));
        return;
    }
    CheckInput(0);
    CloseRefused = 1;
}

void frmInp3::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    Command2_Click(1);
    // The form is still here when the user chose to stay or the previous screen could not be
    // shown; it has unloaded itself when it went back.
    cancel = CloseRefused != 0 || isLoaded();
}

void frmInp3::cmdPrn_Click()
{
    appState().PrintKind = 13;
    openForm(QStringLiteral("frmAna3"), forms::ShowMode::Modal);
    for (forms::Form* f : forms::loadedForms()) {
        if (f->formName() == QStringLiteral("frmAna3")) {
            f->unload();
            break;
        }
    }
}

void frmInp3::mniFile_Click(int index)
{
    if (index == 1)
        cmdPrn_Click();
}
