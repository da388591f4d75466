#include "folder_switch.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <sys/xattr.h>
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

// Whether the entry is the marker a killed folder switch left in the folder it switched: a
// plain file of the user's whose text names a temporary folder, or that is empty (a kill
// between making it and writing it). Anything else of that name is no marker of ours.
bool isLeftMarker(int folder, const char* name)
{
    struct stat st;
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || !isUsersOwn(st.st_uid))
        return false;
    if (st.st_size == 0)
        return true;
    const std::optional<QByteArray> named = markedName(folder, QByteArray(name));
    return named && hasTemporaryForm(QFile::decodeName(*named), kTemporaryPrefix);
}

// The extended attributes of a file or folder (a link itself, not followed), each name with its
// value; the access and default ACLs are among them (system.posix_acl_*). Nothing when they
// cannot be read; none on a file system without them.
std::optional<std::map<QByteArray, QByteArray>> attributesOf(const QByteArray& path)
{
    std::map<QByteArray, QByteArray> attributes;
    QByteArray names(1024, Qt::Uninitialized);
    ssize_t n;
    while ((n = ::llistxattr(path.constData(), names.data(), size_t(names.size()))) < 0 && errno == ERANGE)
        names.resize(names.size() * 4);
    if (n < 0)
        return errno == ENOTSUP ? std::optional(attributes) : std::nullopt;
    for (const QByteArray& name : names.left(n).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(256, Qt::Uninitialized);
        ssize_t size;
        while ((size = ::lgetxattr(path.constData(), name.constData(), value.data(), size_t(value.size()))) < 0
               && errno == ERANGE)
            value.resize(value.size() * 4);
        if (size < 0)
            return std::nullopt;
        attributes[name] = value.left(size);
    }
    return attributes;
}

// Gives the folder to the extended attributes (ACLs included) of the folder from, removing
// those that from lacks (a default ACL of the parent that a new folder took over). false when
// one cannot be set or removed.
bool copyAttributes(const QByteArray& from, const QByteArray& to)
{
    const auto wanted = attributesOf(from);
    const auto present = attributesOf(to);
    if (!wanted || !present)
        return false;
    for (const auto& [name, value] : *present)
        if (!wanted->count(name) && ::lremovexattr(to.constData(), name.constData()) != 0)
            return false;
    for (const auto& [name, value] : *wanted) {
        const auto it = present->find(name);
        if ((it == present->end() || it->second != value)
            && ::lsetxattr(to.constData(), name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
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
    // The new folder must take the folder's owner, and the parent's time must be put back: only
    // the owner of each (or root) may. The files replaced one by one change neither.
    if (::geteuid() != 0 && (live.st_uid != ::geteuid() || above.st_uid != ::geteuid()))
        return;
    m_parentTime = above.st_mtim;
    m_building = QFile::encodeName(makeTemporaryFolder(QFile::decodeName(parent)));
    // The folder's default ACL from the start: the files written into the new folder take it
    // as they would in the folder itself (checked with the rest in finishBuilding).
    if (!m_building.isEmpty())
        (void)copyAttributes(m_live, m_building);
}

FolderBatch::~FolderBatch() { removeBuilding(); }

void FolderBatch::removeBuilding()
{
    if (m_building.isEmpty())
        return;
    removeFolder(m_building);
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

void FolderBatch::setIndex(const QString& name) { m_index = name; }

bool FolderBatch::stage(const QString& name, const QByteArray& bytes, QString* error)
{
    if (!m_index.isEmpty() && name == m_index) {
        m_indexAdded = m_last.add(m_folder + name, bytes, error);
        return m_indexAdded;
    }
    return m_batch.add(m_folder + name, bytes, error);
}

bool FolderBatch::add(const QString& name, const QByteArray& bytes, QString* error)
{
    const QString path = m_folder + name;
    if (m_building.isEmpty())
        return stage(name, bytes, error);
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

// Every entry of the folder that the new set does not replace goes into the new folder, but a
// marker a killed switch left. false for a subfolder (the files then go one by one: a subfolder
// would have to move across after the switch, where a kill could leave it aside), and for
// an entry that can be neither linked nor copied.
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
        if (S_ISDIR(st.st_mode)) {
            ok = false;
            break;
        }
        if (written.count(name))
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

// The new folder gets the old one's owner, group, permissions (setgid and sticky included) and
// extended attributes (its ACLs among them), and its marker the old one's owner, so that a
// marker a kill leaves in the folder is its owner's to drop. Then it goes to the disk with
// everything in it. false when it does not really have them all (a group the user is no member
// of drops the setgid bit; an attribute may be refused), or when the user could then no longer
// write it (the marker is removed from it after the switch).
bool FolderBatch::finishBuilding()
{
    struct stat live;
    if (::stat(m_live.constData(), &live) != 0 || !copyAttributes(m_live, m_building))
        return false;
    const QByteArray marker = m_building + '/' + QFile::encodeName(kFolderMarkerName);
    if (live.st_uid != ::geteuid() || live.st_gid != ::getegid())
        (void)::lchown(marker.constData(), live.st_uid, live.st_gid);
    const int fd = openFolder(m_building);
    if (fd < 0)
        return false;
    bool ok = (live.st_uid == ::geteuid() && live.st_gid == ::getegid()) || ::fchown(fd, live.st_uid, live.st_gid) == 0;
    ok = ok && ::fchmod(fd, live.st_mode & 07777) == 0;
    struct stat built;
    ok = ok && ::fstat(fd, &built) == 0 && built.st_uid == live.st_uid && built.st_gid == live.st_gid
        && (built.st_mode & 07777) == (live.st_mode & 07777);
    ::close(fd);
    const auto wanted = attributesOf(m_live);
    ok = ok && wanted && attributesOf(m_building) == wanted;
    if (!ok || (::geteuid() != 0 && ::faccessat(AT_FDCWD, m_building.constData(), W_OK | X_OK, AT_EACCESS) != 0))
        return false;
    return syncFolder(m_building);
}

// The folder gets the new one's marker before the exchange (a hard link, a copy where links are
// refused; a marker a killed switch left there goes first), synced: whichever folder holds the
// old set after the exchange is marked from its first moment on.
bool FolderBatch::markLive()
{
    const QByteArray marker = QFile::encodeName(kFolderMarkerName);
    const int live = openFolder(m_live);
    const int building = openFolder(m_building);
    bool ok = live >= 0 && building >= 0;
    struct stat st;
    if (ok && ::fstatat(live, marker.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        ok = isLeftMarker(live, marker.constData()) && ::unlinkat(live, marker.constData(), 0) == 0;
    if (ok && hardLink()(building, marker.constData(), live, marker.constData()) != 0)
        ok = ::fstatat(building, marker.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && copyEntry(building, marker.constData(), st, live);
    if (live >= 0)
        ::close(live);
    if (building >= 0)
        ::close(building);
    m_liveMarked = ok;
    return ok && syncFolder(m_live);
}

void FolderBatch::unmarkLive()
{
    if (!m_liveMarked)
        return;
    ::unlink((m_live + '/' + QFile::encodeName(kFolderMarkerName)).constData());
    syncFolder(m_live);
    m_liveMarked = false;
}

bool FolderBatch::leaveOut(const QString& name)
{
    const QByteArray native = QFile::encodeName(name);
    if (native.isEmpty() || native.contains('/') || native == "." || native == ".." || name == kFolderMarkerName)
        return false;
    m_leftOut.push_back(name);
    return true;
}

// The files replaced one by one. When the index changes it goes first (its removal synced)
// and comes back last, after the entries left out are gone: until then the folder holds no
// index, so it never shows a mix as a whole set. A marker a killed switch left goes at the end.
bool FolderBatch::commitFileByFile(QString* error)
{
    QByteArray folder = QFile::encodeName(m_folder);
    folder.chop(1);   // the final "/"
    const bool indexLeftOut = std::find(m_leftOut.begin(), m_leftOut.end(), m_index) != m_leftOut.end();
    if (!m_index.isEmpty() && (m_indexAdded || indexLeftOut)) {
        // An index written through a link loses the file the link names (the new one takes its
        // place); one left out loses only its name here, as every entry left out does.
        const QString path = m_folder + m_index;
        const QByteArray target = m_indexAdded ? finalTarget(QFile::encodeName(path)) : QFile::encodeName(path);
        struct stat st;
        if (!target.isEmpty() && ::lstat(target.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            if (::unlink(target.constData()) != 0)
                return fail(error, errno, path);
            syncFolder(folderOf(target));
        }
    }
    if (!m_batch.commit(error))
        return false;
    bool removed = false;
    for (const QString& name : m_leftOut) {
        const QByteArray path = QFile::encodeName(m_folder + name);
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(path.constData()) == 0)
            removed = true;
    }
    if (removed)
        syncFolder(folder);
    if (!m_last.commit(error))
        return false;
    const QByteArray marker = folder + '/' + QFile::encodeName(kFolderMarkerName);
    if (isLeftMarker(AT_FDCWD, marker.constData()) && ::unlink(marker.constData()) == 0)
        syncFolder(folder);
    return true;
}

bool FolderBatch::fallBack(QString* error)
{
    for (const QString& name : m_names) {
        QByteArray bytes;
        if (!read(QFile::decodeName(m_building + '/' + QFile::encodeName(name)), bytes, error) || !stage(name, bytes, error)) {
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
    if (m_throughLink || !carryOver() || !finishBuilding() || !markLive()) {
        unmarkLive();
        return fallBack(error);
    }
    const QByteArray parent = folderOf(m_live);
    if (folderExchange()(m_building.constData(), m_live.constData()) != 0) {
        unmarkLive();
        return fallBack(error);
    }

    // The folder holds the new set; the old one goes by the temporary name, marked.
    const QByteArray old = m_building;
    m_building.clear();
    m_liveMarked = false;
    syncFolder(parent);
    std::set<QByteArray> leftOut;
    for (const QString& name : m_leftOut)
        leftOut.insert(QFile::encodeName(name));
    const int oldFd = openFolder(old);
    const int newFd = openFolder(m_live);
    // What appeared in the old folder while the new one was built moves across, but for the
    // entries left out.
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
    const QByteArray marker = QFile::encodeName(kFolderMarkerName);
    if (reason) {
        // Back to the old folder, and the files replaced one by one instead.
        bool back = oldFd >= 0 && newFd >= 0;
        for (auto it = moved.rbegin(); back && it != moved.rend(); ++it)
            back = moveEntry(newFd, oldFd, it->constData()) == 0;
        if (back && folderExchange()(old.constData(), m_live.constData()) == 0) {
            ::close(oldFd);
            ::close(newFd);
            m_building = old;
            m_liveMarked = true;
            unmarkLive();
            return fallBack(error);
        }
        // The new set stays; what could not move stays whole in the old folder, which loses its
        // mark so that it is never removed.
        if (oldFd >= 0) {
            ::unlinkat(oldFd, marker.constData(), 0);
            ::close(oldFd);
        }
        if (newFd >= 0) {
            ::unlinkat(newFd, marker.constData(), 0);
            ::close(newFd);
        }
        syncFolder(old);
        return fail(error, reason, QFile::decodeName(failed));
    }

    // The marker goes from the folder, then the old one with everything in it, its marker last.
    ::unlinkat(newFd, marker.constData(), 0);
    ::close(oldFd);
    ::close(newFd);
    syncFolder(m_live);
    removeFolder(old);
    putBackParentTime();
    removeStaleTemporaries(QFile::decodeName(m_live));
    return true;
}

}  // namespace atomicfile
