// Files, disks and system information over platform/ (file_times, file_names, system_info,
// folder_picker).

#include "dovalib.h"

#include "cp932.h"
#include "file_names.h"
#include "file_times.h"
#include "folder_picker.h"
#include "system_info.h"

#include <QString>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// A path text as the file system takes it: decoded from CP932 first, so that only a real
// "\" (never the second byte of 表) becomes a "/".
QString nativePath(std::string_view path)
{
    QString p = cp932::decode(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

std::string encoded(const QString& text)
{
    return cp932::encode(text).bytes;
}

// The folder a drive text stands for: a path as it is; a drive letter ("c", "C:", "C:\") is
// the one root of Linux.
QString diskPath(std::string_view drive)
{
    if (drive.empty())
        return {};
    if (drive.front() == '/')
        return nativePath(drive);
    const char letter = drive.front();
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (isLetter && (drive.size() == 1 || drive[1] == ':'))
        return QStringLiteral("/");
    return {};
}

void sleepMilliseconds(double n, double unit)
{
    if (!(n > 0))
        return;
    // A day at most: a larger count is no wait anyone asked for.
    const double ms = std::min(std::trunc(n), 86400000.0 / unit) * unit;
    std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(ms)));
}

}  // namespace

double GetFileDateTimeW(std::string_view path)
{
    return filetimes::fileDate(nativePath(path), filetimes::Which::Written);
}

double GetFileDateTimeC(std::string_view path)
{
    return filetimes::fileDate(nativePath(path), filetimes::Which::Created);
}

int32_t SetFileDateTimeW(std::string_view path, double date)
{
    return filetimes::setFileDate(nativePath(path), filetimes::Which::Written, date);
}

int32_t SetFileDateTimeC(std::string_view path, double date)
{
    return filetimes::setFileDate(nativePath(path), filetimes::Which::Created, date);
}

int16_t GetFileVerInfo(std::string_view, VS_FIXEDFILEINFO&)
{
    return 0;
}

std::string DosFileName(std::string_view path)
{
    return encoded(filenames::firstMatch(nativePath(path)));
}

std::string LongFileName(std::string_view path)
{
    return encoded(filenames::firstMatch(nativePath(path)));
}

int32_t MakeDirectory(std::string_view path)
{
    return filenames::makeDirectory(nativePath(path));
}

int32_t DiskFreeSize(std::string_view drive)
{
    const auto sizes = sysinfo::diskSizes(diskPath(drive));
    return sizes ? sizes->freeBytes : 0;
}

int32_t DiskFullSize(std::string_view drive)
{
    const auto sizes = sysinfo::diskSizes(diskPath(drive));
    return sizes ? sizes->totalBytes : 0;
}

std::string WindowsDirectory()
{
    return {};
}

std::string MachineName()
{
    return encoded(sysinfo::loginName());
}

int16_t ComputerType()
{
    return 1;
}

std::string SelectFolder(QWidget* owner, std::string_view title, std::string_view initialFolder)
{
    return encoded(folderpicker::pick(cp932::decode(title), nativePath(initialFolder), owner));
}

void Sleep1(double n)
{
    sleepMilliseconds(n, 1000);
}

void Sleep001(double n)
{
    sleepMilliseconds(n, 10);
}
