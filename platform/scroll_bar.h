#pragma once
// The scroll bars of the forms: a QScrollBar that, as its Windows model does, is a stop of the
// tab order, takes the focus when clicked and answers the keys while it has the focus:
// Left and Up one small step back, Right and Down one small step on, PageUp and PageDown one
// large step back or on, Home the minimum, End the maximum. Keys with Ctrl or Alt are left to
// the form (shortcuts).

#include <QScrollBar>

namespace forms {

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms
