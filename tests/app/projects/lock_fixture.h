#pragma once
// A file that cannot be deleted, for the tests of partial deletes: the immutable flag when the
// file system and the privileges allow it (root ignores folder permissions), else a read-only
// folder around it.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lockfixture {

inline bool setImmutable(const QString& file, bool on)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Keeps a file from being deleted for its lifetime; locked() is false when neither way works.
class UndeletableFile {
public:
    explicit UndeletableFile(const QString& file) : m_file(file), m_folder(QFileInfo(file).absolutePath())
    {
        if (setImmutable(file, true)) {
            m_immutable = true;
        } else if (::geteuid() != 0) {
            m_readOnlyFolder = QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UndeletableFile()
    {
        if (m_immutable)
            setImmutable(m_file, false);
        if (m_readOnlyFolder)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;
    bool locked() const { return m_immutable || m_readOnlyFolder; }

private:
    QString m_file;
    QString m_folder;
    bool m_immutable = false;
    bool m_readOnlyFolder = false;
};

}  // namespace lockfixture
