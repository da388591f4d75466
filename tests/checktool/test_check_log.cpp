// Writing Kestrin.log: the old log goes first, transient failures are retried every 100 ms for
// up to 10 seconds, permanent ones end the attempt at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <deque>

#include "check_log.h"
#include "test_support.h"

using namespace kestrin;
using namespace std::chrono_literals;

namespace {

// A file system that fails with the queued errors (0 = success) on a clock that only moves
// when the log writer pauses.
struct FakeIo {
    std::deque<int> outcomes;
    // Used once the queue is empty, so a failure that never ends needs no long queue.
    int defaultOutcome = 0;
    int attempts = 0;
    // Sum of the pauses and also the clock's reading: time starts at zero and stands still during
    // a write attempt.
    std::chrono::milliseconds slept{0};
    std::vector<std::chrono::milliseconds> pauses;

    // The lambdas capture this, so the fake must outlive the LogIo it hands out; the tests read
    // the counters from the fake after WriteLog returns.
    LogIo io()
    {
        return {
            [this](const QString&, const QByteArray&, int* errorNumber) {
                ++attempts;
                int code = defaultOutcome;
                if (!outcomes.empty()) {
                    code = outcomes.front();
                    outcomes.pop_front();
                }
                *errorNumber = code;
                return code == 0;
            },
            [this](std::chrono::milliseconds pause) {
                pauses.push_back(pause);
                slept += pause;
            },
            [this] { return std::chrono::steady_clock::time_point(slept); },
        };
    }
};

TEST(CheckLog, LogBesideTheTool)
{
    EXPECT_EQ(LogPath("/opt/vokt"), QStringLiteral("/opt/vokt/Kestrin.log"));
    // The root folder already ends in a slash, so no second one may be added.
    EXPECT_EQ(LogPath("/"), QStringLiteral("/Kestrin.log"));
}

TEST(CheckLog, RetriesTransientFailures)
{
    FakeIo fake;
    // Three failures and then a success give four attempts with a pause between each two, hence
    // three pauses.
    fake.outcomes = {EBUSY, EINTR, EMFILE, 0};
    const LogResult result = WriteLog("/nowhere/Kestrin.log", "x", fake.io());
    EXPECT_TRUE(result.written);
    EXPECT_EQ(fake.attempts, 4);
    EXPECT_EQ(fake.pauses, (std::vector<std::chrono::milliseconds>{100ms, 100ms, 100ms}));
}

TEST(CheckLog, GivesUpAtOnceOnPermanentFailures)
{
    for (const int code : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, ENOENT, ENOTDIR, EISDIR}) {
        SCOPED_TRACE(code);
        // A fresh fake for each code starts the counters and the clock at zero.
        FakeIo fake;
        // The queued success would let a second attempt succeed, so an unwanted retry shows in
        // written as well as in the attempt count.
        fake.outcomes = {code, 0};
        const LogResult result = WriteLog("/nowhere/Kestrin.log", "x", fake.io());
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.errorNumber, code);
        EXPECT_EQ(fake.attempts, 1);
        EXPECT_TRUE(fake.pauses.empty());
    }
}

TEST(CheckLog, GivesUpAfterTenSecondsOfTransientFailures)
{
    FakeIo fake;
    fake.defaultOutcome = EBUSY;
    const LogResult result = WriteLog("/nowhere/Kestrin.log", "x", fake.io());
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.errorNumber, EBUSY);
    // One attempt at time zero and one after each of the 100 pauses of 100 ms; the attempt at
    // exactly 10.0 seconds is still made.
    EXPECT_EQ(fake.attempts, 101);   // at 0, 0.1, ..., 10.0 seconds
    // No pause follows the last attempt, or this would be 10.1 seconds.
    EXPECT_EQ(fake.slept, 10s);
    EXPECT_EQ(LogFailureLine("/opt/Kestrin.log", result),
              QStringLiteral("Kestrin: cannot write /opt/Kestrin.log: Device or resource busy (gave up after 10 seconds)"));
}

TEST(CheckLog, ReplacesTheOldLogInAWritableFolder)
{
    testsupport::TempDir dir;
    const QString path = LogPath(dir.path());
    // Longer than the new text, so bytes left over from the old log would show in the comparison
    // below.
    ASSERT_TRUE(testsupport::writeFile(path, "an older and longer report\r\n\r\n"));
    QFile::setPermissions(path, QFile::ReadOwner);   // a read-only old log goes all the same
    EXPECT_TRUE(WriteLog(path, "Momory : OK\r\n\r\n").written);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("Momory : OK\r\n\r\n"));
    // Hidden files are listed too, so a temporary file left behind would fail this.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kestrin.log"});
}

TEST(CheckLog, AFailedWriteLeavesNoOldLog)
{
    // The old log is deleted before the write, so no stale answer is left behind; a folder of
    // the log's name is never deleted and fails the write at once.
    testsupport::TempDir dir;
    const QString path = LogPath(dir.path());
    ASSERT_TRUE(testsupport::writeFile(path, "old\r\n"));
    FakeIo fake;
    // The fake never touches the disk, so the old log can only vanish through a deletion made
    // outside the LogIo callbacks.
    fake.outcomes = {ENOSPC};
    const LogResult full = WriteLog(path, "new", fake.io());
    EXPECT_FALSE(full.written);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(LogFailureLine(path, full), QStringLiteral("Kestrin: cannot write %1: No space left on device").arg(path));

    // Makes a folder at the log's own path, which works only because the old log is gone; inner
    // keeps it from being empty.
    ASSERT_TRUE(QDir().mkpath(path + "/inner"));
    const LogResult folder = WriteLog(path, "new");
    EXPECT_FALSE(folder.written);
    EXPECT_EQ(folder.errorNumber, EISDIR);
    EXPECT_TRUE(QFileInfo(path + "/inner").isDir());
}

TEST(CheckLog, ALinkInThePlaceOfTheLogIsReplacedNotFollowed)
{
    testsupport::TempDir dir;
    const QString other = dir.file("other.txt");
    ASSERT_TRUE(testsupport::writeFile(other, "keep"));
    const QString path = LogPath(dir.path());
    ASSERT_TRUE(QFile::link(other, path));
    EXPECT_TRUE(WriteLog(path, "new").written);
    EXPECT_EQ(testsupport::readFile(other), QByteArray("keep"));
    // Reading through a link would also give the new text, so the link itself is checked.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("new"));
}

}  // namespace
