#pragma once
// Opening a document (the operating manual) with the desktop's own viewer for its type.
// Never a command line from settings. Tests install a handler to see the request.

#include <QString>
#include <functional>

namespace desktopopen {

// True when the desktop accepted the request.
bool openFile(const QString& path);

// Installs a handler in place of the desktop; an empty function restores it.
void setHandler(std::function<bool(const QString&)> handler);

}  // namespace desktopopen
