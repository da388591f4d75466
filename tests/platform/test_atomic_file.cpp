#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utime.h>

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
    QString why;
    const bool written = atomicfile::write(path, QByteArray(100, 'x'), &why);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(why, path + QStringLiteral(" はファイルの大きさの上限を超えます。"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("keep me"));
    EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList{"TITLEv3.DAT"});
}

TEST(AtomicFile, AWriteIntoAMissingFolderFails)
{
    testsupport::TempDir dir;
    QString why;
    int code = 0;
    EXPECT_FALSE(atomicfile::write(dir.path() + "/no/such/folder/x", "x", &why, &code));
    EXPECT_EQ(why, dir.path() + "/no/such/folder が見つかりません。");   // the folder is missing
    EXPECT_EQ(code, ENOENT);

    // A folder in the place of the file: its error comes back.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/taken/inner"));
    code = 0;
    EXPECT_FALSE(atomicfile::write(dir.path() + "/taken", "x", nullptr, &code));
    EXPECT_EQ(code, EISDIR);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});   // no temporary left
    QByteArray bytes;
    EXPECT_FALSE(atomicfile::read(dir.path() + "/none", bytes, &why));
    EXPECT_EQ(why, dir.path() + "/none が見つかりません。");
    EXPECT_FALSE(atomicfile::read(dir.path(), bytes, &why));
    EXPECT_EQ(why, dir.path() + " はフォルダです。");
    ASSERT_TRUE(atomicfile::write(dir.file("a"), QByteArray(200000, 'a')));
    ASSERT_TRUE(atomicfile::read(dir.file("a"), bytes));
    EXPECT_EQ(bytes, QByteArray(200000, 'a'));
}

// A pipe or a device in the place of a file (a link to /dev/zero) is refused at once: neither
// waited on until something writes to it nor read without end.
TEST(AtomicFile, APipeOrADeviceIsNotRead)
{
    testsupport::TempDir dir;
    QByteArray bytes;
    QString why;
    const QByteArray pipe = QFile::encodeName(dir.file("KANRIv3.DAT"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    auto reading = std::async(std::launch::async, [&] { return atomicfile::read(dir.file("KANRIv3.DAT"), bytes, &why); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ::close(::open(pipe.constData(), O_WRONLY));   // lets the waiting read end
        reading.get();
        FAIL() << "the read waited on the pipe";
    }
    EXPECT_FALSE(reading.get());
    EXPECT_EQ(why, dir.file("KANRIv3.DAT") + " はファイルではないため、読み込めません。");
    ASSERT_TRUE(QFile::link("/dev/zero", dir.file("CSVInf.txt")));
    EXPECT_FALSE(atomicfile::read(dir.file("CSVInf.txt"), bytes, &why));
    EXPECT_EQ(why, dir.file("CSVInf.txt") + " はファイルではないため、読み込めません。");
    EXPECT_TRUE(bytes.isEmpty());
}

// Read-only is judged by the file's mode, so it holds for root as well: the file stays, with
// its mode, and the reason is the permission message.
TEST(AtomicFile, AReadOnlyTargetIsNotReplaced)
{
    testsupport::TempDir dir;
    const QString path = dir.file("DEF1.TBL");
    ASSERT_TRUE(atomicfile::write(path, "shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QString why;
    EXPECT_FALSE(atomicfile::write(path, "changed", &why));
    EXPECT_EQ(why, path + " にアクセスする権限がありません。");
    EXPECT_EQ(testsupport::readFile(path), QByteArray("shared"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DEF1.TBL"});

    // A writable one keeps its own mode when replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(atomicfile::write(path, "changed"));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Runs a check in a child process: prepare() as root, in a mount namespace of its own (so a
// mount made there goes with the child), then check() as the ordinary user nobody with the
// given groups. The child's exit code: check()'s result, or -1 when this cannot be done here
// (not root, no namespaces).
int asOrdinaryUser(const std::function<bool()>& prepare, const std::function<int()>& check, gid_t group = 65534)
{
    if (::geteuid() != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || !prepare())
            ::_exit(255);
        if (::setgroups(1, &group) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        ::_exit(check());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 254;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// An ordinary user's write to a file on a read-only file system (a mounted medium) is refused
// with that reason, not as a missing permission.
TEST(AtomicFile, AFileOnAReadOnlyFileSystemIsSaidToBeSo)
{
    testsupport::TempDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.file("medium"));
    ASSERT_TRUE(QDir().mkpath(dir.file("medium")));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.file("medium/KANRIv3.DAT");
    const int result = asOrdinaryUser(
        [&] {
            if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
                return false;
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0666);
            const bool made = fd >= 0 && ::write(fd, "old", 3) == 3 && ::fchmod(fd, 0666) == 0;
            if (fd >= 0)
                ::close(fd);
            return made && ::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        },
        [&] {
            QString why;
            int code = 0;
            if (atomicfile::write(path, "new", &why, &code))
                return 1;
            if (code != EROFS)
                return 2;
            return why == path + " は読み取り専用のファイルシステムにあるため、書き込めません。" ? 0 : 3;
        });
    if (result < 0)
        GTEST_SKIP() << "a read-only file system cannot be mounted here";
    EXPECT_EQ(result, 0) << "1: written, 2: another error code, 3: another reason";
}

// A file shared through its group (0664, group of the team) and replaced by a member who is
// not its owner stays in that group, so the others can still write it.
TEST(AtomicFile, AReplacedFileKeepsItsGroupForAMemberOfIt)
{
    testsupport::TempDir dir;
    const gid_t team = 4711;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.file("DEF1.TBL");
    ASSERT_TRUE(testsupport::writeFile(path, "old"));
    const int result = asOrdinaryUser(
        [&] {
            return ::chown(QFile::encodeName(path).constData(), 0, team) == 0
                && ::chmod(QFile::encodeName(path).constData(), 0664) == 0;
        },
        [&] {
            if (!atomicfile::write(path, "new"))
                return 1;
            struct stat st;
            if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != 65534)
                return 2;
            return st.st_gid == team && (st.st_mode & 07777) == 0664 ? 0 : 3;
        },
        team);
    if (result < 0)
        GTEST_SKIP() << "needs root to act as another user";
    EXPECT_EQ(result, 0) << "1: not written, 2: not the writer's own, 3: group or mode changed";
    EXPECT_EQ(testsupport::readFile(path), QByteArray("new"));
}

TEST(AtomicFile, ALinkIsWrittenThrough)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("shared/DEF1.TBL"), "old"));
    ASSERT_TRUE(QDir().mkpath(dir.file("TABLE")));
    // A relative link, and a link to that link.
    ASSERT_EQ(::symlink("../shared/DEF1.TBL", QFile::encodeName(dir.file("TABLE/DEF1.TBL")).constData()), 0);
    ASSERT_TRUE(QFile::link(dir.file("TABLE/DEF1.TBL"), dir.file("again")));
    ASSERT_TRUE(atomicfile::write(dir.file("TABLE/DEF1.TBL"), "new"));
    EXPECT_TRUE(QFileInfo(dir.file("TABLE/DEF1.TBL")).isSymLink());
    EXPECT_EQ(testsupport::readFile(dir.file("shared/DEF1.TBL")), QByteArray("new"));
    ASSERT_TRUE(atomicfile::write(dir.file("again"), "newer"));
    EXPECT_TRUE(QFileInfo(dir.file("again")).isSymLink());
    EXPECT_EQ(testsupport::readFile(dir.file("shared/DEF1.TBL")), QByteArray("newer"));
    EXPECT_EQ(QDir(dir.file("shared")).entryList(QDir::Files | QDir::Hidden), QStringList{"DEF1.TBL"});

    // A link whose target is missing gets the target.
    ASSERT_TRUE(QFile::link(dir.file("shared/NEW.TBL"), dir.file("TABLE/NEW.TBL")));
    ASSERT_TRUE(atomicfile::write(dir.file("TABLE/NEW.TBL"), "made"));
    EXPECT_EQ(testsupport::readFile(dir.file("shared/NEW.TBL")), QByteArray("made"));
    EXPECT_TRUE(QFileInfo(dir.file("TABLE/NEW.TBL")).isSymLink());
}

// Nothing is renamed until every file is written: a failure on the way keeps all the targets.
TEST(AtomicFile, ABatchReplacesAllOrNothing)
{
    testsupport::TempDir dir;
    for (const char* name : {"TITLEv3.DAT", "KANRIv3.DAT", "KIRIxITAv3.DAT"})
        ASSERT_TRUE(atomicfile::write(dir.file(name), "old"));
    {
        atomicfile::Batch batch;
        ASSERT_TRUE(batch.add(dir.file("TITLEv3.DAT"), "new"));
        ASSERT_TRUE(batch.add(dir.file("KANRIv3.DAT"), "new"));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.file("KIRIxITAv3.DAT")).constData(), 0444), 0);
        QString why;
        EXPECT_FALSE(batch.add(dir.file("KIRIxITAv3.DAT"), "new", &why));
        EXPECT_TRUE(why.contains("権限がありません"));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.file("KIRIxITAv3.DAT")).constData(), 0644), 0);
    }
    for (const char* name : {"TITLEv3.DAT", "KANRIv3.DAT", "KIRIxITAv3.DAT"})
        EXPECT_EQ(testsupport::readFile(dir.file(name)), QByteArray("old")) << name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

    atomicfile::Batch batch;
    for (const char* name : {"TITLEv3.DAT", "KANRIv3.DAT", "KIRIxITAv3.DAT"}) {
        ASSERT_TRUE(batch.add(dir.file(name), "new"));
        EXPECT_EQ(testsupport::readFile(dir.file(name)), QByteArray("old")) << "before the commit";
    }
    ASSERT_TRUE(batch.commit());
    for (const char* name : {"TITLEv3.DAT", "KANRIv3.DAT", "KIRIxITAv3.DAT"})
        EXPECT_EQ(testsupport::readFile(dir.file(name)), QByteArray("new")) << name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // A commit that fails part-way (a folder put in the place of a target meanwhile) names the
    // file it could not replace; the ones before it are replaced.
    atomicfile::Batch late;
    ASSERT_TRUE(late.add(dir.file("TITLEv3.DAT"), "last"));
    ASSERT_TRUE(late.add(dir.file("KANRIv3.DAT"), "last"));
    ASSERT_TRUE(QFile::remove(dir.file("KANRIv3.DAT")));
    ASSERT_TRUE(testsupport::writeFile(dir.file("KANRIv3.DAT/inside"), "x"));
    QString why;
    EXPECT_FALSE(late.commit(&why));
    EXPECT_EQ(why.toStdString(), (dir.file("KANRIv3.DAT") + " はフォルダです。").toStdString());
    EXPECT_EQ(testsupport::readFile(dir.file("TITLEv3.DAT")), QByteArray("last"));
}

// What a write killed before its rename leaves: the temporary file of the batch's first target,
// from a child process that ends at once. Its name, "" when none was left.
QString killedWrite(const QString& folder)
{
    const QStringList left = testsupport::leftByAKilledChild(folder, [&] {
        auto* batch = new atomicfile::Batch;   // never destroyed: the process just ends
        if (!batch->add(folder + "/KANRIv3.DAT", "killed"))
            ::_exit(1);
    });
    return left.size() == 1 ? left.first() : QString();
}

// The same for a folder being built: made, filled (with a link out of it), and left by a killed
// program.
QString killedBuild(const QString& parent, const QString& prefix)
{
    const QStringList left = testsupport::leftByAKilledChild(parent, [&] {
        const QString made = atomicfile::makeTemporaryFolder(parent, prefix);
        if (made.isEmpty() || !testsupport::writeFile(made + "/A.MDL/KIRIxITAv3.DAT", "model")
            || ::symlink(QFile::encodeName(parent + "/outside").constData(), QFile::encodeName(made + "/link").constData()) != 0)
            ::_exit(1);
    });
    return left.size() == 1 ? left.first() : QString();
}

TEST(AtomicFile, TemporariesAreRecognisedByTheirNames)
{
    struct Case { const char* name; bool temporary; };
    const Case cases[] = {
        {".vokt-tmp-a1B2c3", true}, {".vokt-tmp-abc", false}, {".vokt-tmp-abcdefg", false},
        {"vokt-tmp-abcdef", false}, {"KANRIv3.DAT", false},   {".vokt-abcdef", false},
        {".vokt-temporary", true},  {".vokt-temporaryX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atomicfile::isTemporaryName(c.name), c.temporary) << c.name;
}

// The clean-up after a write removes the stale temporary files of killed writes, which carry the
// program's mark, and nothing else: a user's file of the same shape stays, whatever its age.
TEST(AtomicFile, TheNextWriteRemovesOnlyTheStaleTemporaryFilesOfKilledWrites)
{
    testsupport::TempDir dir;
    const QString stale = killedWrite(dir.path());
    ASSERT_FALSE(stale.isEmpty());
    ASSERT_TRUE(testsupport::makeOld(dir.file(stale)));
    const QString fresh = killedWrite(dir.path());
    ASSERT_FALSE(fresh.isEmpty());
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-mydata"), "mine"));
    ASSERT_TRUE(testsupport::makeOld(dir.file(".vokt-tmp-mydata")));
    // A copy of a leftover under another name carries a mark that names the leftover.
    ASSERT_TRUE(QFile::copy(dir.file(stale), dir.file(".vokt-tmp-userab")));
    const QByteArray otherName = stale.toUtf8();
    ASSERT_EQ(::setxattr(QFile::encodeName(dir.file(".vokt-tmp-userab")).constData(), "user.vokt.temporary",
                         otherName.constData(), size_t(otherName.size()), 0), 0);
    ASSERT_TRUE(testsupport::makeOld(dir.file(".vokt-tmp-userab")));

    ASSERT_TRUE(atomicfile::write(dir.file("KANRIv3.DAT"), "k"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected{fresh, ".vokt-tmp-mydata", ".vokt-tmp-userab", "KANRIv3.DAT"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(testsupport::readFile(dir.file(".vokt-tmp-mydata")), QByteArray("mine"));
}

// A kill between making a write's temporary file and marking it leaves an empty file without
// the mark: once stale it goes too (holding nothing, it holds nothing of the user's). A file of
// that form holding anything stays, and a fresh empty one may be a write going on.
TEST(AtomicFile, AStaleEmptyTemporaryFileThatAKillLeftUnmarkedGoes)
{
    testsupport::TempDir dir;
    for (const char* name : {".vokt-tmp-Empty0", ".vokt-tmp-Fresh0"})
        ASSERT_TRUE(testsupport::writeFile(dir.file(name), ""));
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-mydata"), "mine"));
    for (const char* name : {".vokt-tmp-Empty0", ".vokt-tmp-mydata"})
        ASSERT_TRUE(testsupport::makeOld(dir.file(name)));
    ASSERT_TRUE(atomicfile::write(dir.file("KANRIv3.DAT"), "k"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".vokt-tmp-Fresh0", ".vokt-tmp-mydata", "KANRIv3.DAT"}));
}

// A killed import or creation leaves a temporary folder: once stale it goes with everything in
// it, without following a link out of it. A folder of the user's goes never, whatever its name
// and age, nor a link, nor a folder whose marker names another folder (a copy) or is a link.
TEST(AtomicFile, StaleTemporaryFoldersGoWhenTheyProveToBeTheProgramsOwn)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("outside/keep.txt"), "mine"));
    const QString stale = killedBuild(dir.path(), ".vokt-tmp-");
    const QString staleModel = killedBuild(dir.path(), ".model-");
    const QString fresh = killedBuild(dir.path(), ".vokt-tmp-");
    ASSERT_FALSE(stale.isEmpty());
    ASSERT_FALSE(staleModel.isEmpty());
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_TRUE(atomicfile::isOwnTemporaryFolder(dir.file(stale)));
    // The user's folders: one of the shape, a copy of a leftover under another name, and one
    // whose marker is a link to a leftover's marker.
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-mydata/A.MDL/KIRIxITAv3.DAT"), "mine"));
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-copied/.vokt-temporary"),
                                       testsupport::readFile(dir.file(stale + "/.vokt-temporary"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(".vokt-tmp-linked")));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file(stale + "/.vokt-temporary")).constData(),
                        QFile::encodeName(dir.file(".vokt-tmp-linked/.vokt-temporary")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.file(stale)).constData(), QFile::encodeName(dir.file(".vokt-tmp-LINK00")).constData()), 0);
    for (const QString& name : {stale, staleModel, QString(".vokt-tmp-mydata"), QString(".vokt-tmp-copied"),
                                QString(".vokt-tmp-linked"), QString(".vokt-tmp-LINK00")})
        ASSERT_TRUE(testsupport::makeOld(dir.file(name))) << name.toStdString();
    EXPECT_FALSE(atomicfile::isOwnTemporaryFolder(dir.file(".vokt-tmp-copied")));
    EXPECT_FALSE(atomicfile::isOwnTemporaryFolder(dir.file(".vokt-tmp-linked")));
    EXPECT_FALSE(atomicfile::isOwnTemporaryFolder(dir.file(".vokt-tmp-LINK00")));

    ASSERT_TRUE(atomicfile::write(dir.file("KANRIv3.DAT"), "k"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(stale)));
    for (const QString& name : {staleModel, fresh, QString(".vokt-tmp-mydata"), QString(".vokt-tmp-copied"), QString(".vokt-tmp-linked")})
        EXPECT_TRUE(QFileInfo(dir.file(name)).isDir()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file(".vokt-tmp-LINK00")).isSymLink());
    EXPECT_EQ(testsupport::readFile(dir.file("outside/keep.txt")), QByteArray("mine"));
    EXPECT_EQ(testsupport::readFile(dir.file(".vokt-tmp-mydata/A.MDL/KIRIxITAv3.DAT")), QByteArray("mine"));

    // Each prefix is swept where asked for.
    atomicfile::removeStaleTemporaries(dir.path(), ".model-");
    EXPECT_FALSE(QFileInfo::exists(dir.file(staleModel)));
    EXPECT_TRUE(QFileInfo(dir.file(fresh)).isDir());
}

// A folder to build in: the prefix and six characters, the permissions of a new folder, only its
// marker in it; released under its final name it is an ordinary folder.
TEST(AtomicFile, AFolderToBuildInIsMarkedUntilReleased)
{
    testsupport::TempDir dir;
    const mode_t mask = ::umask(027);
    const QString made = atomicfile::makeTemporaryFolder(dir.path() + "/", ".model-");
    ::umask(mask);
    ASSERT_TRUE(QFileInfo(made).isDir()) << made.toStdString();
    EXPECT_EQ(QFileInfo(made).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(made).fileName().startsWith(".model-"));
    EXPECT_EQ(QFileInfo(made).fileName().size(), 13);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    EXPECT_EQ(QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".vokt-temporary"});
    EXPECT_TRUE(atomicfile::isOwnTemporaryFolder(made));
    EXPECT_TRUE(atomicfile::isTemporaryName(QFileInfo(atomicfile::makeTemporaryFolder(dir.path())).fileName()));

    // Under its final name the marker names another folder, and once released there is none.
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), QFile::encodeName(dir.file("A.MDL")).constData()), 0);
    EXPECT_FALSE(atomicfile::isOwnTemporaryFolder(dir.file("A.MDL")));
    atomicfile::releaseTemporaryFolder(dir.file("A.MDL"));
    EXPECT_TRUE(QDir(dir.file("A.MDL")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    QString why;
    EXPECT_EQ(atomicfile::makeTemporaryFolder(dir.file("gone"), ".model-", &why), QString());
    EXPECT_EQ(why, dir.file("gone") + " が見つかりません。");
}

// The folder syncs of a test: each folder synced, with the bytes the watched file held then
// (the rename before it is done).
struct SyncRecord {
    static inline std::vector<std::pair<std::string, std::string>> synced;
    static inline QString watched;
    static inline bool works = true;
    static bool sync(const QByteArray& folder)
    {
        synced.push_back({folder.toStdString(), testsupport::readFile(watched).toStdString()});
        return works;
    }
    SyncRecord()
    {
        synced.clear();
        works = true;
        atomicfile::setFolderSyncForTests(&SyncRecord::sync);
    }
    ~SyncRecord() { atomicfile::setFolderSyncForTests(nullptr); }
};

// After the rename the folder is synced, so a power loss cannot undo it; a folder that cannot be
// synced does not turn the replaced file into a failed write.
TEST(AtomicFile, RenamesAreMadeDurableAndAFolderThatCannotBeSyncedLosesNothing)
{
    testsupport::TempDir dir;
    SyncRecord record;
    const QString a = dir.file("KANRIv3.DAT");
    ASSERT_TRUE(testsupport::writeFile(a, "old"));
    SyncRecord::watched = a;
    ASSERT_TRUE(atomicfile::write(a, "new"));
    using Synced = std::vector<std::pair<std::string, std::string>>;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    EXPECT_EQ(SyncRecord::synced, (Synced{{folder, "new"}}));

    // A batch syncs each folder once, after every rename.
    SyncRecord::synced.clear();
    const QString b = dir.file("sub/TITLEv3.DAT");
    ASSERT_TRUE(QDir().mkpath(dir.file("sub")));
    {
        atomicfile::Batch batch;
        ASSERT_TRUE(batch.add(a, "newer"));
        ASSERT_TRUE(batch.add(dir.file("KIRIxITAv3.DAT"), "list"));
        ASSERT_TRUE(batch.add(b, "title"));
        ASSERT_TRUE(batch.commit());
    }
    ASSERT_EQ(SyncRecord::synced.size(), 2u);
    std::sort(SyncRecord::synced.begin(), SyncRecord::synced.end());
    EXPECT_EQ(SyncRecord::synced, (Synced{{folder, "newer"}, {folder + "/sub", "newer"}}));

    SyncRecord::works = false;
    QString why;
    EXPECT_TRUE(atomicfile::write(a, "newest", &why)) << why.toStdString();
    EXPECT_EQ(testsupport::readFile(a), QByteArray("newest"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"KANRIv3.DAT", "KIRIxITAv3.DAT"}));

    // A commit that fails part-way syncs what it renamed.
    SyncRecord::works = true;
    SyncRecord::synced.clear();
    atomicfile::Batch batch;
    ASSERT_TRUE(batch.add(a, "last"));
    ASSERT_TRUE(batch.add(b, "last"));
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(testsupport::writeFile(b + "/inside", "x"));   // a folder in its place now
    EXPECT_FALSE(batch.commit());
    EXPECT_EQ(SyncRecord::synced, (Synced{{folder, "last"}}));
}

}  // namespace

// A kill between making a temporary folder and writing its marker leaves it empty, or holding
// an empty marker: once stale such a folder goes too (holding nothing, it holds nothing of the
// user's), but a folder of that form holding anything else stays. The marker of a new folder
// is on the disk, and its folder synced, before anything is put in the folder.
TEST(AtomicFile, AStaleEmptyFolderOfATemporarysFormGoesAndMarkersAreSynced)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(".vokt-tmp-Empty0")));
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-Empty1/.vokt-temporary"), ""));
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-mydata/.vokt-temporary"), ""));
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-mydata/keep.txt"), "mine"));
    ASSERT_TRUE(testsupport::writeFile(dir.file(".vokt-tmp-notes0/.vokt-temporary"), "my notes"));
    ASSERT_TRUE(QDir().mkpath(dir.file(".vokt-tmp-Fresh0")));
    for (const char* name : {".vokt-tmp-Empty0", ".vokt-tmp-Empty1", ".vokt-tmp-mydata", ".vokt-tmp-notes0"})
        ASSERT_TRUE(testsupport::makeOld(dir.file(name)));
    atomicfile::removeStaleTemporaries(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".vokt-tmp-Fresh0", ".vokt-tmp-mydata", ".vokt-tmp-notes0"}));
    EXPECT_EQ(testsupport::readFile(dir.file(".vokt-tmp-mydata/keep.txt")), QByteArray("mine"));
    EXPECT_EQ(testsupport::readFile(dir.file(".vokt-tmp-notes0/.vokt-temporary")), QByteArray("my notes"));

    SyncRecord record;
    SyncRecord::watched = QString();
    const QString made = atomicfile::makeTemporaryFolder(dir.path());
    ASSERT_FALSE(made.isEmpty());
    ASSERT_FALSE(SyncRecord::synced.empty());
    EXPECT_EQ(SyncRecord::synced.front().first, QFile::encodeName(made).toStdString());
}

// Root's save of another user's model leaves leftovers of that user's (the new folder takes the
// model folder's owner): root's clean-up takes the stale marked folders of any user. Another
// user's clean-up leaves them.
TEST(AtomicFile, RootsCleanUpTakesTheStaleMarkedFoldersOfAnyUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    testsupport::TempDir dir;
    const QString stale = killedBuild(dir.path(), ".vokt-tmp-");
    ASSERT_FALSE(stale.isEmpty());
    const QByteArray native = QFile::encodeName(dir.file(stale));
    ASSERT_EQ(::chown(native.constData(), 1001, 1001), 0);
    ASSERT_TRUE(testsupport::makeOld(dir.file(stale)));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setresgid(1002, 1002, 1002) != 0 || ::setresuid(1002, 1002, 1002) != 0)
            ::_exit(2);
        atomicfile::removeStaleTemporaries(dir.path());
        ::_exit(QFileInfo(dir.file(stale)).isDir() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another user's clean-up left it";
    atomicfile::removeStaleTemporaries(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.file(stale)));
}

// A stale marked folder of another user's may hold a folder that someone else put there (a
// folder of a third user's, moved in by one who may write it but not what is inside): root's
// clean-up enters no folder but those of the temporary folder's owner and its own, and leaves
// the folder, still marked, with what it could not take.
TEST(AtomicFile, RootsCleanUpEntersNoFolderOfAThirdUserInAStaleMarkedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give folders to other users";
    testsupport::TempDir dir;
    const QString stale = killedBuild(dir.path(), ".vokt-tmp-");
    ASSERT_FALSE(stale.isEmpty());
    for (const QString& path : {stale, stale + "/.vokt-temporary", stale + "/A.MDL", stale + "/A.MDL/KIRIxITAv3.DAT"})
        ASSERT_EQ(::lchown(QFile::encodeName(dir.file(path)).constData(), 1001, 1001), 0) << path.toStdString();
    ASSERT_TRUE(testsupport::writeFile(dir.file(stale + "/theirs/private/keep.txt"), "theirs"));
    for (const QString& path : {stale + "/theirs", stale + "/theirs/private", stale + "/theirs/private/keep.txt"})
        ASSERT_EQ(::lchown(QFile::encodeName(dir.file(path)).constData(), 1002, 1002), 0) << path.toStdString();
    ASSERT_TRUE(testsupport::makeOld(dir.file(stale)));

    atomicfile::removeStaleTemporaries(dir.path());
    EXPECT_EQ(testsupport::readFile(dir.file(stale + "/theirs/private/keep.txt")), QByteArray("theirs"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(stale + "/A.MDL")));
    EXPECT_TRUE(atomicfile::isOwnTemporaryFolder(dir.file(stale)));
}
