// Printing from the preview through a private CUPS scheduler (skipped when cupsd is not
// installed): jobs arrive with their pages under the printout's name, a job the server does not
// take is reported with the reason, a printer out of reach is named before any PDF file is
// offered, a server that falls silent never holds up the program, a slow one gets the whole job,
// and the start never waits for the server. ctest labels these "cups".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <set>

#include <cups/ipp.h>

#include "app_state.h"
#include "cups_scheduler.h"
#include "file_dialogs.h"
#include "flex_grid.h"
#include "form.h"
#include "frm_ana3.h"
#include "frm_printer_set.h"
#include "gui_fixture.h"
#include "message_box.h"
#include "preview_build.h"
#include "print_document.h"
#include "print_output.h"
#include "start_up.h"
#include "test_support.h"

// Texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using testsupport::CupsScheduler;
using testsupport::SilentServer;
using testsupport::SlowServer;
using namespace std::chrono_literals;

void drain() { testsupport::drain(5); }

int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The plate-size editor beneath the preview: its grid "Grid" holds `rows` sizes.
class PlateSizes : public forms::Form {
public:
    explicit PlateSizes(int rows) : Form(QStringLiteral("frmInpDef2"))
    {
        auto* grid = new FlexGrid(client());
        grid->setObjectName(QStringLiteral("Grid"));
        grid->setCols(4);
        grid->setRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            grid->setTextMatrix(r, 1, QStringLiteral("SS400"));
            grid->setTextMatrix(r, 2, QString::number(900 + r));
            grid->setTextMatrix(r, 3, QStringLiteral("1829"));
        }
    }
};

// The longest time the event loop went without a turn, seen by a timer ticking every 50 ms;
// `tick` runs at each of its turns.
class EventLoopWatch {
public:
    explicit EventLoopWatch(std::function<void()> tick = {})
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, tick = std::move(tick)] {
            note();
            if (tick)
                tick();
        });
        m_timer.start(50);
    }
    qint64 longestGapMs()
    {
        note();
        return m_longest;
    }

private:
    void note()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

QProgressDialog* visibleProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
            return progress;
    return nullptr;
}

class CupsPrinting : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        const QString missing = CupsScheduler::missing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        cups = std::make_unique<CupsScheduler>(QStringList{"Office", "Annex", "Closed", "Held", "Narrow"},
                                               QStringList{"Narrow"});
        ASSERT_TRUE(cups->start()) << cups->log().toStdString();

        GuiFixture::SetUp();
        appState().PrnDeviceName = QStringLiteral("Office");
        filedialogs::setHandler([this](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> {
            pdfAskedAfterBoxes << int(boxes.shown.size());
            return pdfPath;
        });
        printoutput::installPaperQuery();
        registerPreviewForms();
        registerPreviewPrintouts();
        testForms << QStringLiteral("frmAna3") << QStringLiteral("frmPrinterSet");
        registerStandIn(QStringLiteral("frmInpDef2"), [] { return new PlateSizes(130); });
    }
    void TearDown() override
    {
        unloadForms(5);
        GuiFixture::TearDown();
        previewPrintouts() = PreviewPrintouts();
        PrintDocument::setPaperQuery(nullptr);
        printoutput::setPrinterSource({});
        printoutput::setServerLimits({});
        cups.reset();
    }

    // The plate-size table in the preview, printed from its editor.
    frmAna3* openPreview()
    {
        forms::load(QStringLiteral("frmInpDef2"));
        appState().PrintKind = 11;
        EXPECT_TRUE(forms::show(QStringLiteral("frmAna3")));
        drain();
        return static_cast<frmAna3*>(forms::find(QStringLiteral("frmAna3")));
    }

    // The one job of the queue, once its document has arrived.
    CupsScheduler::Job arrived(const QString& queue)
    {
        const QList<CupsScheduler::Job> jobs = cups->jobs(queue);
        EXPECT_EQ(jobs.size(), 1);
        if (jobs.isEmpty())
            return {};
        EXPECT_TRUE(cups->waitUntilCompleted(jobs[0].id)) << cups->log().toStdString();
        return jobs[0];
    }

    std::unique_ptr<CupsScheduler> cups;
    QString pdfPath;
    QList<int> pdfAskedAfterBoxes;   // per PDF file dialog: the boxes shown before it
};

TEST_F(CupsPrinting, EachJobArrivesWithItsPagesUnderThePrintoutsName)
{
    // The printer list, the default printer and the paper sizes of each come from this scheduler.
    const QStringList printers = printoutput::installedPrinters();
    for (const char* queue : {"Office", "Annex"})
        EXPECT_TRUE(printers.contains(QString::fromLatin1(queue))) << printers.join(',').toStdString();
    EXPECT_EQ(printoutput::defaultPrinterName(), QStringLiteral("Office"));
    struct Paper { const char* printer; int code; bool taken; };
    for (const Paper& p : {Paper{"Office", 9, true}, Paper{"Office", 8, true}, Paper{"Office", 256, false},
                           Paper{"Narrow", 9, true}, Paper{"Narrow", 8, false}})
        EXPECT_EQ(printoutput::deviceTakesPaper(QString::fromLatin1(p.printer), p.code), p.taken) << p.printer << p.code;

    appState().ProjectName = QStringLiteral("P.ITA");
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    const int pages = f->document().PageCount();
    ASSERT_GE(pages, 2);

    QTest::mouseClick(f->Ok, Qt::LeftButton);   // 全印刷
    const CupsScheduler::Job all = arrived(QStringLiteral("Office"));
    EXPECT_EQ(all.title, QStringLiteral("VOKT - 定板サイズ定義"));
    EXPECT_EQ(pdfPages(cups->output(QStringLiteral("Office"))), pages);

    appState().PrnDeviceName = QStringLiteral("Annex");
    f->unload();
    drain();
    f = openPreview();
    ASSERT_NE(f, nullptr);
    f->HScroll1->setValue(2);
    QTest::mouseClick(f->PrintPage, Qt::LeftButton);   // 頁印刷
    const CupsScheduler::Job page = arrived(QStringLiteral("Annex"));
    EXPECT_EQ(page.title, QStringLiteral("VOKT - 定板サイズ定義"));
    EXPECT_EQ(pdfPages(cups->output(QStringLiteral("Annex"))), 1);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());
}

TEST_F(CupsPrinting, AJobTheServerDoesNotTakeIsReportedWithTheReasonAndAPausedQueueHoldsIt)
{
    PrintDocument doc;
    doc.StartDoc();
    doc.Text(QStringLiteral("頁 1"));
    doc.NewPage();
    doc.Text(QStringLiteral("頁 2"));
    doc.EndDoc();
    doc.setDocName(QStringLiteral("VOKT - 残材登録データ P.ITA"));
    ASSERT_TRUE(cups->reject(QStringLiteral("Closed")));
    ASSERT_TRUE(cups->pause(QStringLiteral("Held")));

    struct Case {
        const char* device;
        const char* reason;   // "" when the job is taken
    };
    const Case cases[] = {
        {"Held", ""},
        {"Closed", "プリンタ Closed は印刷ジョブを受け付けていません。"},
        {"Ghost", "プリンタ Ghost が見つかりません。"},   // listed, but gone from the server
        {"Office", "印刷サーバーに接続できません。"},     // the server ends while the pages are drawn
    };
    for (const Case& c : cases) {
        const QString device = QString::fromUtf8(c.device);
        SCOPED_TRACE(c.device);
        boxes.shown.clear();
        doc.setDevice(device);
        if (device == QLatin1String("Ghost"))
            printoutput::setPrinterSource({[] { return QStringList{"Office", "Ghost"}; }, {}, {}});
        // The server ends once the first page is drawn: after the printer's look-up (which may
        // let events run), before the job is handed over.
        QTimer endOnceDrawing;
        if (device == QLatin1String("Office")) {
            QObject::connect(&endOnceDrawing, &QTimer::timeout, [&] {
                if (const QProgressDialog* progress = visibleProgress(); progress && progress->value() >= 1) {
                    endOnceDrawing.stop();
                    cups->stop();
                }
            });
            endOnceDrawing.start(0);
        }

        QString error;
        const printoutput::PrintResult result = printoutput::printDocument(doc, 1, 2, nullptr, &error);
        printoutput::setPrinterSource({});
        const QString reason = QString::fromUtf8(c.reason);
        if (reason.isEmpty()) {
            EXPECT_EQ(result, printoutput::PrintResult::Printed) << error.toStdString();
            EXPECT_TRUE(boxes.shown.empty());
            const QList<CupsScheduler::Job> jobs = cups->jobs(device);
            ASSERT_EQ(jobs.size(), 1);
            EXPECT_EQ(jobs[0].state, 3);   // pending until the queue goes on
            EXPECT_EQ(jobs[0].title, doc.DocName());
            continue;
        }
        EXPECT_EQ(result, printoutput::PrintResult::Failed);
        EXPECT_EQ(error, reason);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("印刷できませんでした。\n") + reason);
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
        EXPECT_TRUE(cups->jobs(device).isEmpty());
    }
    EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());
}

TEST_F(CupsPrinting, WithTheServerDownPrintAllNamesThePrinterBeforeAnyPdfFile)
{
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    cups->stop();

    boxes.answer(msgbox::IdNo);   // いいえ: nothing is printed
    QTest::mouseClick(f->Ok, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("プリンタ Office に接続できません。\nPDF ファイルに保存しますか？"));
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());

    boxes.answer(msgbox::IdYes);   // はい: the PDF file instead
    pdfPath = home.file(QStringLiteral("instead.pdf"));
    QTest::mouseClick(f->Ok, Qt::LeftButton);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(pdfAskedAfterBoxes, QList<int>{2});
    EXPECT_EQ(pdfPages(pdfPath), f->document().PageCount());
}

TEST_F(CupsPrinting, ThePrinterSettingsWhileTheServerIsDownKeepThePrinterForWhenItIsBack)
{
    appState().PrnDeviceName = QStringLiteral("Annex");
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    cups->stop();

    // Read and cancelled once shown: while it loads, the look-up may let events run.
    QStringList listed;
    QTimer whenShown;
    QObject::connect(&whenShown, &QTimer::timeout, [&] {
        auto* d = static_cast<frmPrinterSet*>(forms::find(QStringLiteral("frmPrinterSet")));
        if (!d || !d->isVisible())
            return;
        whenShown.stop();
        for (int i = 0; i < d->Combo1->count(); ++i)
            listed << d->Combo1->itemText(i);
        listed << d->Combo1->currentText();
        QTest::mouseClick(d->CANCEL, Qt::LeftButton);
    });
    whenShown.start(0);
    QTest::mouseClick(f->CmndPrnSet, Qt::LeftButton);   // modal: returns once the dialog has gone
    drain();
    EXPECT_EQ(listed, QStringList({"Annex", "PDF ファイル", "Annex"}));
    EXPECT_EQ(appState().PrnDeviceName, QStringLiteral("Annex"));

    // The server is back: the next preview prints on the printer, not into a PDF file.
    ASSERT_TRUE(cups->start()) << cups->log().toStdString();
    f->unload();
    drain();
    f = openPreview();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->Ok, Qt::LeftButton);
    const CupsScheduler::Job job = arrived(QStringLiteral("Annex"));
    EXPECT_EQ(job.title, QStringLiteral("VOKT - 定板サイズ定義"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());
}

TEST_F(CupsPrinting, AServerFallingSilentEndsPrintAllAsUnreachableWhileEventsRunAndCancelEndsItAtOnce)
{
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);

    struct Case {
        const char* name;
        bool duringHandOver;                // silent once the document starts; else from before 全印刷
        bool cancel;                        // ｷｬﾝｾﾙ once the server is silent
        std::chrono::milliseconds limit;    // 0: the program's own
    };
    const Case cases[] = {
        {"silent before, the program's own limit", false, false, 0ms},
        {"silent before, cancelled", false, true, 0ms},
        {"silent during the hand-over, a 3 s limit", true, false, 3000ms},
        {"silent during the hand-over, cancelled", true, true, 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        pdfAskedAfterBoxes.clear();
        printoutput::setServerLimits(c.limit > 0ms ? printoutput::ServerLimits{c.limit, c.limit}
                                                   : printoutput::ServerLimits());
        std::set<int> earlier;
        for (const CupsScheduler::Job& job : cups->jobs(QStringLiteral("Office")))
            earlier.insert(job.id);

        SilentServer silent(c.duringHandOver ? cups->socket() : QString());
        silent.use();
        QElapsedTimer clock;
        clock.start();
        bool progressShown = false;
        qint64 cancelledAt = -1;
        EventLoopWatch watch([&] {
            QProgressDialog* progress = visibleProgress();
            progressShown = progressShown || (progress && progress->windowTitle() == QStringLiteral("印刷中..."));
            const bool silentNow = c.duringHandOver ? silent.fellSilent() : silent.connections() > 0;
            if (c.cancel && progress && silentNow && cancelledAt < 0) {
                cancelledAt = clock.elapsed();
                for (QPushButton* b : progress->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("ｷｬﾝｾﾙ"))
                        QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        QTest::mouseClick(f->Ok, Qt::LeftButton);   // 全印刷
        const qint64 took = clock.elapsed();

        EXPECT_LT(watch.longestGapMs(), 2000);
        EXPECT_TRUE(progressShown);
        EXPECT_GT(silent.connections(), 0);
        EXPECT_EQ(silent.fellSilent(), c.duringHandOver);
        EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());
        if (c.cancel) {
            EXPECT_GE(cancelledAt, 0);
            EXPECT_LT(took - cancelledAt, 1000);   // at once
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_LT(took, 30000);
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("印刷できませんでした。\n印刷サーバーに接続できません。")});
        }

        // Silent from the start, the server created no job; the job it created before falling
        // silent is cancelled.
        QList<CupsScheduler::Job> created;
        const QDeadlineTimer deadline(15000);
        do {
            created.clear();
            for (const CupsScheduler::Job& job : cups->jobs(QStringLiteral("Office")))
                if (!earlier.count(job.id))
                    created << job;
            if (created.isEmpty() || created[0].state == IPP_JSTATE_CANCELED)
                break;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        EXPECT_EQ(created.size(), c.duringHandOver ? 1 : 0);
        if (c.duringHandOver && !created.isEmpty()) {
            EXPECT_EQ(created[0].state, IPP_JSTATE_CANCELED);
        }
    }
}

TEST_F(CupsPrinting, ThePrinterSettingsOpenWithoutStallingWhileTheServerIsSilentAndKeepTheStoredChoice)
{
    ApplicationState& s = appState();
    s.PrnDeviceName = QStringLiteral("Annex");
    s.PrnPaperSize = PrintDocument::PaperA3;
    s.PrnLandscape = 1;
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);

    SilentServer silent;
    silent.use();
    QStringList listed;
    qint64 openedAfter = -1;
    QElapsedTimer clock;
    clock.start();
    EventLoopWatch watch([&] {
        auto* d = static_cast<frmPrinterSet*>(forms::find(QStringLiteral("frmPrinterSet")));
        if (!d || !d->isVisible() || openedAfter >= 0)
            return;
        openedAfter = clock.elapsed();
        for (int i = 0; i < d->Combo1->count(); ++i)
            listed << d->Combo1->itemText(i);
        listed << d->Combo1->currentText() << d->Combo2->currentText();
        QTest::mouseClick(d->CANCEL, Qt::LeftButton);
    });
    QTest::mouseClick(f->CmndPrnSet, Qt::LeftButton);   // modal: returns once the dialog has gone

    EXPECT_LT(watch.longestGapMs(), 2000);
    EXPECT_GT(silent.connections(), 0);
    ASSERT_GE(openedAfter, 0);
    EXPECT_LT(openedAfter, 10000);   // the look-up's own limit (5 s), and room to spare
    EXPECT_EQ(listed, QStringList({"Annex", "PDF ファイル", "Annex", "A3"}));
    EXPECT_EQ(s.PrnDeviceName, QStringLiteral("Annex"));
    EXPECT_EQ(s.PrnPaperSize, PrintDocument::PaperA3);
    EXPECT_EQ(s.PrnLandscape, 1);
    EXPECT_TRUE(f->Tag.isEmpty());   // no new build
}

// The start never waits for the print server: with a silent one the start screen shows at once,
// and the default printer is not known yet.
TEST_F(CupsPrinting, TheStartScreenShowsWithinASecondWhileTheServerIsSilent)
{
    registerShellForms();
    SilentServer silent;
    silent.use();
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const forms::Form* splash = forms::find(QStringLiteral("frmSplash"));
        if (shownAfter < 0 && splash && splash->isVisible())
            shownAfter = clock.elapsed();
    });
    look.start(10);
    clock.start();
    StartOptions options;
    options.splashMillis = 1500;
    EXPECT_EQ(Main(options), StartResult::Running);

    ASSERT_GE(shownAfter, 0);
    EXPECT_LT(shownAfter, 1000);
    EXPECT_GT(silent.connections(), 0);
    EXPECT_EQ(appState().PrnDeviceName, QString());
}

// A preview opened before the print server has told the default printer waits for it (events
// run meanwhile) and prints on it.
TEST_F(CupsPrinting, APreviewOpenedBeforeTheDefaultPrinterIsKnownWaitsForItAndTakesIt)
{
    registerShellForms();
    // The default printer comes from the server; the preview's paper check asks fake printers.
    printoutput::setPrinterSource({[] { return QStringList{"Office"}; }, {},
                                   [](const QString&) { return QList<int>{9, 8}; }});
    SlowServer::Pace pace;
    pace.pieceGap = 1000ms;   // the look-up takes seconds, without ever falling silent
    SlowServer slow(cups->socket(), pace);
    slow.use();
    StartOptions quick;
    quick.splashMillis = 0;
    EXPECT_EQ(Main(quick), StartResult::Running);
    EXPECT_EQ(appState().PrnDeviceName, QString());

    EventLoopWatch watch;
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    EXPECT_LT(watch.longestGapMs(), 2000);
    EXPECT_EQ(appState().PrnDeviceName, QStringLiteral("Office"));
    EXPECT_EQ(f->document().Device(), QStringLiteral("Office"));
}

// A preview opened while the start still asks for the default printer takes that answer as its
// list of printers too: beyond it, its paper check asks the server only for the printer's paper
// sizes.
TEST_F(CupsPrinting, APreviewOpenedWhileTheStartAsksForTheDefaultPrinterListsThePrintersNoMoreThanTheStartDoes)
{
    registerShellForms();
    SlowServer::Pace pace;
    pace.pieceGap = 1000ms;   // the start's question is still open when the preview opens
    SlowServer slow(cups->socket(), pace);
    slow.use();
    const qsizetype asked = cups->operations().size();
    StartOptions quick;
    quick.splashMillis = 0;
    EXPECT_EQ(Main(quick), StartResult::Running);

    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->document().Device(), QStringLiteral("Office"));
    const QStringList operations = cups->operations().mid(asked);
    // The start's question only: the paper sizes are asked of the printer it listed.
    EXPECT_EQ(operations.count(QStringLiteral("CUPS-Get-Printers")), 1) << operations.join(' ').toStdString();
    EXPECT_EQ(operations.count(QStringLiteral("Get-Printer-Attributes")), 1) << operations.join(' ').toStdString();
}

// A server whose answers all come 8 s late tells the default printer after the look-up limit,
// within a job's: the start's question waits for it as a job would. A preview opened before that
// waits for it no longer than a look-up and is built without a printer; once the server has
// told the default printer, 全印刷 takes it (nothing was chosen meanwhile) and prints there, not
// into a PDF file.
TEST_F(CupsPrinting, ASlowServersDefaultPrinterIsLearnedAndPrintedOnByAPreviewOpenedBeforeIt)
{
    registerShellForms();
    SlowServer::Pace pace;
    pace.lateBy = 8000ms;
    auto slow = std::make_unique<SlowServer>(cups->socket(), pace);
    slow->use();
    StartOptions quick;
    quick.splashMillis = 0;
    EXPECT_EQ(Main(quick), StartResult::Running);

    EventLoopWatch watch;
    QElapsedTimer clock;
    clock.start();
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    EXPECT_LT(clock.elapsed(), 10000);   // the look-up's limit (5 s), and room to spare
    EXPECT_EQ(f->document().Device(), QString());
    EXPECT_EQ(appState().PrnDeviceName, QString());

    // The start's question ends once its connection has closed after the answer to its last
    // request (CUPS-Get-Printers), 8 s after the scheduler gave it.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()
           && (!cups->operations().contains(QStringLiteral("CUPS-Get-Printers")) || slow->openConnections() > 0))
        QTest::qWait(50);
    EXPECT_LT(watch.longestGapMs(), 2000);
    slow.reset();   // the job goes straight to the scheduler

    QTest::mouseClick(f->Ok, Qt::LeftButton);   // 全印刷
    EXPECT_EQ(appState().PrnDeviceName, QStringLiteral("Office"));
    EXPECT_EQ(f->document().Device(), QStringLiteral("Office"));
    const CupsScheduler::Job job = arrived(QStringLiteral("Office"));
    EXPECT_EQ(job.title, QStringLiteral("VOKT - 定板サイズ定義"));
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());
}

// A slow print server gets the whole job: answers in pieces 1 s apart, answers that all start
// 8 s late, a server that takes a document of some 50 KB at 2 KB/s, over a local socket and
// over TCP through a small receive window (as over a slow link, where what the server's system
// has received is what it has taken). The job arrives whole (all its pages, completed), no box
// is shown, events run throughout, and the job looks the printers up once: the printer it found
// is the one it is handed to.
struct SlowCase {
    const char* name;
    SlowServer::Pace pace;
    int rows = 130;   // of the plate-size table printed
    SlowServer::Over over = {};
};

void PrintTo(const SlowCase& c, std::ostream* os)
{
    *os << c.name;
}

class CupsPrintingThroughASlowServer : public CupsPrinting, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(CupsPrintingThroughASlowServer, PrintAllPrintsTheWholeJobWithNoFailureBox)
{
    const SlowCase& c = GetParam();
    registerStandIn(QStringLiteral("frmInpDef2"), [rows = c.rows] { return new PlateSizes(rows); });
    frmAna3* f = openPreview();
    ASSERT_NE(f, nullptr);
    const int pages = f->document().PageCount();
    const qsizetype asked = cups->operations().size();

    SlowServer slow(cups->socket(), c.pace, c.over);
    slow.use();
    QElapsedTimer clock;
    clock.start();
    EventLoopWatch watch;
    QTest::mouseClick(f->Ok, Qt::LeftButton);   // 全印刷
    const qint64 took = clock.elapsed();

    EXPECT_LT(watch.longestGapMs(), 2000);
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_TRUE(pdfAskedAfterBoxes.isEmpty());
    const CupsScheduler::Job job = arrived(QStringLiteral("Office"));
    EXPECT_EQ(job.title, QStringLiteral("VOKT - 定板サイズ定義"));
    EXPECT_EQ(pdfPages(cups->output(QStringLiteral("Office"))), pages);
    const QStringList operations = cups->operations().mid(asked);
    EXPECT_EQ(operations.count(QStringLiteral("CUPS-Get-Printers")), 1) << operations.join(' ').toStdString();
    EXPECT_EQ(operations.count(QStringLiteral("Create-Job")), 1) << operations.join(' ').toStdString();

    // The server was as slow as it was meant to be.
    if (c.pace.pieceGap > 0ms) {
        EXPECT_GE(slow.longestPauseMs(), c.pace.pieceGap.count() - 100);
    }
    if (c.pace.lateBy > 0ms) {
        EXPECT_GE(took, 4 * c.pace.lateBy.count());   // at least the look-up, the job and its document
    }
    if (c.pace.takesBytesPerSecond > 0) {
        EXPECT_GE(slow.documentBytes(), QFileInfo(cups->output(QStringLiteral("Office"))).size());
        EXPECT_GT(took, 20000);
    }
}

SlowServer::Pace inPieces()
{
    SlowServer::Pace pace;
    pace.pieceGap = 1000ms;
    return pace;
}

SlowServer::Pace lateBy8s()
{
    SlowServer::Pace pace;
    pace.lateBy = 8000ms;
    return pace;
}

SlowServer::Pace takingTheDocumentSlowly()
{
    SlowServer::Pace pace;
    pace.takesBytesPerSecond = 2000;
    return pace;
}

INSTANTIATE_TEST_SUITE_P(Paces, CupsPrintingThroughASlowServer,
                         ::testing::Values(SlowCase{"AnswersInPieces1sApart", inPieces()},
                                           SlowCase{"AnswersStarting8sLate", lateBy8s()},
                                           SlowCase{"DocumentTakenAt2KBps", takingTheDocumentSlowly(), 460},
                                           SlowCase{"DocumentTakenAt2KBpsOverTcpThroughASmallWindow",
                                                    takingTheDocumentSlowly(), 460, SlowServer::Over{true, 4096}}),
                         [](const ::testing::TestParamInfo<SlowCase>& info) { return std::string(info.param.name); });

}  // namespace
