#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "busy_cursor.h"
#include "clipboard_service.h"
#include "file_dialogs.h"
#include "single_instance.h"
#include "test_support.h"

namespace {

TEST(Clipboard, MemoryBackendStandsInForTheDesktop)
{
    clipboard::MemoryClipboard memory;
    clipboard::setBackend(&memory);
    clipboard::setText("a\tb\rc\td");
    EXPECT_EQ(clipboard::text(), "a\tb\rc\td");
    QImage page(4, 4, QImage::Format_RGB32);
    page.fill(Qt::white);
    clipboard::setImage(page);
    EXPECT_EQ(clipboard::text(), "");   // one thing at a time, as on the desktop
    EXPECT_EQ(clipboard::image(), page);
    clipboard::clear();
    EXPECT_TRUE(clipboard::image().isNull());
    clipboard::setBackend(nullptr);
}

TEST(FileDialogs, HandlerAnswersAndSeesTheRequest)
{
    filedialogs::Request seen;
    filedialogs::setHandler([&](filedialogs::Kind kind, const filedialogs::Request& r) -> std::optional<QString> {
        seen = r;
        if (kind == filedialogs::Kind::Save)
            return std::nullopt;   // cancelled
        return QString("/tmp/list.csv");
    });
    filedialogs::Request r;
    r.title = "CSVファイルを開く";
    r.filter = "CSVファイル (*.csv)|*.csv|すべて (*.*)|*.*";
    EXPECT_EQ(filedialogs::getOpenFileName(r).value_or(""), "/tmp/list.csv");
    EXPECT_EQ(seen.title, r.title);
    EXPECT_FALSE(filedialogs::getSaveFileName(r).has_value());
    filedialogs::setHandler(nullptr);
}

TEST(FileDialogs, FilterNotationBecomesQtFilters)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"CSV (*.csv)|*.csv", "CSV (*.csv)"},   // the patterns shown once
        {"PDF ファイル (*.pdf)|*.pdf", "PDF ファイル (*.pdf)"},
        {"表(*.TBL;*.DAT)|*.TBL;*.DAT", "表 (*.TBL *.DAT)"},
        {"CSVﾌｧｲﾙ|*.CSV;*.csv|全てのﾌｧｲﾙ(*.*)|*", "CSVﾌｧｲﾙ (*.CSV *.csv);;全てのﾌｧｲﾙ(*.*) (*)"},
        {"表|*.TBL;*.DAT|全て|*.*", "表 (*.TBL *.DAT);;全て (*.*)"},
        {"", ""},
        {"odd", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filedialogs::toQtFilter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(BusyCursor, OneSwitchAndAScopeThatRestores)
{
    EXPECT_FALSE(busycursor::isBusy());
    {
        busycursor::Scope busy;
        EXPECT_TRUE(busycursor::isBusy());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(busycursor::isBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    busycursor::setBusy(true);
    busycursor::setBusy(true);
    busycursor::setBusy(false);   // not a counter
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    testsupport::TempDir dir;
    InstanceLock first, second;
    ASSERT_TRUE(first.acquire(dir.path()));
    EXPECT_FALSE(second.acquire(dir.path()));
    EXPECT_TRUE(second.heldByOther());
    first.release();
    EXPECT_TRUE(second.acquire(dir.path()));
}

TEST(InstanceLock, AFolderWithoutRoomForTheLockIsNotTakenForARunningProgram)
{
    // A folder that does not exist stands for one the user cannot write (root writes anywhere).
    testsupport::TempDir dir;
    InstanceLock lock;
    EXPECT_FALSE(lock.acquire(dir.path() + "/no/such/folder"));
    EXPECT_FALSE(lock.heldByOther());
}

TEST(InstanceLock, LockOfAProgramThatDiedIsTakenOver)
{
    testsupport::TempDir dir;
    QProcess gone;
    gone.start("true");
    ASSERT_TRUE(gone.waitForFinished());
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    // The lock file's own layout: process id, program name, host name.
    ASSERT_TRUE(testsupport::writeFile(dir.file("VOKT.LCK"),
                                       QByteArray::number(deadPid) + "\nvokt\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
    InstanceLock lock;
    EXPECT_TRUE(lock.acquire(dir.path()));
}

// A lock file that a kill or a power loss left empty (between making it and writing the owner
// into it) holds no program: once a minute old it is taken over, where the program would
// otherwise say forever that it is running. A fresh one may be a start being made.
TEST(InstanceLock, AnEmptyLockFileLeftByAKillIsTakenOverOnceOld)
{
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "a minute old" : "fresh");
        testsupport::TempDir dir;
        ASSERT_TRUE(testsupport::writeFile(dir.file("VOKT.LCK"), QByteArray()));
        if (old) {
            ASSERT_TRUE(testsupport::makeOld(dir.file("VOKT.LCK")));
        }
        InstanceLock lock;
        EXPECT_EQ(lock.acquire(dir.path()), old);
        EXPECT_EQ(lock.heldByOther(), !old);
    }
}


// A program folder that two users share (both may write it, through its group) holds the lock
// file of whoever started last, which only its owner may write. A program of the other user's
// that was killed leaves it behind: the next start of either takes it over, while one that still
// runs keeps it.
TEST(InstanceLock, AnotherUsersProgramKeepsTheLockOfASharedFolderOnlyWhileItRuns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can play two users";
    constexpr gid_t kShared = 2000;
    testsupport::TempDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chown(folder.constData(), 0, kShared), 0);
    ASSERT_EQ(::chmod(folder.constData(), 02775), 0);
    // A program of this user's in a child process: 0 when it took the lock, 1 when another
    // running program holds it, 2 otherwise. With stay it keeps the lock (and says so on
    // ready) until it is killed.
    const auto start = [&](uid_t uid, bool stay, int ready = -1) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::umask(022);
            if (::setgroups(1, &kShared) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
                ::_exit(3);
            InstanceLock lock;
            const bool taken = lock.acquire(dir.path());
            if (taken && stay) {
                (void)!::write(ready, "x", 1);
                ::pause();
            }
            ::_exit(taken ? 0 : lock.heldByOther() ? 1 : 2);
        }
        return pid;
    };
    const auto exitCode = [](pid_t pid) {
        int status = -1;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "the other program runs" : "the other program was killed");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t first = start(1001, true, ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        if (!running) {
            ::kill(first, SIGKILL);
            ::waitpid(first, nullptr, 0);
        }
        EXPECT_EQ(exitCode(start(1002, false)), running ? 1 : 0);
        if (running) {
            ::kill(first, SIGKILL);
            ::waitpid(first, nullptr, 0);
        }
    }
}

}  // namespace
