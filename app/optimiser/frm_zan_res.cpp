/*
 * Lists the remaining remnants in a grid that can be copied from and printed. Form_Load sizes an
 * empty grid and sets Tag to "Init"; the first Form_Activate fills the grid and clears the mark,
 * so later activations leave the list as it is. The menu item, its shortcut and the grid's context
 * menu all copy through Form_KeyDown. Printing opens frmAna3 as a modal form after setting the
 * print kind in the shared state.
 */
#include "frm_zan_res.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "app_state.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "remaining_remnants.h"
#include "twips.h"

namespace {

const int kRowHeight = 315;

}  // namespace

frmZanRes::frmZanRes() : Form(QStringLiteral("frmZanRes"))
{
    setWindowTitle(QStringLiteral("残材の残り一覧"));
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    KeyPreview = true;

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mnuPrint = mnuFile->addAction(QStringLiteral("印刷(&P)"));
    mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    mnuCopyItem = mnuEdit->addAction(QStringLiteral("コピー(&C)"));
    mnuCopyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrint_Click(); });
    connect(mnuCopyItem, &QAction::triggered, this, [this] { mnuCopyItem_Click(); });

    Grid = new FlexGrid(client());
    Grid->setObjectName(QStringLiteral("Grid"));   // the preview finds the grid it prints by this name
    Grid->onMouseDown = [this](int button, int shift, int x, int y) { Grid_MouseDown(button, shift, x, y); };

    Command1 = new QPushButton(QStringLiteral("戻る"), client());
    Command1->setAutoDefault(false);
    twips::resize(Command1, 1335, 615);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// The grid gets at least 100 data rows plus the heading row: 30 remnants give 101 rows, 140 give
// 141.
void frmZanRes::SetupRemnantGrid(int dataRows)
{
    Grid->setCols(7);
    Grid->setRows(std::max(dataRows, 100) + 1);
    Grid->setFixedCols(1);
    Grid->setFixedRows(1);

    // A column's width comes from its sample text times the factor, not from its heading, so a
    // longer kind of content needs a longer sample.
    struct Column { const char* header; int alignment; double factor; QString sample; };
    const QString sixteen(16, QLatin1Char('0'));
    const Column columns[] = {
        {"NO", 7, 1.5, QStringLiteral("999")},
        {"　　登録コード", 1, 1.2, sixteen},
        {"  　材質名", 1, 1.2, sixteen + QStringLiteral("[③パイプ]")},
        {"  断面サイズ", 1, 1.2, QStringLiteral("  断面サイズ")},
        {"Ｘ寸法 (mm)  ", 7, 1.5, QStringLiteral("Ｘ寸法　 (mm)")},
        {"Ｙ寸法 (mm)  ", 7, 1.5, QStringLiteral("Ｘ寸法　 (mm)")},
        {"残り枚数（本数）  ", 7, 1.5, QStringLiteral("残り枚数（本数）")},
    };
    int total = 0;
    for (int c = 0; c < 7; ++c) {
        const int width = gridedit::columnWidth(font(), columns[c].sample, columns[c].factor, this);
        Grid->setColAlignment(c, columns[c].alignment);
        Grid->setColWidth(c, width);
        Grid->setTextMatrix(0, c, QString::fromUtf8(columns[c].header));
        total += width;
    }
    Grid->setWidth(total + 300 + 3 * twips::perPixelX(this));
    Grid->setRowHeight(-1, kRowHeight);
}

void frmZanRes::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    setWindowTitle(AdjustCaption(windowTitle()));
    // The grid comes first because the form takes its width from it.
    SetupRemnantGrid();
    setWidthTwips(Grid->Width() + 5 * twips::perPixelX(this));
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Three quarters of the screen height: 1080 pixels give a form 810 pixels high, converted to
    // twips.
    if (s)
        setHeightTwips(s->geometry().height() * twips::perPixelY(this) * 3 / 4);
    centerForm();
    Tag = QStringLiteral("Init");
}

void frmZanRes::Form_Activate()
{
    if (Tag != QStringLiteral("Init"))
        return;
    fillList();
    Tag.clear();
}

void frmZanRes::fillList()
{
    const CommaTable remnants = ListRemainingRemnants();
    // Form_Load prepared 100 data rows, so a longer list needs the grid set up again before it is
    // filled.
    if (remnants.rows() > 100)
        SetupRemnantGrid(remnants.rows());
    // The table is read by field, then row, while the grid takes row, then column. Both count from
    // 1 here, so the heading row and column 0 are left alone.
    for (int r = 1; r <= remnants.rows(); ++r)
        for (int f = 1; f <= 6; ++f)
            Grid->setTextMatrix(r, f, remnants(f, r));
}

void frmZanRes::Form_Resize()
{
    // A minimised window must not be forced up to the minimum size.
    if (isMinimized())
        return;
    // The minimum size is applied first, so that the positions below are worked out from the
    // corrected size.
    if (widthTwips() < 6360)
        setWidthTwips(6360);
    if (heightTwips() < 2085)
        setHeightTwips(2085);
    twips::move(Grid, 0, 0);
    Grid->setWidth(scaleWidthTwips());
    // The button is placed before the grid's height is set, because that height is measured from
    // the button's top.
    twips::move(Command1, scaleWidthTwips() - twips::width(Command1) - 50,
                scaleHeightTwips() - twips::height(Command1) - 50);
    // The grid shows whole rows only. With rows of 315 twips and the button at 7000, 6950 / 315
    // gives 22 rows, so 6930 twips plus 3 pixels. The lower bounds prevent a division by zero and
    // a negative height.
    const int rowHeight = std::max(Grid->RowHeight(0), 1);
    const int rows = std::max(twips::top(Command1) - 50, 0) / rowHeight;
    Grid->setHeight(rows * rowHeight + 3 * twips::perPixelY(this));
}

void frmZanRes::Form_KeyDown(int& keyCode, int shift)
{
    // 67 is the C key; anything but Ctrl+C is left to the normal handling.
    if (keyCode != 67 || !(shift & forms::CtrlKey))
        return;
    int s = shift;
    // A selection ending at row 0, column 0 counts as none in the grid, and the widget with the
    // focus is used instead.
    if (Grid->RowSel() != 0 || Grid->ColSel() != 0)
        ClipboardKeys(Grid, keyCode, s);
    else
        ClipboardKeys(QApplication::focusWidget(), keyCode, s);
}

void frmZanRes::Grid_MouseDown(int button, int, int x, int y)
{
    if (button != 2)
        return;
    // The grid reports the mouse in twips, but mapToGlobal works in pixels.
    const QPoint at(twips::toPixelsX(x, Grid), twips::toPixelsY(y, Grid));
    mnuEdit->popup(Grid->mapToGlobal(at));
}

void frmZanRes::mnuCopyItem_Click()
{
    // Plays Ctrl+C through the key handler, so menu and keyboard choose the source of the copy in
    // the same way.
    int keyCode = 67;
    Form_KeyDown(keyCode, forms::CtrlKey);
}

void frmZanRes::mnuPrint_Click()
{
    // Has to be set before the modal call, which does not return until the form is done.
    appState().PrintKind = 30;
    openForm(QStringLiteral("frmAna3"), forms::ShowMode::Modal);
    // frmAna3 may still be loaded after its modal show, so it is looked up by name and unloaded.
    for (forms::Form* f : forms::loadedForms())
        if (f->formName() == QStringLiteral("frmAna3"))
            f->unload();
}

void frmZanRes::Command1_Click() { unload(); }
