#pragma once
// Replacing a file safely: the new contents go to a temporary file in the same folder, which
// is then renamed over the old one. A write that fails at any step leaves the old file as it
// was, so a full disk or a read-only folder never costs the user a file.

#include <QByteArray>
#include <QString>

namespace atomicfile {

// Writes bytes to path through a temporary file and a rename. On failure returns false and,
// when error is given, says why, and when errorNumber is given, sets it to the errno of the
// step that failed (callers tell a full disk from a busy file by it); the old file (if any)
// is untouched.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, int* errorNumber = nullptr);

// Reads a whole file; false when it cannot be opened.
bool read(const QString& path, QByteArray& bytes);

}  // namespace atomicfile
