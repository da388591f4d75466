/*
 * Checks conversions between local times, the packed DOS date and time, and automation dates,
 * which count days with the time of day as a fraction; then the reading and setting of file dates.
 * The DOS form keeps seconds in steps of two, so expected values are even seconds. The file tests
 * set a known modification time through the system call before they ask the code under test. A
 * file date of 0 means no answer, while setting a date returns 0 for success and -1 for refusal.
 */
#include <gtest/gtest.h>

#include "file_times.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

using namespace filetimes;

namespace {

// 4 March 2023 is day 44989 of the automation calendar.
constexpr double kMarch4th2023 = 44989;

// Adds the time of day as a fraction of 86400 seconds, so noon adds 0.5. s may hold part of a
// second, as the 59.6 case below needs.
double at(double day, int h, int m, double s)
{
    return day + (h * 3600 + m * 60 + s) / 86400.0;
}

// Goes straight to the system, so the tests do not lean on setFileDate for their own setup. A
// failed ASSERT leaves just this helper, and the calling test goes on.
void setModified(const QString& path, const QDateTime& local)
{
    // The first entry is the access time, left as it is; the second is the modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(local.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

time_t modifiedSeconds(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtime;
}

}  // namespace

TEST(DosDateTimeForm, FromLocalTimes)
{
    // Years count from 1980 in seven bits, so 2023 is 43 and 2107, at 127, is the last. Seconds
    // are halved: 37 is kept as 18 and reads back as 36.
    struct Case { QDateTime local; bool ok; uint16_t date; uint16_t time; };
    const Case cases[] = {
        {QDateTime({2023, 3, 4}, {10, 15, 37}), true, uint16_t(43 << 9 | 3 << 5 | 4), uint16_t(10 << 11 | 15 << 5 | 18)},
        {QDateTime({1980, 1, 1}, {0, 0, 0}), true, uint16_t(1 << 5 | 1), 0},
        {QDateTime({2107, 12, 31}, {23, 59, 59}), true, uint16_t(127 << 9 | 12 << 5 | 31), uint16_t(23 << 11 | 59 << 5 | 29)},
        {QDateTime({1979, 12, 31}, {23, 59, 59}), false, 0, 0},
        {QDateTime({2108, 1, 1}, {0, 0, 0}), false, 0, 0},
        {QDateTime(), false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto dos = dosFromLocal(c.local);
        ASSERT_EQ(dos.has_value(), c.ok) << qPrintable(c.local.toString());
        if (dos) {
            EXPECT_EQ(*dos, (DosDateTime{c.date, c.time})) << qPrintable(c.local.toString());
        }
    }
}

TEST(DosDateTimeForm, AutomationDates)
{
    // back is the date after a trip through the DOS form. The time is rounded to the nearest
    // second, then down to an even one: 1e-9 of a day is under 0.1 ms, yet plain cutting would
    // turn 10:15:36 into 10:15:34. 23:59:59.6 becomes midnight of the next day.
    struct Case { double date; bool ok; double back; };
    const Case cases[] = {
        {at(kMarch4th2023, 10, 15, 37), true, at(kMarch4th2023, 10, 15, 36)},
        {at(kMarch4th2023, 10, 15, 36) - 1e-9, true, at(kMarch4th2023, 10, 15, 36)},   // noise rounds away
        {at(kMarch4th2023, 23, 59, 59.6), true, kMarch4th2023 + 1},
        {29221, true, 29221},                  // 1 January 1980
        {29220.99, false, 0},                  // 31 December 1979
        {at(75971, 23, 59, 59), true, at(75971, 23, 59, 58)},   // 31 December 2107
        {75972, false, 0},                     // 1 January 2108
        {0, false, 0},
        {-1, false, 0},
        {std::nan(""), false, 0},
    };
    for (const Case& c : cases) {
        const auto dos = dosFromAutomationDate(c.date);
        ASSERT_EQ(dos.has_value(), c.ok) << c.date;
        if (dos) {
            EXPECT_DOUBLE_EQ(automationDateFromDos(*dos), c.back) << c.date;
        }
    }
    EXPECT_EQ(automationDateFromDos({0, 0}), 0);   // day 0 is no date
}

TEST(FileDates, WrittenTimeRoundsDownToEvenSeconds)
{
    testsupport::TempDir dir;
    // A long path of kanji folders: far beyond the 128 bytes of the original's file calls.
    QString folder = dir.path();
    for (int i = 0; i < 6; ++i)
        folder += QStringLiteral("/表示データ保存フォルダ%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/題名.dat");
    // Makes sure the path is as long as the test means it to be: six folders of 35 bytes each in
    // UTF-8 already give 210.
    ASSERT_GT(QFile::encodeName(file).size(), 200);
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    setModified(file, QDateTime({2023, 3, 4}, {10, 15, 37}));

    EXPECT_DOUBLE_EQ(fileDate(file, Which::Written), at(kMarch4th2023, 10, 15, 36));
    EXPECT_EQ(fileDate(dir.file("missing"), Which::Written), 0);
    EXPECT_EQ(fileDate(folder, Which::Written), 0);   // a folder is no file
}

TEST(FileDates, CreatedTimeWhereTheFileSystemKeepsIt)
{
    testsupport::TempDir dir;
    const QString file = dir.file("new.dat");
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    // Puts the modification time years away from the birth, so mixing up the two cannot pass.
    setModified(file, QDateTime({2001, 1, 1}, {0, 0, 0}));
    const double created = fileDate(file, Which::Created);
    if (created == 0)
        GTEST_SKIP() << "this file system keeps no birth times";
    // Now takes the same trip through the DOS form, so both sides lose their odd second alike.
    const double now = automationDateFromDos(*dosFromLocal(QDateTime::currentDateTime()));
    EXPECT_NEAR(created, now, 5.0 / 86400);   // the birth, not the modification time
}

TEST(FileDates, SettingTheWrittenTime)
{
    testsupport::TempDir dir;
    const QString file = dir.file("a.dat");
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    setModified(file, QDateTime({2001, 1, 1}, {0, 0, 0}));
    // Kept to show that the refused calls below leave the file's time untouched.
    const time_t before = modifiedSeconds(file);

    struct Case { QString path; Which which; double date; int32_t result; };
    const Case cases[] = {
        {dir.file("missing"), Which::Written, at(kMarch4th2023, 8, 0, 0), -1},
        {file, Which::Written, 27395, -1},                            // 1975: outside the range
        {file, Which::Created, at(kMarch4th2023, 8, 0, 0), -1},       // Linux cannot set it
        {dir.path(), Which::Written, at(kMarch4th2023, 8, 0, 0), -1}, // a folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(setFileDate(c.path, c.which, c.date), c.result) << qPrintable(c.path) << " " << c.date;
    EXPECT_EQ(modifiedSeconds(file), before);

    ASSERT_EQ(setFileDate(file, Which::Written, at(kMarch4th2023, 8, 30, 45)), 0);
    // The expected value is built from local time, so the test holds in any time zone; 45 seconds
    // are stored as 44.
    EXPECT_EQ(modifiedSeconds(file), QDateTime({2023, 3, 4}, {8, 30, 44}).toSecsSinceEpoch());
    EXPECT_DOUBLE_EQ(fileDate(file, Which::Written), at(kMarch4th2023, 8, 30, 44));
}
