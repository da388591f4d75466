// Kestrin as a program: a copy runs from a temporary tool folder (its log goes beside it),
// without a display unless a case says otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

#include "environment_measurements.h"
#include "test_support.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

class Tool {
public:
    Tool()
    {
        // Others may pass through the temporary folder, so the tool also runs as another user.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther);
        folder = m_dir.path() + "/tool";
        QDir().mkpath(folder);
        exe = folder + "/Kestrin";
        ok = QFile::copy(QStringLiteral(KESTRIN_FILE), exe);
        // The copy finds its shared libraries in ../library (its run path), so it also runs as a
        // user who cannot reach the build folder (a checkout under /root).
        const QString library = m_dir.path() + "/library";
        QDir().mkpath(library);
        for (const QString& file : {QStringLiteral(DOVALIB_FILE), QStringLiteral(PLATFORM_WIDGETS_FILE)})
            ok = ok && QFile::copy(file, library + "/" + QFileInfo(file).fileName());
    }

    QString log() const { return folder + "/Kestrin.log"; }

    // inChild runs in the child process before the tool starts (limits, signal dispositions).
    // outputFile, when given, takes standard output instead of the pipe.
    Outcome run(const QStringList& args, const QProcessEnvironment& env = withoutDisplay(),
            const QStringList& prefix = {}, const std::function<void()>& inChild = {},
            const QString& outputFile = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(env);
        if (inChild)
            process.setChildProcessModifier(inChild);
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        process.setWorkingDirectory(m_dir.path());   // the log does not follow the working folder
        const QStringList all = prefix + QStringList{exe} + args;
        process.start(all.first(), all.mid(1));
        Outcome run;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    QString folder;
    QString exe;
    bool ok = false;

private:
    testsupport::TempDir m_dir;
};

// An X display that no server answers (others on the machine may run one on any number): the
// first from :99 on without a socket, an abstract socket or a lock file.
QString unreachableDisplay()
{
    QFile sockets("/proc/net/unix");
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int n = 99;; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (!QFileInfo::exists(socket) && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !listening.contains(("@" + socket + "\n").toUtf8()))
            return QStringLiteral(":%1").arg(n);
    }
}

std::string memoryOfThisMachine()
{
    std::ifstream file("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<uint64_t> megabytes = kestrin::InstalledMegabytes(text);
    return megabytes ? std::to_string(*megabytes) : "?";
}

TEST(Kestrin, SilentRunsWriteTheLog)
{
    const QByteArray memory = QByteArray::fromStdString("Momory : " + memoryOfThisMachine() + "MB\r\n");
    struct Case { QStringList args; QByteArray log; };
    const Case cases[] = {
        {{"-s", "/ram*1"}, testsupport::hex("4D 6F 6D 6F 72 79 20 3A 20 4F 4B 0D 0A 0D 0A")},
        {{"-s", "/iever", "/iepath", "/osver", "/osname", "/ossp"},
         "Internet Explorer Version : NG\r\nInternet Explorer Path : Unknown\r\nOS(Windows) Version : NG\r\n"
         "OS Name : NG\r\nOS ServicePack : NG\r\n\r\n"},
        {{"-s", "/ram"}, memory + "\r\n"},
        {{"-s", "/ram", "/osver", "/ram"}, "OS(Windows) Version : NG\r\n" + memory + "\r\n"},
        {{"-s", "/osverram"}, "OS(Windows) Version : NG\r\n" + memory + "\r\n"},
        {{"-s", "/ram", "/ram", "/ram", "/ram", "/ram", "/ram", "/osver"}, memory + "\r\n"},
        {{"/RAM*999999999/S"}, "Momory : NG\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        Tool tool;
        ASSERT_TRUE(tool.ok);
        ASSERT_TRUE(testsupport::writeFile(tool.log(), "an old log that is longer than the new one\r\n\r\n"));
        const Outcome run = tool.run(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(testsupport::readFile(tool.log()), c.log);
        EXPECT_EQ(QDir(tool.folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"Kestrin", "Kestrin.log"}));
    }
}

TEST(Kestrin, SilentRunsCreateNoWindow)
{
    // An X display that is not there: a program that made a window would fail.
    QProcessEnvironment env = withoutDisplay();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", unreachableDisplay());
    Tool tool;
    ASSERT_TRUE(tool.ok);
    const Outcome run = tool.run({"/osname", "-s"}, env);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(testsupport::readFile(tool.log()), QByteArray("OS Name : NG\r\n\r\n"));
}

TEST(Kestrin, HelpPathsWriteNoLog)
{
    const QList<QStringList> commands = {{}, {"-s"}, {"/iepath", "-s"}, {"/ram ?"}, {"-s", "/ram", "?"}};
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join('|').toStdString());
        Tool tool;
        ASSERT_TRUE(tool.ok);
        ASSERT_TRUE(testsupport::writeFile(tool.log(), "old\r\n\r\n"));
        const Outcome run = tool.run(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith("--- Command Line Options ---\n/osver  : OS(Windows)"));
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(QStringLiteral("/ram    : マシーンの設置メモリ容量を調べます\n")));
        EXPECT_EQ(testsupport::readFile(tool.log()), QByteArray("old\r\n\r\n"));
    }
}

TEST(Kestrin, ReportOnStandardOutputWithoutADisplay)
{
    Tool tool;
    ASSERT_TRUE(tool.ok);
    for (const char* platform : {"", "offscreen"}) {
        QProcessEnvironment env = withoutDisplay();
        if (*platform)
            env.insert("QT_QPA_PLATFORM", platform);
        const Outcome run = tool.run({"/ossp", "/ram*1", "/iepath"}, env);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QByteArray("OS ServicePack : NG\nMomory : OK\n"));
        EXPECT_FALSE(QFile::exists(tool.log()));
    }
}

TEST(Kestrin, ADisplayThatCannotBeReachedAnswersOnStandardOutput)
{
    // A stale DISPLAY (after a remote login, say): the report or the option list on standard
    // output and exit 0, not an abort of the tool inside Qt.
    Tool tool;
    ASSERT_TRUE(tool.ok);
    for (const char* platform : {"", "xcb"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment env = withoutDisplay();
        env.insert("DISPLAY", unreachableDisplay());
        if (*platform)
            env.insert("QT_QPA_PLATFORM", platform);
        const Outcome report = tool.run({"/ossp", "/ram*1"}, env);
        EXPECT_EQ(report.exitCode, 0);
        EXPECT_EQ(report.out, QByteArray("OS ServicePack : NG\nMomory : OK\n"));
        const Outcome help = tool.run({}, env);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith("--- Command Line Options ---\n")) << help.out.toStdString();
        EXPECT_FALSE(QFile::exists(tool.log()));
    }
}

// The report or the option list that cannot be written to standard output (a full disk, a
// closed descriptor) is not delivered: one line on standard error and status 1, with a display
// or not. A normal run's status 0 is checked above.
TEST(Kestrin, AnAnswerLostOnStandardOutputFailsLoudly)
{
    Tool tool;
    ASSERT_TRUE(tool.ok);
    QProcessEnvironment unreachable = withoutDisplay();
    unreachable.insert("DISPLAY", unreachableDisplay());
    struct Output { const char* name; QString file; std::function<void()> inChild; QByteArray line; };
    const Output outputs[] = {
        {"/dev/full", "/dev/full", {}, "Kestrin: cannot write standard output: No space left on device\n"},
        {"closed", {}, [] { ::close(STDOUT_FILENO); }, "Kestrin: cannot write standard output: Bad file descriptor\n"},
    };
    for (const Output& output : outputs)
        for (const QProcessEnvironment& env : {withoutDisplay(), unreachable})
            for (const QStringList& args : {QStringList{"/ram*1"}, QStringList{}}) {
                SCOPED_TRACE(testing::Message() << output.name << ", DISPLAY=" << env.value("DISPLAY").toStdString()
                                                << ", " << args.join(' ').toStdString());
                const Outcome run = tool.run(args, env, {}, output.inChild, output.file);
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(run.err, output.line);
                EXPECT_FALSE(QFile::exists(tool.log()));
            }
}

// A calling script reads one line from standard error: Qt's warnings about the display it
// cannot reach stay off it, unless KESTRIN_DEBUG asks for them.
TEST(Kestrin, StandardErrorCarriesNoQtMessagesUnlessAskedFor)
{
    Tool tool;
    ASSERT_TRUE(tool.ok);
    QProcessEnvironment env = withoutDisplay();
    env.insert("DISPLAY", unreachableDisplay());
    env.remove("XDG_RUNTIME_DIR");   // one more warning Qt would give
    for (const QStringList& args : {QStringList{"/ram*1"}, QStringList{}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome run = tool.run(args, env);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(run.out.isEmpty());
        EXPECT_EQ(run.err, QByteArray());
    }
    env.insert("KESTRIN_DEBUG", "1");
    const Outcome debug = tool.run({"/ram*1"}, env);
    EXPECT_EQ(debug.out, QByteArray("Momory : OK\n"));
    EXPECT_TRUE(debug.err.contains("qt.qpa")) << debug.err.toStdString();
}

TEST(Kestrin, AReadOnlyToolFolderFailsLoudly)
{
    // Root writes into any folder: run the tool as nobody then.
    QStringList prefix;
    if (geteuid() == 0) {
        if (!QFileInfo::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "running as root without setpriv";
        prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // The one line on standard error also with a display set that cannot be reached.
    QProcessEnvironment unreachable = withoutDisplay();
    unreachable.insert("DISPLAY", unreachableDisplay());
    for (const QProcessEnvironment& env : {withoutDisplay(), unreachable}) {
        SCOPED_TRACE(env.value("DISPLAY").toStdString());
        Tool tool;
        ASSERT_TRUE(tool.ok);
        QFile::setPermissions(tool.folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        const Outcome run = tool.run({"-s", "/ram"}, env, prefix);
        QFile::setPermissions(tool.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("Kestrin: cannot write %1: Permission denied\n").arg(tool.log()));
        EXPECT_FALSE(QFile::exists(tool.log()));
        EXPECT_EQ(QDir(tool.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Kestrin"});
    }
}

// ulimit -f 0: the log cannot be written, which the tool says in its one line, instead of being
// ended by the signal with its temporary file left.
TEST(Kestrin, AFileSizeLimitFailsLoudly)
{
    Tool tool;
    ASSERT_TRUE(tool.ok);
    const Outcome run = tool.run({"-s", "/ram"}, withoutDisplay(), {}, [] {
        std::signal(SIGXFSZ, SIG_DFL);   // as a shell leaves it
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("Kestrin: cannot write %1: File too large\n").arg(tool.log()));
    EXPECT_EQ(QDir(tool.folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Kestrin"});
}

}  // namespace
