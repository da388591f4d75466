// The tests' private CUPS scheduler (cups_scheduler.h) ends with the test process that started
// it, also when that process is killed. ctest labels this "cups".
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

#include "cups_scheduler.h"

namespace {

// Whether a process has ended: gone, or a zombie that nobody has reaped yet.
bool ended(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && (line[close + 2] == 'Z' || line[close + 2] == 'X');
}

TEST(CupsScheduler, EndsWhenTheTestProcessThatStartedItIsKilled)
{
    const QString missing = testsupport::CupsScheduler::missing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QProcess holder;
    holder.start(QStringLiteral(CUPS_SCHEDULER_HOLDER_FILE), {});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QByteArray line;
    const QDeadlineTimer deadline(60000);
    while (!line.contains('\n') && !deadline.hasExpired() && holder.state() == QProcess::Running)
        if (holder.waitForReadyRead(1000))
            line += holder.readAllStandardOutput();
    const QList<QByteArray> fields = line.trimmed().split(' ');
    ASSERT_EQ(fields.size(), 2) << line.constData() << holder.readAllStandardError().constData();
    const qint64 cupsd = fields[0].toLongLong();
    const QString folder = QString::fromLocal8Bit(fields[1]);
    ASSERT_GT(cupsd, 0);
    EXPECT_FALSE(ended(cupsd));

    ::kill(pid_t(holder.processId()), SIGKILL);
    holder.waitForFinished(10000);
    const QDeadlineTimer gone(10000);
    while (!ended(cupsd) && !gone.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(ended(cupsd));
    if (!ended(cupsd))
        ::kill(pid_t(cupsd), SIGKILL);
    QDir(folder).removeRecursively();
}

}  // namespace
