/*
 * Replaces the log file and reports the outcome. WriteLog removes the old entry, then works
 * through the functions of a LogIo until a write succeeds, IsPermanentError rejects the errno, or
 * the time limit passes. The LogResult it returns is what LogFailureLine turns into text after a
 * failure.
 */
#include "check_log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "atomic_file.h"

namespace kestrin {

QString LogPath(const QString& toolFolder)
{
    if (toolFolder.endsWith(QLatin1Char('/')))
        return toolFolder + QLatin1String(kLogName);
    return toolFolder + QLatin1Char('/') + QLatin1String(kLogName);
}

QString ToolFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

LogIo SystemLogIo()
{
    return {
        [](const QString& path, const QByteArray& bytes, int* errorNumber) {
            return atomicfile::write(path, bytes, nullptr, errorNumber);
        },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        [] { return std::chrono::steady_clock::now(); },
    };
}

bool IsPermanentError(int errorNumber)
{
    switch (errorNumber) {
    case EACCES: case EPERM:                     // no permission
    case EROFS:                                  // read-only file system
    case ENOSPC: case EDQUOT: case EFBIG:        // full disk, quota or file-size limit
    case ENOENT: case ENOTDIR:                   // missing folder
    case EISDIR: case ENAMETOOLONG: case ELOOP:  // a path that can never name the log
        return true;
    default:
        return false;
    }
}

LogResult WriteLog(const QString& path, const QByteArray& bytes, const LogIo& io)
{
    // A folder of that name is left alone (the write then fails and says so).
    const QByteArray native = QFile::encodeName(path);
    struct stat old;
    // lstat looks at a link itself, so a symbolic link is removed and its target stays.
    if (::lstat(native.constData(), &old) == 0 && !S_ISDIR(old.st_mode))
        ::unlink(native.constData());

    LogResult result;
    const auto start = io.now();
    for (;;) {
        int code = 0;
        if (io.write(path, bytes, &code)) {
            result.written = true;
            result.errorNumber = 0;
            return result;
        }
        result.errorNumber = code;
        // This return leaves timedOut false, so LogFailureLine adds no "gave up" text.
        if (IsPermanentError(code))
            return result;
        // The limit is tested only after a failed attempt, so at least one write is made however
        // late the clock is. A write in progress is not cut short.
        if (io.now() - start >= kRetryLimit) {
            result.timedOut = true;
            return result;
        }
        io.pause(kRetryPause);
    }
}

QString LogFailureLine(const QString& path, const LogResult& result)
{
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    QString line = QStringLiteral("Kestrin: cannot write %1: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(result.errorNumber)));
    if (result.timedOut)
        line += QStringLiteral(" (gave up after %1 seconds)").arg(kRetryLimit.count());
    return line;
}

}  // namespace kestrin
