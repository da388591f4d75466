/*
 * Swaps Qt's message handler for one that forwards only fatal messages to the handler it replaced.
 */
#include "qt_messages.h"

#include <QtGlobal>

namespace kestrin {

namespace {

QtMessageHandler g_previous = nullptr;

void dropMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && g_previous)
        g_previous(type, context, message);
}

}  // namespace

bool WantsQtMessages(const QByteArray& value)
{
    // Only the exact text "0" declines, so "00" still asks.
    return !value.isEmpty() && value != "0";
}

void QuietQtMessages()
{
    if (WantsQtMessages(qgetenv(kDebugVariable)))
        return;
    g_previous = qInstallMessageHandler(dropMessage);
}

}  // namespace kestrin
