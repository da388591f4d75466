/*
 * Hands messages, progress and event calls on to the shell's widgets; the progress calls test the
 * QPointer first, which turns null once the picture box is destroyed.
 */
#include "form_core_observer.h"

#include "event_pump.h"
#include "form_helpers.h"
#include "message_box.h"
#include "picture_box.h"

void FormCoreObserver::message(const QString& text, const QString& title, Icon icon)
{
    // The icon crosses over by its number, so both Icon enums must keep matching values.
    msgbox::show(title, text, msgbox::Buttons::Ok, msgbox::Icon(int(icon)));
}

void FormCoreObserver::showProgress(bool visible)
{
    if (!m_progress)
        return;
    if (visible) {
        m_progress->raise();
        m_progress->show();
    } else {
        m_progress->lower();
        m_progress->hide();
    }
}

void FormCoreObserver::drawProgress(double percent, const QString& text)
{
    if (m_progress)
        DrawProgress(*m_progress, percent, text);
}

void FormCoreObserver::letEventsRun() { events::doEvents(); }
