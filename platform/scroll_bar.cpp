/*
 * Turns unmodified arrow, page, Home and End keys into slider actions, so they move the bar as its
 * own buttons do.
 */
#include "scroll_bar.h"

#include <QKeyEvent>

namespace forms {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Ignoring the event lets it travel on to the parent widget; Shift is not tested and does not
    // stop a key.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    // Qt's own keys run the other way on a horizontal bar (Left adds): the Windows directions.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    // triggerAction keeps the value within the range and emits the usual signals.
    triggerAction(action);
    event->accept();
}

}  // namespace forms
