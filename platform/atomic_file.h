#pragma once
// Replacing a file safely: the new contents go to a temporary file beside the target, which
// is then renamed over the old one. A write that fails at any step leaves the old file as it
// was, so a full disk or a read-only folder never costs the user a file.
//
// - A target the user may not write (no write permission for them, or, for root, no write bit
//   at all: a read-only file) is not replaced; the write fails with the permission error.
// - A target that is a symbolic link is written through the link: the temporary file goes
//   beside the link's final target and replaces that, so every holder of the link sees it.
// - The new file keeps the old one's permissions (and, where allowed, its owner; its group
//   also for a member of it who is not the owner).
// - Temporary files are named ".vokt-tmp-" and six characters; isTemporaryName() tells them,
//   and every listing and copy of the program passes them over. One left by a killed write is
//   removed when a later write into its folder finds it older than ten minutes and it proves
//   to be the program's own (below).
// - A name proves nothing: a user may call a file or folder ".vokt-tmp-mydata". What the
//   program makes carries a mark that nothing else has: a temporary file gets the extended
//   attribute user.vokt.temporary holding its own name before any byte is written, and a
//   temporary folder gets the marker file kFolderMarkerName naming it before anything else.
//   The clean-up removes only what carries the mark (and belongs to the user running it). On a
//   file system without extended attributes the temporary file of a killed write just stays.
// - After a rename the folder is synced, so the new name survives a power loss. A folder that
//   cannot be synced does not fail the write: the file is replaced all the same.
// - Failure reasons are worded by syserror (Japanese, with the path).

#include <QByteArray>
#include <QString>
#include <ctime>
#include <vector>

namespace atomicfile {

// Writes bytes to path through a temporary file and a rename. On failure returns false and,
// when error is given, says why, and when errorNumber is given, sets it to the errno of the
// step that failed (callers tell a full disk from a busy file by it); the old file (if any)
// is untouched.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, int* errorNumber = nullptr);

// Reads a whole file; false (error says why) when it cannot be opened or read, or is no
// regular file (a folder, pipe or device: never waited on).
bool read(const QString& path, QByteArray& bytes, QString* error = nullptr);

// True for the name (without folder) of a temporary file of a write, of a temporary folder
// made by makeTemporaryFolder() with the usual prefix, and of the marker file of a temporary
// folder: what listings and copies pass over.
bool isTemporaryName(const QString& fileName);

inline const QString kTemporaryPrefix = QStringLiteral(".vokt-tmp-");
// The marker file in each temporary folder; its text names the folder.
inline const QString kFolderMarkerName = QStringLiteral(".vokt-temporary");

// True for a name of prefix and six characters (letter case counting): the form of the names
// that makeTemporaryFolder() gives with that prefix.
bool hasTemporaryForm(const QString& name, const QString& prefix);

// Makes a folder in parent named prefix and six random characters, with the permissions of a
// new folder (0777 less the umask), holding only its marker: a folder that is built there and
// then moved into place with one rename (filenames::renameNoReplace) once it is whole, and
// released (releaseTemporaryFolder) under its final name. Stale leftovers of the prefix in
// parent are removed first (removeStaleTemporaries). Returns its path (no final "/"); "" with
// error set when it cannot be made or marked (nothing is left then).
QString makeTemporaryFolder(const QString& parent, const QString& prefix = kTemporaryPrefix, QString* error = nullptr);

// Writes the marker into folder, naming it as name (the name the folder has, or will have when
// the clean-up finds it). false (error says why) when it cannot be written.
bool markTemporaryFolder(const QString& folder, const QString& name, QString* error = nullptr);

// True when path is a temporary folder of the program: a real folder (no link) of the user
// running it, holding a marker (a plain file) that names it by its current name.
bool isOwnTemporaryFolder(const QString& path);

// Removes the marker of a temporary folder that got its final name: an ordinary folder from
// then on. A marker left there by a kill names the temporary name, so it never makes the
// folder look like a temporary.
void releaseTemporaryFolder(const QString& folder);

// Removes the entries of folder named prefix and six characters that are older than ten
// minutes, which no write still going can own, and that prove to be the program's own: marked
// temporary files, and marked temporary folders of the user's (root: anyone's) with everything
// in them (links in them are removed, never followed; a folder in them of a third user's is
// never entered), and what a kill before the mark leaves: an empty file of the user's without
// a mark, a folder of the user's holding nothing but perhaps an empty marker. Anything else of
// that name is left alone.
void removeStaleTemporaries(const QString& folder, const QString& prefix = kTemporaryPrefix);

// Makes the renames and creations in a folder durable: syncs the folder to the disk. False
// when it cannot be opened or synced (what was renamed stays renamed; only a power loss may
// then undo it).
bool syncFolder(const QByteArray& folder);

// Tests replace the folder sync to see it called or make it fail; nullptr restores it.
using FolderSync = bool (*)(const QByteArray& folder);
void setFolderSyncForTests(FolderSync sync);

// Several files replaced together: add() writes each new content to its temporary file, and
// commit() renames them over their targets only when every one was written. A failure (or a
// kill) before commit leaves every target as it was; the temporaries of a batch that is not
// committed are removed when it goes. The renames themselves are quick but not one step.
class Batch {
public:
    Batch() = default;
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Writes the temporary file of one target; false (error says why) when it cannot.
    bool add(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Renames every temporary over its target, in the order added, then syncs their folders;
    // false at the first rename that fails (the targets before it are replaced, the others
    // kept).
    bool commit(QString* error = nullptr);

private:
    struct Staged {
        QString path;         // as the caller named it
        QByteArray target;    // the file replaced (the link's final target for a link)
        QByteArray temporary;
    };
    std::vector<Staged> m_staged;
};

}  // namespace atomicfile
