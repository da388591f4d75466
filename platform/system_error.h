#pragma once
// The reason a file operation failed, as the user reads it in a message box. The system errors
// a user meets (no permission, a read-only file system, a full disk or quota, a missing file, a
// folder where a file was expected, a file too large, an input/output error) are told in
// Japanese with the path; any other keeps the system's own text after a Japanese lead.
//
// Every failure path of the file layer (atomicfile, the folder helpers, the readers) words its
// reason here, so a writer added later reports in Japanese without doing anything.

#include <QString>

namespace syserror {

// The reason for an errno value and the path the operation was on.
QString describe(int errorNumber, const QString& path);

// The same for the current errno (read it before anything else can change it).
QString describeLast(const QString& path);

}  // namespace syserror
