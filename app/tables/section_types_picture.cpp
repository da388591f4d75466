#include "section_types_picture.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cmath>

namespace sectionpicture {

namespace {

// The table's grid lines, in pixels.
constexpr int Left = 4;
constexpr int Right = 360;
constexpr int TableTop = 38;
constexpr int HeadBottom = 62;
constexpr int RowHeight = 97;
constexpr int GroupRight = 28;   // the narrow column of the group labels
constexpr int TypeRight = 112;   // the type labels; the drawings to the right

QFont gothic(int pixels)
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(pixels);
    return font;
}

// A filled arrow head with its tip at `tip`, pointing away from `from`.
void arrowHead(QPainter& p, QPointF from, QPointF tip)
{
    const QLineF line(tip, from);
    const double angle = std::atan2(line.dy(), line.dx());
    const double length = 7, spread = 0.38;
    QPolygonF head;
    head << tip << tip + QPointF(length * std::cos(angle + spread), length * std::sin(angle + spread))
         << tip + QPointF(length * std::cos(angle - spread), length * std::sin(angle - spread));
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

// A dimension across two parallel extension lines at x = `at`, from y1 to y2 (y1 < y2): arrows
// inside pointing outwards when there is room, else outside pointing inwards; the label to the
// left, centred.
void verticalDimension(QPainter& p, double at, double y1, double y2, const QString& label)
{
    if (y2 - y1 >= 20) {
        p.drawLine(QPointF(at, y1), QPointF(at, y2));
        arrowHead(p, QPointF(at, y2), QPointF(at, y1));
        arrowHead(p, QPointF(at, y1), QPointF(at, y2));
    } else {
        p.drawLine(QPointF(at, y1 - 12), QPointF(at, y1));
        p.drawLine(QPointF(at, y2), QPointF(at, y2 + 12));
        arrowHead(p, QPointF(at, y1 - 12), QPointF(at, y1));
        arrowHead(p, QPointF(at, y2 + 12), QPointF(at, y2));
    }
    p.setFont(gothic(14));
    p.drawText(QRectF(at - 20, (y1 + y2) / 2 - 9, 14, 18), Qt::AlignCenter, label);
}

// Horizontal extension lines from the drawing's edge at x `from` out to x `to`.
void extensionLines(QPainter& p, double from, double to, double y1, double y2)
{
    p.drawLine(QPointF(from, y1), QPointF(to, y1));
    p.drawLine(QPointF(from, y2), QPointF(to, y2));
}

// A flat bar in oblique view: length along x, width into the picture, thickness down.
void obliqueBar(QPainter& p, double x, double top, double length, double depthX, double depthY, double thick)
{
    const QPointF a(x, top), b(x + length, top), c(x + length + depthX, top - depthY), d(x + depthX, top - depthY);
    p.drawPolygon(QPolygonF() << a << b << c << d);
    p.drawRect(QRectF(x, top, length, thick));
    p.drawPolygon(QPolygonF() << b << c << c + QPointF(0, thick) << b + QPointF(0, thick));
}

// A round bar in side view: the left end seen as an ellipse, the right end as its half.
void cylinder(QPainter& p, double x1, double x2, double cy, double radius)
{
    const double rx = radius * 0.38;
    p.drawLine(QPointF(x1, cy - radius), QPointF(x2, cy - radius));
    p.drawLine(QPointF(x1, cy + radius), QPointF(x2, cy + radius));
    p.drawEllipse(QPointF(x1, cy), rx, radius);
    p.drawArc(QRectF(x2 - rx, cy - radius, 2 * rx, 2 * radius), -90 * 16, 180 * 16);
}

void drawPlate(QPainter& p, int top)
{
    const double y = top + 48;
    obliqueBar(p, 166, y, 140, 32, 26, 8);
    extensionLines(p, 162, 140, y, y + 8);
    verticalDimension(p, 148, y, y + 8, QStringLiteral("a"));
}

void drawBar(QPainter& p, int top)
{
    const double cy = top + 50, r = 22;
    cylinder(p, 180, 320, cy, r);
    extensionLines(p, 176, 140, cy - r, cy + r);
    verticalDimension(p, 148, cy - r, cy + r, QStringLiteral("b"));
}

void drawPipe(QPainter& p, int top)
{
    const double cy = top + 52, r = 24, inner = 16;
    cylinder(p, 180, 320, cy, r);
    p.drawEllipse(QPointF(180, cy), inner * 0.38, inner);
    extensionLines(p, 176, 140, cy - r, cy + r);
    verticalDimension(p, 148, cy - r, cy + r, QStringLiteral("b"));
    // The wall: an arrow from above into the ring between the two ellipses.
    const QPointF wall(181, cy - (r + inner) / 2), start(214, top + 12);
    p.drawLine(start, wall);
    arrowHead(p, start, wall);
    p.setFont(gothic(14));
    p.drawText(QRectF(216, top + 2, 14, 18), Qt::AlignCenter, QStringLiteral("a"));
}

void drawStrip(QPainter& p, int top)
{
    const double y = top + 50, depthX = 34, depthY = 26, thick = 20;
    obliqueBar(p, 170, y, 130, depthX, depthY, thick);
    extensionLines(p, 166, 140, y, y + thick);
    verticalDimension(p, 148, y, y + thick, QStringLiteral("a"));
    // The width along the oblique edge at the left end, offset up and to the left.
    const QPointF e1(170, y), e2(170 + depthX, y - depthY), shift(-13, -9);
    p.drawLine(e1 + QPointF(-3, -2), e1 + shift * 1.3);
    p.drawLine(e2 + QPointF(-3, -2), e2 + shift * 1.3);
    const QPointF d1 = e1 + shift, d2 = e2 + shift;
    p.drawLine(d1, d2);
    arrowHead(p, d2, d1);
    arrowHead(p, d1, d2);
    p.setFont(gothic(14));
    const QPointF mid = (d1 + d2) / 2 + QPointF(-12, -8);
    p.drawText(QRectF(mid.x() - 7, mid.y() - 9, 14, 18), Qt::AlignCenter, QStringLiteral("b"));
}

void drawSection(QPainter& p, int top)
{
    p.setFont(gothic(14));
    p.drawText(QRectF(TypeRight, top + 22, Right - TypeRight, 24), Qt::AlignCenter,
               QStringLiteral("型番がついている場合"));
    p.drawText(QRectF(TypeRight, top + 50, Right - TypeRight, 24), Qt::AlignCenter, QStringLiteral("a、b:未入力"));
}

// A label written downwards, one character under the other, centred in the cell.
void verticalText(QPainter& p, const QRectF& cell, const QString& text)
{
    p.setFont(gothic(14));
    const double step = 18;
    double y = cell.center().y() - step * text.size() / 2;
    for (const QChar ch : text) {
        p.drawText(QRectF(cell.left(), y, cell.width(), step), Qt::AlignCenter, QString(ch));
        y += step;
    }
}

}  // namespace

QImage sectionTypesPicture()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));

    QFont title = gothic(18);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(0, 6, PictureWidth, 26), Qt::AlignCenter, QStringLiteral("断面形状の説明"));

    const int bottom = HeadBottom + 5 * RowHeight;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(Left, TableTop, Right - Left, bottom - TableTop);
    p.drawLine(Left, HeadBottom, Right, HeadBottom);
    p.drawLine(TypeRight, TableTop, TypeRight, bottom);
    p.drawLine(GroupRight, HeadBottom, GroupRight, bottom);
    for (int i = 1; i < 5; ++i) {
        const int y = HeadBottom + i * RowHeight;
        p.drawLine(i == 1 ? Left : GroupRight, y, Right, y);
    }
    p.setFont(gothic(14));
    p.drawText(QRect(Left, TableTop, TypeRight - Left, HeadBottom - TableTop), Qt::AlignCenter, QStringLiteral("タイプ"));
    p.drawText(QRect(TypeRight, TableTop, Right - TypeRight, HeadBottom - TableTop), Qt::AlignCenter,
               QStringLiteral("断面形状"));
    verticalText(p, QRectF(Left, HeadBottom, GroupRight - Left, RowHeight), QStringLiteral("板取り"));
    verticalText(p, QRectF(Left, HeadBottom + RowHeight, GroupRight - Left, 4 * RowHeight), QStringLiteral("棒取り"));

    const char* const types[] = {"① 板", "② 棒", "③ パイプ", "④ 帯板", "⑤ 型鋼"};
    p.setFont(gothic(14));
    for (int i = 0; i < 5; ++i) {
        const QRect cell(GroupRight + 6, HeadBottom + i * RowHeight, TypeRight - GroupRight - 6, RowHeight);
        p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(types[i]));
    }

    p.setRenderHint(QPainter::Antialiasing);
    void (*const drawings[])(QPainter&, int) = {drawPlate, drawBar, drawPipe, drawStrip, drawSection};
    for (int i = 0; i < 5; ++i)
        drawings[i](p, HeadBottom + i * RowHeight);
    return image;
}

}  // namespace sectionpicture
