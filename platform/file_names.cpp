/*
 * Matches names against patterns with * and ?, finds the first match in a folder, makes folders
 * and renames files. The search runs the matcher over a sorted listing, so its result does not
 * depend on the order the disk gives. Renaming tries the strictest system call first and turns to
 * others only where the file system lacks it, then syncs the folders involved.
 */
#include "file_names.h"

#include "atomic_file.h"
#include "system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filenames {

namespace {

bool matchFrom(const QString& p, qsizetype pi, const QString& n, qsizetype ni)
{
    // Iterative matching with one backtrack point for the last "*".
    qsizetype starP = -1, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size()
                   && (p[pi] == QLatin1Char('?')
                       || QStringView(p).mid(pi, 1).compare(QStringView(n).mid(ni, 1), Qt::CaseInsensitive) == 0)) {
            ++pi;
            ++ni;
        } else if (starP >= 0) {
            // The last * takes one more character and matching resumes after it: for a*bc and abbc
            // the * is first empty, c fails on the second b, then the * takes the first b and the
            // rest fits.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}

}  // namespace

bool wildcardMatch(const QString& pattern, const QString& name)
{
    if (matchFrom(pattern, 0, name, 0))
        return true;
    // A pattern ending in .* also fits a name without a dot: *.* finds README and abc.* finds abc.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.'))
           && matchFrom(pattern.chopped(2), 0, name, 0);
}

QString firstMatch(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString pattern = path.mid(slash + 1);
    if (pattern.isEmpty())
        return {};
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::NoSort);
    // Names that differ only in case are put in a fixed order by the exact comparison.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& name : names)
        if (wildcardMatch(pattern, name))
            return name;
    return {};
}

int32_t makeDirectory(const QString& path)
{
    // For a/b/c this tries a and a/b; failures are ignored because these folders may exist
    // already, and a parent that is really missing makes the last mkdir() fail.
    for (qsizetype i = path.indexOf(QLatin1Char('/')); i >= 0; i = path.indexOf(QLatin1Char('/'), i + 1))
        if (i > 0)
            ::mkdir(QFile::encodeName(path.left(i)).constData(), 0777);
    // A folder that already exists gives -1 as well.
    return !path.isEmpty() && ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 ? 0 : -1;
}

bool renameNoReplace(const QString& from, const QString& to, bool* targetExists, QString* error)
{
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    bool done = ::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0;
    if (!done && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        // The file system cannot rename without replacing: a hard link fails as well when the
        // name is taken.
        if (::link(f.constData(), t.constData()) == 0) {
            done = ::unlink(f.constData()) == 0;
            if (!done) {
                // The new name is taken back so the file is not left under both; errno is saved
                // because that unlink() may change it.
                const int e = errno;
                ::unlink(t.constData());
                errno = e;
            }
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            // Nor hard links (some network shares): look, then rename.
            struct stat st;
            // lstat() also sees a link whose target is gone, which takes the name too.
            if (::lstat(t.constData(), &st) == 0)
                errno = EEXIST;
            else
                done = ::rename(f.constData(), t.constData()) == 0;
        }
    }
    // Saved before the syncing below, which may set errno itself.
    const int e = errno;
    if (done) {
        // The new name is made durable; a folder that cannot be synced keeps it all the same.
        const QByteArray toFolder = QFile::encodeName(QFileInfo(to).absolutePath());
        const QByteArray fromFolder = QFile::encodeName(QFileInfo(from).absolutePath());
        atomicfile::syncFolder(toFolder);
        if (fromFolder != toFolder)
            atomicfile::syncFolder(fromFolder);
    }
    if (targetExists)
        *targetExists = !done && e == EEXIST;
    if (error)
        *error = done ? QString()
                 : e == EEXIST ? QStringLiteral("%1 は既にあるため、%2 の名前を変えられません。").arg(to, from)
                               : syserror::describe(e, from);
    return done;
}

}  // namespace filenames
