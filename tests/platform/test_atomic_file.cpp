#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "atomic_file.h"
#include "test_support.h"

namespace {

TEST(AtomicFile, ReplacesTheWholeFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file("KANRIv3.DAT");
    ASSERT_TRUE(atomicfile::write(path, "old contents that are longer"));
    ASSERT_TRUE(atomicfile::write(path, "new"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KANRIv3.DAT"});  // no temporary left
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile)
{
    // A read-only folder: the temporary file cannot be created (root ignores the mode).
    testsupport::TempDir dir;
    const QString sub = dir.path() + "/ro";
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + "/TITLEv3.DAT";
    ASSERT_TRUE(atomicfile::write(path, "keep me"));
    if (geteuid() != 0) {
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        EXPECT_FALSE(atomicfile::write(path, "lost", &error));
        EXPECT_FALSE(error.isEmpty());
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(testsupport::readFile(path), QByteArray("keep me"));
    }

    // A write that fails half-way (file size limit, as on a full disk), for root too.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = atomicfile::write(path, QByteArray(100, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("keep me"));
    EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList{"TITLEv3.DAT"});
}

TEST(AtomicFile, AWriteIntoAMissingFolderFails)
{
    testsupport::TempDir dir;
    EXPECT_FALSE(atomicfile::write(dir.path() + "/no/such/folder/x", "x"));
    int code = 0;
    QString error;
    EXPECT_FALSE(atomicfile::write(dir.path() + "/no/such/folder/x", "x", &error, &code));
    EXPECT_EQ(code, ENOENT);
    EXPECT_TRUE(error.contains(dir.path() + "/no/such/folder")) << error.toStdString();

    // A folder in the place of the file: the rename step's error comes back.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/taken/inner"));
    code = 0;
    EXPECT_FALSE(atomicfile::write(dir.path() + "/taken", "x", nullptr, &code));
    EXPECT_EQ(code, EISDIR);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});   // no temporary left
    QByteArray bytes;
    EXPECT_FALSE(atomicfile::read(dir.path() + "/none", bytes));
}

}  // namespace
