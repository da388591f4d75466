#include "print_output.h"

#include "clipboard_service.h"
#include "event_pump.h"
#include "file_dialogs.h"
#include "message_box.h"
#include "print_document.h"
#include "print_queue.h"
#include "print_render.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPageSize>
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

ServerLimits& serverLimits()
{
    static ServerLimits limits;
    return limits;
}

// Asking the print server only about its printers: events run meanwhile, the user's clicks and
// keys wait (nothing can be started twice), for at most the look-up limit.
printqueue::Waiting lookupWaiting()
{
    return {[] {
                events::doEventsWithoutInput();
                return true;
            },
            serverLimits().lookup};
}

// The print server's answers within the outermost PrinterQueryScope (none outside one).
struct ScopeAnswers {
    std::optional<printqueue::PrinterList> printers;
    QHash<QString, QList<int>> paperCodes;
    bool silent = false;   // the server did not answer a question of the scope
};
ScopeAnswers*& scopeAnswers()
{
    static ScopeAnswers* answers = nullptr;
    return answers;
}

// The desktop's printers as a scope keeps them: its first answer (or silence) holds for it.
void keepInScope(ScopeAnswers* scope, const printqueue::PrinterList& list)
{
    scope->printers = list;
    scope->silent = list.reach == printqueue::Reach::NoAnswer;
}

// The question for the default printer that the start asks, until its answer is taken.
struct DefaultPrinterQuestion {
    bool open = false;
    printqueue::PrinterQuestion question;   // none when the printer source gives the default
};
DefaultPrinterQuestion& defaultPrinterQuestion()
{
    static DefaultPrinterQuestion question;
    return question;
}

QString defaultOf(const printqueue::PrinterList& list)
{
    for (const printqueue::Printer& p : list.printers)
        if (p.isDefault)
            return p.name;
    return QString();
}

// The desktop's printers: asked once per scope, and not again once the server was silent.
printqueue::PrinterList desktopPrinterList()
{
    ScopeAnswers* scope = scopeAnswers();
    if (scope && scope->printers)
        return *scope->printers;
    printqueue::PrinterList list;
    if (scope && scope->silent)
        list.reach = printqueue::Reach::NoAnswer;
    else
        list = printqueue::listPrinters(lookupWaiting());
    if (scope)
        keepInScope(scope, list);
    return list;
}

QStringList namesOf(const printqueue::PrinterList& list)
{
    QStringList names;
    for (const printqueue::Printer& p : list.printers)
        names << p.name;
    return names;
}

// The desktop's printers. CUPS lists none both when it has none and when its server does not
// answer; only the second leaves the list unknown.
std::optional<QStringList> desktopPrinters()
{
    const printqueue::PrinterList list = desktopPrinterList();
    if (list.reach != printqueue::Reach::Answered)
        return std::nullopt;
    return namesOf(list);
}

QString desktopDefaultPrinter()
{
    return defaultOf(desktopPrinterList());
}

// The paper codes of a printer's queue: the desktop numbers of the standard sizes it reports
// (A4 9, A3 8), and 256 beside them when it takes user sizes.
QList<int> desktopPaperCodes(const QString& printer)
{
    ScopeAnswers* scope = scopeAnswers();
    if (scope) {
        if (const auto known = scope->paperCodes.constFind(printer); known != scope->paperCodes.cend())
            return *known;
        if (scope->silent)
            return {};
    }
    // Within a scope the printer as its list has it: the server is asked only for its paper.
    printqueue::Printer queue;
    queue.name = printer;
    if (scope && scope->printers)
        for (const printqueue::Printer& p : scope->printers->printers)
            if (p.name == printer)
                queue = p;
    const printqueue::PaperList papers = printqueue::paperSizes(queue, lookupWaiting());
    QList<int> codes;
    for (const printqueue::Paper& paper : papers.sizes) {
        const QPageSize size(QSizeF(paper.width / 100.0, paper.length / 100.0), QPageSize::Millimeter, QString(),
                             QPageSize::FuzzyMatch);
        if (size.isValid() && size.id() != QPageSize::Custom && !codes.contains(size.windowsId()))
            codes.append(size.windowsId());
    }
    if (!codes.isEmpty() && papers.customSizes)
        codes.append(PrintDocument::PaperUser);
    if (scope) {
        scope->paperCodes.insert(printer, codes);
        scope->silent = scope->silent || papers.reach == printqueue::Reach::NoAnswer;
    }
    return codes;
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

// The progress window of a print job, modal to the whole program: nothing else starts while
// the job lets events run.
void setUpProgress(QProgressDialog& progress, int pages)
{
    progress.setWindowTitle(QStringLiteral("印刷中..."));
    progress.setCancelButtonText(QStringLiteral("ｷｬﾝｾﾙ"));
    progress.setRange(0, pages);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
}

// The printer of a job as the print server lists it: the one look-up of the job, whose
// destination the hand-over takes.
struct PrinterLookup {
    enum State { Listed, NotListed, NoAnswer, Cancelled } state = NotListed;
    printqueue::Printer printer;
};

PrinterLookup lookUpPrinter(const QString& printer, const printqueue::Waiting& waiting)
{
    PrinterLookup found;
    found.printer.name = printer;
    const PrinterSource& s = printerSource();
    if (s.names) {
        // Fake printers: the hand-over asks the server for the queue by its name.
        found.state = s.names().value_or(QStringList()).contains(printer) ? PrinterLookup::Listed
                                                                          : PrinterLookup::NotListed;
        return found;
    }
    const printqueue::PrinterList list = printqueue::listPrinters(waiting);
    switch (list.reach) {
    case printqueue::Reach::Answered:
        for (const printqueue::Printer& p : list.printers)
            if (p.name == printer) {
                found.state = PrinterLookup::Listed;
                found.printer = p;
                break;
            }
        break;
    case printqueue::Reach::Unreachable:   // the server is down: its printers are out of reach
        break;
    case printqueue::Reach::NoAnswer:
        found.state = PrinterLookup::NoAnswer;
        break;
    case printqueue::Reach::Cancelled:
        found.state = PrinterLookup::Cancelled;
        break;
    }
    return found;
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

void setServerLimits(ServerLimits limits)
{
    serverLimits() = limits;
}

PrinterQueryScope::PrinterQueryScope() : m_outermost(scopeAnswers() == nullptr)
{
    if (m_outermost)
        scopeAnswers() = new ScopeAnswers;
}

PrinterQueryScope::~PrinterQueryScope()
{
    if (m_outermost) {
        delete scopeAnswers();
        scopeAnswers() = nullptr;
    }
}

std::optional<QStringList> queryPrinters()
{
    const PrinterSource& s = printerSource();
    return s.names ? s.names() : desktopPrinters();
}

QStringList installedPrinters()
{
    return queryPrinters().value_or(QStringList());
}

QString defaultPrinterName()
{
    const PrinterSource& s = printerSource();
    return s.defaultName ? s.defaultName() : desktopDefaultPrinter();
}

void learnDefaultPrinter()
{
    DefaultPrinterQuestion& d = defaultPrinterQuestion();
    d.open = true;
    // Nothing waits for it: the server may be as slow as in a print job.
    d.question = printerSource().defaultName ? printqueue::PrinterQuestion()
                                             : printqueue::PrinterQuestion(serverLimits().job);
}

std::optional<QString> takeLearnedDefaultPrinter(bool waitForIt)
{
    DefaultPrinterQuestion& d = defaultPrinterQuestion();
    if (!d.open)
        return std::nullopt;
    if (!d.question.asked()) {
        d.open = false;
        return defaultPrinterName();
    }
    if (!waitForIt && !d.question.ended())
        return std::nullopt;
    // Waited for as a look-up: once the server has been silent for the look-up limit, the
    // question goes on and its answer is taken later.
    const printqueue::PrinterList list = d.question.take(lookupWaiting().letEventsRun, serverLimits().lookup);
    ScopeAnswers* scope = scopeAnswers();
    if (d.question.asked()) {
        if (scope && !scope->printers)
            scope->silent = true;
        return std::nullopt;
    }
    d.open = false;
    // An open scope takes the answer as its own: whoever takes it asks nothing twice.
    if (scope && !scope->printers)
        keepInScope(scope, list);
    if (list.reach != printqueue::Reach::Answered)
        return std::nullopt;
    return defaultOf(list);
}

bool isInstalledPrinter(const QString& name)
{
    // The PDF file is never a queue (a queue's name holds no blank): the server is not asked.
    return isPrinterName(name) && installedPrinters().contains(name);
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
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        msgbox::show(msgbox::kProgramTitle, QStringLiteral("印刷できませんでした。\n%1").arg(reason),
                     msgbox::Buttons::Ok, msgbox::Icon::Warning);
        return PrintResult::Failed;
    };
    if (doc.PageCount() == 0) {
        if (error)
            *error = QStringLiteral("印刷するページがありません。");
        return PrintResult::Failed;
    }
    first = std::clamp(first, 1, doc.PageCount());
    last = std::clamp(last, first, doc.PageCount());
    const QString device = doc.Device();

    // The progress window of a job on a printer stands from the printer's look-up on: it shows
    // as soon as the print server does not answer at once, and its ｷｬﾝｾﾙ ends the wait.
    std::optional<QProgressDialog> progress;
    auto openProgress = [&](const QString& deviceShown, const QString& output) {
        progress.emplace(parent);
        setUpProgress(*progress, last - first + 1);
        progress->setLabelText(progressText(deviceShown, output, first));
    };
    const printqueue::Waiting waiting{[&] {
                                          if (!progress->isVisible())
                                              progress->show();
                                          QCoreApplication::processEvents();
                                          return !progress->wasCanceled();
                                      },
                                      serverLimits().job};

    bool toPdf = !isPrinterName(device);
    QString output;
    printqueue::Printer printer;
    if (!toPdf) {
        openProgress(device, QString());
        const PrinterLookup found = lookUpPrinter(device, waiting);
        switch (found.state) {
        case PrinterLookup::Cancelled:
            return PrintResult::Cancelled;
        case PrinterLookup::NoAnswer:
            progress.reset();
            return fail(submissionFailure(device, {printqueue::Outcome::Unreachable, 0, QString()}));
        case PrinterLookup::NotListed:
            progress.reset();
            toPdf = true;
            break;
        case PrinterLookup::Listed:
            printer = found.printer;
            output = printer.location;
            progress->setLabelText(progressText(device, output, first));
            break;
        }
    }
    if (toPdf && isPrinterName(device)) {
        // The printer chosen is not listed now (its print server is down, or its queue is gone):
        // say so before any PDF file is offered in its place.
        const int32_t answer = msgbox::show(
            msgbox::kProgramTitle,
            QStringLiteral("プリンタ %1 に接続できません。\nPDF ファイルに保存しますか？").arg(device),
            msgbox::Buttons::YesNo, msgbox::Icon::Question);
        if (answer != msgbox::IdYes)
            return PrintResult::Cancelled;
    }
    if (toPdf) {
        output = askPdfFile(parent);
        if (output.isEmpty())
            return PrintResult::Cancelled;
        openProgress(pdfDeviceName(), output);
    }

    progress->setValue(0);
    progress->show();
    QCoreApplication::processEvents();

    bool cancelled = false;
    auto pageDone = [&](int page) {
        progress->setValue(page - first + 1);
        if (page < last)
            progress->setLabelText(progressText(toPdf ? pdfDeviceName() : device, output, page + 1));
        QCoreApplication::processEvents();
        cancelled = progress->wasCanceled();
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
            const printqueue::Submission job = printqueue::submit(printer, title, pdf, jobOptions(doc, first), waiting);
            cancelled = job.outcome == printqueue::Outcome::Cancelled;
            ok = job.outcome == printqueue::Outcome::Queued;
            if (!ok)
                reason = submissionFailure(device, job);
        }
    }
    progress->close();
    if (cancelled)
        return PrintResult::Cancelled;
    if (!ok)
        return fail(reason);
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
