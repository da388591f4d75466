#pragma once
// A private CUPS scheduler for the tests that print through the real print path: cupsd with its
// own server root, spool, logs and socket in a temporary folder, never the system's scheduler,
// so it clashes neither with it nor with other tests running at the same time. Each of its
// queues has a file device behind a filter that passes the PDF through unchanged, so a job's
// document arrives as a file. While it runs, libcups (and so Qt's printer list) asks it.
// The scheduler ends with the thread that started it (the test's main thread): a test process
// that dies, however, leaves no cupsd behind.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

class CupsScheduler {
public:
    // "" when cupsd and the pass-through filter are installed; otherwise what is missing.
    static QString missing();

    // Queues by name, idle and accepting jobs; the first is the default. Each takes A4 and A3,
    // those named in a4Only A4 alone.
    explicit CupsScheduler(const QStringList& queues, const QStringList& a4Only = {});
    // Stops the scheduler and points libcups back at the system's.
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Starts the scheduler (again, after stop) and waits until it answers; false (see log())
    // when it does not.
    bool start();
    // Ends the scheduler and waits until it has gone.
    void stop();

    // The scheduler's socket.
    QString socket() const { return path(QStringLiteral("cups.sock")); }
    // The scheduler's process id, 0 when it does not run.
    qint64 processId() const { return m_cupsd.processId(); }
    // The scheduler's folder (configuration, spool, logs, socket).
    QString folder() const { return m_dir.path(); }
    // The file the queue's device writes each job's document to.
    QString output(const QString& queue) const;
    // The scheduler's error log, for the message of a failed test.
    QString log() const;
    // The IPP operations the scheduler was asked, in order ("CUPS-Get-Printers", "Create-Job").
    QStringList operations() const;

    // As cupsreject and cupsdisable do: the queue refuses new jobs, or holds them.
    bool reject(const QString& queue);
    bool pause(const QString& queue);

    struct Job {
        int id = 0;
        QString title;
        int state = 0;   // 3 pending, 4 held, 5 processing, 6 stopped, 7 cancelled, 8 aborted, 9 completed
    };
    // Every job of the queue, the completed ones included.
    QList<Job> jobs(const QString& queue) const;
    // Waits until the job has completed (its document written to the file); false when it ends
    // otherwise or is not done within half a minute.
    bool waitUntilCompleted(int id) const;

private:
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    bool writeConfiguration();

    QTemporaryDir m_dir;
    QStringList m_queues;
    QStringList m_a4Only;
    QProcess m_cupsd;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};

// A listening socket served on a thread of its own until the holder goes: the stand-in servers'
// common part. It also points this thread's libcups at a server for as long as it lives.
class ServingThread {
public:
    ServingThread() = default;
    // Stops the thread (its serve() returns once the wake descriptor is readable), closes the
    // socket and points this thread's libcups back where it was.
    ~ServingThread();
    ServingThread(const ServingThread&) = delete;
    ServingThread& operator=(const ServingThread&) = delete;

    // Serves listener (taken over; -1 when it could not be made) with serve on the thread.
    void start(int listener, std::function<void()> serve);
    int listener() const { return m_listener; }
    // Readable once the thread is to stop.
    int wake() const { return m_wake[0]; }
    // Points this thread's libcups at address (cupsSetServer). CUPS_SERVER keeps naming the
    // scheduler: what is asked on this thread's behalf must go where this thread's libcups
    // names, whichever thread asks.
    void use(const QString& address);

private:
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    QByteArray m_previousServer;
    bool m_used = false;
};

// A print server that has fallen silent: a socket of its own in a temporary folder that takes
// every connection and never answers. Given a scheduler's socket, it passes each connection on
// to it until the client starts sending a PDF document: that connection then falls silent (the
// job exists, its document never arrives), later ones pass on as before.
class SilentServer {
public:
    explicit SilentServer(const QString& forwardTo = QString());
    // Closes every connection (a client still waiting then sees the end) and points this
    // thread's libcups back where it was.
    ~SilentServer() = default;
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    QString socket() const { return m_dir.path() + QStringLiteral("/silent.sock"); }
    // Points this thread's libcups at the server (ServingThread::use).
    void use() { m_served.use(socket()); }

    int connections() const { return m_connections.load(); }
    // Whether a connection carrying a document has fallen silent.
    bool fellSilent() const { return m_fellSilent.load(); }

private:
    void serve();

    QTemporaryDir m_dir;
    QString m_forwardTo;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_fellSilent{false};
    ServingThread m_served;   // last: its thread stops before anything it uses goes
};

// A slow print server: a socket of its own in a temporary folder (or a TCP port of its own on
// 127.0.0.1) passing every connection on to a scheduler, with the scheduler's answers held back
// and what the client sends taken slowly, as a busy scheduler or a slow link does.
class SlowServer {
public:
    // Where clients connect: a local socket, or TCP with a receive buffer of tcpReceiveBuffer
    // bytes for each connection (0: as the system sizes it, which grows to megabytes).
    struct Over {
        bool tcp = false;
        int tcpReceiveBuffer = 0;
    };

    struct Pace {
        // Every part of an answer reaches the client this long after the scheduler sent it.
        std::chrono::milliseconds lateBy{0};
        // Each answer (what the scheduler sends after the client last sent something) reaches
        // the client in pieces cut after its 20th, 400th and 600th byte (within the status line,
        // past the headers, within the IPP attributes), each held pieceGap after the one before
        // (0: as the scheduler sends it).
        std::chrono::milliseconds pieceGap{0};
        // What the client sends is read at this many bytes a second (0: at once).
        int takesBytesPerSecond = 0;
        // A connection is closed once the client starts sending a PDF document on it.
        bool closesAtDocument = false;
        // A connection that carried a document is closed when the scheduler answers it, the
        // answer never passed on.
        bool closesAtDocumentAnswer = false;
        // What the client sends stops reaching the scheduler for stallFor once this many bytes of
        // its document (from "%PDF-" on) have, as when a packet of a link is lost and sent again
        // (stallFor 0: never).
        qint64 stallAfterDocumentBytes = 0;
        std::chrono::milliseconds stallFor{0};
    };

    SlowServer(const QString& forwardTo, const Pace& pace, const Over& over);
    SlowServer(const QString& forwardTo, const Pace& pace) : SlowServer(forwardTo, pace, Over()) {}
    // Closes every connection and points this thread's libcups back where it was.
    ~SlowServer() = default;
    SlowServer(const SlowServer&) = delete;
    SlowServer& operator=(const SlowServer&) = delete;

    // Where libcups reaches the server: the socket's path, or "127.0.0.1:port".
    QString address() const;
    // Points this thread's libcups at the server (ServingThread::use).
    void use() { m_served.use(address()); }

    int connections() const { return m_connections.load(); }
    // The connections still passed on: neither the client nor the server has closed them.
    int openConnections() const { return m_open.load(); }
    // The bytes of PDF documents the server has taken from clients.
    qint64 documentBytes() const { return m_documentBytes.load(); }
    // The longest pause between two pieces of an answer given to a client, in milliseconds.
    qint64 longestPauseMs() const { return m_longestPause.load(); }
    // Whether a connection was closed while its client sent a document.
    bool closedAtDocument() const { return m_closedAtDocument.load(); }

private:
    void serve();

    QString socket() const { return m_dir.path() + QStringLiteral("/slow.sock"); }

    QTemporaryDir m_dir;
    QString m_forwardTo;
    Pace m_pace;
    Over m_over;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_open{0};
    std::atomic<qint64> m_documentBytes{0};
    std::atomic<qint64> m_longestPause{0};
    std::atomic<bool> m_closedAtDocument{false};
    ServingThread m_served;   // last: its thread stops before anything it uses goes
};

}  // namespace testsupport
