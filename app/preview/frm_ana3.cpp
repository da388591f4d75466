/*
 * Shows a printout on screen and sends it to the printer or the clipboard. Loading fixes the kind
 * of printout, the first activation builds it, and buildDocument reaches back into the form
 * through the callbacks of host(). Tag carries the state between events: "Init" until the first
 * build has run, "x" when the printer dialog asks for a new one. Events can be handled while a
 * build runs, so m_building blocks a second build and puts off a close until the first has ended.
 */
#include "frm_ana3.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "app_state.h"
#include "busy_cursor.h"
#include "event_pump.h"
#include "flex_grid.h"
#include "form_helpers.h"
#include "frm_printer_set.h"
#include "print_document.h"
#include "print_output.h"
#include "print_preview_view.h"
#include "start_up.h"
#include "twips.h"

namespace {

// A geometry in twips that never goes below zero (the window may be smaller than its parts).
void place(QWidget* w, int left, int top, int width, int height)
{
    twips::setGeometry(w, left, top, std::max(0, width), std::max(0, height));
}

QPushButton* makeButton(const char* caption, QWidget* parent, int top)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setAutoDefault(false);
    twips::setGeometry(b, 210, top, 2295, 345);
    return b;
}

}  // namespace

frmAna3::frmAna3() : Form(QStringLiteral("frmAna3"))
{
    setWindowTitle(QStringLiteral("結果確認"));

    Frame3 = new QGroupBox(QStringLiteral("プレビュー"), client());
    twips::setGeometry(Frame3, 0, 0, 7185, 8655);

    Frame1 = new QGroupBox(QStringLiteral("倍率設定"), Frame3);
    twips::setGeometry(Frame1, 210, 300, 2325, 2325);
    struct Zoom { const char* caption; int left, top, width; };
    // The order is the meaning: Option1_Click reads the position as fit (0), as a multiple of 25 %
    // (1 to 8), as thumbnails (9) or as two pages (10).
    const Zoom zooms[] = {
        {"全体表示", 180, 270, 1245}, {"25%", 180, 540, 1000},  {"50%", 180, 810, 1000},
        {"75%", 180, 1080, 1000},     {"100%", 180, 1350, 1000}, {"125%", 1170, 540, 1000},
        {"150%", 1170, 810, 1000},    {"175%", 1170, 1080, 1000}, {"200%", 1170, 1350, 1000},
        {"サムネイル表示", 180, 1620, 1845}, {"２ページ表示", 180, 1890, 1845},
    };
    for (int i = 0; i < 11; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(zooms[i].caption), Frame1);
        twips::setGeometry(option, zooms[i].left, zooms[i].top, zooms[i].width, 255);
        Option1.add(i, option);
    }
    // The clicked signal is not sent by setChecked, so code that picks an option has to call
    // Option1_Click itself.
    Option1.connectEach(&QRadioButton::clicked, this, [this](int index) { Option1_Click(index); });

    Frame2 = new QGroupBox(QStringLiteral("表示ページ"), Frame3);
    twips::setGeometry(Frame2, 210, 2760, 2325, 1065);
    HScroll1 = new forms::ScrollBar(Qt::Horizontal, Frame2);
    twips::setGeometry(HScroll1, 120, 660, 2055, 285);
    HScroll1->setRange(0, 0);
    HScroll1->setPageStep(1);
    // The handler uses Label1 and Printer1, which are created further down, so the bar's value
    // must not change between here and there.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    Label1 = new QLabel(Frame2);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    twips::setGeometry(Label1, 1380, 240, 795, 345);

    Ok = makeButton("全印刷", Frame3, 3930);
    PrintPage = makeButton("頁印刷", Frame3, 4380);
    PrintClipB = makeButton("クリップボードにコピー", Frame3, 4830);
    CmndPrnSet = makeButton("プリンタ設定", Frame3, 5280);
    Cancel = makeButton("戻る", Frame3, 5730);
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(PrintPage, &QPushButton::clicked, this, [this] { PrintPage_Click(); });
    connect(PrintClipB, &QPushButton::clicked, this, [this] { PrintClipB_Click(); });
    connect(CmndPrnSet, &QPushButton::clicked, this, [this] { CmndPrnSet_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });

    Printer1 = new PrintPreviewView(Frame3);
    twips::setGeometry(Printer1, 2640, 360, 4365, 3645);

    Label2 = new QLabel(client());
    twips::setGeometry(Label2, 0, 6720, 8535, 345);

    resize(twips::toPixelsX(9495, this), twips::toPixelsY(9975, this));
}

PrintDocument& frmAna3::document()
{
    return Printer1->document();
}

// The callbacks check a guarded pointer, but the observer is passed as a plain pointer to a
// member, so the host must not be used once the form is gone.
PreviewHost frmAna3::host()
{
    QPointer<frmAna3> self(this);
    return PreviewHost{
        document(),
        Conditions,
        [self](const QString& caption) {
            if (self)
                self->setWindowTitle(caption);
        },
        [self] {
            // Never inside the build that asks: the form goes once the build has returned.
            if (self)
                QMetaObject::invokeMethod(self, [self] { if (self) self->unload(); }, Qt::QueuedConnection);
        },
        &m_observer,
        [](const QString& formName) {
            // The grid "Grid" of the loaded form beneath the preview, read through a guard so
            // that a form gone meanwhile reads as an empty grid.
            forms::Form* form = forms::find(formName);
            // The search goes by object name, so a source form has to name its FlexGrid "Grid";
            // without one the default SourceGrid is returned.
            QPointer<FlexGrid> grid = form ? form->findChild<FlexGrid*>(QStringLiteral("Grid")) : nullptr;
            if (!grid)
                return SourceGrid();
            return SourceGrid([grid] { return grid ? grid->Rows() : 0; },
                              [grid](int row, int col) { return grid ? grid->TextMatrix(row, col) : QString(); });
        },
    };
}

void frmAna3::Form_Load()
{
    Tag = QStringLiteral("Init");
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        // Nine tenths of the screen: 1920 pixels at 15 twips each are 28800 twips, which gives
        // 25920.
        setWidthTwips(int(s->geometry().width() * twips::perPixelX(this) * 4.5 / 5));
        setHeightTwips(int(s->geometry().height() * twips::perPixelY(this) * 4.5 / 5));
    }
    Label1->setText(QString());
    centerForm();

    const ApplicationState& st = appState();
    // The kind is copied because a rebuild has to make the same printout even if the application
    // state has changed since.
    PreviewKind = previewKindFor(st.PrintKind, st.ModelKind);
    if (isResultReport(PreviewKind))
        ReadWriteCuttingConditions(0, Conditions);

    // Maximised; the centred 90 % size is the one it takes when the user restores it.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmAna3::Form_Activate()
{
    // Tag is cleared only after the build, so an activation handled during the build still finds
    // "Init" and is stopped by m_building. An "x" from the printer dialog is left for
    // CmndPrnSet_Click.
    if (Tag != QLatin1String("Init") || m_building)
        return;
    // Paints the window at once, since the build that follows holds up the normal painting.
    repaint();
    BuildPreview();
    Tag.clear();
}

void frmAna3::setCommandsEnabled(bool enabled)
{
    // The casts give the list one element type. Disabling Frame1 disables the zoom options inside
    // it too.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(HScroll1),
                       static_cast<QWidget*>(Ok), static_cast<QWidget*>(PrintPage),
                       static_cast<QWidget*>(PrintClipB), static_cast<QWidget*>(CmndPrnSet),
                       static_cast<QWidget*>(Cancel)})
        w->setEnabled(enabled);
}

void frmAna3::BuildPreview()
{
    if (m_building)
        return;
    // Set before the first call that can let events through, so that a close or an activation
    // arriving from there is already held back.
    m_building = true;
    setCommandsEnabled(false);
    PrintDocument& prn = document();
    {
        // The printers are asked about once for the default printer and the paper check.
        const printoutput::PrinterQueryScope oneAnswer;
        // This may fill in PrnDeviceName, so it comes before the settings are applied to the
        // document.
        takeDefaultPrinter();
        applyPrinterSettings(prn, [] { events::doEvents(); });
    }

    PreviewHost h = host();
    BuildResult result;
    if (isResultReport(PreviewKind)) {
        busycursor::Scope busy;
        Label2->setText(PreviewKind == 2 ? QStringLiteral("板取り結果の印刷プレビュー作成中．．．")
                                         : QStringLiteral("棒取り結果の印刷プレビュー作成中．．．"));
        result = buildDocument(PreviewKind, h);
        Label2->setText(QString());
    } else {
        result = buildDocument(PreviewKind, h);
    }
    m_building = false;
    setCommandsEnabled(true);

    // When nothing was built, the zoom and the range of the page bar stay as they were.
    if (result == BuildResult::Built) {
        Option1(0)->setChecked(true);
        Option1_Click(0);
        const PageScrollRange range = pageScrollRange(PreviewKind, prn.PageCount());
        {
            // Setting range and value could each fire the change handler with the bar half set up.
            // It is called once afterwards instead, which also shows the new document when the
            // value is the same as before and no signal would come.
            const QSignalBlocker block(HScroll1);
            HScroll1->setRange(range.minimum, range.maximum);
            HScroll1->setValue(range.value);
        }
        HScroll1_Change();
    }
    // The commands were disabled while building, which took the focus away: the page bar gets
    // it back, so the keys page the new document.
    HScroll1->setFocus();

    // A close asked for while the build ran goes through now, after this handler has returned.
    if (m_closeAfterBuild) {
        // With this flag and m_building both cleared, the queued unload is not put off a second
        // time.
        m_closeAfterBuild = false;
        const forms::UnloadMode mode = m_deferredMode;
        QPointer<frmAna3> self(this);
        QMetaObject::invokeMethod(this, [self, mode] { if (self) self->unload(mode); }, Qt::QueuedConnection);
    }
}

void frmAna3::Option1_Click(int Index)
{
    (void)Index;   // the first selected option counts, whichever was clicked
    // Stays 0, the fitted view, when no option is checked.
    int selected = 0;
    for (int i = 0; i <= 10; ++i) {
        if (Option1(i)->isChecked()) {
            selected = i;
            break;
        }
    }
    const PrintDocument& prn = document();
    if (selected == 0) {
        // The fit depends on the present size of the view, so it has to be worked out again after
        // each resize.
        Printer1->setZoom(fitZoom(twips::width(Printer1), twips::height(Printer1), prn.PageWidth(),
                                  prn.PageHeight()));
    } else if (selected <= 8) {
        // Option 3 gives 75 and option 8 gives 200.
        Printer1->setZoom(selected * 25.0);
    } else {
        Printer1->setPreviewMode(selected == 9 ? PrintPreviewView::Thumbnails : PrintPreviewView::TwoPages);
    }
}

void frmAna3::HScroll1_Change()
{
    Label1->setText(QString::number(HScroll1->value()));
    // The page is worked out from the bar's minimum as well as its value, so the range has to be
    // in place before this runs.
    Printer1->setPreviewPage(pageForScrollValue(HScroll1->minimum(), HScroll1->value()));
}

void frmAna3::takeLateDefaultPrinter()
{
    // Goes on only if the document was built without a device and no printer has been picked
    // since; otherwise the document stands as it is.
    if (!document().Device().isEmpty() || !appState().PrnDeviceName.isEmpty())
        return;
    takeDefaultPrinter();
    // Without a name there is nothing to gain from a new build, and the existing document is kept.
    if (!appState().PrnDeviceName.isEmpty())
        BuildPreview();
}

void frmAna3::Ok_Click()
{
    // Comes before PageCount is read, because a rebuild can change the number of pages.
    takeLateDefaultPrinter();
    printoutput::printDocument(document(), 1, document().PageCount(), this);
}

void frmAna3::PrintPage_Click()
{
    // Read first because a rebuild puts the page bar back to its starting value, and the view with
    // it.
    const int page = Printer1->PreviewPage();   // the page shown, also when built again
    takeLateDefaultPrinter();
    printoutput::printDocument(document(), page, page, this);
}

void frmAna3::PrintClipB_Click()
{
    // The page is copied from the document as it stands, with no check for a late default printer.
    printoutput::copyPageToClipboard(document(), Printer1->PreviewPage());
}

void frmAna3::CmndPrnSet_Click()
{
    QPointer<frmAna3> self(this);
    openForm(QStringLiteral("frmPrinterSet"), forms::ShowMode::Modal);
    // The form may have been destroyed while the dialog was open, and its members must not be
    // touched then.
    if (!self)
        return;
    // The dialog's OK sets "x" and its cancel leaves Tag alone, so cancelling builds nothing.
    if (Tag == QLatin1String("x"))
        BuildPreview();
    // Otherwise a later cancelled dialog would still find "x" and start a build.
    Tag.clear();
}

void frmAna3::Cancel_Click()
{
    // Kinds below 10 bring the menu back before the preview goes; the others only close.
    if (PreviewKind < 10)
        openForm(QStringLiteral("frmMenu"));
    unload();
}

void frmAna3::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    if (m_building) {
        // Never torn down under a running build: the close follows when the build ends.
        cancel = true;
        m_closeAfterBuild = true;
        // The mode is kept so that a close from the title bar, once repeated after the build,
        // still takes the path through Cancel_Click.
        m_deferredMode = mode;
        return;
    }
    // Closing from the title bar does the same as the 戻る button, menu included.
    if (mode == forms::UnloadMode::ControlMenu)
        Cancel_Click();
}

void frmAna3::Form_Resize()
{
    if (m_inResize)
        return;
    // The size corrections below can raise another resize event. The flag drops that one, and the
    // rest of this pass reads the corrected size.
    m_inResize = true;
    if (!isMinimized()) {
        const int labelHeight = twips::height(Label2);
        // With the sizes from the constructor this is 3930 + 345 + 345 + 120 = 4740 twips.
        const int minHeight = twips::top(Ok) + twips::height(Ok) + labelHeight + 120;
        // The minimum is for the inner area, so the difference between outer and inner height is
        // added before the window is set.
        if (minHeight > scaleHeightTwips())
            setHeightTwips(minHeight + (heightTwips() - scaleHeightTwips()));
        const int minWidth = twips::left(Frame1) + twips::width(Frame1) + 1024;
        if (minWidth > scaleWidthTwips())
            setWidthTwips(minWidth + (widthTwips() - scaleWidthTwips()));

        place(Frame3, 120, 120, scaleWidthTwips() - 240, scaleHeightTwips() - labelHeight - 240);
        const int left = twips::left(Frame1) + twips::width(Frame1) + 120;
        const int top = twips::top(Frame1);
        // Positions count from Frame3, the view's parent: the left edge is 210 + 2325 + 120 =
        // 2655, and 120 twips stay free at the right and bottom.
        place(Printer1, left, top, twips::width(Frame3) - left - 120, twips::height(Frame3) - top - 120);
        // The argument is ignored, so this applies the user's chosen zoom again and refits only if
        // the fitted view is selected.
        Option1_Click(0);
        if (HScroll1->isVisible())
            HScroll1->setFocus();
    }
    // Done for a minimised window too, as the label depends only on the inner size.
    twips::setWidth(Label2, scaleWidthTwips());
    twips::setTop(Label2, scaleHeightTwips() - twips::height(Label2));
    m_inResize = false;
}

// Has to run before either form is opened by name, as CmndPrnSet_Click does with frmPrinterSet.
void registerPreviewForms()
{
    forms::registerForm(QStringLiteral("frmAna3"), [] { return new frmAna3; });
    registerPrinterSetForm();
    registerPreviewPrintouts();
}
