/*
 * Checks wildcard lookup, folder creation, renaming and a few system queries against the real file
 * system. The tests that need files make their own temporary folder, so none depends on what
 * another left behind. Tables of cases drive much of the work; where the rows share a folder, as
 * in folder creation, their order matters. One rename test also swaps in a hook that records which
 * folders are synced, and takes it out at its end.
 */
#include <gtest/gtest.h>

#include "atomic_file.h"
#include "file_names.h"
#include "system_info.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <string>
#include <vector>
#include <unistd.h>

using namespace filenames;

// The whole name has to match, not just a part of it: r*.* fails on xreadme. Case is ignored, for
// full-width letters too, and *.* also takes names without a dot.
TEST(Wildcards, OnlyStarAndQuestionMark)
{
    struct Case { const char* pattern; const char* name; bool match; };
    const Case cases[] = {
        {"*.txt", "A.TXT", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"*x*y", "axbxcy", true},
        {"*x*y", "axbxc", false},
        {"[1]*", "[1]SS400.dat", true},   // brackets stand for themselves
        {"[1]*", "1x", false},
        {"[ab].dat", "a.dat", false},
        {"*.*", "readme", true},
        {"*.*", "a.b", true},
        {"r*.*", "xreadme", false},
        {"ｓｓ４００", "ＳＳ４００", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.match)
            << c.pattern << " / " << c.name;
}

// The pattern is the last part of the path, and the answer is the bare name found or an empty
// string. Of several matches the first by name wins: *.txt fits both A.TXT and b.txt and gives
// A.TXT.
TEST(Wildcards, FirstMatchInNameOrder)
{
    testsupport::TempDir dir;
    for (const char* name : {"b.txt", "A.TXT", "[1]x.dat", "readme", ".hidden", "表示.dat"})
        ASSERT_TRUE(testsupport::writeFile(dir.file(QString::fromUtf8(name)), "x"));
    // A folder counts as a match as well, and this one has a blank in its name.
    QDir(dir.path()).mkdir("Program Files");

    struct Case { const char* pattern; const char* found; };
    const Case cases[] = {
        {"*.txt", "A.TXT"},
        {"B.TXT", "b.txt"},
        {"[1]x.da?", "[1]x.dat"},
        {"*.*", ".hidden"},
        {"readme.*", "readme"},
        {"program files", "Program Files"},
        {"表*", "表示.dat"},
        {"nothing*", ""},
        {"", ""},
        {"$(touch shell-ran)*", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstMatch(dir.file(QString::fromUtf8(c.pattern))), QString::fromUtf8(c.found)) << c.pattern;
    EXPECT_EQ(firstMatch(dir.file("missing/*")), "");
    // A shell expanding the last pattern would run touch and leave this file, either beside the
    // test files or in the working directory.
    EXPECT_FALSE(QFileInfo::exists(dir.file("shell-ran")));
    EXPECT_FALSE(QFileInfo::exists("shell-ran"));
}

TEST(MakeDirectory, CreatesEachFolderAlongThePath)
{
    testsupport::TempDir dir;
    // The rows run in order in one folder: the second gets -1 because the first has already made
    // a/b/c.
    struct Case { QString path; int32_t result; QString exists; };
    const Case cases[] = {
        {dir.file("a/b/c"), 0, dir.file("a/b/c")},
        {dir.file("a/b/c"), -1, dir.file("a/b/c")},       // already there
        {dir.file("t/u/"), -1, dir.file("t/u")},          // trailing separator: made, yet -1
        {dir.file(QStringLiteral("表/示")), 0, dir.file(QStringLiteral("表/示"))},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeDirectory(c.path), c.result) << qPrintable(c.path);
        if (!c.exists.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.exists).isDir()) << qPrintable(c.exists);
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"a", "t", QStringLiteral("表")}));

    // A plain file in the middle of the path cannot hold a folder, so the call has to fail.
    ASSERT_TRUE(testsupport::writeFile(dir.file("file"), "x"));
    EXPECT_EQ(makeDirectory(dir.file("file/sub")), -1);
}

TEST(RenameNoReplace, NeverReplacesAnExistingEntry)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("a.csv"), "new"));
    ASSERT_TRUE(testsupport::writeFile(dir.file("old.bak"), "old"));
    QDir(dir.path()).mkdir("folder.bak");
    // A link to nothing: a check that follows links would find no file there and let the rename
    // replace the link.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.file("link.bak")).constData()), 0);

    for (const char* taken : {"old.bak", "folder.bak", "link.bak"}) {
        // Starts as the opposite of the expected answer, so a call that leaves it alone is
        // noticed.
        bool exists = false;
        QString error;
        EXPECT_FALSE(renameNoReplace(dir.file("a.csv"), dir.file(taken), &exists, &error)) << taken;
        EXPECT_TRUE(exists) << taken;
        EXPECT_EQ(error, dir.file(taken) + QString::fromUtf8(" は既にあるため、") + dir.file("a.csv")
                             + QString::fromUtf8(" の名前を変えられません。")) << taken;
        EXPECT_EQ(testsupport::readFile(dir.file("a.csv")), "new") << taken;
    }
    EXPECT_EQ(testsupport::readFile(dir.file("old.bak")), "old");
    EXPECT_TRUE(QFileInfo(dir.file("link.bak")).isSymLink());

    // Both start with the wrong values: success has to set exists to false and empty the error
    // text.
    bool exists = true;
    QString error = "x";
    EXPECT_TRUE(renameNoReplace(dir.file("a.csv"), dir.file("A_CSV.BAK"), &exists, &error));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("a.csv")));
    EXPECT_EQ(testsupport::readFile(dir.file("A_CSV.BAK")), "new");

    // Another failure: the file has gone.
    EXPECT_FALSE(renameNoReplace(dir.file("a.csv"), dir.file("b.bak"), &exists, &error));
    // A missing source is told apart from a taken target, and the message names the source.
    EXPECT_FALSE(exists);
    EXPECT_EQ(error, dir.file("a.csv") + QString::fromUtf8(" が見つかりません。"));
}

// The folders of a rename are synced after it, so a power loss cannot undo it; one that cannot
// be synced keeps the rename all the same.
TEST(RenameNoReplace, SyncsTheFoldersOfTheRename)
{
    // Static, so that the lambda below reaches both without a capture.
    static std::vector<std::string> synced;
    static bool works = true;
    synced.clear();
    atomicfile::setFolderSyncForTests([](const QByteArray& folder) {
        synced.push_back(folder.toStdString());
        return works;
    });
    testsupport::TempDir dir;
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    ASSERT_TRUE(testsupport::writeFile(dir.file("a.csv"), "x"));
    ASSERT_TRUE(QDir().mkpath(dir.file("sub")));
    EXPECT_TRUE(renameNoReplace(dir.file("a.csv"), dir.file("a.bak")));
    // Source and target share a folder, so it is synced once.
    EXPECT_EQ(synced, std::vector<std::string>{root});
    synced.clear();
    EXPECT_TRUE(renameNoReplace(dir.file("a.bak"), dir.file("sub/a.bak")));
    // A move between folders syncs both, the one that gains the entry before the one that loses
    // it.
    EXPECT_EQ(synced, (std::vector<std::string>{root + "/sub", root}));

    works = false;
    synced.clear();
    QString error;
    // Renames a folder this time, and the file moved into it above has to come along.
    EXPECT_TRUE(renameNoReplace(dir.file("sub"), dir.file("P.ITA"), nullptr, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(dir.file("P.ITA/a.bak")), "x");
    EXPECT_EQ(synced, std::vector<std::string>{root});
    // A rename that fails syncs nothing.
    synced.clear();
    EXPECT_FALSE(renameNoReplace(dir.file("gone"), dir.file("b")));
    EXPECT_TRUE(synced.empty());
    // Removes the hook, which would otherwise go on recording the renames of later tests.
    atomicfile::setFolderSyncForTests(nullptr);
    works = true;
}

TEST(SystemInfo, LoginNameAndDiskSizes)
{
    // The name expected is that of the real user ID in the account database, whatever the
    // environment says.
    EXPECT_EQ(sysinfo::loginName(), QString::fromLocal8Bit(getpwuid(getuid())->pw_name));

    const auto sizes = sysinfo::diskSizes("/");
    // Sizes differ between machines, so just their relation is checked. A path that cannot be
    // measured gives no value rather than zeros.
    ASSERT_TRUE(sizes);
    EXPECT_GT(sizes->totalBytes, 0);
    EXPECT_GE(sizes->freeBytes, 0);
    EXPECT_LE(sizes->freeBytes, sizes->totalBytes);
    EXPECT_FALSE(sysinfo::diskSizes("/no/such/folder"));
    EXPECT_FALSE(sysinfo::diskSizes(""));

    // Byte counts above the signed 32-bit range are held at its top: 2147483648, one too many,
    // gives 2147483647 instead of turning negative.
    struct Case { uint64_t bytes; int32_t held; };
    for (const Case& c : {Case{0, 0}, Case{2147483647u, 2147483647}, Case{2147483648u, 2147483647},
                          Case{~uint64_t(0), 2147483647}})
        EXPECT_EQ(sysinfo::saturated(c.bytes), c.held) << c.bytes;
}
