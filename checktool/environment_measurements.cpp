/*
 * Produces the report lines for the five items. Four answer with fixed text; memory is measured in
 * steps: CheckMemory reads /proc/meminfo, InstalledMegabytes finds and rounds the total, and
 * MemoryLine words the answer. A failure at any step travels on as an empty optional and ends as
 * NG.
 */
#include "environment_measurements.h"

#include <fstream>
#include <iterator>

namespace kestrin {
namespace {

constexpr const char* kEnd = "\r\n";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number of kilobytes on a "MemTotal:" line (the part after the colon).
std::optional<uint64_t> kilobytesOf(std::string_view value)
{
    size_t i = 0;
    while (i < value.size() && isBlank(value[i]))
        ++i;
    const size_t digits = i;
    uint64_t kb = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        const uint64_t digit = uint64_t(value[i] - '0');
        // Tested before the multiplication, because an unsigned overflow would wrap silently to a
        // small number.
        if (kb > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        kb = kb * 10 + digit;
    }
    // No digit was read, which must not pass for a size of 0.
    if (i == digits)
        return std::nullopt;
    while (i < value.size() && isBlank(value[i]))
        ++i;
    std::string_view unit = value.substr(i);
    while (!unit.empty() && (isBlank(unit.back()) || unit.back() == '\r'))
        unit.remove_suffix(1);
    // The unit must match exactly after trailing blanks and a CR are dropped, since the caller's
    // division assumes kilobytes.
    if (unit != "kB")
        return std::nullopt;
    return kb;
}

}  // namespace

std::string GetOsVersion() { return std::string("OS(Windows) Version : NG") + kEnd; }

std::string GetOsName() { return std::string("OS Name : NG") + kEnd; }

std::string GetServicePack() { return std::string("OS ServicePack : NG") + kEnd; }

std::string CheckIeVersion(std::optional<double> threshold, bool pathFlag)
{
    // No browser version is read on Linux, so a minimum cannot be met either.
    (void)threshold;
    std::string lines = std::string("Internet Explorer Version : NG") + kEnd;
    if (pathFlag)
        lines += std::string("Internet Explorer Path : Unknown") + kEnd;
    return lines;
}

std::optional<uint64_t> InstalledMegabytes(std::string_view meminfo)
{
    constexpr std::string_view label = "MemTotal:";
    size_t start = 0;
    while (start < meminfo.size()) {
        size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos)
            end = meminfo.size();
        const std::string_view line = meminfo.substr(start, end - start);
        if (line.substr(0, label.size()) == label) {
            const std::optional<uint64_t> kb = kilobytesOf(line.substr(label.size()));
            // The first "MemTotal:" line decides; if it is unreadable, no later line is tried.
            if (!kb)
                return std::nullopt;
            const uint64_t whole = *kb / 1024;
            // 16000000 kB gives 15625, then 15624 / 4 * 4 + 4 = 15628; an exact multiple such as
            // 15628 stays as it is. Zero is handled apart because whole - 1 would wrap around.
            return whole == 0 ? 4 : (whole - 1) / 4 * 4 + 4;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string MemoryLine(std::optional<uint64_t> megabytes, std::optional<double> threshold)
{
    if (!megabytes)
        return std::string("Momory : NG") + kEnd;
    // The minimum is compared with the rounded size, so a machine with 15625 whole megabytes meets
    // a minimum of 15628.
    if (threshold)
        return std::string(double(*megabytes) >= *threshold ? "Momory : OK" : "Momory : NG") + kEnd;
    return "Momory : " + std::to_string(*megabytes) + "MB" + kEnd;
}

std::string CheckMemory(std::optional<double> threshold)
{
    std::ifstream file("/proc/meminfo", std::ios::binary);
    if (!file)
        return MemoryLine(std::nullopt, threshold);
    // Files under /proc report a size of 0, so the text is read to its end instead of by length.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return MemoryLine(std::nullopt, threshold);
    return MemoryLine(InstalledMegabytes(text), threshold);
}

}  // namespace kestrin
