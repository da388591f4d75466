#include "spreadsheet_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomic_file.h"
#include "atomic_file_internal.h"
#include "system_error.h"

namespace spreadsheet {
namespace {

// The private copy of the input is always called so; soffice names its output after it.
const QString kBaseName = QStringLiteral("book");

// The private folders: prefix and six characters, in the system's temporary folder.
const QString kPrivatePrefix = QStringLiteral("vokt-office-");
// The lock file in a private folder, held (flock) by the Office that uses the folder. Its text
// names the folder: what proves a folder of that name to be a private folder of this program.
const char kOwnerLock[] = "owner.lock";

QByteArray ownerLockText(const QByteArray& folderName) { return "VOKT conversion folder " + folderName + "\n"; }

std::optional<QStringList>& folderOverride()
{
    static std::optional<QStringList> folders;
    return folders;
}

// The root of the private profile and of the lock that makes two programs take turns on it.
QString cacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/vokt");
}

// The profile's turn: an exclusive lock (flock) on libreoffice.lock beside it, taken before soffice
// starts and let go when it has ended. soffice is handed the lock too (a flock belongs to the
// open file, which every process holding it shares), so the system lets it go only once the
// program and every process of its soffice have ended, also when they are killed: a lock file a
// killed program left (empty, or naming a process long gone) never stops a later conversion;
// only a program still converting, or its soffice still running, makes the next one wait.
class ProfileTurn {
public:
    ProfileTurn() = default;
    ~ProfileTurn() { release(); }
    ProfileTurn(const ProfileTurn&) = delete;
    ProfileTurn& operator=(const ProfileTurn&) = delete;

    // Waits up to milliseconds for the turn; false when another program keeps it, or the lock
    // file cannot be opened.
    bool take(const QString& path, int milliseconds)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return false;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (waited.elapsed() >= milliseconds)
                break;
            QThread::msleep(50);
        }
        release();
        return false;
    }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// Closes every open descriptor but keep, in the guard's child: only calls that are safe after a
// fork of a program with threads.
void closeAllBut(int keep, int limit)
{
    if ((keep == 0 || ::close_range(0, unsigned(keep) - 1, 0) == 0) && ::close_range(unsigned(keep) + 1, ~0U, 0) == 0)
        return;
    for (int fd = 0; fd < limit; ++fd)   // a system without close_range
        if (fd != keep)
            ::close(fd);
}

// The guard of a run: a process of the program's that leads the process group soffice runs in
// and ends that whole group once the program lets go of the pipe to it: after the run, and when
// the program ends in any way, killed too. soffice is a script that becomes oosplash, which runs
// soffice.bin as a child of its own and leaves it running when it is itself ended; a signal
// bound to the death of the program's child (PR_SET_PDEATHSIG) would reach oosplash only. The
// guard holds nothing of the program's but the pipe, and being the group's leader until the
// program has reaped it, it keeps the group's number from going to anyone else.
class RunGuard {
public:
    RunGuard() = default;
    ~RunGuard() { end(); }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // False when the guard cannot be started (no process or pipe left).
    bool start()
    {
        struct rlimit files;
        const int limit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
            ? int(std::min<rlim_t>(files.rlim_cur, 1 << 20))
            : 1 << 16;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            closeAllBut(ends[0], limit);
            char byte;
            for (;;) {
                const ssize_t n = ::read(ends[0], &byte, 1);
                if (n == 0 || (n < 0 && errno != EINTR))
                    break;
            }
            // Never the group of the program, should the guard not lead a group of its own.
            if (::getpgrp() == ::getpid())
                ::kill(0, SIGKILL);
            ::_exit(0);
        }
        ::close(ends[0]);
        if (pid < 0) {
            ::close(ends[1]);
            return false;
        }
        m_pid = pid;
        m_pipe = ends[1];
        // Here too, so the group is there before soffice joins it.
        if (::setpgid(pid, pid) != 0) {
            end();
            return false;
        }
        return true;
    }

    pid_t group() const { return m_pid; }

    // Ends every process of the group now, the guard too.
    void endGroup()
    {
        if (m_pid > 0)
            ::kill(-m_pid, SIGKILL);
    }

    // Ends what is left of the group with the guard, and reaps the guard.
    void end()
    {
        endGroup();
        if (m_pipe >= 0)
            ::close(m_pipe);
        m_pipe = -1;
        if (m_pid > 0)
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_pipe = -1;
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The last line soffice wrote that says something, for the reason of a failed run.
QString lastWords(const QString& output)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Warning: failed to launch javaldx")))
            return line.left(200);
    }
    return QString();
}

// The line in which soffice says that it gave up ("Error: ..."), "" when there is none.
QString errorLine(const QString& output)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (line.trimmed().startsWith(QLatin1String("Error:")))
            return line.trimmed().left(200);
    return QString();
}

// Marks a private folder as in use and as this program's own: a lock file in it that names
// it, locked and written before it gets its name, so a lock file that can be seen always
// proves the folder and is held while its program lives. The open descriptor, -1 when it
// cannot be made.
int takeOwnerLock(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    const QByteArray name = native + '/' + kOwnerLock;
    const QByteArray making = name + ".new";
    const QByteArray text = ownerLockText(native.mid(native.lastIndexOf('/') + 1));
    const int fd = ::open(making.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    bool made = ::flock(fd, LOCK_EX) == 0;
    if (made) {
        const ssize_t n = ::write(fd, text.constData(), size_t(text.size()));
        made = n == text.size();
        if (n >= 0 && !made)
            errno = ENOSPC;   // a short write: the disk is full
    }
    if (!made || ::rename(making.constData(), name.constData()) != 0) {
        const int reason = errno;
        ::close(fd);
        ::unlink(making.constData());
        errno = reason;
        return -1;
    }
    return fd;
}

// Whether the lock file (open as fd) is one this program wrote into the folder of that name.
bool provesPrivateFolder(int fd, const QByteArray& folderName)
{
    const QByteArray expected = ownerLockText(folderName);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != expected.size())
        return false;
    QByteArray text(expected.size() + 1, '\0');
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    return n == expected.size() && text.left(int(n)) == expected;
}

// Removes a private folder with everything in it, its lock file last: a removal cut short (the
// program killed) leaves a folder that still proves to be one, or an empty one. No link is
// followed.
void removePrivateFolder(const QString& folder)
{
    atomicfile::detail::removeFolder(QFile::encodeName(folder), kOwnerLock);
}

// Removes the private folders of conversions whose program has ended (killed during a
// conversion, it could not remove its own). Only a folder that proves to be one (a real folder
// of the user's whose lock file names it) and whose lock is free goes: never one in use, nor
// anything of the user's of the same name.
void removeStalePrivateFolders()
{
    const QDir temp(QDir::tempPath());
    // Names are matched with their letter case: only folders this program made are judged.
    const QDir::Filters filters = QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive;
    for (const QString& entry : temp.entryList({kPrivatePrefix + QStringLiteral("??????")}, filters)) {
        const QByteArray folder = QFile::encodeName(temp.filePath(entry));
        struct stat st;
        if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Opened without waiting and without following a link: a pipe or link of that name is
        // no lock file of ours.
        const int fd = ::open((folder + '/' + kOwnerLock).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;   // being made, or not ours
        if (provesPrivateFolder(fd, QFile::encodeName(entry)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removePrivateFolder(temp.filePath(entry));
        ::close(fd);
    }
}

}  // namespace

std::optional<Version> parseVersion(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return Version{m.captured(1).toInt(), m.captured(2).toInt()};
}

bool isUsable(const Version& v)
{
    return v.major > kOldestUsable.major || (v.major == kOldestUsable.major && v.minor >= kOldestUsable.minor);
}

QStringList installFolders()
{
    if (folderOverride())
        return *folderOverride();
    QStringList folders{QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
                        QStringLiteral("/usr/lib/libreoffice/program")};
    const QDir opt(QStringLiteral("/opt"));
    const QStringList offices = opt.entryList({QStringLiteral("libreoffice*")}, QDir::Dirs, QDir::Name | QDir::Reversed);
    for (const QString& office : offices)
        folders << opt.filePath(office) + QStringLiteral("/program");
    folders << QStringLiteral("/snap/bin");
    return folders;
}

void setInstallFolders(std::optional<QStringList> folders) { folderOverride() = std::move(folders); }

QString findProgram()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    for (const QString& folder : installFolders()) {
        const QFileInfo candidate(folder + QStringLiteral("/soffice"));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QByteArray withCrLf(const QByteArray& csv)
{
    QByteArray out;
    out.reserve(csv.size() + csv.size() / 16);
    bool quoted = false;
    char previous = 0;
    // Byte by byte is safe for CP932: neither '"' nor LF is ever the second byte of a
    // double-byte character.
    for (const char c : csv) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted && previous != '\r')
            out.append('\r');
        out.append(c);
        previous = c;
    }
    return out;
}

Office::Office() = default;

Office::~Office() { close(); }

Office::Status Office::open()
{
    m_program = findProgram();
    m_version = Version{};
    if (m_program.isEmpty())
        return Status::Missing;
    QString output;
    if (!run({QStringLiteral("--version")}, &output, nullptr))
        return Status::Missing;
    const std::optional<Version> v = parseVersion(output);
    if (!v)
        return Status::Missing;
    m_version = *v;
    return isUsable(m_version) ? Status::Ready : Status::TooOld;
}

void Office::close()
{
    if (m_private) {
        m_private->setAutoRemove(false);
        removePrivateFolder(m_private->path());
    }
    m_private.reset();
    if (m_ownerLock >= 0)
        ::close(m_ownerLock);   // after the folder has gone
    m_ownerLock = -1;
}

QString Office::privateFolder(QString* error)
{
    if (!m_private) {
        removeStalePrivateFolders();
        // QTemporaryDir words its reason in English; the errno its mkdir left is worded here.
        errno = 0;
        m_private = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + kPrivatePrefix + QStringLiteral("XXXXXX"));
        const int reason = errno != 0 ? errno : EACCES;
        if (!m_private->isValid()) {
            setError(error, QStringLiteral("一時フォルダを作成できませんでした。\r\n") + syserror::describe(reason, QDir::tempPath()));
            m_private.reset();
            return QString();
        }
        m_ownerLock = takeOwnerLock(m_private->path());
        if (m_ownerLock < 0) {
            setError(error, QStringLiteral("一時フォルダを作成できませんでした。\r\n") + syserror::describeLast(m_private->path()));
            m_private.reset();
            return QString();
        }
    }
    return m_private->path();
}

bool Office::run(const QStringList& arguments, QString* output, QString* error, const QString& tempFolder,
                 std::array<int, 2> locks)
{
    RunGuard guard;
    if (!guard.start()) {
        setError(error, QStringLiteral("LibreOffice（%1）を起動できませんでした。").arg(m_program));
        return false;
    }
    QProcess process;
    process.setProgram(m_program);
    process.setArguments(arguments);
    if (!tempFolder.isEmpty()) {
        // soffice keeps working files under TMPDIR and removes them only when it ends by itself.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
        process.setProcessEnvironment(environment);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // soffice runs in the guard's group, so a run that hangs, or outlives its program, is ended
    // with every process it started; and it keeps the locks it is handed (their descriptors
    // open across exec), so they are held for as long as any of its processes runs.
    process.setChildProcessModifier([group = guard.group(), locks] {
        if (::setpgid(0, group) != 0)
            ::_exit(127);
        for (const int fd : locks)
            if (fd >= 0)
                ::fcntl(fd, F_SETFD, 0);
    });
    process.start();
    if (!process.waitForStarted(30000)) {
        setError(error, QStringLiteral("LibreOffice（%1）を起動できませんでした。").arg(m_program));
        return false;
    }
    if (!process.waitForFinished(m_timeoutMs)) {
        guard.endGroup();
        process.waitForFinished(10000);
        setError(error, QStringLiteral("LibreOfficeが%1秒たっても終了しませんでした。").arg((m_timeoutMs + 999) / 1000));
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit) {
        setError(error, QStringLiteral("LibreOfficeが異常終了しました。"));
        return false;
    }
    return true;
}

bool Office::convert(const QString& input, const QString& filter, QStringList& written, QString* error)
{
    written.clear();
    if (m_program.isEmpty()) {
        setError(error, QStringLiteral("LibreOfficeが使用できません。"));
        return false;
    }
    // The profile's turn first: once it is ours, no soffice runs on the profile any more, neither
    // another program's nor one left by a program that was killed, and the private folders of
    // killed conversions are free to go.
    QDir().mkpath(cacheRoot());
    ProfileTurn turn;
    if (!turn.take(cacheRoot() + QStringLiteral("/libreoffice.lock"), m_timeoutMs)) {
        setError(error, QStringLiteral("他のプログラムがLibreOfficeで変換中です。しばらくしてから、もう一度実行してください。"));
        return false;
    }
    const QString root = privateFolder(error);
    if (root.isEmpty())
        return false;
    ++m_runs;
    const QString in = QStringLiteral("%1/in%2").arg(root).arg(m_runs);
    const QString out = QStringLiteral("%1/out%2").arg(root).arg(m_runs);
    // soffice's own temporary files: in the private folder, so that a run ended by the
    // timeout leaves nothing behind once the folder is removed.
    const QString temp = root + QStringLiteral("/tmp");
    if (!QDir().mkpath(in) || !QDir().mkpath(out) || !QDir().mkpath(temp)) {
        setError(error, QStringLiteral("一時フォルダ（%1）を作成できませんでした。").arg(root));
        return false;
    }

    // soffice reads a private copy: the user's file is never opened by it (nor locked), and no
    // name of the user's can be taken for an option or a URL.
    const QString suffix = QFileInfo(input).suffix().toLower();
    const QString copy = in + QLatin1Char('/') + kBaseName + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    {
        QByteArray bytes;
        if (!atomicfile::read(input, bytes, error) || !atomicfile::write(copy, bytes, error))
            return false;
    }

    const QString profile = QUrl::fromLocalFile(cacheRoot() + QStringLiteral("/libreoffice")).toString(QUrl::FullyEncoded);
    QString output;
    const bool ran = run({QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                          QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
                          QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), filter,
                          QStringLiteral("--outdir"), out, copy},
                         &output, error, temp, {turn.descriptor(), m_ownerLock});
    turn.release();
    QFile::remove(copy);
    if (!ran)
        return false;

    const QDir outDir(out);
    for (const QString& name : outDir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        written << outDir.filePath(name);
    if (written.isEmpty()) {
        const QString said = lastWords(output);
        setError(error, QStringLiteral("LibreOfficeがファイルを読み込めませんでした。")
                            + (said.isEmpty() ? QString() : QStringLiteral("（%1）").arg(said)));
        return false;
    }
    // soffice stops at a file it cannot write (and writes none after it) but still ends with
    // code 0: what it wrote before that is not the whole result.
    const QString failure = errorLine(output);
    if (!failure.isEmpty()) {
        written.clear();
        setError(error, QStringLiteral("LibreOfficeが変換の途中でエラーになりました。（%1）").arg(failure));
        return false;
    }
    return true;
}

bool Office::convertSheetsToCsv(const QString& workbook, std::vector<SheetCsv>& sheets, QString* error)
{
    sheets.clear();
    QStringList written;
    if (!convert(workbook, QString::fromLatin1(kCsvFilter), written, error))
        return false;
    // soffice names each file "<base>-<sheet name>.csv".
    const QString prefix = kBaseName + QLatin1Char('-');
    const QString suffix = QStringLiteral(".csv");
    for (const QString& path : written) {
        const QString name = QFileInfo(path).fileName();
        if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() <= prefix.size() + suffix.size())
            continue;
        QByteArray bytes;
        if (!atomicfile::read(path, bytes, error) || !atomicfile::write(path, withCrLf(bytes), error))
            return false;
        sheets.push_back({name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()), path});
    }
    if (sheets.empty()) {
        setError(error, QStringLiteral("LibreOfficeがブックのシートを書き出しませんでした。"));
        return false;
    }
    return true;
}

bool Office::sheetOrder(const QString& workbook, QStringList& names, QString* error)
{
    names.clear();
    QStringList written;
    if (!convert(workbook, QStringLiteral("fods"), written, error))
        return false;
    QByteArray flat;
    if (!atomicfile::read(written.first(), flat, error))
        return false;
    static const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    static const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    // The sheets are the tables directly inside office:spreadsheet; tables elsewhere (a
    // chart's data) are not sheets.
    QXmlStreamReader xml(flat);
    bool found = false;
    while (!xml.atEnd() && !found) {
        xml.readNext();
        if (xml.isStartElement() && xml.namespaceUri() == office && xml.name() == QLatin1String("spreadsheet")) {
            found = true;
            while (xml.readNextStartElement()) {
                if (xml.namespaceUri() == table && xml.name() == QLatin1String("table"))
                    names << xml.attributes().value(table, QStringLiteral("name")).toString();
                xml.skipCurrentElement();
            }
        }
    }
    if (!found || xml.hasError() || names.isEmpty()) {
        setError(error, QStringLiteral("ブックのシートの順序を読み取れませんでした。"));
        return false;
    }
    return true;
}

}  // namespace spreadsheet
