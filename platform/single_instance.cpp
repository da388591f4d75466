#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Older than this, an empty lock file was left by a start that never wrote into it.
constexpr time_t kOrphanSeconds = 60;

// QLockFile makes its file and then writes its owner into it: a kill or a power loss in between
// leaves an empty file, which names no owner to find dead. Such a file goes when it is a minute
// old and no one holds its system lock; anything else there stays.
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

}  // namespace

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquire(const QString& folder)
{
    release();
    const QString file = QDir(folder).filePath(QStringLiteral("VOKT.LCK"));
    removeEmptyOrphan(file);
    auto lock = std::make_unique<QLockFile>(file);
    // Never stale by age: a program may run for days. A dead owner is still detected.
    lock->setStaleLockTime(0);
    m_heldByOther = false;
    if (!lock->tryLock(0)) {
        m_heldByOther = lock->error() == QLockFile::LockFailedError;
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

void InstanceLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool InstanceLock::held() const { return m_lock && m_lock->isLocked(); }
