/*
 * Decides from environment values whether a window could be seen and which platforms Qt should
 * try. The overloads with parameters hold the rules, and those without fill them from the
 * environment. ShowsWindows instead judges a single platform name.
 */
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
    // One usable entry is enough: "wayland;xcb" with only DISPLAY set passes over wayland and
    // returns true at xcb.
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

namespace {

// getenv gives null for an unset variable, which becomes an empty QString, so unset and empty
// count the same.
QString environment(const char* name) { return QString::fromLocal8Bit(std::getenv(name)); }

}  // namespace

bool HasDisplay()
{
    return HasDisplay(environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY"));
}

QByteArray PlatformList(const QString& platform, const QString& x11Display, const QString& waylandDisplay,
                        const QString& sessionType)
{
    QStringList platforms;
    if (!platform.trimmed().isEmpty()) {
        platforms << platform.trimmed();
    } else {
        // With both displays set, a "wayland" session gives "wayland;xcb;offscreen" and any other
        // session "xcb;wayland;offscreen".
        const bool waylandFirst = sessionType == QLatin1String("wayland");
        if (waylandFirst && !waylandDisplay.isEmpty())
            platforms << QStringLiteral("wayland");
        if (!x11Display.isEmpty())
            platforms << QStringLiteral("xcb");
        if (!waylandFirst && !waylandDisplay.isEmpty())
            platforms << QStringLiteral("wayland");
    }
    // Qt tries the entries in order, so "offscreen" has to stay last; earlier in the list it would
    // win over a real display.
    platforms << QStringLiteral("offscreen");
    return platforms.join(QLatin1Char(';')).toLocal8Bit();
}

QByteArray PlatformList()
{
    return PlatformList(environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                        environment("XDG_SESSION_TYPE"));
}

bool ShowsWindows(const QString& platformName)
{
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

}  // namespace kestrin
