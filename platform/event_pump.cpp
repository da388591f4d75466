/*
 * Runs the installed handler, or else one pass over Qt's pending events, with or without the
 * user's input. processPending() itself does not look at the handler, so a handler can call it to
 * get the default as well.
 */
#include "event_pump.h"

#include <QCoreApplication>

namespace events {

namespace {
std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}
}  // namespace

void processPending()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void doEvents()
{
    if (handler())
        handler()();
    else
        processPending();
}

void doEventsWithoutInput()
{
    if (handler()) {
        handler()();
    } else if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void setHandler(std::function<void()> h) { handler() = std::move(h); }

}  // namespace events
