/*
 * Shows the run window and carries out one optimiser run inside its first activation. Form_Load
 * reads the item names and cutting conditions into public members, then Form_Activate picks the
 * driver by model kind, blocks until it returns and unloads the window. Meanwhile the driver
 * reports through the observer overrides, which turn label names into widgets. Since the run
 * blocks the window, key presses and unload requests reach it when letEventsRun is called; they
 * only set flags. The drivers are shared by all windows and must be installed before the first
 * activation.
 */
#include "frm_ana2.h"

#include <QApplication>

#include "app_state.h"
#include "busy_cursor.h"
#include "event_pump.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "frm_menu.h"
#include "item_names_file.h"
#include "message_box.h"
#include "model_title_file.h"
#include "picture_box.h"
#include "twips.h"

namespace {

// The static is built on first use, so a driver can be installed whatever the order of static
// initialisation. The reference lets setRunDrivers replace it.
frmAna2::RunDriver& plateDriver()
{
    static frmAna2::RunDriver d;
    return d;
}

frmAna2::RunDriver& barDriver()
{
    static frmAna2::RunDriver d;
    return d;
}

// A width of 0 means the label takes its size from its text; the height is then ignored.
QLabel* makeLabel(QWidget* parent, int left, int top, int width = 0, int height = 0, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    if (width > 0)
        twips::setGeometry(label, left, top, width, height);
    else
        twips::move(label, left, top);
    if (width == 0)
        label->adjustSize();
    return label;
}

void makeGrey(QLabel* label)
{
    // Without this a label does not paint its Window colour, and the grey would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(p);
}

}  // namespace

void frmAna2::setRunDrivers(RunDriver plate, RunDriver bar)
{
    plateDriver() = std::move(plate);
    barDriver() = std::move(bar);
}

bool frmAna2::hasRunDrivers() { return plateDriver() && barDriver(); }

frmAna2::frmAna2() : Form(QStringLiteral("frmAna2"))
{
    setWindowTitle(QStringLiteral("【板取り実行】"));
    // CustomizeWindowHint drops the default decorations, so only the title and close box listed
    // here appear, with no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    KeyPreview = true;

    Frame1 = new QGroupBox(QStringLiteral("板取状況"), client());
    twips::setGeometry(Frame1, 120, 240, 7575, 1815);
    Label6 = makeLabel(Frame1, 120, 240);
    Label2 = makeLabel(Frame1, 2400, 240, 1260, 180, QStringLiteral("定板の使用枚数"));
    Label3 = makeLabel(Frame1, 4380, 240, 735, 180, QStringLiteral("歩留まり"));
    Label4 = makeLabel(Frame1, 5880, 240, 1455, 180, QStringLiteral("切り板の残り枚数"));
    Label5.add(0, makeLabel(Frame1, 120, 720));
    Label7.add(0, makeLabel(Frame1, 2400, 720, 1215, 495));
    Label8.add(0, makeLabel(Frame1, 4080, 720, 1455, 495));
    Label9 = makeLabel(Frame1, 6120, 720, 1095, 495);
    makeGrey(Label7(0));
    makeGrey(Label8(0));
    makeGrey(Label9);
    Label1.add(0, makeLabel(Frame1, 120, 1440));
    Label1.add(1, makeLabel(Frame1, 2280, 1440));

    ProgressBar1 = new QProgressBar(client());
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    twips::setGeometry(ProgressBar1, 120, 2160, 7575, 375);

    StatusBar = new PictureBox(client());
    StatusBar->hide();

    Label10 = makeLabel(client(), 120, 2760, 7575, 255);
    QPalette red = Label10->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label10->setPalette(red);

    resize(twips::toPixelsX(7815, this), twips::toPixelsY(3195, this));
}

void frmAna2::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    SetModelCaption(this);
    ApplicationState& s = appState();
    QString title, company;
    ReadWriteTitleFile(0, s.ModelKind, title, company);
    ReadWriteItemNames(0, ItemNames);
    ReadWriteCuttingConditions(0, Conditions);
    // Fixes the size the constructor set, so it has to follow any change of size.
    setFixedSize(size());
    centerForm();
    // The flag lives in the shared state, so an ESC from an earlier run would otherwise still
    // count.
    s.AbortRequested = 0;
    Label10->hide();
    // The headings given in the constructor are blanked here and stay empty until setCaption
    // writes them.
    Label2->clear();
    Label3->clear();
    Label4->clear();
}

void frmAna2::Form_Activate()
{
    // The window runs once, on its first activation; activations during the run (the window
    // coming back to the front after a box) change nothing.
    if (m_started)
        return;
    // Set before the driver starts, because its calls to letEventsRun can deliver another
    // activation while this one is still on the stack.
    m_started = true;
    ApplicationState& s = appState();

    busycursor::setBusy(true);
    m_running = true;
    // RunCompleted stays 0 for the whole run and becomes -1 only when the driver returns true.
    s.RunCompleted = 0;
    const bool ok = s.ModelKind == 0 ? CntxVOKTxEXEC1() : CntxVOKTxEXEC2();
    s.RunCompleted = ok ? -1 : 0;
    // From here on an unload no longer counts as a stop request.
    m_running = false;
    // In a batch no box appears, so the batch does not wait for an answer between models.
    if (ok && s.BatchRunning == 0)
        msgbox::show(msgbox::kProgramTitle, QStringLiteral("計算終了"), msgbox::Buttons::Ok, msgbox::Icon::Information);
    busycursor::setBusy(false);
    unload();

    // The results of the model are there now: the model menu offers them. A menu that is not
    // loaded shows its results button enabled when it is next loaded.
    if (auto* menu = dynamic_cast<frmMenu*>(forms::find(QStringLiteral("frmMenu"))))
        menu->Command1(2)->setEnabled(true);
}

bool frmAna2::CntxVOKTxEXEC1() { return runDriver(true); }
bool frmAna2::CntxVOKTxEXEC2() { return runDriver(false); }

// A missing driver counts as a failed run; outside a batch a box names the routine concerned.
bool frmAna2::runDriver(bool plate)
{
    const RunDriver& driver = plate ? plateDriver() : barDriver();
    if (!driver) {
        if (appState().BatchRunning == 0)
            msgbox::show(msgbox::kProgramTitle,
                         QStringLiteral("この処理（%1）はまだ用意されていません。")
                             .arg(plate ? QStringLiteral("CntxVOKTxEXEC1") : QStringLiteral("CntxVOKTxEXEC2")),
                         msgbox::Buttons::Ok, msgbox::Icon::Information);
        return false;
    }
    return driver(*this);
}

void frmAna2::Form_KeyPress(int& keyAscii)
{
    ApplicationState& s = appState();
    // 27 is ESC. Outside a batch it does nothing here; in a batch the current run goes on, since
    // m_stopRequested is left alone.
    if (keyAscii == 27 && s.BatchRunning != 0) {
        Label10->setText(QStringLiteral("この解析が終了した後に、全モデルデータ解析を中断します。"));
        Label10->show();
        s.AbortRequested = -1;
    }
}

void frmAna2::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // The close box is refused whether or not a run is going.
    if (mode == forms::UnloadMode::ControlMenu) {
        cancel = true;
        return;
    }
    // Any other unload (the desktop session ending) goes through; a run still going ends at
    // its next step.
    if (m_running)
        m_stopRequested = true;
}

void frmAna2::Form_Resize()
{
    // The panel takes the top and height of ProgressBar1 but the full width of the window.
    twips::setGeometry(StatusBar, 0, twips::top(ProgressBar1), scaleWidthTwips(), twips::height(ProgressBar1));
}

// For the label arrays only element 0 can be reached, so Label1(1) cannot be set through the
// observer. A value outside the list gives nullptr, which the callers ignore.
QLabel* frmAna2::labelOf(Label label) const
{
    switch (label) {
    case Label::Label1: return Label1(0);
    case Label::Label2: return Label2;
    case Label::Label3: return Label3;
    case Label::Label4: return Label4;
    case Label::Label5: return Label5(0);
    case Label::Label6: return Label6;
    case Label::Label7: return Label7(0);
    case Label::Label8: return Label8(0);
    case Label::Label9: return Label9;
    }
    return nullptr;
}

void frmAna2::setCaption(Label label, const QString& caption)
{
    QLabel* l = labelOf(label);
    if (!l)
        return;
    l->setText(caption);
    // The labels without a fixed size grow with their text.
    if (l == Label6 || l == Label5(0) || l == Label1(0))
        l->adjustSize();
}

void frmAna2::setVisible(Label label, bool visible)
{
    if (QLabel* l = labelOf(label))
        l->setVisible(visible);
}

// The panel lies over ProgressBar1, so it is raised when shown.
void frmAna2::showProgress(bool visible)
{
    StatusBar->setVisible(visible);
    if (visible)
        StatusBar->raise();
}

void frmAna2::drawProgress(double percent, const QString& text) { DrawProgress(*StatusBar, percent, text); }

// The qualified name is needed: a plain repaint() would call this override again without end.
void frmAna2::repaint() { QWidget::repaint(); }

void frmAna2::warning(const QString& text, const QString& title)
{
    msgbox::show(title, text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
}

void frmAna2::letEventsRun() { events::doEvents(); }
