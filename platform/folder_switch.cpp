#include "folder_switch.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "atomic_file_internal.h"

namespace atomicfile {

using namespace detail;

namespace {

int realFolderExchange(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

int realHardLink(int fromFolder, const char* from, int toFolder, const char* to)
{
    return ::linkat(fromFolder, from, toFolder, to, 0);   // a symbolic link itself, not followed
}

FolderExchange& folderExchange()
{
    static FolderExchange exchange = realFolderExchange;
    return exchange;
}

HardLink& hardLink()
{
    static HardLink link = realHardLink;
    return link;
}

int openFolder(const QByteArray& path) { return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW); }

// The names in an open folder, without "." and "..".
std::vector<QByteArray> entriesOf(int folder)
{
    std::vector<QByteArray> names;
    const int own = ::dup(folder);
    DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Whether the entry is the marker a killed folder switch left in the folder it switched: a
// plain file of the user's whose text names a temporary folder. Anything else of that name is
// no marker of ours.
bool isLeftMarker(int folder, const char* name)
{
    uid_t owner = 0;
    const std::optional<QByteArray> named = markedName(folder, QByteArray(name), &owner);
    return named && owner == ::geteuid() && hasTemporaryForm(QFile::decodeName(*named), kTemporaryPrefix);
}

// Moves an entry between two folders, never over an entry of the name.
int moveEntry(int from, int to, const char* name)
{
    const int moved = ::renameat2(from, name, to, name, RENAME_NOREPLACE);
    if (moved == 0 || errno != EINVAL)
        return moved;
    struct stat st;   // a file system without the flag: the name was checked to be free just before
    if (::fstatat(to, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(from, name, to, name);
}

// Copies an entry that cannot be hard-linked: a plain file with its bytes, permissions, owner
// and times (synced to the disk), a symbolic link as a link. false for anything else, or when
// it cannot be read or written.
bool copyEntry(int from, const char* name, const struct stat& st, int to)
{
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX + 1];
        const ssize_t n = ::readlinkat(from, name, target, PATH_MAX);
        if (n <= 0)
            return false;
        target[n] = '\0';
        if (::symlinkat(target, to, name) != 0)
            return false;
        (void)::fchownat(to, name, st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW);
        (void)::utimensat(to, name, times, AT_SYMLINK_NOFOLLOW);
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return false;
    const int in = ::openat(from, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return false;
    const int out = ::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out, QByteArray::fromRawData(buffer, n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (ok) {
        keepModeAndOwner(out, st);
        (void)::futimens(out, times);
        ok = ::fsync(out) == 0;
    }
    return ::close(out) == 0 && ok;
}

}  // namespace

void setFolderExchangeForTests(FolderExchange exchange) { folderExchange() = exchange ? exchange : realFolderExchange; }

void setHardLinkForTests(HardLink link) { hardLink() = link ? link : realHardLink; }

FolderBatch::FolderBatch(const QString& folder)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
{
    QByteArray path = QFile::encodeName(m_folder);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    m_live = finalTarget(path, true);
    const QByteArray name = lastComponent(m_live);
    if (m_live.isEmpty() || name == "/" || name == "." || name == "..")
        return;
    // The switch needs the folder and a new one beside it on one file system (a folder that is
    // a mount point cannot be exchanged), and a folder the user may write: one that is not
    // writable keeps its files, as a Batch reports.
    const QByteArray parent = folderOf(m_live);
    struct stat live, above;
    if (::lstat(m_live.constData(), &live) != 0 || !S_ISDIR(live.st_mode) || ::stat(parent.constData(), &above) != 0
        || above.st_dev != live.st_dev)
        return;
    if (::geteuid() != 0 && ::faccessat(AT_FDCWD, m_live.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return;
    m_parentTime = above.st_mtim;
    m_building = QFile::encodeName(makeTemporaryFolder(QFile::decodeName(parent)));
}

FolderBatch::~FolderBatch() { removeBuilding(); }

void FolderBatch::removeBuilding()
{
    if (m_building.isEmpty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(m_building.toStdString()), ignored);
    m_building.clear();
    putBackParentTime();
}

// The new folder made beside the folder changed nothing in the parent for the folder lists
// (the project list shows a project's modification time): the time it had is put back.
void FolderBatch::putBackParentTime()
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, m_parentTime};
    (void)::utimensat(AT_FDCWD, folderOf(m_live).constData(), times, 0);
}

bool FolderBatch::add(const QString& name, const QByteArray& bytes, QString* error)
{
    const QString path = m_folder + name;
    if (m_building.isEmpty())
        return m_batch.add(path, bytes, error);
    const QByteArray native = QFile::encodeName(name);
    if (native.isEmpty() || native.contains('/') || native == "." || native == ".." || name == kFolderMarkerName)
        return fail(error, EINVAL, path);
    Replaced replaced;
    if (!examine(path, replaced, error))
        return false;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        m_throughLink = true;

    const QByteArray file = m_building + '/' + native;
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(error, errno, QFile::decodeName(folderOf(replaced.target)));
    takeOverPermissions(fd, replaced);
    if (const int reason = writeSyncClose(fd, bytes)) {
        ::unlink(file.constData());
        return fail(error, reason, path);
    }
    m_names.push_back(name);
    return true;
}

// Every entry of the folder that the new set does not replace goes into the new folder,
// except subfolders (moved across after the switch) and a marker a killed switch left.
bool FolderBatch::carryOver()
{
    const int from = openFolder(m_live);
    const int to = openFolder(m_building);
    bool ok = from >= 0 && to >= 0;
    std::set<QByteArray> written;
    for (const QString& name : m_names)
        written.insert(QFile::encodeName(name));
    for (const QString& name : m_leftOut)
        written.insert(QFile::encodeName(name));   // dropped: not carried over either
    const QByteArray marker = QFile::encodeName(kFolderMarkerName);
    for (const QByteArray& name : ok ? entriesOf(from) : std::vector<QByteArray>()) {
        if (written.count(name))
            continue;
        if (name == marker) {
            ok = isLeftMarker(from, name.constData());
            if (ok)
                continue;
            break;
        }
        struct stat st;
        if (::fstatat(from, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = errno == ENOENT;   // gone meanwhile
            if (ok)
                continue;
            break;
        }
        if (S_ISDIR(st.st_mode))
            continue;
        if (hardLink()(from, name.constData(), to, name.constData()) != 0 && !copyEntry(from, name.constData(), st, to)) {
            ok = false;
            break;
        }
    }
    if (from >= 0)
        ::close(from);
    if (to >= 0)
        ::close(to);
    return ok;
}

// The new folder gets the old one's permissions and owner and goes to the disk with everything
// in it. false when it could not, or when the user could then no longer write it (the
// subfolders are moved into it and the marker out of it after the switch).
bool FolderBatch::finishBuilding()
{
    const int fd = openFolder(m_building);
    if (fd < 0)
        return false;
    struct stat live;
    const bool known = ::stat(m_live.constData(), &live) == 0;
    if (known)
        keepModeAndOwner(fd, live);
    ::close(fd);
    if (!known || (::geteuid() != 0 && ::faccessat(AT_FDCWD, m_building.constData(), W_OK | X_OK, AT_EACCESS) != 0))
        return false;
    return syncFolder(m_building);
}

bool FolderBatch::leaveOut(const QString& name)
{
    const QByteArray native = QFile::encodeName(name);
    if (native.isEmpty() || native.contains('/') || native == "." || native == ".." || name == kFolderMarkerName)
        return false;
    m_leftOut.push_back(name);
    return true;
}

// The files replaced one by one; then the entries left out go (never a folder).
bool FolderBatch::commitFileByFile(QString* error)
{
    if (!m_batch.commit(error))
        return false;
    QByteArray folder = QFile::encodeName(m_folder);
    folder.chop(1);   // the final "/"
    bool removed = false;
    for (const QString& name : m_leftOut) {
        const QByteArray path = QFile::encodeName(m_folder + name);
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(path.constData()) == 0)
            removed = true;
    }
    if (removed)
        syncFolder(folder);
    return true;
}

bool FolderBatch::fallBack(QString* error)
{
    for (const QString& name : m_names) {
        QByteArray bytes;
        if (!read(QFile::decodeName(m_building + '/' + QFile::encodeName(name)), bytes, error)
            || !m_batch.add(m_folder + name, bytes, error)) {
            removeBuilding();
            return false;
        }
    }
    removeBuilding();
    return commitFileByFile(error);
}

bool FolderBatch::commit(QString* error)
{
    if (m_building.isEmpty())
        return commitFileByFile(error);
    if (m_throughLink || !carryOver() || !finishBuilding())
        return fallBack(error);
    const QByteArray parent = folderOf(m_live);
    if (folderExchange()(m_building.constData(), m_live.constData()) != 0)
        return fallBack(error);

    // The folder holds the new set; the old one goes by the temporary name, without a marker.
    const QByteArray old = m_building;
    m_building.clear();
    std::set<QByteArray> leftOut;
    for (const QString& name : m_leftOut)
        leftOut.insert(QFile::encodeName(name));
    const int oldFd = openFolder(old);
    const int newFd = openFolder(m_live);
    // What the new folder lacks moves across: the subfolders, and what appeared in the old one
    // while the new one was built, but for the entries left out. A user's folder never goes
    // into a marked folder.
    std::vector<QByteArray> moved;
    int reason = oldFd < 0 || newFd < 0 ? (errno ? errno : EIO) : 0;
    QByteArray failed = old;
    for (const QByteArray& name : reason ? std::vector<QByteArray>() : entriesOf(oldFd)) {
        struct stat st;
        if (::fstatat(newFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        const int absent = errno;
        if (absent == ENOENT && leftOut.count(name) && ::fstatat(oldFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && !S_ISDIR(st.st_mode))
            continue;   // goes with the old folder
        if (absent != ENOENT || moveEntry(oldFd, newFd, name.constData()) != 0) {
            reason = errno;
            failed = old + '/' + name;
            break;
        }
        moved.push_back(name);
    }
    if (reason) {
        // Back to the old folder, and the files replaced one by one instead.
        bool back = oldFd >= 0 && newFd >= 0;
        for (auto it = moved.rbegin(); back && it != moved.rend(); ++it)
            back = moveEntry(newFd, oldFd, it->constData()) == 0;
        if (oldFd >= 0)
            ::close(oldFd);
        if (newFd >= 0)
            ::close(newFd);
        if (back && folderExchange()(old.constData(), m_live.constData()) == 0) {
            m_building = old;
            return fallBack(error);
        }
        // The new set stays; what could not move stays whole in the old folder, never removed.
        return fail(error, reason, QFile::decodeName(failed));
    }

    // The marker goes with the old folder, which a kill from here on leaves to the clean-up.
    const QByteArray marker = QFile::encodeName(kFolderMarkerName);
    if (::renameat(newFd, marker.constData(), oldFd, marker.constData()) != 0)
        ::unlinkat(newFd, marker.constData(), 0);
    ::close(oldFd);
    ::close(newFd);
    syncFolder(parent);
    syncFolder(m_live);
    syncFolder(old);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(old.toStdString()), ignored);
    putBackParentTime();
    removeStaleTemporaries(QFile::decodeName(m_live));
    return true;
}

}  // namespace atomicfile
