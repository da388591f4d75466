/*
 * Turns the times of files and folders into the texts the lists show and the keys they sort by.
 * modifiedTime asks QFileInfo, while fileDateTimeW goes through the MS-DOS form of the date; both
 * return nothing on failure. A time from either goes to a text function for display and to timeKey
 * for sorting.
 */
#include "list_dates.h"

#include <QFileInfo>

#include "file_times.h"

namespace listdates {

QString projectDateText(const std::optional<QDateTime>& when)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (when && when->isValid()) {
        const QDate date = when->date();
        const QTime time = when->time();
        y = date.year();
        mo = date.month();
        d = date.day();
        h = time.hour();
        mi = time.minute();
        s = time.second();
    }
    return QStringLiteral("%1/%2/%3/ %4:%5:%6").arg(y).arg(mo).arg(d).arg(h).arg(mi).arg(s);
}

QString dateValueText(const QDateTime& when)
{
    const QString date = when.date().toString(QStringLiteral("yyyy/MM/dd"));
    const QTime t = when.time();
    // Milliseconds are not looked at, so half a second past midnight still shows the date alone.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return date;
    return date + QLatin1Char(' ') + t.toString(QStringLiteral("H:mm:ss"));
}

std::optional<QDateTime> modifiedTime(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    QDateTime t = info.lastModified();
    if (!t.isValid())
        return std::nullopt;
    t = t.toLocalTime();
    // The milliseconds are dropped, so two times that show the same text also get the same sort
    // key.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

std::optional<QDateTime> fileDateTimeW(const QString& path)
{
    const double date = filetimes::fileDate(path, filetimes::Which::Written);
    // A date of 0 is taken as the sign that the file gave none.
    if (date == 0)
        return std::nullopt;
    const auto dos = filetimes::dosFromAutomationDate(date);
    if (!dos)
        return std::nullopt;
    const QDateTime t = filetimes::localFromDos(*dos);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

qint64 timeKey(const QDateTime& when) { return when.toMSecsSinceEpoch(); }

}  // namespace listdates
