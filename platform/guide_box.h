#pragma once
// Guide boxes: a short text shown in a box centred on a form. The box is a QLabel child of the
// form (the picture box of the original); its size follows the text: the inner width is 110 %
// of the text's width and the inner height 220 % of its height, the border kept as it is.
// The text is centred in the box and has no length limit.

#include <QString>

class QLabel;
class QWidget;

namespace guidebox {

// Sizes the box for the text, centres it in the form's client area, brings it to the front,
// shows it and paints it at once (so it stays visible while the caller waits without handling
// events). False when the form or the box is missing.
bool show(QWidget* form, QLabel* box, const QString& text);

// Hides the box and repaints the form at once.
void hide(QWidget* form, QLabel* box);

}  // namespace guidebox
