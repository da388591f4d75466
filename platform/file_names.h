#pragma once
// Finding a file by a name with wildcards, and creating a folder path, the way the original's
// callers expect on a file system that ignores case.
//
// Wildcards are only "*" (any run of characters) and "?" (one character); every other
// character, "[" and "]" included, stands for itself, and case is ignored. "*.*" also matches
// names without a dot, as on Windows. Names are matched by this code against the folder's
// listing: no shell and no glob library sees them.

#include <QString>
#include <cstdint>

namespace filenames {

bool wildcardMatch(const QString& pattern, const QString& name);

// The name (without folder) of the first entry of the folder that matches the path's last
// part, files and folders alike, in order of names without regard to case; "" when none does.
// The folder part is taken as it is; an empty folder part is the current folder.
QString firstMatch(const QString& path);

// Creates each folder along the path ("/" separated), ignoring the ones that exist, then the
// whole path: 0 when that last step created a folder, -1 otherwise (it existed, or could not
// be made). A path ending in "/" thus creates everything and still gives -1.
int32_t makeDirectory(const QString& path);

// Gives a file a new name as the original's Name statement does: never over an existing entry
// of the new name (file, folder or link, a dangling link too), which Linux rename() would
// silently replace. The check and the rename are one step where the file system allows it
// (renameat2 without replacing, else a hard link). The folders are synced after it, so the
// new name survives a power loss. On failure returns false, sets targetExists when the new
// name was taken, and error to the reason; the file keeps its name.
bool renameNoReplace(const QString& from, const QString& to, bool* targetExists = nullptr, QString* error = nullptr);

}  // namespace filenames
