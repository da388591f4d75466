#pragma once
// Setting the modification time of a file or folder for the tests of the lists.

#include <QDateTime>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

namespace timefixture {

inline bool setModified(const QString& path, const QDateTime& local)
{
    timespec times[2];
    times[0].tv_sec = time_t(local.toSecsSinceEpoch());
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace timefixture
