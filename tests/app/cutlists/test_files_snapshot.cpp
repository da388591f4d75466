#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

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
    const QByteArray before("VER2.0\x01\x00 old", 13);
    writeFile(kept, before);

    FilesSnapshot snapshot;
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
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(second), QByteArray("B"));
}

// The reasons reach a message box: they are the file layer's Japanese ones, with the path.
TEST(FilesSnapshot, SaysInJapaneseWhatCannotBePutBack)
{
    testsupport::TempDir dir;
    const QString written = dir.path() + "/KIRIxITAv3.DAT";
    FilesSnapshot absent;
    absent.take({written});
    writeFile(written, "written since");
    {
        lockfixture::UndeletableFile locked(written);
        if (!locked.locked())
            GTEST_SKIP() << "no file can be kept from being deleted here";
        QString why;
        EXPECT_FALSE(absent.restore(&why));
        EXPECT_EQ(why, written + " にアクセスする権限がありません。");
    }

    if (::geteuid() == 0)
        return;   // root reads a file without permissions
    const QString unreadable = dir.path() + "/KIRIxWAKv3.DAT";
    writeFile(unreadable, "frames");
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0), 0);
    FilesSnapshot kept;
    kept.take({unreadable});
    QString why;
    EXPECT_FALSE(kept.restore(&why));
    EXPECT_EQ(why, "元の内容を読み込めなかったため、元に戻せません。" + unreadable + " にアクセスする権限がありません。");
}

TEST(FilesSnapshot, AFolderInPlaceOfAFileIsLeftAlone)
{
    testsupport::TempDir dir;
    const QString folder = dir.path() + "/list";
    ASSERT_TRUE(QDir().mkpath(folder));
    FilesSnapshot snapshot;
    snapshot.take({folder});
    EXPECT_TRUE(snapshot.restore());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
