#pragma once
// Whether Kestrin can show a window. Without one, the report and the option list go to
// standard output instead of a message box or the help window.

#include <QString>

namespace kestrin {

// From the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY: no platform named uses X11
// or Wayland when their display is set; "xcb" needs DISPLAY, "wayland" WAYLAND_DISPLAY (any
// entry of a ";" list will do); "offscreen" and "minimal" show nothing to anyone; any other
// platform draws on a screen of its own.
bool HasDisplay(const QString& platform, const QString& x11Display, const QString& waylandDisplay);

// The same from this process's environment.
bool HasDisplay();

}  // namespace kestrin
