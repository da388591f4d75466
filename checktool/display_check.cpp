#include "display_check.h"

#include <QStringList>
#include <cstdlib>

namespace kestrin {

bool HasDisplay(const QString& platform, const QString& x11Display, const QString& waylandDisplay)
{
    const bool x11 = !x11Display.isEmpty();
    const bool wayland = !waylandDisplay.isEmpty();
    if (platform.trimmed().isEmpty())
        return x11 || wayland;
    for (const QString& entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();   // "xcb:option" names xcb
        if (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))
            continue;
        if (name == QLatin1String("xcb")) {
            if (x11)
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
}

bool HasDisplay()
{
    const auto value = [](const char* name) { return QString::fromLocal8Bit(std::getenv(name)); };
    return HasDisplay(value("QT_QPA_PLATFORM"), value("DISPLAY"), value("WAYLAND_DISPLAY"));
}

}  // namespace kestrin
