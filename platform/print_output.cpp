#include "print_output.h"

#include "clipboard_service.h"
#include "file_dialogs.h"
#include "message_box.h"
#include "print_document.h"
#include "print_queue.h"
#include "print_render.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSize>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace printoutput {

namespace {

QString askPdfFile(QWidget* parent)
{
    filedialogs::Request request;
    request.title = QStringLiteral("PDF ファイルに印刷");
    request.fileName = QStringLiteral("VOKT.pdf");
    request.initialFolder = QDir::homePath();
    request.filter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    request.fileMustExist = false;
    request.overwritePrompt = true;
    request.owner = parent;
    return filedialogs::getSaveFileName(request).value_or(QString());
}

// The texts of the component's printing window.
QString progressText(const QString& device, const QString& output, int page)
{
    return QStringLiteral("出力先 %1 ( %2 )").arg(device, output) + QLatin1Char('\n')
           + QStringLiteral("%1 ﾍﾟｰｼﾞ目を印刷中").arg(page);
}

PrinterSource& printerSource()
{
    static PrinterSource source;
    return source;
}

// The paper codes of a printer's queue: the desktop numbers of the sizes it reports (A4 9,
// A3 8), and 256 beside them when it takes user sizes.
QList<int> desktopPaperCodes(const QString& printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    QList<int> codes;
    for (const QPageSize& s : info.supportedPageSizes())
        codes.append(s.windowsId());
    if (!codes.isEmpty() && info.supportsCustomPageSizes())
        codes.append(PrintDocument::PaperUser);
    return codes;
}

// The desktop's printers. CUPS lists none both when it has none and when its server does not
// answer; only the second leaves the list unknown.
std::optional<QStringList> desktopPrinters()
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty() && !printqueue::serverReachable())
        return std::nullopt;
    return names;
}

// Why the print server did not take a job, for the user.
QString submissionFailure(const QString& printer, const printqueue::Submission& s)
{
    switch (s.outcome) {
    case printqueue::Outcome::Unreachable:
        return QStringLiteral("印刷サーバーに接続できません。");
    case printqueue::Outcome::NotFound:
        return QStringLiteral("プリンタ %1 が見つかりません。").arg(printer);
    case printqueue::Outcome::NotAccepting:
        return QStringLiteral("プリンタ %1 は印刷ジョブを受け付けていません。").arg(printer);
    default:
        return QStringLiteral("印刷サーバーが印刷ジョブを受け付けませんでした。\n%1").arg(s.serverText);
    }
}

// The job's paper from its first page (the queue fits the pages onto it) and, for a monochrome
// document, the colour mode. User sizes go without a paper: the queue takes the page's own.
printqueue::Options jobOptions(const PrintDocument& doc, int first)
{
    printqueue::Options options;
    const int paper = doc.page(first).paperSize;
    if (paper == PrintDocument::PaperA4)
        options.emplace_back("media", "iso_a4_210x297mm");
    else if (paper == PrintDocument::PaperA3)
        options.emplace_back("media", "iso_a3_297x420mm");
    if (doc.ColorMode() == 1)
        options.emplace_back("print-color-mode", "monochrome");
    return options;
}

}  // namespace

void setPrinterSource(PrinterSource source)
{
    printerSource() = std::move(source);
}

std::optional<QStringList> queryPrinters()
{
    const PrinterSource& s = printerSource();
    return s.names ? s.names() : desktopPrinters();
}

QStringList installedPrinters()
{
    // Whether an empty list is an answer matters to the printer settings alone (queryPrinters):
    // the server is not asked again here.
    const PrinterSource& s = printerSource();
    return s.names ? s.names().value_or(QStringList()) : QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    const PrinterSource& s = printerSource();
    return s.defaultName ? s.defaultName() : QPrinterInfo::defaultPrinterName();
}

bool isInstalledPrinter(const QString& name)
{
    return !name.isEmpty() && installedPrinters().contains(name);
}

QString pdfDeviceName()
{
    return QStringLiteral("PDF ファイル");
}

bool isPrinterName(const QString& name)
{
    return !name.isEmpty() && name != pdfDeviceName();
}

bool deviceTakesPaper(const QString& device, int code)
{
    if (!isInstalledPrinter(device))
        return true;
    const PrinterSource& s = printerSource();
    const QList<int> codes = s.paperCodes ? s.paperCodes(device) : desktopPaperCodes(device);
    if (codes.isEmpty())
        return code == PrintDocument::PaperA4 || code == PrintDocument::PaperA3;
    return codes.contains(code);
}

void installPaperQuery()
{
    PrintDocument::setPaperQuery(deviceTakesPaper);
}

PrintResult printDocument(const PrintDocument& doc, int first, int last, QWidget* parent,
                          QString* error)
{
    if (doc.PageCount() == 0) {
        if (error)
            *error = QStringLiteral("印刷するページがありません。");
        return PrintResult::Failed;
    }
    first = std::clamp(first, 1, doc.PageCount());
    last = std::clamp(last, first, doc.PageCount());

    const bool toPdf = !isInstalledPrinter(doc.Device());
    QString output;
    if (toPdf && isPrinterName(doc.Device())) {
        // The printer chosen is not listed now (its print server is down, or its queue is gone):
        // say so before any PDF file is offered in its place.
        const int32_t answer = msgbox::show(
            msgbox::kProgramTitle,
            QStringLiteral("プリンタ %1 に接続できません。\nPDF ファイルに保存しますか？").arg(doc.Device()),
            msgbox::Buttons::YesNo, msgbox::Icon::Question);
        if (answer != msgbox::IdYes)
            return PrintResult::Cancelled;
    }
    if (toPdf) {
        output = askPdfFile(parent);
        if (output.isEmpty())
            return PrintResult::Cancelled;
    } else {
        output = QPrinterInfo::printerInfo(doc.Device()).location();
    }
    const QString deviceShown = toPdf ? pdfDeviceName() : doc.Device();

    QProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("印刷中..."));
    progress.setCancelButtonText(QStringLiteral("ｷｬﾝｾﾙ"));
    progress.setRange(0, last - first + 1);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setLabelText(progressText(deviceShown, output, first));
    progress.setValue(0);
    progress.show();
    QCoreApplication::processEvents();

    bool cancelled = false;
    auto pageDone = [&](int page) {
        progress.setValue(page - first + 1);
        if (page < last)
            progress.setLabelText(progressText(deviceShown, output, page + 1));
        QCoreApplication::processEvents();
        cancelled = progress.wasCanceled();
        return !cancelled;
    };

    bool ok = false;
    QString reason;
    if (toPdf) {
        ok = printrender::writePdf(doc, output, &reason, first, last, pageDone);
    } else {
        // The pages are drawn whole before the job is sent: ｷｬﾝｾﾙ while drawing sends nothing.
        QByteArray pdf;
        ok = printrender::pdfData(doc, pdf, &reason, first, last, pageDone);
        if (ok) {
            const QString title = doc.DocName().isEmpty() ? QStringLiteral("VOKT") : doc.DocName();
            const printqueue::Submission job = printqueue::submit(doc.Device(), title, pdf, jobOptions(doc, first));
            ok = job.outcome == printqueue::Outcome::Queued;
            if (!ok)
                reason = submissionFailure(doc.Device(), job);
        }
    }
    progress.close();
    if (cancelled)
        return PrintResult::Cancelled;
    if (!ok) {
        if (error)
            *error = reason;
        msgbox::show(msgbox::kProgramTitle, QStringLiteral("印刷できませんでした。\n%1").arg(reason),
                     msgbox::Buttons::Ok, msgbox::Icon::Warning);
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

bool copyPageToClipboard(const PrintDocument& doc, int number)
{
    const QImage image = printrender::pageImage(doc, number);
    if (image.isNull())
        return false;
    clipboard::setImage(image);
    return true;
}

}  // namespace printoutput
