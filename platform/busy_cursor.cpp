/*
 * Keeps one busy flag and touches Qt's stack of override cursors only when that flag changes, so
 * repeated calls do not pile up cursors.
 */
#include "busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace busycursor {

namespace {
bool g_busy = false;
}

void setBusy(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool isBusy() { return g_busy; }

}  // namespace busycursor
