/*
 * Asks the system for the user's login name and for disk sizes, which are counted in 64 bits and
 * then held within 32-bit signed numbers.
 */
#include "system_info.h"

#include <QFile>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <limits>
#include <vector>

namespace sysinfo {

QString loginName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when the system states no size; 16384 bytes are used then.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    // A user without an entry gives 0 with a null found, so both are tested; pw_name points into
    // buffer and is copied before that goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return {};
}

int32_t saturated(uint64_t bytes)
{
    constexpr uint64_t max = uint64_t(std::numeric_limits<int32_t>::max());
    return int32_t(bytes > max ? max : bytes);
}

std::optional<DiskSizes> diskSizes(const QString& path)
{
    struct statvfs st {};
    if (path.isEmpty() || ::statvfs(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    auto bytes = [&](uint64_t blocks) {
        const uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
        // Dividing first finds a product that would wrap past 64 bits, which is held at the
        // maximum instead.
        return unit != 0 && blocks > std::numeric_limits<uint64_t>::max() / unit ? std::numeric_limits<uint64_t>::max()
                                                                                 : blocks * unit;
    };
    return DiskSizes{saturated(bytes(st.f_bavail)), saturated(bytes(st.f_blocks))};
}

}  // namespace sysinfo
