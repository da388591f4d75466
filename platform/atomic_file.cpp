#include "atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {
namespace {

// Reports the failure of a step; code is the errno the step left, taken before anything else
// could change it.
bool fail(QString* error, int* errorNumber, int code, const QString& what)
{
    if (errorNumber)
        *errorNumber = code;
    if (error)
        *error = what + ": " + QString::fromLocal8Bit(std::strerror(code));
    return false;
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray pattern = folder + "/.vokt-XXXXXX";

    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        const int code = errno;
        return fail(error, errorNumber, code, QStringLiteral("cannot create a temporary file in %1").arg(QFile::decodeName(folder)));
    }

    // The new file keeps the old one's permissions; a new file gets the usual 0666 & ~umask.
    struct stat old;
    if (::stat(target.constData(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }

    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            const int saved = errno;
            ::close(fd);
            ::unlink(pattern.constData());
            return fail(error, errorNumber, saved, QStringLiteral("cannot write %1").arg(path));
        }
        p += n;
        left -= n;
    }
    // The descriptor is closed whether or not the sync went through.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0) {
        const int saved = synced != 0 ? synced : closed;
        ::unlink(pattern.constData());
        return fail(error, errorNumber, saved, QStringLiteral("cannot write %1").arg(path));
    }
    if (::rename(pattern.constData(), target.constData()) != 0) {
        const int saved = errno;
        ::unlink(pattern.constData());
        return fail(error, errorNumber, saved, QStringLiteral("cannot replace %1").arg(path));
    }
    return true;
}

bool read(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFile::NoError;
}

}  // namespace atomicfile
