/*
 * Converts between file timestamps, Qt dates and automation dates, with the packed MS-DOS form as
 * the step in the middle. Reading a file takes the kernel's seconds to local time, packs them with
 * dosFromLocal and unpacks them with automationDateFromDos; setting a file runs the other way and
 * ends in futimens. Because both directions pass through the packed form, a date written with
 * setFileDate reads back as the same even second.
 */
#include "file_times.h"

#include <QFile>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filetimes {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr int kSecondsPerDay = 86400;

// Owns the descriptor and closes it on each return path; a failed open (-1) is held but not
// closed. Copying is deleted because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

private:
    int m_fd;
};

// The calendar fields alone: dates and times here are wall-clock readings, never shifted.
std::optional<DosDateTime> dosFromFields(QDate d, QTime t)
{
    if (!d.isValid() || !t.isValid() || d.year() < 1980 || d.year() > 2107)
        return std::nullopt;
    DosDateTime dos;
    // 15 March 2024 packs to 44 << 9 | 3 << 5 | 15 = 22639, and 13:45:31 to 13 << 11 | 45 << 5 |
    // 15 = 28079, which unpacks as 13:45:30.
    dos.date = uint16_t((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    dos.time = uint16_t(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return dos;
}

bool fieldsFromDos(DosDateTime dos, QDate& d, QTime& t)
{
    d = QDate(1980 + (dos.date >> 9), (dos.date >> 5) & 0x0F, dos.date & 0x1F);
    t = QTime((dos.time >> 11) & 0x1F, (dos.time >> 5) & 0x3F, (dos.time & 0x1F) * 2);
    // The bit fields can hold month 0 or 15, or hour 31, so Qt's validity checks decide whether
    // they form a real date and time.
    return d.isValid() && t.isValid();
}

}  // namespace

std::optional<DosDateTime> dosFromLocal(const QDateTime& local)
{
    if (!local.isValid())
        return std::nullopt;
    const QDateTime l = local.toLocalTime();
    return dosFromFields(l.date(), l.time());
}

QDateTime localFromDos(DosDateTime dos)
{
    QDate d;
    QTime t;
    if (!fieldsFromDos(dos, d, t))
        return {};
    return QDateTime(d, t);
}

double automationDateFromDos(DosDateTime dos)
{
    QDate d;
    QTime t;
    if (!fieldsFromDos(dos, d, t))
        return 0;
    return double(kEpoch.daysTo(d)) + double(t.msecsSinceStartOfDay() / 1000) / kSecondsPerDay;
}

std::optional<DosDateTime> dosFromAutomationDate(double date)
{
    // 1980 and 2108 lie far inside this range; it keeps the rounding below safe.
    if (!(date > 0 && date < 100000))
        return std::nullopt;
    // The product can pass 8 billion, hence 64 bits. 45366.5 gives 3919665600 seconds, which
    // splits into day 45366 (15 March 2024) and 43200 seconds, that is noon.
    const auto seconds = int64_t(std::llround(date * kSecondsPerDay));
    return dosFromFields(kEpoch.addDays(seconds / kSecondsPerDay), QTime(0, 0).addSecs(int(seconds % kSecondsPerDay)));
}

double fileDate(const QString& path, Which which)
{
    const Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return 0;
    struct statx st {};
    const unsigned mask = which == Which::Written ? STATX_MTIME : STATX_BTIME;
    // The empty path with AT_EMPTY_PATH asks about the open descriptor itself. statx can succeed
    // without supplying a requested field, so the returned mask must be tested before the
    // timestamp is read.
    if (::statx(fd.get(), "", AT_EMPTY_PATH, STATX_TYPE | mask, &st) != 0 || S_ISDIR(st.stx_mode)
        || !(st.stx_mask & mask))
        return 0;
    const statx_timestamp& ts = which == Which::Written ? st.stx_mtime : st.stx_btime;
    const auto dos = dosFromLocal(QDateTime::fromSecsSinceEpoch(ts.tv_sec));
    return dos ? automationDateFromDos(*dos) : 0;
}

int32_t setFileDate(const QString& path, Which which, double date)
{
    const Fd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0 || which == Which::Created)
        return -1;
    const auto dos = dosFromAutomationDate(date);
    if (!dos)
        return -1;
    const QDateTime local = localFromDos(*dos);   // a time in a daylight-saving gap moves forward
    // UTIME_OMIT leaves the access time as it is; the second entry is the modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(local.toSecsSinceEpoch()), 0}};
    return ::futimens(fd.get(), times) == 0 ? 0 : -1;
}

}  // namespace filetimes
