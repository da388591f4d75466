/*
 * Checks the start values of the shared application state and how the program's folders are made,
 * emptied and kept from being emptied through links. The folder tests work in temporary
 * directories, and those that call setUp() point VOKT_HOME at one through HomeGuard. The state
 * outlives a single test, so the tests that use it reset it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app_state.h"
#include "test_support.h"

namespace {

// Points the program at a home folder for one test. Declared after the TempDir, it is destroyed
// first, so the variable and the state no longer name the folder when that goes.
struct HomeGuard {
    explicit HomeGuard(const QString& path) { qputenv("VOKT_HOME", path.toUtf8()); }
    ~HomeGuard() { qunsetenv("VOKT_HOME"); resetApplicationState(); }
};

TEST(ApplicationState, StartValues)
{
    resetApplicationState();
    const ApplicationState& s = appState();
    EXPECT_TRUE(s.DataPath.isEmpty());
    EXPECT_EQ(s.PrnPaperSize, 9);
    EXPECT_EQ(s.PrnColorMode, 2);
    EXPECT_EQ(s.CsvModelOption, 1);
    EXPECT_EQ(s.RemnantOption, 1);
    EXPECT_EQ(s.PieceNumberBase, 0);
    EXPECT_DOUBLE_EQ(s.PiValue, 3.14159265358979);
    // A changed field shows that the reset restores the start value, not just that a fresh state
    // has it.
    appState().ProjectName = "X.ITA";
    resetApplicationState();
    EXPECT_TRUE(appState().ProjectName.isEmpty());
}

TEST(ApplicationFolders, FirstStartCreatesTheFoldersAndLaterStartsEmptyWork)
{
    testsupport::TempDir home;
    HomeGuard guard(home.path());
    EXPECT_EQ(appfolders::programFolder(), home.path() + "/");

    ASSERT_TRUE(appfolders::setUp());
    EXPECT_EQ(appState().TableFolder, home.path() + "/TABLE/");
    EXPECT_EQ(appState().WorkFolder, home.path() + "/WORK/");
    for (const char* f : {"TABLE", "WORK", "DATA"})
        EXPECT_TRUE(QFileInfo(home.file(f)).isDir()) << f;

    // Second start: TABLE/ and DATA/ untouched, WORK/ emptied (dot-files and subfolders too).
    ASSERT_TRUE(testsupport::writeFile(home.file("TABLE/DEF1.TBL"), "t"));
    ASSERT_TRUE(testsupport::writeFile(home.file("DATA/A.ITA/CSVInf.txt"), "c"));
    ASSERT_TRUE(testsupport::writeFile(home.file("WORK/KANRIv3.DAT"), "k"));
    ASSERT_TRUE(testsupport::writeFile(home.file("WORK/.hidden"), "h"));
    ASSERT_TRUE(testsupport::writeFile(home.file("WORK/sub/x"), "x"));
    ASSERT_TRUE(appfolders::setUp());
    EXPECT_TRUE(QFile::exists(home.file("TABLE/DEF1.TBL")));
    EXPECT_TRUE(QFile::exists(home.file("DATA/A.ITA/CSVInf.txt")));
    // Hidden has to be asked for, or a left-over .hidden would go unseen and the folder would
    // count as empty.
    EXPECT_TRUE(QDir(home.file("WORK")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

TEST(ApplicationFolders, EmptyingWorkNeverFollowsLinks)
{
    testsupport::TempDir home;
    ASSERT_TRUE(testsupport::writeFile(home.file("outside/keep.txt"), "keep"));
    ASSERT_TRUE(QDir().mkpath(home.file("WORK")));
    ASSERT_TRUE(QFile::link(home.file("outside"), home.file("WORK/link")));
    ASSERT_TRUE(appfolders::emptyFolder(home.file("WORK")));
    EXPECT_TRUE(QFile::exists(home.file("outside/keep.txt")));
    // exists() follows links, but the target is still there by the check above, so false means
    // that the link itself is gone.
    EXPECT_FALSE(QFileInfo::exists(home.file("WORK/link")));
    EXPECT_FALSE(appfolders::emptyFolder(home.file("no-such-folder")));
}

// The start empties WORK/: when WORK/ is a link, with or without the final "/", nothing is
// emptied through it.
TEST(ApplicationFolders, AWorkFolderThatIsALinkIsNeverEmptied)
{
    testsupport::TempDir home;
    testsupport::TempDir mine;
    HomeGuard guard(home.path());
    ASSERT_TRUE(testsupport::writeFile(mine.file("keep.txt"), "keep"));
    ASSERT_TRUE(QFile::link(mine.path(), home.file("WORK")));
    // With a final "/" the system resolves the link to its target, so this form of the path is the
    // one that could hide the link.
    EXPECT_TRUE(appfolders::isLink(home.file("WORK/")));
    EXPECT_FALSE(appfolders::isLink(mine.path() + "/"));
    EXPECT_FALSE(appfolders::setUp());
    EXPECT_FALSE(appfolders::emptyFolder(home.file("WORK/")));
    EXPECT_FALSE(appfolders::emptyFolder(home.file("WORK")));
    EXPECT_TRUE(QFile::exists(mine.file("keep.txt")));
    // The link itself must stay too, not just what it leads to.
    EXPECT_TRUE(QFileInfo(home.file("WORK")).isSymLink());
}

TEST(ApplicationFolders, WithSlash)
{
    EXPECT_EQ(appfolders::withSlash("/a"), "/a/");
    EXPECT_EQ(appfolders::withSlash("/a/"), "/a/");
}

}  // namespace
