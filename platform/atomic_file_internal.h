#pragma once
// What the single-file writes (atomic_file.cpp) and the folder switch (folder_switch.cpp)
// share: paths, checks and permissions of a replaced file, writes to the disk, a temporary
// folder's marker and the removal of a marked folder (which the spreadsheet conversion's
// private folders use too). Not for use outside platform/.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "atomic_file.h"

namespace atomicfile::detail {

// Sets errno, and error (when given) to the message for it with the path; returns false.
bool fail(QString* error, int errorNumber, const QString& path);

// The folder of a path ("." for a bare name, "/" for a name in the root).
QByteArray folderOf(const QByteArray& path);

// The last component of a path, without a final "/".
QByteArray lastComponent(const QByteArray& path);

// The file a path finally names when it is a symbolic link (a chain of them followed, each
// relative one against its own folder); the path itself otherwise, also when it does not
// exist. Empty with errno set for a loop. For a folder (folder true) a link's target may end
// in "/", as a shell completes a folder's name: the folder it names, without the "/".
QByteArray finalTarget(const QByteArray& path, bool folder = false);

// Writes every byte (a short write is continued); false with errno set when it cannot.
bool writeAll(int fd, const QByteArray& bytes);

// Writes bytes to a new file, syncs it to the disk and closes it (in every case): 0, or the
// errno of the step that failed.
int writeSyncClose(int fd, const QByteArray& bytes);

// What a replacement of a path finds: the file it replaces (the link's final target for a
// link) and whether that exists, with its status.
struct Replaced {
    QByteArray target;
    bool exists = false;
    struct stat old {};
};

// The checks before a path is replaced: false (error says why) when it cannot be (a folder in
// its place, a file the user may not write).
bool examine(const QString& path, Replaced& replaced, QString* error);

// Gives what fd opens the permissions of st and, where the user may, its owner. Where that is
// not allowed it becomes the user's own, with the same permissions; it keeps its group when the
// user is a member of it.
void keepModeAndOwner(int fd, const struct stat& st);

// The new file keeps the permissions and owner of the one it replaces; a new file gets the
// usual 0666 & ~umask.
void takeOverPermissions(int fd, const Replaced& replaced);

// Whether a file or folder of this owner counts as the user's own for the clean-up: the user
// running the program is its owner, or root.
bool isUsersOwn(uid_t owner);

// Opens a folder (never through a link) for reading its entries; -1 with errno set.
int openFolder(const QByteArray& path);

// The names in an open folder, without "." and "..".
std::vector<QByteArray> entriesOf(int folder);

// Removes a folder with everything in it, never following a link: the entries of each folder
// before the folder, and a folder's marker (kFolderMarkerName, or the file named marker that
// proves the folder to be the program's) after everything else in it, so a removal that a kill
// ends leaves the folder marked. A subfolder of someone else than the folder's owner and the
// user running the program is never entered. false when something stayed (a folder that is
// gone already is no failure).
bool removeFolder(const QByteArray& path, const QByteArray& marker = QFile::encodeName(kFolderMarkerName));

// The folder name a marker file names, when the file (name in folder: an open folder, or
// AT_FDCWD and a path) is a plain file holding a marker's text; nothing otherwise. owner gets
// the file's owner.
std::optional<QByteArray> markedName(int folder, const QByteArray& name, uid_t* owner = nullptr);

}  // namespace atomicfile::detail
