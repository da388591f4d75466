/*
 * Drives the print preview form frmAna3 from opening to closing: the build of its document,
 * paging, zoom, focus, copying, printing, printer settings and resizing. A test sets the print
 * kind in the shared application state and shows the form, whose first activation calls the
 * matching entry of previewPrintouts() to fill the document. The Preview fixture puts simple table
 * and report printouts there, and tests of the real ones call registerPreviewPrintouts() before
 * opening. Application state, printout hooks and printer sources are global, so the fixture sets
 * them up and puts hooks and sources back after each test.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "app_state.h"
#include "clipboard_service.h"
#include "drawing_primitives.h"
#include "file_dialogs.h"
#include "flex_grid.h"
#include "form.h"
#include "frm_ana3.h"
#include "frm_printer_set.h"
#include "gui_fixture.h"
#include "gui_support.h"
#include "message_box.h"
#include "optimiser_forms.h"
#include "cutlist_forms.h"
#include "preview_build.h"
#include "print_document.h"
#include "print_output.h"
#include "print_preview_view.h"
#include "test_support.h"
#include "twips.h"

namespace {

// Five rounds of events here, not the usual three.
void drain() { testsupport::drain(5); }

// A form that only notes that it was shown, and may act on its activation.
class Probe : public forms::Form {
public:
    Probe(const QString& name, int* shown, std::function<void(Probe*)> onActivate = {})
        : Form(name), m_shown(shown), m_onActivate(std::move(onActivate)) {}

protected:
    // Loading is what is counted, so a form that is loaded anew each time it is shown adds one per
    // showing. The counter belongs to the test and must outlive the form.
    void Form_Load() override { ++*m_shown; }
    void Form_Activate() override
    {
        // The callback may unload this form, as the printer settings probe does, so nothing may
        // follow the call.
        if (m_onActivate)
            m_onActivate(this);
    }

private:
    int* m_shown;
    std::function<void(Probe*)> m_onActivate;
};

// A stand-in for an editor or list beneath the preview: a form of that name with a grid "Grid".
class FakeView : public forms::Form {
public:
    FakeView(const QString& name) : Form(name)
    {
        Grid = new FlexGrid(client());
        // The printouts find the grid by this object name, not by its type or by the member below.
        Grid->setObjectName(QStringLiteral("Grid"));
        // Column 0 holds the row numbers, which leaves columns 1 to 6 for the six texts loadView
        // is given.
        Grid->setCols(7);
        Grid->setRows(101);
    }
    FlexGrid* Grid;
};

// The test printout of a table: three pages with frame, page number and a line of text.
void testTable(PreviewHost& host)
{
    PrintDocument& prn = host.Printer1;
    prn.StartDoc();
    for (int16_t page = 1; page <= 3; ++page) {
        // StartDoc has already opened page 1, so a break is needed only from the second page on.
        if (page > 1)
            prn.NewPage();
        double l = 0, t = 0, r = 0, b = 0;
        // Fills in the four edges that the line of text below is placed from, so it has to come
        // first.
        PrnPageFrame(prn, QStringLiteral("材料種別一覧"), l, t, r, b, 1);
        PrintPageNumber(prn, page);
        prn.setFontSize(9);
        PrnText(prn, l + MmToTwips(10), t + MmToTwips(10), QStringLiteral("SS400 頁%1").arg(page), 0, 0, 0);
    }
    prn.EndDoc();
    // The caption callback is optional, and calling an empty std::function would throw.
    if (host.setCaption)
        host.setCaption(QStringLiteral("材料種別一覧"));
}

// The test result report: cover and `listPages` numbered pages; it notes its passes and runs
// `during` in each pass (while the build is running).
struct TestReport {
    // Must be set before the form is opened, as the first build already reads it. With 0 the
    // counting pass returns 0 and no drawing pass follows.
    int listPages = 4;
    // Holds the value of pages at the start of each pass: {0, 4} means one counting pass and then
    // one drawing pass told of 4 pages.
    std::vector<int16_t> passes;
    std::function<void()> during;

    // Called with pages at 0 it only counts, and called with the count it draws. Both passes run
    // the same loop and hand the number of list pages back in pages, so the total is known when
    // "1/  4" is printed. The cover is not part of that number.
    void operator()(PreviewHost& host, int16_t& pages)
    {
        passes.push_back(pages);
        // Runs after the pass has been noted, so a callback can tell from the length of passes
        // which pass it is in.
        if (during)
            during();
        PrintDocument& prn = host.Printer1;
        const bool drawing = pages > 0;
        if (drawing)
            prn.StartDoc();
        int16_t j = 0;
        double l = 0, t = 0, r = 0, b = 0;
        for (int k = 0; k < listPages; ++k) {
            // The page opened by StartDoc stays as the cover, so the first list page needs a break
            // too. Four list pages make a document of five.
            if (drawing)
                prn.NewPage();
            // pages doubles as the frame's draw flag: 0 returns the edges only, a positive count
            // draws the frame.
            PrnPageFrame(prn, QStringLiteral("板取り結果リスト"), l, t, r, b, pages);
            ++j;
            // The frame's top edge is passed as the lower limit, which puts the number above the
            // frame at its right end.
            if (drawing)
                PrintPageNumber(prn, j, pages, r, t);
        }
        if (drawing)
            prn.EndDoc();
        pages = j;
    }
};

class Preview : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        appState().PrnDeviceName.clear();   // no printer: printing offers a PDF file
        registerPreviewForms();
        // Going back from a result report shows the menu, so a probe stands in for it and
        // menuShown tells whether that happened.
        registerStandIn(QStringLiteral("frmMenu"), [this] { return new Probe(QStringLiteral("frmMenu"), &menuShown); });
        // Dropped at the end too: the preview's forms and those some tests register.
        for (const char* n : {"frmAna3", "frmPrinterSet", "frmInpDef1", "frmInpDef2", "frmInpDef3", "frmInp3", "frmInp4",
                              "frmInp5", "frmZanRes"})
            testForms << QString::fromLatin1(n);
        previewPrintouts().PrintStockTypeTable = testTable;
        // The lambdas call the fixture's own report objects, so a test can change listPages or
        // during up to the moment it opens the form, and read passes afterwards.
        previewPrintouts().PrintPlateResult = [this](PreviewHost& h, int16_t& p) { plate(h, p); };
        previewPrintouts().PrintBarResult = [this](PreviewHost& h, int16_t& p) { bar(h, p); };
    }
    void TearDown() override
    {
        // The forms go first, while the hooks and the counters they use are still there. The hooks
        // hold a pointer to this fixture and must not outlast it, so the table is replaced by an
        // empty one.
        unloadForms(5);
        GuiFixture::TearDown();
        previewPrintouts() = PreviewPrintouts();
        PrintDocument::setPaperQuery(nullptr);
        printoutput::setPrinterSource({});
    }

    // Opens the preview for a print kind and lets its first activation build it.
    frmAna3* open(int16_t printKind)
    {
        // The form takes its kind from the shared state when it opens, so this has to be set
        // before it is shown.
        appState().PrintKind = printKind;
        EXPECT_TRUE(forms::show(QStringLiteral("frmAna3")));
        drain();
        // Gives null if the form has already gone, so callers check the result before using it.
        return static_cast<frmAna3*>(forms::find(QStringLiteral("frmAna3")));
    }

    // A loaded stand-in of the form with a row of texts in row 1 (columns 1 and on).
    FakeView* loadView(const char* name, const QStringList& row)
    {
        const QString n = QString::fromLatin1(name);
        // The factory holds its own copy of the name, because it is called later by the form
        // registry.
        registerStandIn(n, [n] { return new FakeView(n); });
        // Loading is enough for the printouts to find the form. It is not shown, so the preview
        // stays in front.
        auto* view = static_cast<FakeView*>(forms::load(n));
        for (int c = 0; c < row.size(); ++c)
            view->Grid->setTextMatrix(1, c + 1, row[c]);
        return view;
    }
    // The texts of the preview's document.
    static QStringList documentTexts(frmAna3* f)
    {
        // Collects the texts of all pages in drawing order. Pages count from 1, and lines, boxes
        // and other operations are passed over.
        QStringList out;
        for (int p = 1; p <= f->document().PageCount(); ++p)
            for (const PrintDocument::Op& op : f->document().page(p).ops)
                if (op.kind == PrintDocument::Op::Text)
                    out << op.text;
        return out;
    }

    int menuShown = 0;
    TestReport plate, bar;
};

TEST_F(Preview, TablePrintoutOpensFittedPagesWithTheScrollBarAndCopiesThePageShown)
{
    frmAna3* f = open(10);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PreviewKind, 10);
    EXPECT_TRUE(f->Tag.isEmpty());
    EXPECT_TRUE(f->isMaximized());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("材料種別一覧"));   // the printout's title stays
    PrintDocument& doc = f->document();
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(pageMargins().PageMarginLeft, 1418);   // portrait margins
    EXPECT_TRUE(doc.dumpPage(2).contains(QStringLiteral("\"Page:  2\"")));

    // Fit zoom: the whole page in the view.
    EXPECT_TRUE(f->Option1(0)->isChecked());
    // Works the zoom out from the same four sizes as the form. The two checks after it make sure
    // that the page really fits at that percentage.
    const int zoom = fitZoom(twips::width(f->Printer1), twips::height(f->Printer1), doc.PageWidth(), doc.PageHeight());
    EXPECT_GT(zoom, 0);
    EXPECT_EQ(f->Printer1->Zoom(), zoom);
    EXPECT_LE(doc.PageWidth() * zoom / 100, twips::width(f->Printer1));
    EXPECT_LE(doc.PageHeight() * zoom / 100, twips::height(f->Printer1));

    // Paging: 1 to 3.
    EXPECT_EQ(f->HScroll1->minimum(), 1);
    EXPECT_EQ(f->HScroll1->maximum(), 3);
    EXPECT_EQ(f->HScroll1->value(), 1);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("1"));
    // Moving the bar has to update both the label and the page shown, as the copy further down
    // takes whatever page is on view.
    f->HScroll1->setValue(3);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("3"));
    EXPECT_EQ(f->Printer1->PreviewPage(), 3);

    // Zoom choices.
    QTest::mouseClick(f->Option1(4), Qt::LeftButton);
    EXPECT_EQ(f->Printer1->Zoom(), 100);
    QTest::mouseClick(f->Option1(9), Qt::LeftButton);
    // This option changes the preview mode rather than the zoom. The fit option must therefore put
    // back both, the zoom and mode 0.
    EXPECT_EQ(f->Printer1->PreviewMode(), 1);
    QTest::mouseClick(f->Option1(0), Qt::LeftButton);
    EXPECT_EQ(f->Printer1->Zoom(), zoom);
    EXPECT_EQ(f->Printer1->PreviewMode(), 0);

    // Copy: the page shown (3) as an A4 portrait picture.
    QTest::mouseClick(f->PrintClipB, Qt::LeftButton);
    const QImage copied = clip.image();
    ASSERT_FALSE(copied.isNull());
    // Compares the shape only, about 1.414 to 1, since the size in pixels depends on the
    // resolution of the picture.
    EXPECT_NEAR(double(copied.height()) / copied.width(), 16838.0 / 11906.0, 0.01);

    // The close box acts as 戻る: the table preview goes and shows no other form.
    f->close();
    drain();
    EXPECT_EQ(forms::find(QStringLiteral("frmAna3")), nullptr);
    // Table previews go back to the form beneath them, so the menu must not be loaded here.
    EXPECT_EQ(menuShown, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

// The page bar has the focus after every build and pages by the keys a scroll bar answers; it
// stands in the tab order between the zoom options and 全印刷.
TEST_F(Preview, TheScrollBarHasTheFocusAfterEachBuildAndPagesByKeys)
{
    frmAna3* f = open(10);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    // focusWidget() is tied to the active window, so the checks below mean nothing until the form
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(QApplication::focusWidget(), f->HScroll1);

    struct Case { Qt::Key key; int page; };
    // Each key starts from the page the one before it left. The third PageDown stays on 3 because
    // the bar stops at its maximum.
    const Case cases[] = {
        {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 2},
        {Qt::Key_Left, 1}, {Qt::Key_Right, 2}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2},
        {Qt::Key_End, 3}, {Qt::Key_Home, 1},
    };
    for (const Case& c : cases) {
        testsupport::pressKey(c.key);
        EXPECT_EQ(f->Printer1->PreviewPage(), c.page) << c.key;
        EXPECT_EQ(f->Label1->text(), QString::number(c.page)) << c.key;
    }

    f->Option1(0)->setFocus(Qt::TabFocusReason);
    const QList<std::pair<Qt::Key, QWidget*>> moves = {
        {Qt::Key_Tab, f->HScroll1}, {Qt::Key_Tab, f->Ok}, {Qt::Key_Backtab, f->HScroll1}, {Qt::Key_Backtab, f->Option1(0)},
    };
    for (const auto& [key, to] : moves) {
        // Backtab is what Shift+Tab arrives as, so the modifier is sent with it.
        testsupport::pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), to) << key;
    }

    // A rebuild (new printer settings) gives the bar the focus again.
    f->HScroll1->setValue(3);
    f->BuildPreview();
    EXPECT_EQ(QApplication::focusWidget(), f->HScroll1);
    EXPECT_EQ(f->HScroll1->value(), 1);
    testsupport::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(f->Printer1->PreviewPage(), 2);
}

TEST_F(Preview, WithNoZoomOptionSelectedAZoomClickFitsThePage)
{
    frmAna3* f = open(10);
    ASSERT_NE(f, nullptr);
    f->Printer1->setZoom(150);
    // A checked radio button in an exclusive group cannot be unchecked, so the grouping has to be
    // switched off first.
    f->Option1(0)->setAutoExclusive(false);
    f->Option1(0)->setChecked(false);
    // The handler is called directly because a real click would check option 3 and so end the
    // state under test.
    f->Option1_Click(3);
    EXPECT_EQ(f->Printer1->Zoom(), fitZoom(twips::width(f->Printer1), twips::height(f->Printer1),
                                           f->document().PageWidth(), f->document().PageHeight()));
}

TEST_F(Preview, ResultReportCountsThenDrawsAndPagesFromTheCoverAsZero)
{
    appState().ModelKind = 0;
    frmAna3* f = open(7);   // not a listed kind: the result report of the model's kind
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PreviewKind, 2);
    // The first pass is handed 0 and returns 4, and the second is handed that 4.
    EXPECT_EQ(plate.passes, (std::vector<int16_t>{0, 4}));
    EXPECT_TRUE(bar.passes.empty());
    EXPECT_TRUE(f->Label2->text().isEmpty());
    PrintDocument& doc = f->document();
    ASSERT_EQ(doc.PageCount(), 5);
    EXPECT_TRUE(doc.dumpPage(2).contains(QStringLiteral("\"Page:  1/  4\"")));

    // The bar value is the printed page number with the cover as 0, so the document page is always
    // one higher: value 4 shows page 5.
    EXPECT_EQ(f->HScroll1->minimum(), 0);
    EXPECT_EQ(f->HScroll1->maximum(), 4);
    EXPECT_EQ(f->HScroll1->value(), 0);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("0"));
    EXPECT_EQ(f->Printer1->PreviewPage(), 1);
    f->HScroll1->setValue(4);
    EXPECT_EQ(f->Printer1->PreviewPage(), 5);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("4"));

    // 戻る from a result report shows the model menu.
    QTest::mouseClick(f->Cancel, Qt::LeftButton);
    drain();
    EXPECT_EQ(forms::find(QStringLiteral("frmAna3")), nullptr);
    EXPECT_EQ(menuShown, 1);
}

TEST_F(Preview, BarModelBuildsTheBarReportAndAnEmptyCountLeavesAnEmptyPreview)
{
    // Model kind 1 leads to the bar report and preview kind 3, where model kind 0 leads to the
    // plate report and kind 2.
    appState().ModelKind = 1;
    bar.listPages = 0;   // the report found nothing to print
    frmAna3* f = open(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PreviewKind, 3);
    EXPECT_EQ(bar.passes, (std::vector<int16_t>{0}));   // no drawing pass
    EXPECT_EQ(f->document().PageCount(), 0);
    EXPECT_EQ(f->HScroll1->minimum(), 0);
    // With no pages the range is 0 to 0, not 0 to -1, and the commands below must cope with a
    // document that has no page.
    EXPECT_EQ(f->HScroll1->maximum(), 0);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("0"));
    QTest::mouseClick(f->PrintClipB, Qt::LeftButton);   // nothing to copy, nothing happens
    EXPECT_TRUE(clip.image().isNull());
    QTest::mouseClick(f->Ok, Qt::LeftButton);            // nothing to print, no question asked
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Preview, CloseAskedForDuringTheBuildWaitsForItsEnd)
{
    appState().ModelKind = 0;
    bool commandsEnabled = true;
    bool loadedAfterClose = false;
    plate.during = [&] {
        frmAna3* f = static_cast<frmAna3*>(forms::find(QStringLiteral("frmAna3")));
        // passes has two entries only in the drawing pass, so the close is tried once, in the
        // middle of the build.
        if (!f || plate.passes.size() != 2)
            return;
        commandsEnabled = f->Ok->isEnabled() || f->Cancel->isEnabled() || f->HScroll1->isEnabled();
        // The close is only noted at this point. Were the form destroyed here, the build would go
        // on with a document that no longer exists.
        f->close();   // the user's close box while the report lets events through
        drain();
        loadedAfterClose = forms::find(QStringLiteral("frmAna3")) != nullptr;
    };
    // The form may already be gone when open returns, so the pointer is not used and the outcome
    // is looked up by name.
    frmAna3* f = open(0);
    drain();
    EXPECT_FALSE(commandsEnabled);
    EXPECT_TRUE(loadedAfterClose);
    EXPECT_EQ(plate.passes, (std::vector<int16_t>{0, 4}));   // the build ran to its end
    (void)f;
    EXPECT_EQ(forms::find(QStringLiteral("frmAna3")), nullptr);   // then the close went through
    EXPECT_EQ(menuShown, 1);                                      // as 戻る
}

TEST_F(Preview, ModelInputThatClosesThePreviewClosesItAfterTheBuild)
{
    previewPrintouts().PrintModelInput = [](PreviewHost& host, int16_t& result) {
        result = -1;
        // The printout asks for the close while it is itself being run by the build, so the form
        // has to outlive this call.
        host.closePreview();
    };
    appState().PrintKind = 20;
    // A modal show blocks until the form is closed, so a lost close request would make the test
    // hang here rather than fail.
    ASSERT_TRUE(forms::show(QStringLiteral("frmAna3"), forms::ShowMode::Modal));   // returns once closed
    drain();
    EXPECT_EQ(forms::find(QStringLiteral("frmAna3")), nullptr);
}

TEST_F(Preview, PrintAllAndPrintPageWithoutAPrinterWriteTheChosenPdfFile)
{
    frmAna3* f = open(10);
    ASSERT_NE(f, nullptr);
    QString path;
    // The handler reads path when it is called, so a new value before each click is enough to
    // choose the next file.
    filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> { return path; });
    const auto pdfPages = [](const QString& file) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {file});
        p.waitForFinished(60000);
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
        // Gives 0 when pdfinfo prints no page count, which no expected value below matches.
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    const bool havePdfInfo = !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();

    path = home.file(QStringLiteral("all.pdf"));
    QTest::mouseClick(f->Ok, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    if (havePdfInfo) {
        EXPECT_EQ(pdfPages(path), 3);
    }

    // Printing one page takes the page the bar stands on, and the file must then hold that page
    // alone.
    f->HScroll1->setValue(2);
    path = home.file(QStringLiteral("page.pdf"));
    QTest::mouseClick(f->PrintPage, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    if (havePdfInfo) {
        EXPECT_EQ(pdfPages(path), 1);
    }

    // A file that cannot be written: the component says so; the preview stays.
    path = home.file(QStringLiteral("missing/folder/x.pdf"));
    QTest::mouseClick(f->Ok, Qt::LeftButton);
    // Exactly one box also proves that the two successful prints before it reported nothing.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(forms::find(QStringLiteral("frmAna3")), nullptr);
}

TEST_F(Preview, PrinterSettingsConfirmedRebuildWithTheNewSettingsAndCancelledDoNot)
{
    frmAna3* f = open(10);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->document().Orientation(), 0);
    int dialogShown = 0;
    bool confirm = true;
    // Stands in for the settings dialog and closes itself as soon as it is activated, so the click
    // that opens it returns. confirm is read at that moment and can be changed between the clicks.
    registerStandIn(QStringLiteral("frmPrinterSet"), [&] {
        return new Probe(QStringLiteral("frmPrinterSet"), &dialogShown, [&](Probe* dialog) {
            if (confirm) {
                appState().PrnLandscape = 1;
                // A filled Tag on the preview is the sign that the settings were confirmed. The
                // preview rebuilds on it and clears it again, which the empty Tag at the end
                // shows.
                if (auto* preview = forms::find(QStringLiteral("frmAna3")))
                    preview->Tag = QStringLiteral("x");
            }
            dialog->unload();
        });
    });

    confirm = false;
    // The new setting is already stored before the dialog opens, so only the missing Tag can be
    // the reason for not rebuilding.
    appState().PrnLandscape = 1;   // stored, but the dialog was cancelled: no rebuild
    QTest::mouseClick(f->CmndPrnSet, Qt::LeftButton);
    EXPECT_EQ(dialogShown, 1);
    EXPECT_EQ(f->document().Orientation(), 0);
    EXPECT_TRUE(f->Tag.isEmpty());

    confirm = true;
    QTest::mouseClick(f->CmndPrnSet, Qt::LeftButton);
    EXPECT_EQ(dialogShown, 2);
    EXPECT_EQ(f->document().Orientation(), 1);
    EXPECT_EQ(f->document().page(1).width(), 16838);   // rebuilt on landscape paper
    EXPECT_EQ(pageMargins().PageMarginTop, 1418);       // with the landscape margins
    EXPECT_TRUE(f->Tag.isEmpty());
    EXPECT_EQ(f->HScroll1->value(), 1);
}

TEST_F(Preview, RestoredWindowShrunkBelowItsMinimumGrowsBack)
{
    frmAna3* f = open(10);
    ASSERT_NE(f, nullptr);
    // The preview opens maximised, and the sizes set below should act on a normal window.
    f->showNormal();
    drain();
    f->setWidthTwips(1500);
    f->setHeightTwips(1500);
    drain();
    // Sizes in twips are rounded to whole pixels, so the result may fall short of 4740 by one
    // pixel. The same holds for the width and 3559.
    EXPECT_GE(f->scaleHeightTwips(), 3930 + 345 + 345 + 120 - twips::perPixelY(f));
    EXPECT_GE(f->scaleWidthTwips(), 210 + 2325 + 1024 - twips::perPixelX(f));
    // After growing back, the label must lie along the bottom edge and span the full width, so the
    // layout has to follow the corrected size.
    EXPECT_EQ(twips::top(f->Label2), f->scaleHeightTwips() - twips::height(f->Label2));
    EXPECT_EQ(twips::width(f->Label2), f->scaleWidthTwips());
}

TEST_F(Preview, EachGridPrintoutReadsTheGridOfItsFormAndAMissingFormPrintsTheHeaderOnly)
{
    // Replaces the fixture's test table with the real printouts, which look for the grid of a
    // loaded form.
    registerPreviewPrintouts();
    struct Case {
        int16_t kind;
        const char* form;
        const char* caption;   // the table printouts' title; the cut lists leave 結果確認
        const char* header;
    };
    const Case cases[] = {
        {10, "frmInpDef1", "定板種別定義", "単位重量"},
        {11, "frmInpDef2", "定板サイズ定義", "材料名"},
        {12, "frmInpDef3", "残材登録データ", "枚数(本数)"},
        {13, "frmInp3", "結果確認", "切り板マーク"},
        {14, "frmInp4", "結果確認", "棒取りマーク"},
        {15, "frmInp5", "結果確認", "切り棒マーク"},
        {30, "frmZanRes", "残材の残り一覧表", "残り枚数(本数)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The round without the form comes first. The form is unloaded again at the end of each
        // round, so no grid is left over for the next kind.
        for (bool loaded : {false, true}) {
            // The mark carries the print kind, as in MARK-13, so a text read from another form's
            // grid would not match.
            FakeView* view = loaded ? loadView(c.form, {QStringLiteral("MARK-%1").arg(c.kind), "9", "1:矩形", "100", "200", "3"})
                                    : nullptr;
            frmAna3* f = open(c.kind);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
            ASSERT_EQ(f->document().PageCount(), 1);
            const QStringList t = documentTexts(f);
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.header)));
            EXPECT_TRUE(t.contains(QStringLiteral("Page:  1")));
            EXPECT_EQ(t.contains(QStringLiteral("MARK-%1").arg(c.kind)), loaded);
            // The padded row number belongs to a data row. Its absence without the form shows that
            // not even an empty row is numbered.
            EXPECT_EQ(t.contains(QStringLiteral("   1")), loaded);
            // The preview has to go before the next open, which relies on a first activation to
            // build the document.
            f->unload();
            if (view)
                view->unload();
            drain();
        }
    }
}

TEST_F(Preview, TheRealListsAndEditorsAreFoundByTheirGridsName)
{
    registerPreviewPrintouts();
    registerOptimiserForms();
    registerCutListForms();
    struct Case { const char* form; int16_t kind; };
    for (const Case& c : {Case{"frmZanRes", 30}, Case{"frmInp3", 13}}) {
        SCOPED_TRACE(c.form);
        forms::Form* list = forms::load(QString::fromLatin1(c.form));
        ASSERT_NE(list, nullptr);
        // Uses the lookup by object name on the real forms, so a renamed grid fails here and not
        // just as an empty printout.
        auto* grid = list->findChild<FlexGrid*>(QStringLiteral("Grid"));
        ASSERT_NE(grid, nullptr);
        grid->setTextMatrix(1, 1, QStringLiteral("R-0001"));
        frmAna3* f = open(c.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(documentTexts(f).contains(QStringLiteral("R-0001")));
        f->unload();
        list->unload();
        drain();
    }
}

TEST_F(Preview, WithoutPrintersTheSettingsOfferThePdfFileAndLandscapeRebuildsThePreview)
{
    registerPreviewPrintouts();
    // Supplies an empty printer list and an empty default name, which leaves the PDF file as the
    // only device whatever the machine has installed.
    printoutput::setPrinterSource({[] { return QStringList(); }, [] { return QString(); }, {}});
    printoutput::installPaperQuery();
    // The cells go into row 1 from column 1, so Z-0001 is the text that shows whether the grid was
    // read, before and after the rebuild.
    loadView("frmZanRes", {"Z-0001", "SS400", "9", "1000", "500", "2"});
    frmAna3* f = open(30);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("残材の残り一覧表"));
    EXPECT_EQ(f->document().page(1).width(), 11906);

    QStringList seen;
    // Queued before the click, because the click does not return while the modal dialog is open.
    // The dialog's own event loop then runs this.
    QTimer::singleShot(0, [&] {
        auto* d = static_cast<frmPrinterSet*>(forms::find(QStringLiteral("frmPrinterSet")));
        // If the dialog is missing, seen stays empty and the comparison after the click fails.
        if (!d)
            return;
        seen << d->Combo1->currentText() << QString::number(d->Combo2->count()) << d->Combo2->currentText();
        QTest::mouseClick(d->Option1(1), Qt::LeftButton);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    QTest::mouseClick(f->CmndPrnSet, Qt::LeftButton);   // modal: returns once the dialog has gone
    drain();
    EXPECT_EQ(seen, QStringList({"PDF ファイル", "2", "A4"}));
    EXPECT_EQ(forms::find(QStringLiteral("frmPrinterSet")), nullptr);
    EXPECT_EQ(appState().PrnLandscape, 1);
    EXPECT_TRUE(f->Tag.isEmpty());
    ASSERT_EQ(f->document().PageCount(), 1);
    // Width and height have changed places, 11906 by 16838 becoming 16838 by 11906, so the
    // document was built again and not just turned on screen.
    EXPECT_EQ(f->document().page(1).width(), 16838);   // rebuilt in landscape
    EXPECT_EQ(f->document().page(1).height(), 11906);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("残材の残り一覧表"));   // the caption stays
    EXPECT_TRUE(documentTexts(f).contains(QStringLiteral("Z-0001")));

    // 全印刷 on the PDF file asks for the file.
    int asked = 0;
    const QString path = home.file(QStringLiteral("remnants.pdf"));
    filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> {
        ++asked;
        return path;
    });
    // A single click must ask for the file once and not once per page or pass.
    QTest::mouseClick(f->Ok, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(Preview, AllInputOfAModelWithoutConditionsSaysSoAndClosesThePreview)
{
    registerPreviewPrintouts();
    appState().PrintKind = 20;   // WorkFolder holds no KANRIv3.DAT
    // The message is answered by the test's box handler, after which the printout closes the
    // preview. The call returns only then, so the checks below see the final state.
    ASSERT_TRUE(forms::show(QStringLiteral("frmAna3"), forms::ShowMode::Modal));   // returns once closed
    drain();
    EXPECT_EQ(forms::find(QStringLiteral("frmAna3")), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("入力データはありません。"));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("ＶＯＫＴ For Windows"));
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Information);
}

}  // namespace
