#pragma once
// The lock files of QLockFile that a kill or a power loss left empty. QLockFile makes its file
// and then writes its owner (process, program, host) into it; a program killed in between, or a
// power loss before the written bytes reached the disk, leaves an empty file. Without a stale
// time (a lock that must never be taken from a living holder by its age) QLockFile never takes
// such a file over: every later program would wait for an owner that does not exist.

#include <QString>

namespace lockfiles {

// Removes the lock file at path when it is an orphan: a plain file, empty, unchanged for a
// minute (its maker writes right after making it) and locked by no one (a holder keeps a
// system lock on it). Anything else there stays.
void removeEmptyOrphan(const QString& path);

}  // namespace lockfiles
