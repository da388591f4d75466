#pragma once
// File dates as the original's callers see them: automation dates (days since 30 December
// 1899, the time of day as the fraction) in local time, passed through the MS-DOS date and time
// form, so they hold whole seconds rounded down to an even number within the years 1980-2107.
//
// The "W" time is the file's modification time; the "C" time is its birth time, which Linux
// gives (statx) only on file systems that keep it. A birth time cannot be set on Linux.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace filetimes {

struct DosDateTime {
    uint16_t date = 0;   // bits 9-15 year - 1980, 5-8 month, 0-4 day
    uint16_t time = 0;   // bits 11-15 hours, 5-10 minutes, 0-4 seconds / 2
    bool operator==(const DosDateTime&) const = default;
};

// A local date and time in the MS-DOS form (seconds rounded down to even); nothing outside
// 1980-01-01 00:00:00 to 2107-12-31 23:59:59 or for an invalid date.
std::optional<DosDateTime> dosFromLocal(const QDateTime& local);
// The local date and time of an MS-DOS form; invalid when its fields are no date.
QDateTime localFromDos(DosDateTime dos);

// Automation dates and the MS-DOS form. From a date: rounded to the nearest second (the
// fraction carries binary noise), then to even seconds; nothing outside 1980-2107.
double automationDateFromDos(DosDateTime dos);   // 0 when the fields are no date
std::optional<DosDateTime> dosFromAutomationDate(double date);

enum class Which { Written, Created };

// The file's time as an automation date; 0 when the file cannot be opened for reading, is a
// folder, or (for Created) the file system keeps no birth time.
double fileDate(const QString& path, Which which);

// Sets the file's modification time; 0 when set, -1 when the file cannot be opened for reading
// and writing, the date lies outside 1980-2107, or the creation time was asked for.
int32_t setFileDate(const QString& path, Which which, double date);

}  // namespace filetimes
