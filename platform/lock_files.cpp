#include "lock_files.h"

#include <QFile>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lockfiles {

namespace {

// Older than this, an empty lock file was left by a maker that never wrote into it.
constexpr time_t kOrphanSeconds = 60;

}  // namespace

void removeEmptyOrphan(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && ::time(nullptr) - st.st_mtime > kOrphanSeconds
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the same file under that name (another program may have removed it and made its
        // own meanwhile; this one stays open, so its number is not reused).
        struct stat now;
        if (::lstat(native.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlink(native.constData());
    }
    ::close(fd);
}

}  // namespace lockfiles
