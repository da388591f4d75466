#include "atomic_file.h"

#include <QFile>
#include <QSaveFile>

namespace atomicfile {

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes into a temporary file beside the target and renames it on commit.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // QSaveFile::commit() ignores a failed flush of its buffer (a disk that fills up, a file
    // size limit), so flush first and give up on a short write.
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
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
