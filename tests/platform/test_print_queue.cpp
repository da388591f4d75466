// Handing jobs to a private CUPS scheduler (skipped when cupsd is not installed) through a
// server that closes the connection, or is left, while the document is being sent: the job
// fails as a lost server or is cancelled at once, on the server too; through a server that
// closes it instead of answering the document, or restarts: the job fails as a lost server (and
// is cancelled once the server is back); through a link that stalls within the document: the
// job arrives whole. ctest labels these "cups".
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <chrono>
#include <memory>

#include <cups/ipp.h>

#include "cups_scheduler.h"
#include "print_queue.h"

namespace {

using testsupport::CupsScheduler;
using testsupport::SlowServer;
using namespace std::chrono_literals;

// A document far larger than a socket's buffer, so the client is still writing when the
// server closes the connection or the job is cancelled.
QByteArray largeDocument()
{
    QByteArray pdf("%PDF-1.4\n");
    while (pdf.size() < 2 * 1024 * 1024)
        pdf += "% filler line of a large document, as a report of many pages brings\n";
    return pdf + "%%EOF\n";
}

printqueue::Printer office()
{
    printqueue::Printer printer;
    printer.name = QStringLiteral("Office");
    return printer;
}

class PrintQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = CupsScheduler::missing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        cups = std::make_unique<CupsScheduler>(QStringList{"Office"});
        ASSERT_TRUE(cups->start()) << cups->log().toStdString();
    }

    // The state of the one job of the queue once it has stopped changing for the test's sake:
    // cancelled, or whatever it is after 15 s.
    int settledJobState()
    {
        const QDeadlineTimer deadline(15000);
        QList<CupsScheduler::Job> jobs;
        do {
            jobs = cups->jobs(QStringLiteral("Office"));
            if (jobs.size() == 1 && jobs[0].state >= IPP_JSTATE_CANCELED)
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        EXPECT_EQ(jobs.size(), 1);
        return jobs.isEmpty() ? 0 : jobs[0].state;
    }

    std::unique_ptr<CupsScheduler> cups;
};

TEST_F(PrintQueue, AServerClosingTheConnectionWhileTheDocumentIsSentIsReportedAsUnreachableAndTheJobCancelled)
{
    SlowServer::Pace pace;
    pace.closesAtDocument = true;
    SlowServer closing(cups->socket(), pace);
    closing.use();
    const printqueue::Submission s =
        printqueue::submit(office(), QStringLiteral("VOKT - test"), largeDocument());
    EXPECT_TRUE(closing.closedAtDocument());
    EXPECT_EQ(s.outcome, printqueue::Outcome::Unreachable) << s.serverText.toStdString();
    EXPECT_EQ(settledJobState(), IPP_JSTATE_CANCELED);
}

// A server that closes the connection instead of answering the document: no answer is no
// success, whatever the server answered before; the job fails as a lost server.
TEST_F(PrintQueue, AServerClosingTheConnectionInsteadOfAnsweringTheDocumentIsReportedAsUnreachable)
{
    SlowServer::Pace pace;
    pace.closesAtDocumentAnswer = true;
    SlowServer closing(cups->socket(), pace);
    closing.use();
    const printqueue::Submission s =
        printqueue::submit(office(), QStringLiteral("VOKT - test"), QByteArray("%PDF-1.4\n%%EOF\n"));
    EXPECT_EQ(s.outcome, printqueue::Outcome::Unreachable) << s.serverText.toStdString();
}

// A server that restarts while the document is sent: the job fails as a lost server, and the
// job the server had created is cancelled once it is back (it is asked again while it restarts),
// not left waiting for its document.
TEST_F(PrintQueue, AServerRestartingWhileTheDocumentIsSentHasTheJobCancelledOnceItIsBack)
{
    SlowServer::Pace pace;
    pace.takesBytesPerSecond = 4000;
    SlowServer slow(cups->socket(), pace);
    slow.use();
    bool restarted = false;
    printqueue::Waiting waiting;
    waiting.letEventsRun = [&] {
        if (!restarted && slow.documentBytes() > 8000) {
            restarted = true;
            cups->stop();
            EXPECT_TRUE(cups->start()) << cups->log().toStdString();
        }
        return true;
    };
    const printqueue::Submission s =
        printqueue::submit(office(), QStringLiteral("VOKT - test"), largeDocument(), {}, waiting);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(s.outcome, printqueue::Outcome::Unreachable) << s.serverText.toStdString();
    EXPECT_EQ(settledJobState(), IPP_JSTATE_CANCELED);
}

// A link that stalls within the document for a moment (1.5 s, as when a lost packet is sent
// again) delays the job but never cuts it short. 4104 bytes into the document is where, sent in
// 4 KB chunks, the second chunk's header ends: a scheduler that then finds the header without
// its data for a second takes the document as ended there and prints what it has.
TEST_F(PrintQueue, AStallWithinTheDocumentNeverCutsItShort)
{
    SlowServer::Pace pace;
    pace.stallAfterDocumentBytes = 4104;
    pace.stallFor = 1500ms;
    SlowServer stalling(cups->socket(), pace);
    stalling.use();
    QByteArray pdf("%PDF-1.4\n");
    while (pdf.size() < 64 * 1024)
        pdf += "% filler line of a document of a few pages\n";
    const printqueue::Submission s = printqueue::submit(office(), QStringLiteral("VOKT - test"), pdf);
    EXPECT_EQ(s.outcome, printqueue::Outcome::Queued) << s.serverText.toStdString();

    const QList<CupsScheduler::Job> jobs = cups->jobs(QStringLiteral("Office"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(cups->waitUntilCompleted(jobs[0].id)) << cups->log().toStdString();
    QFile printed(cups->output(QStringLiteral("Office")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray got = printed.readAll();
    EXPECT_EQ(got.size(), pdf.size());
    EXPECT_TRUE(got == pdf);
}

TEST_F(PrintQueue, CancelWhileTheServerTakesTheDocumentEndsTheJobAtOnceAndOnTheServer)
{
    SlowServer::Pace pace;
    pace.takesBytesPerSecond = 4000;
    SlowServer slow(cups->socket(), pace);
    slow.use();
    QElapsedTimer clock;
    clock.start();
    qint64 cancelledAt = -1;
    printqueue::Waiting waiting;
    waiting.letEventsRun = [&] {
        if (cancelledAt < 0 && slow.documentBytes() > 8000)
            cancelledAt = clock.elapsed();
        return cancelledAt < 0;
    };
    const printqueue::Submission s = printqueue::submit(office(),
                                                        QStringLiteral("VOKT - test"), largeDocument(), {}, waiting);
    EXPECT_EQ(s.outcome, printqueue::Outcome::Cancelled);
    ASSERT_GE(cancelledAt, 0);
    EXPECT_LT(clock.elapsed() - cancelledAt, 1000);
    EXPECT_EQ(settledJobState(), IPP_JSTATE_CANCELED);
}

}  // namespace
