#pragma once
// Printing a print document on the desktop's printers, and copying a page to the clipboard.
//
//  - The printer list may be empty (no print system installed): that is normal, never an
//    error. A device that is no installed printer prints to a PDF file instead: the user is
//    asked for the file through the save dialog service (file_dialogs.h) and the pages are
//    written there. When the device names a printer (it is neither empty nor the PDF file) that
//    the print server does not list, or the server is down, the user is first told that this
//    printer cannot be reached and asked whether to save a PDF file instead; いいえ prints
//    nothing.
//  - A print job prints whole pages (full page, no margins of the printer's own), each page
//    with the paper and orientation it was drawn on, in the document's colour mode, on the
//    document's device, named after the document (DocName), with a progress window
//    ("印刷中...") whose ｷｬﾝｾﾙ stops the job. The pages go to the printer's queue as one PDF
//    document (print_queue.h); the job counts as printed only when the print server took it.
//  - installPaperQuery() makes PrintDocument::setPaperSize ask the installed printer whether it
//    takes a paper size (a printer that tells nothing takes A4 and A3; a PDF file takes all).
//  - The printers, the default one and the paper sizes of each come from a printer source: the
//    desktop's print system (CUPS, print_queue.h) unless a test installs fake printers.
//  - The print server is never waited for with events held up. Asking it only about its printers
//    (the printer settings, a preview's paper check) lets every event but the user's clicks and
//    keys run meanwhile; a print job lets all run, with its progress window up from the
//    printer's look-up on, whose ｷｬﾝｾﾙ ends the job at once. A job looks the printers up once:
//    the printer found is the one the job is handed to. A server that stays silent past the
//    limit (ServerLimits: nothing received from it, nothing of the job taken by it) counts as
//    not answering: its printers are not known then, and a print job ends with
//    "印刷サーバーに接続できません。". A server that answers or takes the document slowly is
//    waited for, however long the whole takes (print_queue.h says what counts as taken).
//  - The start learns the default printer without waiting for the server
//    (learnDefaultPrinter).

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class PrintDocument;
class QWidget;

namespace printoutput {

// Where the printers come from. A member left empty asks the desktop's print system.
//  - names: the installed printers in the order the system lists them; nothing when the
//    print system could not be asked (its server is down, unreachable or silent);
//  - defaultName: the default printer ("" when none);
//  - paperCodes: the paper sizes the printer's queue reports, as paper codes (9 A4, 8 A3,
//    256 user sizes, other sizes by their desktop numbers); empty when it reports none.
struct PrinterSource {
    std::function<std::optional<QStringList>()> names;
    std::function<QString()> defaultName;
    std::function<QList<int>(const QString& printer)> paperCodes;
};
// Replaces the source; PrinterSource() restores the desktop's.
void setPrinterSource(PrinterSource source);

// How long the print server may stay silent (send nothing and take nothing of what it is sent)
// before it counts as not answering.
//  - job: in a print job, from the printer's look-up to the server's answer to the document.
//    15 s is far beyond the pauses of a busy scheduler or a slow link, and a server silent from
//    the start ends the job within 20 s.
//  - lookup: when only the printers are asked about: the printer settings as they open and a
//    preview's paper check, while the user's clicks wait; also how long these wait for the
//    start's question for the default printer, which itself, holding nothing up, waits as a
//    job does. 5 s, as a scheduler lists its printers in milliseconds.
// Tests shorten them; ServerLimits() restores these.
struct ServerLimits {
    std::chrono::milliseconds job{15000};
    std::chrono::milliseconds lookup{5000};
};
void setServerLimits(ServerLimits limits);

// While one lives, the desktop's print system is asked about its printers once and about each
// printer's paper sizes once: its answers, or its silence, hold for all that the holder does
// (the printer settings ask several times as they open). Scopes nest; the outermost counts.
class PrinterQueryScope {
public:
    PrinterQueryScope();
    ~PrinterQueryScope();
    PrinterQueryScope(const PrinterQueryScope&) = delete;
    PrinterQueryScope& operator=(const PrinterQueryScope&) = delete;

private:
    bool m_outermost;
};

// The installed printers (possibly none) and the default one ("" when none).
QStringList installedPrinters();
QString defaultPrinterName();
bool isInstalledPrinter(const QString& name);
// The installed printers, or nothing when the print system could not be asked: a printer
// chosen earlier may then still be there.
std::optional<QStringList> queryPrinters();

// The default printer, learned while the program goes on: learnDefaultPrinter() asks for it on
// a worker and returns at once (the start, so that its screen never waits for the print
// server); the server may be as slow as in a print job (ServerLimits::job).
// takeLearnedDefaultPrinter() gives the answer once: the default printer ("" when the server has
// none), or nothing when no question is open or the server could not be asked (down, or silent
// for the job limit). While the question is still open it waits for the answer as a look-up of
// the printers waits (events run, the user's clicks wait), at most until the server has been
// silent for the look-up limit, or, with waitForIt false, not at all: it then gives nothing and
// leaves the question open, so that a later call takes the answer. Within a PrinterQueryScope
// the answer, or the silence, is also the scope's.
void learnDefaultPrinter();
std::optional<QString> takeLearnedDefaultPrinter(bool waitForIt = true);

// The name under which the printer settings can offer the PDF file as a device.
QString pdfDeviceName();
// Whether a device name names a printer: neither empty nor the PDF file.
bool isPrinterName(const QString& name);

enum class PrintResult { Printed, Cancelled, Failed };

// Prints pages first..last of the document on its device. Cancelled when the user declined the
// PDF file or pressed ｷｬﾝｾﾙ; Failed (and the reason) when there is nothing to print, or when the
// print server, the printer's queue or the file refused, or the server did not answer, which is
// also told to the user in a message box.
PrintResult printDocument(const PrintDocument& doc, int first, int last, QWidget* parent = nullptr,
                          QString* error = nullptr);

// Whether a device takes a paper code: a device that is no installed printer (the PDF file)
// takes every size; a printer that reports no paper sizes takes A4 and A3; any other takes
// the sizes it reports.
bool deviceTakesPaper(const QString& device, int code);

// Makes PrintDocument::setPaperSize ask deviceTakesPaper.
void installPaperQuery();

// Puts the page as an image on the clipboard (the clipboard service, which tests replace);
// false when there is no such page.
bool copyPageToClipboard(const PrintDocument& doc, int number);

}  // namespace printoutput
