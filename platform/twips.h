#pragma once
// Geometry in twips (1440 to the inch), the unit in which the forms are laid out.
//
// Twips per pixel is 1440 \ logical dpi (integer division: 15 at 96 dpi, 12 at 120 dpi), taken
// from the screen a widget is on (the primary screen before it is shown).
//
// A control placed through these functions remembers the twips it was given, so reading its
// position back gives exactly what was set (1340 twips stays 1340, not the 1335 of its 89
// pixels). When something else has moved or resized the control since, the value is taken
// from its pixels instead.

#include <QRect>

class QWidget;

namespace twips {

// 1440 \ the logical dpi across and down of the widget's screen (or the primary screen).
int perPixelX(const QWidget* w = nullptr);
int perPixelY(const QWidget* w = nullptr);

// Twips to pixels (rounded to the nearest pixel) and back.
int toPixelsX(double t, const QWidget* w = nullptr);
int toPixelsY(double t, const QWidget* w = nullptr);
int fromPixelsX(int px, const QWidget* w = nullptr);
int fromPixelsY(int px, const QWidget* w = nullptr);

// Position and size of a child control inside its parent, in twips.
void setGeometry(QWidget* w, int left, int top, int width, int height);
void move(QWidget* w, int left, int top);
void resize(QWidget* w, int width, int height);
void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);
void setWidth(QWidget* w, int width);
void setHeight(QWidget* w, int height);

QRect geometry(const QWidget* w);   // left, top, width, height in twips
int left(const QWidget* w);
int top(const QWidget* w);
int width(const QWidget* w);
int height(const QWidget* w);

}  // namespace twips
