#pragma once
// The date texts of the project and model lists.

#include <QDateTime>
#include <QString>
#include <optional>

namespace listdates {

// A project folder's date: year "/" month "/" day "/" blank hour ":" minute ":" second, plain
// decimal without leading zeros (a slash stands after the day as well): "2007/3/5/ 9:4:0".
// A folder whose date cannot be read shows "0/0/0/ 0:0:0".
QString projectDateText(const std::optional<QDateTime>& when);

// A date value as the model list shows it: short date, a blank and the long time
// ("2007/03/05 9:04:00"); a time of exactly midnight shows the date alone.
QString dateValueText(const QDateTime& when);

// The modification time (local, whole seconds) of a file or folder; nothing when it cannot
// be read.
std::optional<QDateTime> modifiedTime(const QString& path);

// The modification time of a file as the file-date routine gives it (the MS-DOS form: even
// seconds); nothing when the file cannot be opened or is a folder.
std::optional<QDateTime> fileDateTimeW(const QString& path);

// The sort key of a time: milliseconds since the epoch.
qint64 timeKey(const QDateTime& when);

}  // namespace listdates
