#pragma once
// Whether Kestrin can show a window. Without one, the report and the option list go to
// standard output instead of a message box or the help window.

#include <QByteArray>
#include <QString>

namespace kestrin {

// From the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY: no platform named uses X11
// or Wayland when their display is set; "xcb" needs DISPLAY, "wayland" WAYLAND_DISPLAY (any
// entry of a ";" list will do); "offscreen" and "minimal" show nothing to anyone; any other
// platform draws on a screen of its own.
bool HasDisplay(const QString& platform, const QString& x11Display, const QString& waylandDisplay);

// The same from this process's environment.
bool HasDisplay();

// The platforms to start Qt with when there seems to be a display: the ones named, or without
// a name those of the displays set (wayland first in a Wayland session, else xcb first), then
// "offscreen". A display that is set but cannot be reached (a stale DISPLAY after a remote
// login) then starts Qt without a screen instead of aborting the tool, which answers on
// standard output as without a display.
QByteArray PlatformList(const QString& platform, const QString& x11Display, const QString& waylandDisplay,
                        const QString& sessionType);

// The same from this process's environment.
QByteArray PlatformList();

// Whether Qt, started on the named platform, shows its windows to anyone.
bool ShowsWindows(const QString& platformName);

}  // namespace kestrin
