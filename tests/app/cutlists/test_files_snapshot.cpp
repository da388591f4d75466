/*
 * Checks that a snapshot returns files to the state they had when it was taken: the same bytes, or
 * no file at all. take gets the paths first, the test then changes the files, and restore puts
 * them back. The result of restore says whether that worked for the whole set, and its optional
 * text argument receives the reasons, one line for each file that failed. Each test works in a
 * temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files_snapshot.h"
#include "lock_fixture.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

TEST(FilesSnapshot, PutsBackBytesAndAbsence)
{
    testsupport::TempDir dir;
    const QString kept = dir.path() + "/KIRIxWAKv3.DAT";
    const QString absent = dir.path() + "/KIRIxITAv3.DAT";
    // The length is passed because the text contains a NUL byte, where a QByteArray made without a
    // length would end. 13 is the 12 characters and the literal's closing NUL.
    const QByteArray before("VER2.0\x01\x00 old", 13);
    writeFile(kept, before);

    FilesSnapshot snapshot;
    // The second path does not exist yet. Its absence is what gets recorded, so restore has to
    // remove the file written later.
    snapshot.take({kept, absent});
    writeFile(kept, "new");
    writeFile(absent, "written since");
    QString why;
    ASSERT_TRUE(snapshot.restore(&why)) << why.toStdString();
    EXPECT_EQ(readFile(kept), before);
    EXPECT_FALSE(QFileInfo::exists(absent));

    // Putting back twice, or with nothing changed, changes nothing.
    EXPECT_TRUE(snapshot.restore());
    EXPECT_EQ(readFile(kept), before);
    EXPECT_FALSE(QFileInfo::exists(absent));
}

TEST(FilesSnapshot, AFileThatCannotBePutBackIsReportedAndTheOthersAreStillRestored)
{
    testsupport::TempDir dir;
    const QString first = dir.path() + "/a";
    const QString second = dir.path() + "/b";
    writeFile(first, "A");
    writeFile(second, "B");
    FilesSnapshot snapshot;
    snapshot.take({first, second});

    // A folder now stands where the first file was: it can be neither replaced nor removed.
    QFile::remove(first);
    ASSERT_TRUE(QDir().mkpath(first));
    writeFile(second, "changed");
    QString why;
    EXPECT_FALSE(snapshot.restore(&why));
    EXPECT_EQ(why, first + " はフォルダです。");
    // The failure on the first path did not end the run: the second file has its old bytes again
    // although restore returned false.
    EXPECT_EQ(readFile(second), QByteArray("B"));
}

TEST(FilesSnapshot, EveryReasonIsJapaneseAndNamesTheFile)
{
    testsupport::TempDir dir;
    // A file that could not be read when it was kept (reading a process's memory at 0 fails,
    // also for root), and one written since that cannot be removed.
    const QString unreadable = dir.path() + "/KIRIxWAKv3.DAT";
    const QString appeared = dir.path() + "/KIRIxBOUv3.DAT";
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    FilesSnapshot snapshot;
    snapshot.take({unreadable, appeared});
    writeFile(appeared, "written since");
    // Locked only after it is written, and the object stays in scope until the test ends, past the
    // call to restore.
    lockfixture::UndeletableFile locked(appeared);
    if (!locked.locked())
        GTEST_SKIP() << "no file can be locked here";

    QString why;
    EXPECT_FALSE(snapshot.restore(&why));
    // The reasons are joined with CR LF and come in the order in which the paths were given to
    // take.
    EXPECT_EQ(why.split("\r\n"),
              QStringList({unreadable + " は前の内容を読み込めていないため、元に戻せません。（" + unreadable
                               + " の読み書き中に入出力エラーが起きました。）",
                           appeared + " にアクセスする権限がありません。"}));
    // The two paths are passed as exceptions, since they contain Latin letters themselves.
    EXPECT_FALSE(testsupport::hasLatinWord(why, {unreadable, appeared})) << why.toStdString();
}

TEST(FilesSnapshot, AFolderInPlaceOfAFileIsLeftAlone)
{
    testsupport::TempDir dir;
    const QString folder = dir.path() + "/list";
    ASSERT_TRUE(QDir().mkpath(folder));
    FilesSnapshot snapshot;
    snapshot.take({folder});
    // Unlike a folder that replaced a kept file, one that already stood there at take counts as no
    // failure.
    EXPECT_TRUE(snapshot.restore());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
