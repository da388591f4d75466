#include "atomic_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "atomic_file_internal.h"
#include "system_error.h"

namespace atomicfile {
namespace detail {

constexpr int kTemporarySuffixLength = 6;   // mkstemp's XXXXXX
// A temporary this old belongs to no write still going: its writer was killed.
constexpr time_t kStaleSeconds = 10 * 60;

bool fail(QString* error, int errorNumber, const QString& path)
{
    if (error)
        *error = syserror::describe(errorNumber, path);
    errno = errorNumber;
    return false;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    if (slash == 0)
        return QByteArray("/");
    return path.left(slash);
}

// The file a path finally names when it is a symbolic link (a chain of them followed, each
// relative one against its own folder); the path itself otherwise, also when it does not
// exist. Empty with errno set for a loop. For a folder (folder true) a link's target may end
// in "/", as a shell completes a folder's name: the folder it names, without the "/" (with it,
// lstat would follow a link there and the folder's parent would be taken for the folder
// itself).
QByteArray finalTarget(const QByteArray& path, bool folder)
{
    QByteArray p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(p.constData(), buffer, sizeof buffer);
        if (n <= 0)
            return p;
        QByteArray next(buffer, n);
        while (folder && next.size() > 1 && next.endsWith('/'))
            next.chop(1);
        if (!next.startsWith('/'))
            next = folderOf(p) + '/' + next;
        p = next;
    }
    errno = ELOOP;
    return {};
}

// Whether the user may replace an existing file: 0, or the errno that says why not. The
// system's own access check for an ordinary user (EACCES, or EROFS for a file on a read-only
// file system); root passes every check, so for root the file's mode decides: a file without
// any write bit is read-only.
int replaceRefusal(const QByteArray& path, const struct stat& st)
{
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 0 : EACCES;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

mode_t withoutUmask(mode_t mode)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

bool realFolderSync(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

FolderSync& folderSync()
{
    static FolderSync sync = realFolderSync;
    return sync;
}

// The mark of a temporary file: this attribute holding the file's own name.
constexpr char kFileMarkAttribute[] = "user.vokt.temporary";

// The text of a folder's marker file for the folder name given.
QByteArray markerText(const QByteArray& folderName) { return "VOKT temporary folder " + folderName + "\n"; }

// The folder name a marker file names, when the file (name in folder: an open folder, or
// AT_FDCWD and a path) is a plain file holding a marker's text; nothing otherwise. owner gets
// the file's owner.
std::optional<QByteArray> markedName(int folder, const QByteArray& name, uid_t* owner)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    char text[512];   // a folder name and the words around it
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < off_t(sizeof text))
        n = ::read(fd, text, sizeof text);
    ::close(fd);
    const QByteArray found(text, int(std::max<ssize_t>(n, 0)));
    const QByteArray head = markerText(QByteArray()).chopped(1);
    if (!found.startsWith(head) || !found.endsWith('\n'))
        return std::nullopt;
    if (owner)
        *owner = st.st_uid;
    return found.mid(head.size(), found.size() - head.size() - 1);
}

bool isUsersOwn(uid_t owner) { return owner == ::geteuid() || ::geteuid() == 0; }

// Whether path (a real folder, st its lstat) is a temporary folder of the user running the
// program, marked under the name it has.
bool folderIsMarked(const QByteArray& path, const QByteArray& name, const struct stat& st)
{
    return S_ISDIR(st.st_mode) && isUsersOwn(st.st_uid)
        && markedName(AT_FDCWD, path + '/' + QFile::encodeName(kFolderMarkerName)) == name;
}

// Whether an open folder holds nothing, or only an empty plain file of the marker's name: what a
// kill between making a temporary folder and writing its marker leaves.
bool holdsNothingButAnEmptyMarker(int fd)
{
    bool empty = true;
    for (const QByteArray& name : entriesOf(fd)) {
        struct stat marker;
        empty = empty && name == QFile::encodeName(kFolderMarkerName) && ::fstatat(fd, name.constData(), &marker, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(marker.st_mode) && marker.st_size == 0;
    }
    return empty;
}

// Removes what an open folder holds, never following a link, its subfolders' contents first
// and its marker (the entry named marker) last: a folder whose removal a kill ends stays marked.
// A subfolder is entered only when it belongs to owner (the owner of the folder removed) or to
// the user running the program: the program puts no other there, and one that someone else put
// there (root's clean-up takes any user's leftovers) stays whole, with the folder around it.
bool emptyFolder(int fd, uid_t owner, const QByteArray& marker = QFile::encodeName(kFolderMarkerName))
{
    bool ok = true;
    for (const QByteArray& name : entriesOf(fd)) {
        if (name == marker)
            continue;
        struct stat st;
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            struct stat opened;
            const bool enter = sub >= 0 && ::fstat(sub, &opened) == 0 && (opened.st_uid == owner || opened.st_uid == ::geteuid());
            ok = enter && emptyFolder(sub, owner, marker) && ok;
            if (sub >= 0)
                ::close(sub);
            ok = enter && ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(fd, name.constData(), 0) == 0 && ok;
        }
    }
    struct stat st;
    if (::fstatat(fd, marker.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        ok = ok && ::unlinkat(fd, marker.constData(), 0) == 0;
    return ok;
}

// A stale entry of a temporary's form in an open folder, removed when it proves to be the
// program's own. Each is checked through what is opened under its name and removed through
// the folder opened before: a name swapped meanwhile (a link put in the place of the folder
// or of the entry) leads nowhere else.
// - A file: marked with its own name, or empty and unmarked, the user's own (a kill between
//   making it and marking it).
// - A folder of the user's: marked with its own name (then with everything in it), or holding
//   nothing but perhaps an empty marker (a kill between making it and writing its marker).
void removeIfOwnTemporary(int parent, const QByteArray& name, const struct stat& st)
{
    const int fd = ::openat(parent, name.constData(),
                            O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
    if (fd < 0)
        return;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        ::close(fd);
        return;
    }
    const QByteArray marker = QFile::encodeName(kFolderMarkerName);
    if (S_ISREG(opened.st_mode)) {
        char value[256];
        const ssize_t n = ::fgetxattr(fd, kFileMarkAttribute, value, sizeof value);
        const bool marked = n == name.size() && QByteArray(value, int(n)) == name;
        struct stat now;
        if ((marked || (n < 0 && opened.st_size == 0 && isUsersOwn(opened.st_uid)))
            && ::fstatat(parent, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == opened.st_ino
            && now.st_dev == opened.st_dev)
            ::unlinkat(parent, name.constData(), 0);
    } else if (S_ISDIR(opened.st_mode) && isUsersOwn(opened.st_uid)) {
        if (markedName(fd, marker) == name) {
            if (emptyFolder(fd, opened.st_uid))
                ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
        } else if (holdsNothingButAnEmptyMarker(fd)) {
            ::unlinkat(fd, marker.constData(), 0);
            ::unlinkat(parent, name.constData(), AT_REMOVEDIR);   // only while it is empty
        }
    }
    ::close(fd);
}

int openFolder(const QByteArray& path) { return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW); }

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

bool removeFolder(const QByteArray& path, const QByteArray& marker)
{
    const int fd = openFolder(path);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st;
    const bool emptied = ::fstat(fd, &st) == 0 && emptyFolder(fd, st.st_uid, marker);
    ::close(fd);
    return emptied && ::rmdir(path.constData()) == 0;
}

QByteArray lastComponent(const QByteArray& path)
{
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p.mid(p.lastIndexOf('/') + 1);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Writes bytes to a new file, syncs it to the disk and closes it (in every case): 0, or the
// errno of the step that failed.
int writeSyncClose(int fd, const QByteArray& bytes)
{
    const int reason = writeAll(fd, bytes) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && reason == 0)
        return errno;
    return reason;
}

// The checks before a path is replaced: false (error says why) when it cannot be (a folder in
// its place, a file the user may not write).
bool examine(const QString& path, Replaced& replaced, QString* error)
{
    replaced.target = finalTarget(QFile::encodeName(path));
    if (replaced.target.isEmpty())
        return fail(error, errno, path);
    replaced.exists = ::stat(replaced.target.constData(), &replaced.old) == 0;
    if (!replaced.exists && errno != ENOENT)
        return fail(error, errno, path);
    if (replaced.exists && S_ISDIR(replaced.old.st_mode))
        return fail(error, EISDIR, path);
    if (replaced.exists) {
        if (const int refusal = replaceRefusal(replaced.target, replaced.old))
            return fail(error, refusal, path);
    }
    return true;
}

// Gives what fd opens the permissions of st and, where the user may, its owner. Where that is
// not allowed it becomes the user's own, with the same permissions; it keeps its group when the
// user is a member of it, so what is shared through its group stays writable for the others.
void keepModeAndOwner(int fd, const struct stat& st)
{
    ::fchmod(fd, st.st_mode & 07777);
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        (void)::fchown(fd, uid_t(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 0777);
    }
}

// The new file keeps the permissions and owner of the one it replaces; a new file gets the
// usual 0666 & ~umask.
void takeOverPermissions(int fd, const Replaced& replaced)
{
    if (replaced.exists)
        keepModeAndOwner(fd, replaced.old);
    else
        ::fchmod(fd, withoutUmask(0666));
}

}  // namespace detail

using namespace detail;

bool hasTemporaryForm(const QString& name, const QString& prefix)
{
    return name.size() == prefix.size() + kTemporarySuffixLength && name.startsWith(prefix);
}

bool isTemporaryName(const QString& fileName)
{
    return hasTemporaryForm(fileName, kTemporaryPrefix) || fileName == kFolderMarkerName;
}

QString makeTemporaryFolder(const QString& parent, const QString& prefix, QString* error)
{
    removeStaleTemporaries(parent, prefix);
    const QString folder = parent.endsWith(QLatin1Char('/')) ? parent : parent + QLatin1Char('/');
    QByteArray pattern = QFile::encodeName(folder + prefix) + QByteArray(kTemporarySuffixLength, 'X');
    if (!::mkdtemp(pattern.data())) {
        fail(error, errno, parent);
        return QString();
    }
    const QString made = QFile::decodeName(pattern);
    // The marker comes first: whatever is put in the folder later goes with it when a kill
    // leaves it behind.
    if (!markTemporaryFolder(made, QFile::decodeName(lastComponent(pattern)), error)) {
        ::rmdir(pattern.constData());
        return QString();
    }
    ::chmod(pattern.constData(), withoutUmask(0777));   // mkdtemp's are private
    return made;
}

bool markTemporaryFolder(const QString& folder, const QString& name, QString* error)
{
    const QString path = folder + QLatin1Char('/') + kFolderMarkerName;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(error, errno, path);
    // On the disk before anything else is put in the folder: after a power loss a folder with
    // anything of the program's in it is marked.
    if (const int reason = writeSyncClose(fd, markerText(QFile::encodeName(name)))) {
        ::unlink(native.constData());
        return fail(error, reason, path);
    }
    syncFolder(QFile::encodeName(folder));
    return true;
}

bool isOwnTemporaryFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    return ::lstat(native.constData(), &st) == 0 && folderIsMarked(native, lastComponent(native), st);
}

void releaseTemporaryFolder(const QString& folder)
{
    ::unlink(QFile::encodeName(folder + QLatin1Char('/') + kFolderMarkerName).constData());
}

void removeStaleTemporaries(const QString& folder, const QString& prefix)
{
    const int parent = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    const time_t now = ::time(nullptr);
    for (const QByteArray& name : entriesOf(parent)) {
        struct stat st;
        if (hasTemporaryForm(QFile::decodeName(name), prefix)
            && ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && now - st.st_mtime > kStaleSeconds
            && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            removeIfOwnTemporary(parent, name, st);
    }
    ::close(parent);
}

bool syncFolder(const QByteArray& folder) { return folderSync()(folder); }

void setFolderSyncForTests(FolderSync sync) { folderSync() = sync ? sync : realFolderSync; }

Batch::~Batch()
{
    for (const Staged& s : m_staged)
        ::unlink(s.temporary.constData());
}

bool Batch::add(const QString& path, const QByteArray& bytes, QString* error)
{
    Replaced replaced;
    if (!examine(path, replaced, error))
        return false;

    const QByteArray folder = folderOf(replaced.target);
    QByteArray temporary = folder + '/' + QFile::encodeName(kTemporaryPrefix) + QByteArray(kTemporarySuffixLength, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(error, errno, QFile::decodeName(folder));
    // The mark that lets a later clean-up tell this file from a user's of the same name; a file
    // system without extended attributes keeps none (the file is then never cleaned up).
    const QByteArray ownName = lastComponent(temporary);
    (void)::fsetxattr(fd, kFileMarkAttribute, ownName.constData(), size_t(ownName.size()), 0);
    takeOverPermissions(fd, replaced);
    if (const int reason = writeSyncClose(fd, bytes)) {
        ::unlink(temporary.constData());
        return fail(error, reason, path);
    }
    m_staged.push_back({path, replaced.target, temporary});
    return true;
}

bool Batch::commit(QString* error)
{
    std::set<QByteArray> folders;
    // The folders of the targets renamed so far are synced in every case; one that cannot be
    // leaves its renames in place all the same.
    const auto syncFolders = [&folders] {
        for (const QByteArray& folder : folders)
            syncFolder(folder);
    };
    for (size_t i = 0; i < m_staged.size(); ++i) {
        const Staged& s = m_staged[i];
        if (::rename(s.temporary.constData(), s.target.constData()) != 0) {
            const int reason = errno;
            const QString path = s.path;   // s goes with the erase
            m_staged.erase(m_staged.begin(), m_staged.begin() + std::ptrdiff_t(i));   // the rest are removed
            syncFolders();
            return fail(error, reason, path);
        }
        folders.insert(folderOf(s.target));
    }
    m_staged.clear();
    syncFolders();
    for (const QByteArray& folder : folders)
        removeStaleTemporaries(QFile::decodeName(folder));
    return true;
}

bool write(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber)
{
    Batch batch;
    const bool written = batch.add(path, bytes, error) && batch.commit(error);
    if (!written && errorNumber)
        *errorNumber = errno;   // as the failed step left it (fail() sets it last)
    return written;
}

bool read(const QString& path, QByteArray& bytes, QString* error)
{
    bytes.clear();
    // Opened without waiting: a pipe in the place of a file (or a link to one) would block
    // the program until someone writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(error, errno, path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int reason = errno;
        ::close(fd);
        return fail(error, reason, path);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(error, EISDIR, path);
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe, socket or device (/dev/zero would be read until memory runs out).
        ::close(fd);
        if (error)
            *error = QStringLiteral("%1 はファイルではないため、読み込めません。").arg(path);
        errno = EINVAL;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);   // a file is read as usual
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int reason = errno;
            ::close(fd);
            bytes.clear();
            return fail(error, reason, path);
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return true;
}

}  // namespace atomicfile
