// Whether Kestrin can show a window, from QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
#include <gtest/gtest.h>

#include "display_check.h"

namespace {

// A platform named in the first column counts only if its own display variable is set, so "xcb"
// with only wayland-0 gives false. In a list one usable entry is enough: "wayland;xcb" with just
// ":0" is true. "eglfs" needs neither variable, and options after a colon, as in "xcb:nomitshm",
// do not change the answer.
TEST(DisplayCheck, FromTheEnvironment)
{
    struct Case { const char* platform; const char* x11; const char* wayland; bool display; };
    const Case cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"offscreen", ":0", "wayland-0", false},
        {"minimal", ":0", "", false},
        {"xcb", ":0", "", true},
        {"xcb", "", "wayland-0", false},
        {"xcb:nomitshm", ":37", "", true},
        {"wayland", "", "wayland-0", true},
        {"wayland-egl", ":0", "", false},
        {"wayland;xcb", ":0", "", true},
        {"offscreen;xcb", "", "", false},
        {"eglfs", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " / " + c.x11 + " / " + c.wayland);
        EXPECT_EQ(kestrin::HasDisplay(c.platform, c.x11, c.wayland), c.display);
    }
}

// With no platform named, the list holds the displays that are set, and the session type only
// decides their order: "wayland" moves wayland ahead of xcb when both exist, but adds nothing when
// only ":0" is set. Offscreen closes each list.
TEST(DisplayCheck, PlatformsFallBackToOffscreen)
{
    struct Case { const char* platform; const char* x11; const char* wayland; const char* session; const char* list; };
    const Case cases[] = {
        {"", ":0", "", "", "xcb;offscreen"},
        {"", ":0", "", "wayland", "xcb;offscreen"},
        {"", "", "wayland-0", "", "wayland;offscreen"},
        {"", ":0", "wayland-0", "x11", "xcb;wayland;offscreen"},
        {"", ":0", "wayland-0", "wayland", "wayland;xcb;offscreen"},
        {"xcb", ":0", "wayland-0", "wayland", "xcb;offscreen"},       // a platform named stays first
        {" wayland;xcb ", ":0", "wayland-0", "", "wayland;xcb;offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " / " + c.x11 + " / " + c.wayland + " / " + c.session);
        EXPECT_EQ(kestrin::PlatformList(c.platform, c.x11, c.wayland, c.session), QByteArray(c.list));
    }
    // These are single platform names, without a list or display variables.
    EXPECT_TRUE(kestrin::ShowsWindows("xcb"));
    EXPECT_TRUE(kestrin::ShowsWindows("wayland"));
    EXPECT_FALSE(kestrin::ShowsWindows("offscreen"));
    EXPECT_FALSE(kestrin::ShowsWindows("minimal"));
}

}  // namespace
