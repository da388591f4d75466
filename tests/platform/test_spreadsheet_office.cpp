// The spreadsheet conversion with the real LibreOffice (skipped when it is not installed). These
// runs take seconds each; ctest labels them "libreoffice".
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <csignal>
#include <map>
#include <thread>
#include <unistd.h>

#include "spreadsheet_conversion.h"
#include "test_support.h"

using spreadsheet::Office;

namespace {

// A flat ODF workbook of one sheet, rows of twenty numbers.
QByteArray workbook(int rows)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
        "<office:body><office:spreadsheet><table:table table:name=\"S\">";
    for (int r = 0; r < rows; ++r) {
        xml += "<table:table-row>";
        for (int c = 0; c < 20; ++c)
            xml += "<table:table-cell office:value-type=\"float\" office:value=\"" + QByteArray::number(r * 20 + c) + "\"/>";
        xml += "</table:table-row>";
    }
    xml += "</table:table></office:spreadsheet></office:body></office:document>\n";
    return xml;
}

// The option that puts soffice on the profile in folder.
QByteArray profileOption(const QString& folder)
{
    return "-env:UserInstallation=" + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toUtf8();
}

struct Running {
    qint64 group;
    QByteArray name;
};

// The processes that run soffice with that option (oosplash, soffice.bin), by process id. A
// process that is ending has let go of its memory and shows no command line: left out.
std::map<qint64, Running> officesWith(const QByteArray& option)
{
    std::map<qint64, Running> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> arguments = testsupport::readFile("/proc/" + entry + "/cmdline").split('\0');
        if (!arguments.contains(option))
            continue;
        // stat: pid (name) state ppid pgrp ...
        const QByteArray stat = testsupport::readFile("/proc/" + entry + "/stat");
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z")
            found[pid] = {fields[2].toLongLong(), testsupport::readFile("/proc/" + entry + "/comm").trimmed()};
    }
    return found;
}

// A LibreOffice of the user's, headless on a profile of its own, in a process group of its own
// that ends with the object.
class UsersOffice {
public:
    explicit UsersOffice(const QByteArray& profile)
    {
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(QStringLiteral("soffice"), {QString::fromUtf8(profile), "--headless", "--norestore", "--nologo", "--nodefault"});
        m_process.waitForStarted();
    }
    ~UsersOffice()
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

// XDG_CACHE_HOME and TMPDIR set to folders of the test for its lifetime.
class SpreadsheetOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        spreadsheet::setInstallFolders(std::nullopt);
        Office office;
        if (office.open() != Office::Status::Ready)
            GTEST_SKIP() << "LibreOffice 7.2 or later (soffice) is not installed";
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        m_oldTemp = qgetenv("TMPDIR");
        QDir().mkpath(temp());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.file("cache")));
        qputenv("TMPDIR", QFile::encodeName(temp()));
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (const auto& [name, value] : {std::pair{"XDG_CACHE_HOME", m_oldCache}, std::pair{"TMPDIR", m_oldTemp}}) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    QString temp() const { return home.file("tmp"); }

    testsupport::TempDir home;

private:
    QByteArray m_oldCache;
    QByteArray m_oldTemp;
};

// A program killed while LibreOffice converts for it: its soffice ends with it. The next
// conversion never runs beside it on the profile, nor removes its private folder while it still
// runs; it converts, and the killed one's folder is gone after it. The user's own LibreOffice,
// on a profile of its own, runs on untouched all along.
TEST_F(SpreadsheetOffice, AConversionKilledMidWayNeverHasItsOfficeBesideTheNextOne)
{
    const QString big = home.file("big.fods");
    const QString small = home.file("small.fods");
    ASSERT_TRUE(testsupport::writeFile(big, workbook(5000)));
    ASSERT_TRUE(testsupport::writeFile(small, workbook(3)));
    const QByteArray profile = profileOption(home.file("cache/vokt/libreoffice"));
    const QByteArray usersProfile = profileOption(home.file("user"));

    const UsersOffice users(usersProfile);
    ASSERT_TRUE(users.running());

    QProcess killed;
    killed.start(OFFICE_HOLDER_FILE, {big});
    qint64 killedGroup = -1;
    QElapsedTimer waited;
    waited.start();
    while (killedGroup < 0 && waited.elapsed() < 60000) {
        for (const auto& [pid, running] : officesWith(profile))
            if (running.name == "soffice.bin")
                killedGroup = running.group;
        QThread::msleep(10);
    }
    ASSERT_GT(killedGroup, 0) << "no soffice.bin converted for the program";
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());
    const QStringList folders = QDir(temp()).entryList({"vokt-office-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(folders.size(), 1) << folders.join(' ').toStdString();
    const QByteArray killedFolder = QFile::encodeName(temp() + "/" + folders.first());

    Office office;
    ASSERT_EQ(office.open(), Office::Status::Ready);

    // Looked at every few milliseconds, the folder before the processes: a folder gone while a
    // process of the killed run still shows was removed under it.
    std::atomic<bool> converted{false};
    bool beside = false;
    bool lost = false;
    std::thread watch([&] {
        while (!converted) {
            const bool folder = ::access(killedFolder.constData(), F_OK) == 0;
            bool old = false;
            bool next = false;
            for (const auto& [pid, running] : officesWith(profile))
                (running.group == killedGroup ? old : next) = true;
            beside = beside || (old && next);
            lost = lost || (old && !folder);
            ::usleep(5000);
        }
    });
    std::vector<spreadsheet::SheetCsv> sheets;
    QString error;
    const bool done = office.convertSheetsToCsv(small, sheets, &error);
    converted = true;
    watch.join();
    EXPECT_TRUE(done) << error.toStdString();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(testsupport::readFile(sheets[0].path).startsWith("0,1,2,3,"));
    EXPECT_FALSE(beside);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(officesWith(profile).empty());
    EXPECT_NE(::access(killedFolder.constData(), F_OK), 0) << killedFolder.constData();

    EXPECT_TRUE(users.running());
    EXPECT_FALSE(officesWith(usersProfile).empty());
}

}  // namespace
