/*
 * Prints small documents to PDF files, asks which printers and paper sizes are on offer, copies a
 * page to the clipboard and operates the preview. Printers, message boxes, file dialogs and the
 * clipboard are replaced by fakes, so no real device or user is needed. These fakes are set for
 * the whole process and often refer to locals of the test, so each test takes its own out again
 * before it ends. A print job to a PDF runs in a fixed order: the question about a missing
 * printer, the choice of file, then the pages under a progress window.
 */
#include <gtest/gtest.h>

#include "clipboard_service.h"
#include "file_dialogs.h"
#include "message_box.h"
#include "print_document.h"
#include "print_output.h"
#include "print_preview_view.h"
#include "test_support.h"
#include "twips.h"

#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

using testsupport::TempDir;

// Leaves a closed document whose pages each carry their own number. Paper and orientation have to
// be set before the call, as a page keeps the paper it was begun on.
void buildPages(PrintDocument& doc, int pages)
{
    doc.StartDoc();
    for (int n = 1; n <= pages; ++n) {
        // StartDoc() has already begun page 1, and a NewPage() here would leave it blank and make
        // one page too many.
        if (n > 1)
            doc.NewPage();
        doc.setCurrentX(1000);
        doc.setCurrentY(1000);
        doc.Text(QStringLiteral("頁 %1").arg(n));
    }
    doc.EndDoc();
}

// Returns -1 when pdfinfo is not installed, so that callers can leave the check out, and 0 when
// its output names no page count, which then fails the comparison.
int pdfPages(const QString& path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return -1;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

TEST(PrintOutput, ADeviceThatIsNoInstalledPrinterPrintsToTheChosenPdfFile)
{
    TempDir dir;
    PrintDocument doc;
    buildPages(doc, 3);
    // The three functions give the printer names, the default printer and the paper sizes of a
    // printer; the last is left empty here.
    printoutput::setPrinterSource({[] { return QStringList{QStringLiteral("Laser")}; }, [] { return QString(); }, {}});
    msgbox::ScriptedMessageBoxes boxes;
    msgbox::setService(&boxes);
    EXPECT_FALSE(printoutput::isInstalledPrinter(QString()));

    // No printer, the PDF file, or a printer no longer listed: a printer by name is first said
    // to be out of reach, and いいえ prints nothing.
    struct Case { QString device; bool asked; int32_t answer; printoutput::PrintResult result; };
    const Case cases[] = {
        {QString(), false, 0, printoutput::PrintResult::Printed},
        {printoutput::pdfDeviceName(), false, 0, printoutput::PrintResult::Printed},
        {QStringLiteral("Gone"), true, msgbox::IdYes, printoutput::PrintResult::Printed},
        {QStringLiteral("Gone"), true, msgbox::IdNo, printoutput::PrintResult::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.toStdString() + " " + std::to_string(c.answer));
        doc.setDevice(c.device);
        // Cleared for each case, so that the counts below are those of this case alone.
        boxes.shown.clear();
        // An answer is queued only where the question is expected, as one left over would answer
        // the next case.
        if (c.asked)
            boxes.answer(c.answer);
        // Name length and answer make a path of its own for each kind of case: "Gone" has 4
        // letters, so Yes and No differ only in the second number. A file printed for Yes can't be
        // mistaken for one printed for No.
        const QString path = dir.file(QStringLiteral("p%1-%2.pdf").arg(c.device.size()).arg(c.answer));
        int asked = 0;
        filedialogs::setHandler([&](filedialogs::Kind kind, const filedialogs::Request&) -> std::optional<QString> {
            ++asked;
            EXPECT_EQ(kind, filedialogs::Kind::Save);
            EXPECT_EQ(boxes.shown.size(), c.asked ? 1u : 0u);   // the question comes first
            return path;
        });
        QString error;
        // The range is inclusive, so pages 2 to 3 of the three make the 2 pages counted below.
        EXPECT_EQ(printoutput::printDocument(doc, 2, 3, nullptr, &error), c.result) << error.toStdString();
        ASSERT_EQ(boxes.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("プリンタ Gone に接続できません。\nPDF ファイルに保存しますか？"));
            EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
        }
        const bool printed = c.result == printoutput::PrintResult::Printed;
        // After いいえ the file dialog must not come up at all.
        EXPECT_EQ(asked, printed ? 1 : 0);
        EXPECT_EQ(QFile::exists(path), printed);
        const int pages = printed ? pdfPages(path) : -1;
        if (pages >= 0) {
            EXPECT_EQ(pages, 2);
        }
    }

    // Declining the file prints nothing.
    doc.setDevice(QString());
    // An empty optional stands for a dialog the user closed without choosing a file.
    filedialogs::setHandler([](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> {
        return std::nullopt;
    });
    EXPECT_EQ(printoutput::printDocument(doc, 1, 3), printoutput::PrintResult::Cancelled);
    filedialogs::setHandler(nullptr);

    // Never started, so it has no page to print; that is a failure and not a cancellation.
    PrintDocument empty;
    EXPECT_EQ(printoutput::printDocument(empty, 1, 1), printoutput::PrintResult::Failed);
    msgbox::setService(nullptr);
    printoutput::setPrinterSource({});
}

TEST(PrintOutput, FakePrintersDecideThePrinterListAndThePaperSizesTheDocumentTakes)
{
    printoutput::setPrinterSource({
        [] { return QStringList{QStringLiteral("Laser"), QStringLiteral("A4only"), QStringLiteral("Silent")}; },
        [] { return QStringLiteral("A4only"); },
        [](const QString& name) -> QList<int> {
            if (name == QLatin1String("Laser"))
                return {9, 8, 1, 256};
            if (name == QLatin1String("A4only"))
                return {9, 1};
            return {};   // a queue that reports nothing
        },
    });
    // Makes setPaperSize() ask the fake printers, which the Error() checks below depend on.
    printoutput::installPaperQuery();
    EXPECT_EQ(printoutput::installedPrinters().size(), 3);
    EXPECT_EQ(printoutput::defaultPrinterName(), QStringLiteral("A4only"));
    EXPECT_TRUE(printoutput::isInstalledPrinter(QStringLiteral("Silent")));
    EXPECT_FALSE(printoutput::isInstalledPrinter(printoutput::pdfDeviceName()));

    struct Case { const char* device; int code; bool taken; };
    // A printer that lists its sizes takes just those, so A4only refuses 8. Silent lists none and
    // is still given 9 and 8 but not 256, the code for sides set by hand. The PDF file takes 256
    // too, and an empty device name is treated like the PDF file.
    const Case cases[] = {
        {"Laser", 9, true}, {"Laser", 8, true}, {"Laser", 256, true},
        {"A4only", 9, true}, {"A4only", 8, false}, {"A4only", 256, false},
        {"Silent", 9, true}, {"Silent", 8, true}, {"Silent", 256, false},
        {"PDF ファイル", 8, true}, {"PDF ファイル", 256, true}, {"", 9, true},
    };
    for (const Case& c : cases) {
        const QString device = QString::fromUtf8(c.device);
        // The rule is checked directly and then through a document, which must report a refusal as
        // ErrorPaperSize.
        EXPECT_EQ(printoutput::deviceTakesPaper(device, c.code), c.taken) << c.device << " " << c.code;
        PrintDocument doc;
        doc.setDevice(device);
        doc.setPaperSize(c.code);
        EXPECT_EQ(doc.Error(), c.taken ? 0 : int(PrintDocument::ErrorPaperSize)) << c.device << " " << c.code;
    }

    // The query is held by PrintDocument and not by the printer source, so each is reset by its
    // own call.
    PrintDocument::setPaperQuery(nullptr);
    printoutput::setPrinterSource({});
}

// The PDF file is no printer of the print server: telling it, and the paper it takes, never asks
// the server (which may be slow to answer or not answer at all).
TEST(PrintOutput, ThePdfFileIsToldWithoutAskingThePrintServer)
{
    // Counts requests for the printer list and for paper sizes, the two that could wait on the
    // server.
    int asked = 0;
    printoutput::setPrinterSource({
        [&asked]() -> std::optional<QStringList> {
            ++asked;
            return QStringList{QStringLiteral("Laser")};
        },
        [] { return QString(); },
        [&asked](const QString&) -> QList<int> {
            ++asked;
            return {9};
        },
    });
    // The PDF file goes by two names, its own and the empty one, and neither may lead to a
    // request.
    for (const QString& device : {printoutput::pdfDeviceName(), QString()}) {
        EXPECT_FALSE(printoutput::isInstalledPrinter(device));
        EXPECT_TRUE(printoutput::deviceTakesPaper(device, 8));
    }
    EXPECT_EQ(asked, 0);
    printoutput::setPrinterSource({});
}

TEST(PrintOutput, CancelInTheProgressWindowStopsTheJobAndKeepsTheOldFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("old.pdf"));
    // Gives the chosen path something to lose, so that a job which damages the file before it is
    // finished shows up.
    ASSERT_TRUE(testsupport::writeFile(path, "old"));
    PrintDocument doc;
    buildPages(doc, 3);
    filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> { return path; });
    QString label;
    // Runs when the job first lets events through: the user presses ｷｬﾝｾﾙ.
    QMetaObject::invokeMethod(qApp, [&] {
        // printDocument() does not hand out its progress window, so it is looked up among the
        // visible top-level windows while the job is running.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                // Read before cancel(), since the window may be closed or gone afterwards.
                label = progress->labelText();
                progress->cancel();
            }
    }, Qt::QueuedConnection);
    EXPECT_EQ(printoutput::printDocument(doc, 1, 3), printoutput::PrintResult::Cancelled);
    // The label still names page 1, so the cancellation arrived before the job moved on to page 2.
    EXPECT_EQ(label, QStringLiteral("出力先 PDF ファイル ( %1 )\n1 ﾍﾟｰｼﾞ目を印刷中").arg(path));
    // A cancelled job leaves the earlier file as it was, not a part of the new one.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("old"));
    filedialogs::setHandler(nullptr);
}

TEST(PrintOutput, CopyPageToClipboardPutsThePageImageOnTheClipboard)
{
    clipboard::MemoryClipboard memory;
    clipboard::setBackend(&memory);
    PrintDocument doc;
    // Set before the pages are built, or they would be upright and the width check below would
    // fail.
    doc.setOrientation(1);
    buildPages(doc, 2);
    EXPECT_TRUE(printoutput::copyPageToClipboard(doc, 2));
    EXPECT_GT(memory.image().width(), memory.image().height());  // the landscape page
    // Emptied first, so that an image found after the failed copy can't be the one of page 2.
    memory.clear();
    // The document has two pages; asking for a third fails and puts nothing on the clipboard.
    EXPECT_FALSE(printoutput::copyPageToClipboard(doc, 3));
    EXPECT_TRUE(memory.image().isNull());
    clipboard::setBackend(nullptr);
}

TEST(PrintPreviewView, PageIsKeptInRangeAndZoomSetsTheScrollRange)
{
    PrintPreviewView view;
    // The view owns the document. Changes made through this reference reach the view without a
    // further call.
    PrintDocument& doc = view.document();
    view.resize(400, 300);
    EXPECT_EQ(view.PreviewPage(), 1);  // an empty document is shown as an empty desk
    view.show();

    buildPages(doc, 3);
    // Out-of-range pages go to the nearest end: 7 becomes 3, the last page, and 0 becomes 1.
    view.setPreviewPage(7);
    EXPECT_EQ(view.PreviewPage(), 3);
    view.setPreviewPage(0);
    EXPECT_EQ(view.PreviewPage(), 1);

    view.setZoom(100);
    // At 100 percent a twip takes its true share of a screen pixel: with 15 twips to the pixel
    // that is 1/15. The page is then far taller than the 300 pixels of the view, so it has to
    // scroll.
    EXPECT_DOUBLE_EQ(view.pixelsPerTwip(), 1.0 / twips::perPixelX(&view));
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    view.setZoom(5);  // the whole page fits: nothing to scroll
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

    // Grabbing paints the view, so each mode is drawn once with three pages at hand.
    for (int mode : {1, 2, 0}) {
        view.setPreviewMode(mode);
        EXPECT_EQ(view.PreviewMode(), mode);
        EXPECT_FALSE(view.grab().isNull());
    }
    // Leaves mode 0 first, as otherwise the check after the zoom would pass without any change.
    view.setPreviewMode(1);
    view.setZoom(50);  // a zoom shows one page again
    EXPECT_EQ(view.PreviewMode(), 0);

    view.setPreviewPage(3);
    // Clearing while page 3 is shown must bring the view back to page 1 and drop the scroll range,
    // or it would go on pointing at a page that no longer exists.
    doc.clear();
    EXPECT_EQ(view.PreviewPage(), 1);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

}  // namespace
