#pragma once
// Small helpers shared by the tests: temporary folders, byte fixtures written as hex, files.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>

namespace testsupport {

// Bytes from a hex text; blanks and line breaks between byte pairs are ignored ("0D 0A").
QByteArray hex(const char* text);

// Whole file contents, or an empty array when it cannot be read.
QByteArray readFile(const QString& path);

// Writes bytes to a file (creating folders on the way); returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// Sets the modification time of a file or folder (not a link's target) an hour back, so it
// looks like the leftover of a write killed long ago.
bool makeOld(const QString& path);

// CP932 bytes of a UTF-8 literal, for fixtures that hold Japanese text.
QByteArray sjis(const char* utf8);

// Lets the event loop run until what the forms posted has been handled: a few rounds of
// posted events and events, then the deferred deletions (forms that unloaded themselves).
// A preview that builds in steps wants more rounds.
void drain(int rounds = 3);

// True when a message text holds a Latin word (two ASCII letters in a row) once the given
// paths are taken out: the check that a text a user reads is Japanese apart from its paths.
bool hasLatinWord(const QString& text, const QStringList& paths = {});

// The environment of a program that the kill_after_rename preload library (tests/shims/)
// ends with SIGKILL right after its renames-th successful rename (only renames whose new name
// contains match count, when match is given): the test's own environment plus LD_PRELOAD.
QProcessEnvironment killAfterRenames(int renames, const QString& match = QString());

// The same, counting every step that takes a name away: renames, and removals of files and
// folders (unlink, unlinkat, rmdir, remove).
QProcessEnvironment killAfterSteps(int steps, const QString& match = QString());

// Runs work in a child process that then ends at once with _exit (work may end it earlier
// itself): no destructor runs and nothing is cleaned up, as when the program is killed. The
// names that appeared in folder meanwhile, sorted; none when the child did not end with 0.
QStringList leftByAKilledChild(const QString& folder, const std::function<void()>& work);

// What a killed build of a temporary folder leaves in parent: a folder made by
// atomicfile::makeTemporaryFolder with the prefix and filled (a model folder with a file in
// it). Its name, "" when none was left.
QString killedBuild(const QString& parent, const QString& prefix);

// A temporary folder that lives as long as the object; path() ends without "/".
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + "/" + name; }
private:
    QTemporaryDir m_dir;
};

}  // namespace testsupport
