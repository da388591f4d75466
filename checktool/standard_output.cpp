/*
 * Fills closed standard descriptors, writes an answer to a stream and turns a failure into an
 * errno and a line of text.
 */
#include "standard_output.h"

#include "check_log.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kestrin {

void ReserveStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower descriptors are open by now, so open takes this one.
        const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool WriteAnswer(std::FILE* stream, const QString& text, int* errorNumber)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Cleared so that a failure which sets no errno is reported as EIO, not as a stale code.
    errno = 0;
    // Buffered bytes can pass fwrite and fail only at the flush, so both are checked.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) != size_t(bytes.size())
        || std::fflush(stream) != 0 || std::ferror(stream)) {
        if (errorNumber)
            *errorNumber = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

QString OutputFailureLine(int errorNumber)
{
    LogResult failed;
    failed.errorNumber = errorNumber;
    return LogFailureLine(QStringLiteral("standard output"), failed);
}

}  // namespace kestrin
