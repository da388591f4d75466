#pragma once
// A fake soffice first on PATH, for the tests of the spreadsheet conversion and of the
// workbook import: a shell script that answers --version with the version line it was given
// and "converts" by copying prepared files, the way soffice names its output:
//   --convert-to csv...   every prepared sheet  <sheets>/<name>.csv  ->  <outdir>/<base>-<name>.csv
//   --convert-to fods     the prepared          <sheets>/order.fods  ->  <outdir>/<base>.fods
// Every call is logged, one line of arguments. A hanging fake starts a child and waits, and
// notes both process ids; the child keeps looking at the fake's temporary folder, as soffice
// uses its own, and notes an event "lost <folder>" when it has gone. Every conversion notes an
// event "beside <pid>" when it starts while a hanging fake it noted still runs (a fake of this
// fixture, not a process that came to have its number). The fixture points XDG_CACHE_HOME into
// its folder and searches no install folder, so the real LibreOffice of the machine is never
// found.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include "spreadsheet_conversion.h"
#include "test_support.h"

namespace fakeoffice {

enum class Behaviour { Convert, Hang };

class FakeOffice {
public:
    FakeOffice()
    {
        m_oldPath = qgetenv("PATH");
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        m_hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        QDir().mkpath(bin());
        QDir().mkpath(sheets());
        qputenv("XDG_CACHE_HOME", (m_dir.path() + "/cache").toUtf8());
        spreadsheet::setInstallFolders(QStringList());
    }
    ~FakeOffice()
    {
        qputenv("PATH", m_oldPath);
        if (m_hadCache)
            qputenv("XDG_CACHE_HOME", m_oldCache);
        else
            qunsetenv("XDG_CACHE_HOME");
        spreadsheet::setInstallFolders(std::nullopt);
    }

    // Puts the fake first on PATH.
    void install(const QString& versionLine = "LibreOffice 7.4.7.2 40(Build:2)", Behaviour behaviour = Behaviour::Convert)
    {
        // Like soffice, the hanging fake keeps a folder of its own under $TMPDIR (noted), for a
        // minute at most.
        const QString hang = behaviour == Behaviour::Hang
            ? QString("t=\"${TMPDIR:-/tmp}/lu-fake.tmp\"; mkdir -p \"$t\"; echo \"$t\" > '%2'\n"
                      "( i=0; while [ $i -lt 1200 ]; do\n"
                      "    if [ ! -d \"$t\" ] && [ -z \"$lost\" ]; then echo \"lost $t\" >> '%3'; lost=1; fi\n"
                      "    sleep 0.05; i=$((i+1))\n"
                      "  done ) &\n"
                      "echo $! > '%1'\necho $$ >> '%1'\nwait\n")
                  .arg(pidFile(), tempNoteFile(), eventFile())
            : QString();
        const QString beside = QString(
            "for p in $(cat '%1' 2>/dev/null); do\n"
            "  if tr '\\0' ' ' < /proc/$p/cmdline 2>/dev/null | grep -q -F '%2/soffice'; then echo \"beside $p\" >> '%3'; fi\n"
            "done\n").arg(pidFile(), bin(), eventFile());
        const QString script = QString(
            "#!/bin/sh\n"
            "PATH=/usr/bin:/bin\n"
            "printf '%s\\n' \"$*\" >> '%1'\n"
            "if [ \"$1\" = --version ]; then echo '%2'; exit 0; fi\n"
            + beside +
            "%3"
            "out=; prev=; last=\n"
            "for a in \"$@\"; do\n"
            "  if [ \"$prev\" = --outdir ]; then out=$a; fi\n"
            "  prev=$a; last=$a\n"
            "done\n"
            "base=$(basename \"$last\"); base=${base%.*}\n"
            "case \"$*\" in\n"
            "*'--convert-to fods'*) if [ -f '%4/order.fods' ]; then cp '%4/order.fods' \"$out/$base.fods\"; fi ;;\n"
            "*'--convert-to csv'*) for f in '%4'/*.csv; do\n"
            "    if [ -f \"$f\" ]; then cp \"$f\" \"$out/$base-$(basename \"$f\")\"; fi\n"
            "  done ;;\n"
            "esac\n"
            "if [ -f '%5' ]; then cat '%5' >&2; fi\n"
            "exit 0\n").arg(logFile(), versionLine, hang, sheets(), sayFile());
        testsupport::writeFile(bin() + "/soffice", script.toUtf8());
        QFile::setPermissions(bin() + "/soffice", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        onlyOnPath(true);
    }

    // PATH holds the fake's folder only, or a folder without any program.
    void onlyOnPath(bool withFake)
    {
        QDir().mkpath(m_dir.path() + "/empty");
        qputenv("PATH", (withFake ? bin() : m_dir.path() + "/empty").toUtf8());
    }

    // A sheet as soffice would write it (rows ended by LF).
    void sheet(const QString& name, const QByteArray& csv) { testsupport::writeFile(sheets() + "/" + name + ".csv", csv); }

    // The flat ODF of a workbook whose sheets are these, in this order.
    void order(const QStringList& names)
    {
        QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body><office:spreadsheet>";
        for (const QString& name : names)
            xml += "<table:table table:name=\"" + name.toHtmlEscaped().toUtf8() + "\"><table:table-row/></table:table>";
        xml += "</office:spreadsheet></office:body></office:document>\n";
        testsupport::writeFile(sheets() + "/order.fods", xml);
    }

    void clearSheets()
    {
        QDir(sheets()).removeRecursively();
        QDir().mkpath(sheets());
    }

    // What each conversion prints on its error output once it has written its files, as
    // soffice does when it gives up after some sheets.
    void sayAfterConverting(const QByteArray& text) { testsupport::writeFile(sayFile(), text); }

    // One line per call of the fake: its arguments.
    QStringList calls() const
    {
        return QString::fromUtf8(testsupport::readFile(logFile())).split('\n', Qt::SkipEmptyParts);
    }

    // The hanging fake's child and the fake itself.
    QList<qint64> hangingPids() const
    {
        QList<qint64> pids;
        for (const QByteArray& line : testsupport::readFile(pidFile()).split('\n'))
            if (!line.trimmed().isEmpty())
                pids << line.trimmed().toLongLong();
        return pids;
    }

    // What the fakes noted: "beside <pid>", "lost <folder>" (see above).
    QStringList events() const
    {
        return QString::fromUtf8(testsupport::readFile(eventFile())).split('\n', Qt::SkipEmptyParts);
    }

    // The temporary folder the hanging fake made ("" when it made none).
    QString hangingTempFolder() const { return QString::fromUtf8(testsupport::readFile(tempNoteFile()).trimmed()); }

    QString cache() const { return m_dir.path() + "/cache"; }
    QString path() const { return m_dir.path(); }

private:
    QString bin() const { return m_dir.path() + "/bin"; }
    QString sheets() const { return m_dir.path() + "/sheets"; }
    QString logFile() const { return m_dir.path() + "/calls.log"; }
    QString pidFile() const { return m_dir.path() + "/pids"; }
    QString tempNoteFile() const { return m_dir.path() + "/tempfolder"; }
    QString sayFile() const { return m_dir.path() + "/say"; }
    QString eventFile() const { return m_dir.path() + "/events"; }

    testsupport::TempDir m_dir;
    QByteArray m_oldPath;
    QByteArray m_oldCache;
    bool m_hadCache = false;
};

// True when the process is gone (or only a zombie waiting to be reaped), within two seconds.
inline bool processGone(qint64 pid)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        if (close >= 0 && close + 2 < s.size() && s[close + 2] == 'Z')
            return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace fakeoffice
