#pragma once
// Handing print jobs to the print server (CUPS, through libcups) so that the outcome is known:
// the server's answer to the job, not the end of a painter.
//
//  - The server is the one libcups names (CUPS_SERVER, client.conf, else the local scheduler).
//  - submit() sends one PDF document as one job, named `title`, to a queue. A queue that is
//    paused takes the job and holds it: that is Queued, as with every spooler. A job that fails
//    after the server created it is cancelled, so nothing half sent is printed.
//  - serverReachable() tells whether the server answers a connection at all.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace printqueue {

enum class Outcome {
    Queued,         // the server took the job
    Unreachable,    // no connection to the server (not running, gone while the job was sent)
    NotFound,       // the server has no such queue
    NotAccepting,   // the queue refuses jobs (rejecting)
    Refused,        // any other answer of the server: see serverText
};

struct Submission {
    Outcome outcome = Outcome::Refused;
    int jobId = 0;        // the server's job id when Queued
    QString serverText;   // the server's (or libcups's) own text of a failure
};

// Job options by their IPP names ("media", "print-color-mode", ...).
using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// Sends `pdf` to the queue `printer` ("name" or "name/instance") as one job named `title`.
Submission submit(const QString& printer, const QString& title, const QByteArray& pdf,
                  const Options& options = {});

// Whether the print server accepts a connection.
bool serverReachable();

}  // namespace printqueue
