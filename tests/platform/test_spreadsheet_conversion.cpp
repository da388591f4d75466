#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "fake_office.h"
#include "lock_fixture.h"
#include "spreadsheet_conversion.h"
#include "test_support.h"

using fakeoffice::FakeOffice;
using spreadsheet::Office;

namespace {

// The system's temporary folder (TMPDIR) set to a folder of the test for its lifetime.
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const QString& folder)
        : m_old(qgetenv("TMPDIR")), m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderSetting()
    {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_old;
    bool m_had;
};

TEST(SpreadsheetConversion, ReadsTheVersionLine)
{
    struct Case {
        const char* text;
        int major, minor;   // -1: no version
        bool usable;
    };
    const Case cases[] = {
        {"LibreOffice 7.4.7.2 40(Build:2)\n", 7, 4, true},
        {"LibreOffice 7.2.0.4 20(Build:4)", 7, 2, true},
        {"LibreOffice 7.1.8.1 10(Build:1)", 7, 1, false},
        {"LibreOffice 6.4.7.2", 6, 4, false},
        {"LibreOffice 24.2.1.2 420(Build:2)", 24, 2, true},
        {"soffice: command not found", -1, -1, false},
        {"", -1, -1, false},
    };
    for (const Case& c : cases) {
        const auto v = spreadsheet::parseVersion(QString::fromUtf8(c.text));
        if (c.major < 0) {
            EXPECT_FALSE(v.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->major, c.major) << c.text;
        EXPECT_EQ(v->minor, c.minor) << c.text;
        EXPECT_EQ(spreadsheet::isUsable(*v), c.usable) << c.text;
    }
}

TEST(SpreadsheetConversion, EndsRowsWithCrLfButKeepsLineBreaksInsideQuotes)
{
    struct Case {
        QByteArray in, out;
    };
    const Case cases[] = {
        {"a,b\nc\n", "a,b\r\nc\r\n"},
        {"\"x\ny\",z\n", "\"x\ny\",z\r\n"},
        {"\"a,\"\"b\"\"\"\nnext", "\"a,\"\"b\"\"\"\r\nnext"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"", ""},
        {"\x8a\xbf\x8e\x9a\n", "\x8a\xbf\x8e\x9a\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spreadsheet::withCrLf(c.in), c.out) << c.in.toStdString();
}

TEST(SpreadsheetConversion, FindsSofficeOnPathAndJudgesItsVersion)
{
    FakeOffice fake;
    Office office;

    fake.onlyOnPath(false);
    EXPECT_EQ(office.open(), Office::Status::Missing);

    fake.install("LibreOffice 7.4.7.2 40(Build:2)");
    EXPECT_EQ(office.open(), Office::Status::Ready);
    EXPECT_EQ(QFileInfo(office.program()).absolutePath(), fake.path() + "/bin");

    fake.install("LibreOffice 7.1.8.1 10(Build:1)");
    EXPECT_EQ(office.open(), Office::Status::TooOld);

    fake.install("no version here");
    EXPECT_EQ(office.open(), Office::Status::Missing);
}

TEST(SpreadsheetConversion, TurnsEverySheetOfAPrivateCopyIntoACsvFile)
{
    FakeOffice fake;
    fake.install();
    fake.sheet("Hidden", "h\n");
    fake.sheet("  ＡＬ歩留表（ﾌﾞﾗｯｸ）", "a,\"x\ny\"\nb\n");
    testsupport::TempDir dir;
    const QString workbook = dir.file("歩留 解析表.XLS");
    testsupport::writeFile(workbook, "workbook bytes");

    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;
    ASSERT_TRUE(office.convertSheetsToCsv(workbook, sheets, &error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 2u);
    std::sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.sheetName < b.sheetName; });
    EXPECT_EQ(sheets[0].sheetName, "  ＡＬ歩留表（ﾌﾞﾗｯｸ）");
    EXPECT_EQ(testsupport::readFile(sheets[0].path), QByteArray("a,\"x\ny\"\r\nb\r\n"));
    EXPECT_EQ(sheets[1].sheetName, "Hidden");
    EXPECT_EQ(testsupport::readFile(sheets[1].path), QByteArray("h\r\n"));

    // The run: a private profile under the cache folder, the options of the conversion, and a
    // copy of the workbook in a private folder (the user's path is never handed over).
    const QStringList calls = fake.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], "--version");
    const QString profile = QUrl::fromLocalFile(fake.cache() + "/vokt/libreoffice").toString(QUrl::FullyEncoded);
    EXPECT_TRUE(calls[1].startsWith("-env:UserInstallation=" + profile + " --headless --norestore --nologo "
                                    "--nodefault --nolockcheck --convert-to " + spreadsheet::kCsvFilter + " --outdir "))
        << calls[1].toStdString();
    EXPECT_TRUE(calls[1].endsWith("/book.xls")) << calls[1].toStdString();
    EXPECT_FALSE(calls[1].contains(dir.path()));

    const QString privateFolder = QFileInfo(sheets[0].path).absolutePath();
    EXPECT_FALSE(privateFolder.startsWith(dir.path()));
    office.close();
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    EXPECT_EQ(testsupport::readFile(workbook), QByteArray("workbook bytes"));
}

TEST(SpreadsheetConversion, ARunThatLeavesNoFileOrCannotReadTheWorkbookFails)
{
    FakeOffice fake;
    fake.install();
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a.xls"), "x");
    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;

    EXPECT_FALSE(office.convertSheetsToCsv(dir.file("a.xls"), sheets, &error));
    EXPECT_EQ(error, "LibreOfficeがファイルを読み込めませんでした。");

    // A workbook that cannot be read is named with the reason in Japanese and never reaches soffice.
    struct Unreadable { QString path; const char* reason; };
    QDir().mkpath(dir.file("folder.xls"));
    const Unreadable unreadable[] = {
        {dir.file("missing.xls"), " が見つかりません。"},
        {dir.file("folder.xls"), " はフォルダです。"},
    };
    for (const Unreadable& u : unreadable) {
        EXPECT_FALSE(office.convertSheetsToCsv(u.path, sheets, &error));
        EXPECT_EQ(error, u.path + QString::fromUtf8(u.reason));
    }
    EXPECT_EQ(fake.calls().size(), 2);   // --version and the first run

    // soffice gives up on a sheet it cannot save (a name holding "%2F") and saves none after
    // it, yet ends with code 0: the sheets it did save are not taken for the whole workbook.
    const QByteArray said = "Error: Please verify input parameters... (SfxBaseModel::impl_store "
                            "<file:///x/book.csv> failed: 0x1019(Error Area:Io Class:Create Code:25))";
    fake.sheet("ＡＬ歩留表ｽﾃﾝｶﾗｰ）", "a\n");
    fake.sayAfterConverting("Warning: failed to launch javaldx - java may not function correctly\n" + said + "\n");
    EXPECT_FALSE(office.convertSheetsToCsv(dir.file("a.xls"), sheets, &error));
    EXPECT_TRUE(sheets.empty());
    EXPECT_EQ(error, "LibreOfficeが変換の途中でエラーになりました。（" + QString::fromUtf8(said) + "）");
}

TEST(SpreadsheetConversion, APrivateFolderThatCannotBeMadeIsReportedInJapanese)
{
    FakeOffice fake;
    fake.install();
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a.xls"), "x");
    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);

    // A temporary folder nothing can be made in: immutable (root too), else read-only.
    const QString locked = dir.file("locked");
    QDir().mkpath(locked);
    const bool immutable = lockfixture::setImmutable(locked, true);
    if (!immutable && (::geteuid() == 0 || !QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner)))
        GTEST_SKIP() << "no folder can be locked here";
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;
    bool converted = false;
    {
        TemporaryFolderSetting tmpdir(locked);
        converted = office.convertSheetsToCsv(dir.file("a.xls"), sheets, &error);
    }
    if (immutable)
        lockfixture::setImmutable(locked, false);
    else
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(converted);
    EXPECT_EQ(error, "一時フォルダを作成できませんでした。\r\n" + locked + " にアクセスする権限がありません。");
}

TEST(SpreadsheetConversion, TakesTheSheetOrderFromTheFlatOdf)
{
    FakeOffice fake;
    fake.install();
    fake.order({"Hidden", "障子集成材製品寸法一覧", " ＡＬ歩留表ｽﾃﾝｶﾗｰ） ", "A&B"});
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a.xls"), "x");
    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);
    QStringList names;
    QString error;
    ASSERT_TRUE(office.sheetOrder(dir.file("a.xls"), names, &error)) << error.toStdString();
    EXPECT_EQ(names, (QStringList{"Hidden", "障子集成材製品寸法一覧", " ＡＬ歩留表ｽﾃﾝｶﾗｰ） ", "A&B"}));
    EXPECT_TRUE(fake.calls().last().contains("--convert-to fods "));
}

TEST(SpreadsheetConversion, ARunThatHangsIsEndedWithEveryProcessItStarted)
{
    FakeOffice fake;
    fake.install("LibreOffice 7.4.7.2 40(Build:2)", fakeoffice::Behaviour::Hang);
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a.xls"), "x");
    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);
    office.setTimeout(300);
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;
    EXPECT_FALSE(office.convertSheetsToCsv(dir.file("a.xls"), sheets, &error));
    EXPECT_EQ(error, "LibreOfficeが1秒たっても終了しませんでした。");
    const QList<qint64> pids = fake.hangingPids();
    ASSERT_EQ(pids.size(), 2);
    for (const qint64 pid : pids)
        EXPECT_TRUE(fakeoffice::processGone(pid)) << pid;

    // What the killed run kept under its temporary folder goes with the private folder.
    const QString left = fake.hangingTempFolder();
    ASSERT_FALSE(left.isEmpty());
    EXPECT_TRUE(QFileInfo(left).isDir()) << left.toStdString();
    office.close();
    EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
}

// A fake Office installed with one sheet, and a workbook for it in a folder of the test.
struct OneSheetWorkbook {
    OneSheetWorkbook()
    {
        fake.install();
        fake.sheet("S", "a\n");
        testsupport::writeFile(workbook, "x");
    }
    FakeOffice fake;
    testsupport::TempDir dir;
    const QString workbook = dir.file("a.xls");
};

// Starts another program's conversion of the workbook with a fake soffice that hangs, and kills
// that program once its soffice runs. The private folder the killed conversion used:
// soffice's temporary folder is <private folder>/tmp/lu-fake.tmp.
QString killAConversionMidWay(OneSheetWorkbook& book)
{
    FakeOffice& fake = book.fake;
    fake.install("LibreOffice 7.4.7.2 40(Build:2)", fakeoffice::Behaviour::Hang);
    QProcess killed;
    killed.start(OFFICE_HOLDER_FILE, {book.workbook});
    QElapsedTimer waited;
    waited.start();
    while (fake.hangingPids().size() < 2 && waited.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_EQ(fake.hangingPids().size(), 2);
    killed.kill();
    EXPECT_TRUE(killed.waitForFinished());
    return QFileInfo(QFileInfo(fake.hangingTempFolder()).absolutePath()).absolutePath();
}

// Two conversions on one profile take turns. A lock file that a killed program left (empty when
// it was killed the moment it made it, or naming a program long gone) never stops the next
// conversion; one that another program holds makes it wait, and give up with the reason.
TEST(SpreadsheetConversion, ConversionsTakeTurnsOnTheProfileButALockLeftByAKilledProgramStopsNone)
{
    OneSheetWorkbook book;
    const QString& workbook = book.workbook;
    const QString lock = book.fake.cache() + "/vokt/libreoffice.lock";

    for (const QByteArray& left : {QByteArray(), QByteArray("999999\nsoffice\nhost\n")}) {
        SCOPED_TRACE(left.toStdString());
        ASSERT_TRUE(testsupport::writeFile(lock, left));
        Office office;
        office.setTimeout(3000);
        ASSERT_EQ(office.open(), Office::Status::Ready);
        std::vector<spreadsheet::SheetCsv> sheets;
        QString error;
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(office.convertSheetsToCsv(workbook, sheets, &error)) << error.toStdString();
        EXPECT_LT(clock.elapsed(), 2500);
    }

    // Another program's turn: the lock held (an open file of its own, as another process has).
    const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    {
        Office office;
        office.setTimeout(1000);
        ASSERT_EQ(office.open(), Office::Status::Ready);
        std::vector<spreadsheet::SheetCsv> sheets;
        QString error;
        EXPECT_FALSE(office.convertSheetsToCsv(workbook, sheets, &error));
        EXPECT_EQ(error, "他のプログラムがLibreOfficeで変換中です。しばらくしてから、もう一度実行してください。");
    }
    ::close(held);
}

// A program killed during a conversion cannot remove its private folder: the next conversion
// does, but never the folder of a conversion still in use by another program, nor a folder of
// the user's with a name of that form, whatever its age.
TEST(SpreadsheetConversion, TheNextConversionRemovesTheFoldersOfKilledOnesButNotOnesInUseNorTheUsers)
{
    OneSheetWorkbook book;
    FakeOffice& fake = book.fake;
    testsupport::TempDir& dir = book.dir;
    const QString& workbook = book.workbook;
    const QString temp = dir.file("tmp");
    QDir().mkpath(temp);
    TemporaryFolderSetting tmpdir(temp);

    // Another program's conversion is done, and its private folder is still in use.
    QProcess live;
    live.start(OFFICE_HOLDER_FILE, {workbook});
    ASSERT_TRUE(live.waitForReadyRead(30000));
    const QString liveFolder = QString::fromLocal8Bit(live.readLine()).trimmed();
    ASSERT_TRUE(QFileInfo(liveFolder).isDir()) << liveFolder.toStdString();

    // Another program is killed while soffice converts for it; soffice ends with its program.
    const QString killedFolder = killAConversionMidWay(book);
    ASSERT_FALSE(testing::Test::HasFailure());
    for (const qint64 pid : fake.hangingPids())
        ASSERT_TRUE(fakeoffice::processGone(pid)) << pid;
    ASSERT_TRUE(QFileInfo(killedFolder).isDir()) << killedFolder.toStdString();

    // The user's folders, long unchanged: one without a lock file, one with a lock file that no
    // program holds (empty, or a copy of a conversion's naming another folder), and one whose
    // name differs in letter case.
    const QByteArray copiedLock = testsupport::readFile(killedFolder + "/owner.lock");
    testsupport::writeFile(temp + "/vokt-office-backup/book.xls", "mine");
    testsupport::writeFile(temp + "/vokt-office-userab/owner.lock", "");
    testsupport::writeFile(temp + "/vokt-office-copied/owner.lock", copiedLock);
    QDir().mkpath(temp + "/VOKT-OFFICE-OLD000/in1");
    QDir().mkpath(temp + "/vokt-office-NEW000");
    const QStringList users{"VOKT-OFFICE-OLD000", "vokt-office-NEW000", "vokt-office-backup", "vokt-office-copied",
                            "vokt-office-userab"};
    for (const QString& user : users)
        ASSERT_TRUE(testsupport::makeOld(temp + "/" + user)) << user.toStdString();

    fake.install();
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;
    {
        Office office;
        ASSERT_EQ(office.open(), Office::Status::Ready);
        ASSERT_TRUE(office.convertSheetsToCsv(workbook, sheets, &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(killedFolder));
        EXPECT_TRUE(QFileInfo(liveFolder).isDir());
        for (const QString& user : users)
            EXPECT_TRUE(QFileInfo(temp + "/" + user).isDir()) << user.toStdString();
        EXPECT_EQ(testsupport::readFile(temp + "/vokt-office-backup/book.xls"), "mine");
    }

    live.kill();
    live.waitForFinished();
    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);
    ASSERT_TRUE(office.convertSheetsToCsv(workbook, sheets, &error)) << error.toStdString();
    office.close();
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(' ').toStdString(),
              users.join(' ').toStdString());
}

// A program killed while its soffice converts: soffice ends with it. The next conversion never
// runs beside it, nor removes the private folder while that soffice still uses it; it converts,
// and then the killed one's folder goes.
TEST(SpreadsheetConversion, AConversionKilledMidWayNeverHasItsOfficeBesideTheNextOne)
{
    OneSheetWorkbook book;
    FakeOffice& fake = book.fake;
    const QString temp = book.dir.file("tmp");
    QDir().mkpath(temp);
    TemporaryFolderSetting tmpdir(temp);

    const QString killedFolder = killAConversionMidWay(book);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(QFileInfo(killedFolder).fileName().startsWith("vokt-office-")) << killedFolder.toStdString();

    fake.install();
    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;
    EXPECT_TRUE(office.convertSheetsToCsv(book.workbook, sheets, &error)) << error.toStdString();
    for (const qint64 pid : fake.hangingPids())
        EXPECT_TRUE(fakeoffice::processGone(pid)) << pid;
    EXPECT_EQ(fake.events().join('\n').toStdString(), "");
    EXPECT_FALSE(QFileInfo::exists(killedFolder)) << killedFolder.toStdString();
}

// The names removed from a folder, in the order of their removal (inotify), and whether the
// folder itself went.
class RemovalWatch {
public:
    explicit RemovalWatch(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_DELETE | IN_DELETE_SELF);
    }
    ~RemovalWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }

    // What was removed since the watch began; "(folder)" for the folder itself.
    QStringList removed()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_DELETE_SELF)
                    m_removed << "(folder)";
                else if (event->mask & IN_DELETE)
                    m_removed << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_removed;
    }

private:
    int m_fd;
    QStringList m_removed;
};

// A private folder loses its lock file only once everything else in it has gone, when its
// Office closes and when the next conversion removes the folder of a killed program: a removal
// cut short by a kill leaves a folder that still proves to be one (and goes at the next
// conversion) or an empty one, never the workbook's CSV files in a folder nothing removes.
TEST(SpreadsheetConversion, APrivateFolderLosesItsLockFileLast)
{
    OneSheetWorkbook book;
    const QString temp = book.dir.file("tmp");
    QDir().mkpath(temp);
    TemporaryFolderSetting tmpdir(temp);
    // Entries besides the conversion's own, so that no order of listing puts the lock file last
    // by chance.
    const auto fill = [](const QString& folder) {
        for (int i = 0; i < 12; ++i)
            testsupport::writeFile(QString("%1/extra-%2/f").arg(folder).arg(i), "x");
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() + 1;
    };

    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "removed by the next conversion" : "removed when the office closes");
        QString folder;
        QProcess other;
        Office office;
        ASSERT_EQ(office.open(), Office::Status::Ready);
        std::vector<spreadsheet::SheetCsv> sheets;
        QString error;
        if (killed) {
            other.start(OFFICE_HOLDER_FILE, {book.workbook});
            ASSERT_TRUE(other.waitForReadyRead(30000));
            folder = QString::fromLocal8Bit(other.readLine()).trimmed();
            other.kill();
            ASSERT_TRUE(other.waitForFinished());
        } else {
            ASSERT_TRUE(office.convertSheetsToCsv(book.workbook, sheets, &error)) << error.toStdString();
            folder = QFileInfo(QFileInfo(sheets.front().path).absolutePath()).absolutePath();
        }
        ASSERT_TRUE(QFileInfo::exists(folder + "/owner.lock")) << folder.toStdString();
        const qsizetype entries = fill(folder);
        RemovalWatch watch(folder);
        ASSERT_TRUE(watch.watching());

        if (killed)
            ASSERT_TRUE(office.convertSheetsToCsv(book.workbook, sheets, &error)) << error.toStdString();
        else
            office.close();

        const QStringList removed = watch.removed();
        ASSERT_EQ(removed.size(), entries) << removed.join(' ').toStdString();
        EXPECT_EQ(removed.mid(removed.size() - 2).join(' ').toStdString(), "owner.lock (folder)");
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

}  // namespace
