#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "cp932.h"

namespace testsupport {

QProcessEnvironment killAfterRenames(int renames, const QString& match)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_AFTER_RENAME_SHIM));
    environment.insert(QStringLiteral("VOKT_KILL_AFTER_RENAMES"), QString::number(renames));
    if (!match.isEmpty())
        environment.insert(QStringLiteral("VOKT_KILL_RENAME_MATCH"), match);
    // A sanitized build loads its runtime first; the preload library comes before it here.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    return environment;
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool hasLatinWord(const QString& text, const QStringList& paths)
{
    QString rest = text;
    for (const QString& path : paths)
        rest.remove(path);
    const auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); };
    for (qsizetype i = 0; i + 1 < rest.size(); ++i)
        if (latin(rest[i]) && latin(rest[i + 1]))
            return true;
    return false;
}

TempDir::TempDir() { m_dir.setAutoRemove(true); }

}  // namespace testsupport
