#include "files_snapshot.h"

#include <QFile>
#include <QFileInfo>

#include "atomic_file.h"

void FilesSnapshot::take(const QStringList& paths)
{
    m_files.clear();
    for (const QString& path : paths) {
        Kept kept;
        kept.path = path;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            kept.was = Was::Absent;
        else if (!info.isFile())
            kept.was = Was::Other;
        else
            kept.was = atomicfile::read(path, kept.bytes) ? Was::File : Was::Unreadable;
        m_files.push_back(std::move(kept));
    }
}

bool FilesSnapshot::restore(QString* error) const
{
    QStringList reasons;
    for (const Kept& kept : m_files) {
        switch (kept.was) {
        case Was::Absent: {
            QFile file(kept.path);
            if (QFileInfo::exists(kept.path) && QFileInfo(kept.path).isFile() && !file.remove())
                reasons << QStringLiteral("cannot remove %1: %2").arg(kept.path, file.errorString());
            break;
        }
        case Was::File: {
            QString why;
            if (!atomicfile::write(kept.path, kept.bytes, &why))
                reasons << why;
            break;
        }
        case Was::Unreadable:
            reasons << QStringLiteral("%1 could not be read when it was kept").arg(kept.path);
            break;
        case Was::Other:
            break;
        }
    }
    if (error)
        *error = reasons.join(QStringLiteral("\r\n"));
    return reasons.isEmpty();
}
