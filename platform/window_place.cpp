/*
 * Reads and writes widget positions and sizes in twips, centres forms and controls with them, and
 * turns a window's placement into text and back. The centring functions compute in doubles and
 * round once, in setLeft() or setTop(). The placement half works in pixels: readWindowPlacement()
 * fills a WindowPlacement, formatWindowPlace() and parseWindowPlace() carry it to and from text,
 * and applyWindowPlacement() puts it on a form. Both halves measure a window by its outer frame,
 * which Qt keeps apart from the client geometry.
 */
#include "window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>

namespace placement {

namespace {

// The client-area origin of a control's parent, in the parent's pixels.
QPoint clientOrigin(const QWidget* w)
{
    // A window's position is already on the desktop, so it gets no parent offset even when it has
    // a parent widget, as a dialog may.
    const QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
    return parent ? parent->contentsRect().topLeft() : QPoint();
}

int toPixels(double twips, int tpp)
{
    const double px = std::round(twips / tpp);
    // Converting a double beyond the range of int is undefined, so it is bounded first; half the
    // range leaves room for the client origin the callers add.
    return int(std::clamp(px, double(std::numeric_limits<int>::min() / 2), double(std::numeric_limits<int>::max() / 2)));
}

QSize outerSize(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry().size() : w->size();
}

}  // namespace

int twipsPerPixel(int logicalDpi)
{
    return 1440 / (logicalDpi > 0 ? logicalDpi : 96);
}

int twipsPerPixelX(const QWidget* w)
{
    return twipsPerPixel(w->logicalDpiX());
}

int twipsPerPixelY(const QWidget* w)
{
    return twipsPerPixel(w->logicalDpiY());
}

double leftOf(const QWidget* w)
{
    return double(w->pos().x() - clientOrigin(w).x()) * twipsPerPixelX(w);
}

double topOf(const QWidget* w)
{
    return double(w->pos().y() - clientOrigin(w).y()) * twipsPerPixelY(w);
}

double widthOf(const QWidget* w)
{
    return double(outerSize(w).width()) * twipsPerPixelX(w);
}

double heightOf(const QWidget* w)
{
    return double(outerSize(w).height()) * twipsPerPixelY(w);
}

double scaleWidthOf(const QWidget* w)
{
    return double(w->contentsRect().width()) * twipsPerPixelX(w);
}

double scaleHeightOf(const QWidget* w)
{
    return double(w->contentsRect().height()) * twipsPerPixelY(w);
}

void setLeft(QWidget* w, double twips)
{
    w->move(clientOrigin(w).x() + toPixels(twips, twipsPerPixelX(w)), w->pos().y());
}

void setTop(QWidget* w, double twips)
{
    w->move(w->pos().x(), clientOrigin(w).y() + toPixels(twips, twipsPerPixelY(w)));
}

QPointF centeredOnScreen(QSize screenPixels, int tppX, int tppY, double formWidth, double formHeight)
{
    return {(double(screenPixels.width()) * tppX - formWidth) * 0.5,
            (double(screenPixels.height()) * tppY - formHeight) * 0.5};
}

bool centerForm(QWidget* form)
{
    if (!form)
        return false;
    const Qt::WindowStates special = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    QSize outer = outerSize(form);
    if (form->windowState() & special) {
        // Centred with its normal size, which the restore brings back.
        const QSize frameExtra = form->frameGeometry().size() - form->geometry().size();
        // normalGeometry() is the client area alone, so the frame's share, measured on the form as
        // it stands, is added to get the outer size.
        outer = form->normalGeometry().size() + frameExtra;
        form->setWindowState(form->windowState() & ~special);
    }
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const int tppX = twipsPerPixelX(form);
    const int tppY = twipsPerPixelY(form);
    const QRect whole = screen->geometry();
    const QPointF at = centeredOnScreen(whole.size(), tppX, tppY, double(outer.width()) * tppX,
                                        double(outer.height()) * tppY);
    // The screen's own corner is added, which matters on a second screen: x 1920, width 1920 and a
    // form 800 pixels wide at 15 twips per pixel give 28800 + (28800 - 12000) × 0.5 = 37200, which
    // is pixel 2480.
    setLeft(form, double(whole.x()) * tppX + at.x());
    setTop(form, double(whole.y()) * tppY + at.y());
    return true;
}

void setLeftPositionCenter(QWidget* object, const QWidget* reference)
{
    if (object && reference)
        setLeft(object, leftOf(reference) + (widthOf(reference) - widthOf(object)) * 0.5);
}

void setTopPositionCenter(QWidget* object, const QWidget* reference)
{
    if (object && reference)
        setTop(object, topOf(reference) + (heightOf(reference) - heightOf(object)) * 0.5);
}

void setLeftPositionCenterF(QWidget* control, const QWidget* container)
{
    if (control && container)
        setLeft(control, (scaleWidthOf(container) - widthOf(control)) * 0.5);
}

void setTopPositionCenterF(QWidget* control, const QWidget* container)
{
    if (control && container)
        setTop(control, (scaleHeightOf(container) - heightOf(control)) * 0.5);
}

void setLeftPositionCenterS(QWidget* object, const QWidget* other)
{
    if (object && other)
        setLeft(object, (widthOf(other) - widthOf(object)) * 0.5);
}

void setTopPositionCenterS(QWidget* object, const QWidget* other)
{
    if (object && other)
        setTop(object, (heightOf(other) - heightOf(object)) * 0.5);
}

QByteArray formatWindowPlace(const WindowPlacement& p)
{
    const int32_t fields[10] = {p.flags, p.showCmd, p.minX, p.minY, p.maxX, p.maxY, p.left, p.right, p.top, p.bottom};
    QByteArray text;
    for (int i = 0; i < 10; ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(fields[i]);
    }
    text += '\0';
    return text;
}

WindowPlacement parseWindowPlace(const QByteArray& text)
{
    int32_t fields[10] = {};
    qsizetype pos = 0;
    for (int i = 0; i < 10 && pos < text.size(); ++i) {
        qsizetype end = text.indexOf(',', pos);
        // The last field has no comma and runs to the end of the text; the closing NUL is no digit
        // and so ends the number.
        if (end < 0)
            end = text.size();
        qsizetype p = pos;
        while (p < end && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r')))
            ++p;
        bool negative = false;
        if (p < end && (text[p] == '+' || text[p] == '-'))
            negative = text[p++] == '-';
        int64_t value = 0;
        // The value is held at 2^32 after each digit, so a long run of digits can't overflow 64
        // bits, yet it stays beyond the 32-bit range for the clamp below: "-99999999999" ends as
        // -2147483648.
        for (; p < end && text[p] >= '0' && text[p] <= '9'; ++p)
            value = std::min<int64_t>(value * 10 + (text[p] - '0'), int64_t(1) << 32);
        value = negative ? -value : value;
        fields[i] = int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
        pos = end + 1;
    }
    WindowPlacement p;
    p.flags = fields[0];
    p.showCmd = fields[1];
    p.minX = fields[2];
    p.minY = fields[3];
    p.maxX = fields[4];
    p.maxY = fields[5];
    p.left = fields[6];
    p.right = fields[7];
    p.top = fields[8];
    p.bottom = fields[9];
    return p;
}

bool readWindowPlacement(const QWidget* form, WindowPlacement& p)
{
    if (!form)
        return false;
    p = WindowPlacement{};
    const Qt::WindowStates state = form->windowState();
    // Minimized wins when a form is both minimized and maximized, and full screen counts as
    // maximized.
    p.showCmd = state & Qt::WindowMinimized ? 2 : state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 3 : 1;
    QRect outer = form->frameGeometry();
    if (p.showCmd != 1) {
        const QRect inner = form->geometry();
        // Each edge of the frame is carried over to the normal rectangle: a frame starting at x
        // 100 around a client area at 104 moves a normal left edge of 300 to 296.
        outer = form->normalGeometry().adjusted(outer.left() - inner.left(), outer.top() - inner.top(),
                                                outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    p.left = outer.x();
    p.top = outer.y();
    // QRect::right() is one less than x + width, so the sum is used: left 100 and width 800 store
    // 900, and applyWindowPlacement() gets 800 back as right - left.
    p.right = outer.x() + outer.width();
    p.bottom = outer.y() + outer.height();
    return true;
}

bool applyWindowPlacement(QWidget* form, const WindowPlacement& p)
{
    if (!form)
        return false;
    // The frame around the client area, as far as the window system has told it.
    const QRect outer = form->frameGeometry();
    const QRect inner = form->geometry();
    form->hide();
    form->setWindowState(form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect wanted(QPoint(p.left, p.top), QSize(std::max(0, p.right - p.left), std::max(0, p.bottom - p.top)));
    // QWidget::setGeometry() takes the client area, so the frame is taken off here, the reverse of
    // what readWindowPlacement() adds.
    form->setGeometry(wanted.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                      inner.right() - outer.right(), inner.bottom() - outer.bottom()));
    return true;
}

}  // namespace placement
