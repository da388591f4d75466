#pragma once
// Form placement in twips on Qt widgets, as the forms of the original keep it.
//
// Twips per pixel = 1440 \ the logical dpi of the widget's screen (integer division: 15 at
// 96 dpi, 12 at 120 dpi), across and down separately. The properties in twips:
//   left, top      a window: its outer frame on the desktop; a control: its place in the
//                  parent's client area (the parent's contents rectangle)
//   width, height  a window: its outer frame; a control: its own size
//   scaleWidth/Height  the client area (contents rectangle)
// Writing a position rounds to the nearest pixel. Under Wayland the compositor places
// top-level windows and ignores positions; the program runs under X11 (or XWayland) there.
//
// The window placement text is ten decimal numbers separated by "," and ended by one NUL:
// flags, show state, minimized x, y, maximized x, y, then the normal rectangle in the order
// left, right, top, bottom (right before top), all in pixels.

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <cstdint>

class QWidget;

namespace placement {

int twipsPerPixel(int logicalDpi);   // a dpi below 1 counts as 96
int twipsPerPixelX(const QWidget* w);
int twipsPerPixelY(const QWidget* w);

double leftOf(const QWidget* w);
double topOf(const QWidget* w);
double widthOf(const QWidget* w);
double heightOf(const QWidget* w);
double scaleWidthOf(const QWidget* w);
double scaleHeightOf(const QWidget* w);
void setLeft(QWidget* w, double twips);
void setTop(QWidget* w, double twips);

// Where a form of the given outer size (twips) stands centred on a screen of the given size
// (pixels), in twips from the screen's corner: ((pixels × twips per pixel) - size) × 0.5.
QPointF centeredOnScreen(QSize screenPixels, int twipsPerPixelX, int twipsPerPixelY, double formWidth,
                         double formHeight);

// Puts the form in the normal window state (a maximized or minimized form takes its normal
// size back) and centres it on the whole screen it is on, task bar included. False for no form.
bool centerForm(QWidget* form);

// Centring one object by another, in twips, as doubles throughout:
//   setLeftPositionCenter    object.left = reference.left + (reference.width - object.width) × 0.5
//   setLeftPositionCenterF   control.left = (container.scaleWidth - control.width) × 0.5
//   setLeftPositionCenterS   object.left = (other.width - object.width) × 0.5
// and the same downwards with top and height. Nothing happens when either widget is missing.
void setLeftPositionCenter(QWidget* object, const QWidget* reference);
void setTopPositionCenter(QWidget* object, const QWidget* reference);
void setLeftPositionCenterF(QWidget* control, const QWidget* container);
void setTopPositionCenterF(QWidget* control, const QWidget* container);
void setLeftPositionCenterS(QWidget* object, const QWidget* other);
void setTopPositionCenterS(QWidget* object, const QWidget* other);

struct WindowPlacement {
    int32_t flags = 0;
    int32_t showCmd = 0;   // 0 hidden, 1 normal, 2 minimized, 3 maximized
    int32_t minX = -1, minY = -1;
    int32_t maxX = -1, maxY = -1;
    int32_t left = 0, right = 0, top = 0, bottom = 0;   // the normal rectangle, pixels
    bool operator==(const WindowPlacement&) const = default;
};

// The text form, NUL included.
QByteArray formatWindowPlace(const WindowPlacement& p);
// Reads the text form: each field runs to the next "," and is read as a signed decimal
// (leading white space, a sign, digits; other bytes end it; an empty field is 0; a value
// beyond 32 bits is held at the nearest 32-bit value); missing fields are 0, extra ones ignored.
WindowPlacement parseWindowPlace(const QByteArray& text);

// The form's placement: its state, and its normal outer rectangle. False for no form.
bool readWindowPlacement(const QWidget* form, WindowPlacement& p);
// Gives the form the placement's normal rectangle in the normal state and hides it, whatever
// show state the placement holds (kept as the original did: a restored form is shown by its
// caller). False for no form.
bool applyWindowPlacement(QWidget* form, const WindowPlacement& p);

}  // namespace placement
