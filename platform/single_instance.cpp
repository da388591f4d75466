#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Older than this, an empty lock file was left by a start that never wrote into it.
constexpr time_t kOrphanSeconds = 60;

// Whether the lock file (fd open for reading, st its status) names a program of this machine
// that is gone: QLockFile's layout, the process id, the program's name and the host name, each
// on a line of its own.
bool namesAProgramThatIsGone(int fd, const struct stat& st)
{
    char text[1024];
    if (st.st_size >= off_t(sizeof text))
        return false;
    const ssize_t n = ::read(fd, text, sizeof text);
    const QList<QByteArray> lines = QByteArray(text, int(std::max<ssize_t>(n, 0))).split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).toLongLong(&number);
    return number && pid > 0 && lines.size() > 2
        && QString::fromUtf8(lines.at(2)) == QSysInfo::machineHostName()
        && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// A lock file that no running program holds, which QLockFile would not take over itself:
// - an empty one, a minute old: QLockFile makes its file and then writes its owner into it,
//   and a kill or a power loss in between leaves a file that names no owner to find dead;
// - one that names a program of this machine that is gone, in a file the user may not write:
//   QLockFile takes over a dead owner's lock only through a file it may open for writing, so
//   in a program folder that two users share the lock left by the other one's killed program
//   would keep this one from starting for good.
// Such a file goes when no one holds its system lock (a running QLockFile holds it for its
// whole life); anything else there stays.
void removeOrphan(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    const bool orphan = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && (st.st_size == 0 ? ::time(nullptr) - st.st_mtime > kOrphanSeconds
                            : ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0 && namesAProgramThatIsGone(fd, st));
    if (orphan && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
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
    removeOrphan(file);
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
