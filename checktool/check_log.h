#pragma once
// Writing Kestrin.log beside the tool.
//
// The old log is deleted first, so a report that cannot be written leaves no stale answer
// behind. The new one goes through a temporary file in the same folder and a rename, so a
// reader never sees half a log. A failure that may pass (a busy or interrupted file system,
// too many open files) is tried again every 100 ms for up to 10 seconds; a missing folder, no
// permission, a read-only file system, a full disk or the file-size limit end the attempt at
// once.

#include <chrono>
#include <functional>
#include <string>

#include <QByteArray>
#include <QString>

namespace kestrin {

inline constexpr const char* kLogName = "Kestrin.log";
inline constexpr std::chrono::milliseconds kRetryPause{100};
inline constexpr std::chrono::seconds kRetryLimit{10};

// The log's path in the tool's folder.
QString LogPath(const QString& toolFolder);

// The folder of the running executable (symbolic links resolved).
QString ToolFolder();

// What the log writing uses of the system; tests replace it to see the retries.
struct LogIo {
    // Replaces the file with the bytes; on failure false and the errno.
    std::function<bool(const QString& path, const QByteArray& bytes, int* errorNumber)> write;
    std::function<void(std::chrono::milliseconds)> pause;
    std::function<std::chrono::steady_clock::time_point()> now;
};

// The file replacement of platform/atomic_file.h, a sleeping pause and the steady clock.
LogIo SystemLogIo();

// True for the errors that a retry cannot mend.
bool IsPermanentError(int errorNumber);

struct LogResult {
    bool written = false;
    int errorNumber = 0;     // of the last failed attempt
    bool timedOut = false;   // the retries ran out of time
};

// Deletes an old log (a file or a link, never a folder), then writes the bytes.
LogResult WriteLog(const QString& path, const QByteArray& bytes, const LogIo& io = SystemLogIo());

// The line for standard error after a failed write, naming the path and the reason.
QString LogFailureLine(const QString& path, const LogResult& result);

}  // namespace kestrin
