/*
 * Hands a path to the installed handler, or else to the desktop as a file URL.
 */
#include "desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktopopen {

namespace {
std::function<bool(const QString&)>& handler()
{
    static std::function<bool(const QString&)> h;
    return h;
}
}  // namespace

bool openFile(const QString& path)
{
    if (handler())
        return handler()(path);
    // fromLocalFile() keeps characters such as # as part of the path, not as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setHandler(std::function<bool(const QString&)> h) { handler() = std::move(h); }

}  // namespace desktopopen
