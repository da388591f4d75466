#pragma once
// What the program asks of the system: the user's login name and the size of a disk.

#include <QString>
#include <cstdint>
#include <optional>

namespace sysinfo {

// The login name of the user running the process (from the password database, else $USER or
// $LOGNAME); "" when none is known.
QString loginName();

struct DiskSizes {
    int32_t freeBytes = 0;    // bytes an ordinary user can still write
    int32_t totalBytes = 0;
};

// The sizes of the file system that holds the path, each held at 2^31 - 1 (the callers keep
// them in 32-bit signed numbers); nothing when it cannot be asked.
std::optional<DiskSizes> diskSizes(const QString& path);

// A byte count held at 2^31 - 1.
int32_t saturated(uint64_t bytes);

}  // namespace sysinfo
