// Dovalib's file, disk and system functions.
#include <gtest/gtest.h>

#include "dovalib.h"
#include "folder_picker.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string sj(const QString& text)
{
    const QByteArray b = testsupport::sjis(text.toUtf8().constData());
    // Built with its length, so the conversion does not depend on a terminating NUL.
    return std::string(b.constData(), size_t(b.size()));
}

// Days count from 30 December 1899 as day 0, and the time of day is the fraction.
constexpr double kMarch4th2023 = 44989;   // day number of 4 March 2023

double at(double day, int h, int m, int s)
{
    // 10:15:36 is 36936 seconds, or 0.4275 of a day.
    return day + (h * 3600 + m * 60 + s) / 86400.0;
}

void setModified(const QString& path, const QDateTime& local)
{
    // The first entry is the access time, which is left as it is; the second is the modification
    // time.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(local.toSecsSinceEpoch()), 0}};
    // A failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

TEST(DovalibFiles, FileDatesThroughALongKanjiPath)
{
    testsupport::TempDir dir;
    QString folder = dir.path();
    // Each level adds 22 bytes in Shift-JIS, 176 for the eight, which takes the path past the 128
    // bytes asserted below.
    for (int i = 0; i < 8; ++i)
        folder += QStringLiteral("/表示用データフォルダ%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/題名.dat");
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    setModified(file, QDateTime({2023, 3, 4}, {10, 15, 37}));
    const std::string path = sj(file);
    ASSERT_GT(path.size(), 128u);

    // Times are read in steps of two seconds, rounded down: the file was set to second 37 and
    // reads as 36.
    EXPECT_DOUBLE_EQ(GetFileDateTimeW(path), at(kMarch4th2023, 10, 15, 36));
    EXPECT_EQ(GetFileDateTimeW(sj(dir.file("missing"))), 0);
    EXPECT_EQ(GetFileDateTimeC(sj(dir.file("missing"))), 0);

    EXPECT_EQ(SetFileDateTimeW(sj(dir.file("missing")), at(kMarch4th2023, 8, 0, 0)), -1);
    EXPECT_EQ(SetFileDateTimeW(path, 27395), -1);   // 1975
    // The C variant refuses a file and date that the W variant accepts below.
    EXPECT_EQ(SetFileDateTimeC(path, at(kMarch4th2023, 8, 0, 0)), -1);
    // Read again to show that the refused calls left the time alone.
    EXPECT_DOUBLE_EQ(GetFileDateTimeW(path), at(kMarch4th2023, 10, 15, 36));
    EXPECT_EQ(SetFileDateTimeW(path, at(kMarch4th2023, 8, 1, 3)), 0);
    EXPECT_DOUBLE_EQ(GetFileDateTimeW(path), at(kMarch4th2023, 8, 1, 2));
}

TEST(DovalibFiles, NoVersionResources)
{
    VS_FIXEDFILEINFO info {};
    // A marker value, to show that the structure is not written when the result is 0.
    info.dwSignature = 0x1234;
    EXPECT_EQ(GetFileVerInfo("/bin/sh", info), 0);
    EXPECT_EQ(info.dwSignature, 0x1234u);
}

TEST(DovalibFiles, FileNamesByWildcard)
{
    testsupport::TempDir dir;
    for (const QString& name : {QStringLiteral("[1]SS400.dat"), QStringLiteral("表示.TBL"), QStringLiteral("b.tbl")})
        ASSERT_TRUE(testsupport::writeFile(dir.file(name), "x"));
    struct Case { QString pattern; QString found; };
    // Brackets are plain characters, not a set, and case is ignored. The result is the bare name
    // without its folder, or empty when nothing matches.
    const Case cases[] = {
        {"[1]*", "[1]SS400.dat"},
        {"*.tbl", "b.tbl"},
        {QStringLiteral("表*.tbl"), QStringLiteral("表示.TBL")},
        {"?.TBL", "b.tbl"},
        {"none*", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosFileName(sj(dir.file(c.pattern))), sj(c.found)) << qPrintable(c.pattern);
        EXPECT_EQ(LongFileName(sj(dir.file(c.pattern))), sj(c.found)) << qPrintable(c.pattern);
    }
}

TEST(DovalibFiles, MakeDirectoryStepsOverKanji)
{
    testsupport::TempDir dir;
    // Windows separators as the callers write them; 表 ends with the byte 5C.
    const std::string base = sj(dir.path()) + "\\";
    // Creates three nested folders in one call. ソ ends with 5C too, so a split at each such byte
    // would cut both names in half.
    EXPECT_EQ(MakeDirectory(base + sj(QStringLiteral("表\\ソ\\x"))), 0);
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("表/ソ/x"))).isDir());
    // A single entry at the top shows that the first name was not split.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("表")});
    EXPECT_EQ(MakeDirectory(base + sj(QStringLiteral("表\\ソ\\x"))), -1);
    // The result is -1 here although the folders are made, so -1 does not mean that nothing was
    // created.
    EXPECT_EQ(MakeDirectory(base + "a/b/"), -1);
    EXPECT_TRUE(QFileInfo(dir.file("a/b")).isDir());
}

TEST(DovalibFiles, DisksAndSystem)
{
    for (const char* drive : {"c", "C:\\", "/"}) {
        EXPECT_GT(DiskFullSize(drive), 0) << drive;
        EXPECT_GE(DiskFreeSize(drive), 0) << drive;
        EXPECT_LE(DiskFreeSize(drive), DiskFullSize(drive)) << drive;
    }
    // Names that lead to no disk give a size of 0, not a negative number or an error.
    for (const char* drive : {"", "1", "/no/such/folder"}) {
        EXPECT_EQ(DiskFullSize(drive), 0) << drive;
        EXPECT_EQ(DiskFreeSize(drive), 0) << drive;
    }
    EXPECT_EQ(WindowsDirectory(), "");
    EXPECT_EQ(ComputerType(), 1);
    // The machine name is the login name of the user running the process.
    EXPECT_EQ(MachineName(), getpwuid(getuid())->pw_name);
    // Nothing is compared here; a negative or zero wait passes by returning.
    Sleep1(-3);
    Sleep001(0);
}

TEST(DovalibFiles, SelectFolderGoesThroughTheService)
{
    folderpicker::ScriptedFolderPicker picker;
    folderpicker::setService(&picker);
    // Answers are used in order, and the null string stands for a cancelled dialog, which
    // SelectFolder reports as "".
    picker.answers = {QStringLiteral("/data/物件"), QString()};
    EXPECT_EQ(SelectFolder(nullptr, sj(QStringLiteral("フォルダの選択")), "C:\\data"), sj(QStringLiteral("/data/物件")));
    EXPECT_EQ(SelectFolder(nullptr, "", ""), "");
    // The picker is a local object, so it is taken out before an ASSERT can leave the test.
    folderpicker::setService(nullptr);
    ASSERT_EQ(picker.asked.size(), 2u);
    EXPECT_EQ(picker.asked[0].title, QStringLiteral("フォルダの選択"));
    // The starting folder reaches the service with forward slashes.
    EXPECT_EQ(picker.asked[0].initialFolder, "C:/data");
}
