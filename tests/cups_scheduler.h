#pragma once
// A private CUPS scheduler for the tests that print through the real print path: cupsd with its
// own server root, spool, logs and socket in a temporary folder, never the system's scheduler,
// so it clashes neither with it nor with other tests running at the same time. Each of its
// queues has a file device behind a filter that passes the PDF through unchanged, so a job's
// document arrives as a file. While it runs, libcups (and so Qt's printer list) asks it.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class CupsScheduler {
public:
    // "" when cupsd and the pass-through filter are installed; otherwise what is missing.
    static QString missing();

    // Queues by name, idle and accepting jobs; the first is the default.
    explicit CupsScheduler(const QStringList& queues);
    // Stops the scheduler and points libcups back at the system's.
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Starts the scheduler (again, after stop) and waits until it answers; false (see log())
    // when it does not.
    bool start();
    // Ends the scheduler and waits until it has gone.
    void stop();

    // The file the queue's device writes each job's document to.
    QString output(const QString& queue) const;
    // The scheduler's error log, for the message of a failed test.
    QString log() const;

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
    QProcess m_cupsd;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};

}  // namespace testsupport
