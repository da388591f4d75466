/*
 * Holds the contents of a list of files in memory and puts them back on request. take sorts each
 * path into one of four states, and restore chooses its action by that state alone, so take has to
 * run before the files are changed.
 */
#include "files_snapshot.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "atomic_file.h"
#include "system_error.h"

void FilesSnapshot::take(const QStringList& paths)
{
    m_files.clear();
    for (const QString& path : paths) {
        Kept kept;
        kept.path = path;
        const QFileInfo info(path);
        // exists() follows links and is false for a dangling one; the link test keeps such a path
        // from being recorded as absent.
        if (!info.exists() && !info.isSymLink())
            kept.was = Was::Absent;
        else if (!info.isFile())
            kept.was = Was::Other;
        else
            kept.was = atomicfile::read(path, kept.bytes, &kept.reason) ? Was::File : Was::Unreadable;
        m_files.push_back(std::move(kept));
    }
}

bool FilesSnapshot::restore(QString* error) const
{
    QStringList reasons;
    for (const Kept& kept : m_files) {
        switch (kept.was) {
        case Was::Absent:
            // A path that is still absent, or is now a directory, needs no removal and counts as
            // no failure.
            if (QFileInfo(kept.path).isFile() && ::unlink(QFile::encodeName(kept.path).constData()) != 0)
                reasons << syserror::describeLast(kept.path);
            break;
        case Was::File: {
            QString why;
            if (!atomicfile::write(kept.path, kept.bytes, &why))
                reasons << why;
            break;
        }
        case Was::Unreadable:
            reasons << QStringLiteral("%1 は前の内容を読み込めていないため、元に戻せません。（%2）").arg(kept.path, kept.reason);
            break;
        case Was::Other:
            break;
        }
    }
    if (error)
        *error = reasons.join(QStringLiteral("\r\n"));
    return reasons.isEmpty();
}
