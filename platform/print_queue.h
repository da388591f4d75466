#pragma once
// Asking the print server (CUPS, through libcups) about its printers and handing it print jobs,
// so that the outcome is known: the server's answer to the job, not the end of a painter.
//
//  - The server is the one libcups names on the calling thread (CUPS_SERVER, cupsSetServer,
//    client.conf, else the local scheduler).
//  - Every call asks on a worker thread of its own while the calling thread waits in short
//    slices (Waiting): when the server has not answered within the first slice, the caller's
//    letEventsRun runs between slices, so a window repaints and a cancel button works.
//  - A server is given up only when it has been silent for Waiting::limit: nothing received
//    from it and nothing of what was sent taken by it. A server that keeps answering or taking
//    a document is waited for, however long the whole takes. Taken means, over a local socket,
//    read by the server, a document's 4 KB piece once read whole (so it must read 4 KB within
//    the limit); over TCP, received by the server's system, whose buffers may hold much of a
//    document that its program reads later, unseen: a server program that needs longer than the
//    limit to read what they hold counts as silent. A watch beside each connection looks for
//    these signs of life and, once the server has been silent for the limit or the caller
//    cancelled, shuts the connection down, so that libcups returns at once: the outcome says
//    which of the two it was. A worker still inside libcups then ends by itself, owns only its
//    own data, and never holds up the program's end.
//  - submit() sends one PDF document as one job, named `title`, to a queue. A queue that is
//    paused takes the job and holds it: that is Queued, as with every spooler. A job that fails
//    or is cancelled after the server created it is cancelled on the server, so nothing half
//    sent is printed.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace printqueue {

// How the calling thread waits for the server.
struct Waiting {
    // Runs between slices of the wait (a few hundredths of a second each) once the first slice
    // has passed without an answer; false when the user cancelled. Empty: nothing runs.
    std::function<bool()> letEventsRun;
    // How long the server may stay silent (send nothing and take nothing) before it counts as
    // not answering.
    std::chrono::milliseconds limit{15000};
};

// Whether the server answered a question.
enum class Reach {
    Answered,
    Unreachable,   // no connection to the server (not running, gone while asked)
    NoAnswer,      // connected, but silent for the limit
    Cancelled,     // the caller cancelled while waiting
};

// A printer as the server listed it, for a job on it: the job then needs no second look-up.
// Empty for a printer the server was not asked about. Cheap to copy.
class Destination {
public:
    bool isNull() const { return !m_dest; }

private:
    friend struct DestinationAccess;
    std::shared_ptr<const void> m_dest;
};

struct Printer {
    QString name;        // "name", or "name/instance" for an instance
    QString location;    // the queue's printer-location
    bool isDefault = false;
    Destination destination;
};

// The printers as the server lists them (with the user's instances), as every CUPS client
// lists them; none unless Answered.
struct PrinterList {
    Reach reach = Reach::Unreachable;
    std::vector<Printer> printers;
};
PrinterList listPrinters(const Waiting& waiting);

// The printers asked for on a worker while the caller goes on; the answer is taken later.
// Dropped unanswered, the question is left to end by itself.
class PrinterQuestion {
public:
    PrinterQuestion() = default;   // none asked
    // Asks at once; the server may stay silent for `limit`.
    explicit PrinterQuestion(std::chrono::milliseconds limit);
    ~PrinterQuestion();
    PrinterQuestion(PrinterQuestion&&) noexcept;
    PrinterQuestion& operator=(PrinterQuestion&&) noexcept;

    // Asked and not yet taken.
    bool asked() const { return m_state != nullptr; }
    // Whether the answer (or the end of the silence) is there: take() then does not wait.
    bool ended() const;
    // The answer: waits for it as listPrinters does, letting events run between slices.
    // Unreachable when none was asked. With a patience shorter than the question's limit, it
    // stops waiting once the server has been silent for that long: NoAnswer then, and the
    // question stays asked, to be taken later.
    PrinterList take(const std::function<bool()>& letEventsRun,
                     std::optional<std::chrono::milliseconds> patience = std::nullopt);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// A paper size a queue takes: its PWG name and its size in hundredths of a millimetre.
struct Paper {
    QByteArray name;
    int width = 0;
    int length = 0;
};

// The paper sizes a printer's queue reports (media-supported), asked of the destination it was
// listed with, else of the queue the server lists by its name; none unless Answered and the
// server knows the queue.
struct PaperList {
    Reach reach = Reach::Unreachable;
    bool listed = false;        // the server lists the queue
    std::vector<Paper> sizes;
    bool customSizes = false;   // it takes sizes of the user's own within a range
};
PaperList paperSizes(const Printer& printer, const Waiting& waiting);

enum class Outcome {
    Queued,         // the server took the job
    Unreachable,    // no connection to the server, or silent for the limit
    NotFound,       // the server has no such queue
    NotAccepting,   // the queue refuses jobs (rejecting)
    Refused,        // any other answer of the server: see serverText
    Cancelled,      // the caller cancelled while waiting
};

struct Submission {
    Outcome outcome = Outcome::Refused;
    int jobId = 0;        // the server's job id when Queued
    QString serverText;   // the server's (or libcups's) own text of a failure
};

// Job options by their IPP names ("media", "print-color-mode", ...).
using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// Sends `pdf` to the printer's queue as one job named `title`: to the destination the printer
// was listed with, else to the queue the server lists by the printer's name ("name" or
// "name/instance").
Submission submit(const Printer& printer, const QString& title, const QByteArray& pdf,
                  const Options& options = {}, const Waiting& waiting = {});

}  // namespace printqueue
