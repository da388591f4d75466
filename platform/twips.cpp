/*
 * Converts widget geometry between twips and pixels and keeps the exact twips on the widget
 * itself. The setters all end in setGeometry(), which places the widget in pixels and then stores
 * the twips rectangle as a dynamic property. The readers all go through geometry(), which returns
 * the stored rectangle while it still matches the widget's pixels. Both sides must therefore
 * convert with the same toPixels().
 */
#include "twips.h"

#include "window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace twips {

namespace {

const char* const kProperty = "vokt_twips";

const QScreen* screenOf(const QWidget* w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

int perInch(double dpi)
{
    const int d = int(std::lround(dpi));
    return d > 0 ? 1440 / d : 15;
}

QRect toPixels(const QRect& t, const QWidget* w)
{
    return QRect(toPixelsX(t.x(), w), toPixelsY(t.y(), w), toPixelsX(t.width(), w), toPixelsY(t.height(), w));
}

}  // namespace

int perPixelX(const QWidget* w)
{
    if (w)
        return placement::twipsPerPixelX(w);
    const QScreen* s = screenOf(w);
    return s ? perInch(s->logicalDotsPerInchX()) : 15;
}

int perPixelY(const QWidget* w)
{
    if (w)
        return placement::twipsPerPixelY(w);
    const QScreen* s = screenOf(w);
    return s ? perInch(s->logicalDotsPerInchY()) : 15;
}

int toPixelsX(double t, const QWidget* w) { return int(std::lround(t / perPixelX(w))); }
int toPixelsY(double t, const QWidget* w) { return int(std::lround(t / perPixelY(w))); }
int fromPixelsX(int px, const QWidget* w) { return px * perPixelX(w); }
int fromPixelsY(int px, const QWidget* w) { return px * perPixelY(w); }

QRect geometry(const QWidget* w)
{
    const QVariant stored = w->property(kProperty);
    if (stored.isValid()) {
        const QRect t = stored.toRect();
        // All four numbers are compared together, so a move from outside also gives up the
        // remembered size. At 15 twips per pixel a width of 1000 is 67 pixels and would then read
        // back as 1005.
        if (toPixels(t, w) == w->geometry())
            return t;
    }
    const QRect g = w->geometry();
    return QRect(fromPixelsX(g.x(), w), fromPixelsY(g.y(), w), fromPixelsX(g.width(), w), fromPixelsY(g.height(), w));
}

void setGeometry(QWidget* w, int left, int top, int width, int height)
{
    const QRect t(left, top, width, height);
    w->setGeometry(toPixels(t, w));
    // Qt may bound the size to the widget's minimum or maximum; the pixels then differ from these
    // twips and geometry() goes by the pixels.
    w->setProperty(kProperty, t);
}

void move(QWidget* w, int left, int top)
{
    // The size is taken in twips, not pixels, so repeated moves don't add up rounding errors.
    const QRect g = geometry(w);
    setGeometry(w, left, top, g.width(), g.height());
}

void resize(QWidget* w, int width, int height)
{
    const QRect g = geometry(w);
    setGeometry(w, g.x(), g.y(), width, height);
}

void setLeft(QWidget* w, int left) { move(w, left, geometry(w).y()); }
void setTop(QWidget* w, int top) { move(w, geometry(w).x(), top); }
void setWidth(QWidget* w, int width) { resize(w, width, geometry(w).height()); }
void setHeight(QWidget* w, int height) { resize(w, geometry(w).width(), height); }

int left(const QWidget* w) { return geometry(w).x(); }
int top(const QWidget* w) { return geometry(w).y(); }
int width(const QWidget* w) { return geometry(w).width(); }
int height(const QWidget* w) { return geometry(w).height(); }

}  // namespace twips
