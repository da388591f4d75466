#pragma once
// A file that cannot be deleted, for the tests of partial deletes: the immutable flag when the
// file system and the privileges allow it (root ignores folder permissions), else a read-only
// folder around it.

#include <QDir>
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

// True when the text names a file that is still in the folder. With the immutable flag only the
// locked file stays; with a read-only folder every file in it does, and the report names the
// first one the delete met.
inline bool namesAFileThatStayed(const QString& text, const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (text.contains(dir.filePath(name)))
            return true;
    return false;
}

}  // namespace lockfixture
