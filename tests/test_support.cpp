/*
 * Prepares the conditions the tests need around files, processes and the Qt event loop. The kill
 * environments only set variables, which the preload library reads inside the program started with
 * them. A killed write can also be imitated without that library: a forked child does the work and
 * leaves through _exit, and the parent compares the folder's listing before and after. Failures
 * come back as false or an empty value, so callers have to check the result.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "atomic_file.h"
#include "cp932.h"

namespace testsupport {

namespace {

QProcessEnvironment killAfter(const char* count, int n, const QString& match)
{
    // Both counts are removed before one is set, because the preload library looks at
    // VOKT_KILL_AFTER_STEPS first: an inherited value would override a rename count.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_AFTER_RENAME_SHIM));
    environment.remove(QStringLiteral("VOKT_KILL_AFTER_RENAMES"));
    environment.remove(QStringLiteral("VOKT_KILL_AFTER_STEPS"));
    environment.insert(QString::fromLatin1(count), QString::number(n));
    if (!match.isEmpty())
        environment.insert(QStringLiteral("VOKT_KILL_RENAME_MATCH"), match);
    // A sanitized build loads its runtime first; the preload library comes before it here.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

}  // namespace

QProcessEnvironment killAfterRenames(int renames, const QString& match)
{
    return killAfter("VOKT_KILL_AFTER_RENAMES", renames, match);
}

QProcessEnvironment killAfterSteps(int steps, const QString& match)
{
    return killAfter("VOKT_KILL_AFTER_STEPS", steps, match);
}

QByteArray hex(const char* text)
{
    QByteArray digits;
    for (const char* p = text; *p; ++p)
        if (!QChar(*p).isSpace())
            digits += *p;
    return QByteArray::fromHex(digits);
}

QByteArray readFile(const QString& path)
{
    // An unreadable file and an empty one give the same result here.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

bool makeOld(const QString& path)
{
    timespec times[2];
    times[0].tv_sec = ::time(nullptr) - 3600;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QByteArray sjis(const char* utf8)
{
    const std::string b = cp932::encode(QString::fromUtf8(utf8)).bytes;
    return QByteArray(b.data(), qsizetype(b.size()));
}

void drain(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Deferred deletions need this explicit call, since processEvents does not deliver them when
    // no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool hasLatinWord(const QString& text, const QStringList& paths)
{
    QString rest = text;
    // Paths go first because their folder names would count as words. In what remains, "A4"
    // passes, as a digit follows the letter, while "OK" is found.
    for (const QString& path : paths)
        rest.remove(path);
    const auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); };
    for (qsizetype i = 0; i + 1 < rest.size(); ++i)
        if (latin(rest[i]) && latin(rest[i + 1]))
            return true;
    return false;
}

QStringList leftByAKilledChild(const QString& folder, const std::function<void()>& work)
{
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Taken before the fork, so that entries already in the folder are not reported as the
    // child's.
    const QStringList before = QDir(folder).entryList(all);
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    // A child ended by a signal fails WIFEXITED and so counts as failed, just like a nonzero exit
    // code.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    QStringList left;
    for (const QString& name : QDir(folder).entryList(all, QDir::Name))
        if (!before.contains(name))
            left << name;
    return left;
}

QString killedBuild(const QString& parent, const QString& prefix)
{
    // The lambda runs in the child, so its _exit(1) ends only that process and makes the list
    // empty. Exactly one new entry is accepted; with two, the name would be ambiguous and the
    // result is empty.
    const QStringList left = leftByAKilledChild(parent, [&] {
        const QString made = atomicfile::makeTemporaryFolder(parent, prefix);
        if (made.isEmpty() || !writeFile(made + "/A.MDL/TITLEv3.DAT", "killed"))
            ::_exit(1);
    });
    return left.size() == 1 ? left.first() : QString();
}

TempDir::TempDir() { m_dir.setAutoRemove(true); }

}  // namespace testsupport
