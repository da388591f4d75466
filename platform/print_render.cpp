/*
 * Turns the recorded drawing operations of a PrintDocument into painted pages, a PDF or a picture.
 * Coordinates and sizes are twips, 1440 to the inch, with y growing downwards, and pages are
 * numbered from 1. Both output routes meet in paintPage, which maps one page onto a target
 * rectangle: pdfData and writePdf reach it through paintPages, pageImage calls it directly. No
 * state is kept between calls.
 */
#include "print_render.h"

#include "atomic_file.h"
#include "print_font.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <cmath>

namespace printrender {

namespace {

QColor toColor(uint32_t c)
{
    // Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 is blue. Bits above the third byte
    // are ignored, so the colour is always opaque.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QPen toPen(const PrintDocument::Pen& pen)
{
    Qt::PenStyle style = Qt::SolidLine;
    switch (pen.style) {
    case 1: style = Qt::DashLine; break;
    case 2: style = Qt::DotLine; break;
    case 3: style = Qt::DashDotLine; break;
    case 4: style = Qt::DashDotDotLine; break;
    case 5: style = Qt::NoPen; break;
    // Style 0 and unknown numbers keep the solid line.
    default: break;
    }
    // The width is in page units and scales with the page; in Qt a width of 0 stays one device
    // pixel wide at every scale.
    QPen p(toColor(pen.color), pen.width, style, Qt::SquareCap, Qt::MiterJoin);
    return p;
}

QBrush toBrush(const PrintDocument::Brush& brush)
{
    Qt::BrushStyle style = Qt::NoBrush;
    switch (brush.style) {
    case 0: style = Qt::SolidPattern; break;
    case 2: style = Qt::HorPattern; break;
    case 3: style = Qt::VerPattern; break;
    case 4: style = Qt::BDiagPattern; break;
    case 5: style = Qt::FDiagPattern; break;
    case 6: style = Qt::CrossPattern; break;
    case 7: style = Qt::DiagCrossPattern; break;
    // Style 1 and unknown numbers leave the shape unfilled, so what was drawn beneath stays
    // visible.
    default: break;
    }
    return QBrush(toColor(brush.color), style);
}

void paintText(QPainter& painter, const PrintDocument::Op& op)
{
    if (op.fontSize <= 0 || op.text.isEmpty())
        return;
    const PrintFont& font = PrintFont::instance();
    // Twenty twips make a point, so a fontSize of 10 is laid out at 200 page units; the painter's
    // scale then brings it to device size.
    const double size = op.fontSize * 20;
    const QRawFont raw = font.rawFont(size);
    if (!raw.isValid())
        return;
    QString text = op.text;
    // CR LF must be folded first: replacing lone CRs before it would turn each pair into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));

    painter.save();
    // The origin moves to the anchor before turning, so the text rotates about the top left of its
    // first line. The angle is in tenths of a degree: 900 is a quarter turn.
    painter.translate(op.x1, op.y1);
    painter.rotate(-op.angle / 10.0);   // counter-clockwise on a page whose y grows downwards
    painter.setPen(toColor(op.textColor));
    for (int i = 0; i < lines.size(); ++i) {
        const PrintFont::Line line = font.layout(lines[i], size);
        // A blank line draws nothing but still counts in i, so the lines below keep their place.
        if (line.glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(line.glyphs);
        run.setPositions(line.positions);
        painter.drawGlyphRun(QPointF(0, font.ascent(size) + i * font.lineHeight(size)), run);
    }
    painter.restore();
}

}  // namespace

void paintPage(const PrintDocument& doc, int number, QPainter& painter, const QRectF& target,
               bool background)
{
    if (number < 1 || number > doc.PageCount())
        return;
    const PrintDocument::Page& page = doc.page(number);
    if (page.width() <= 0 || page.height() <= 0)
        return;
    painter.save();
    // Filled before the transform below, because target is in the painter's incoming coordinates,
    // not in twips.
    if (background)
        painter.fillRect(target, Qt::white);
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width(), target.height() / page.height());
    for (const PrintDocument::Op& op : page.ops) {
        switch (op.kind) {
        case PrintDocument::Op::Line:
            painter.setPen(toPen(op.pen));
            painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
            break;
        case PrintDocument::Op::Rectangle:
            painter.setPen(toPen(op.pen));
            painter.setBrush(toBrush(op.brush));
            // The two corners may come in any order; normalized() avoids a negative width or
            // height.
            painter.drawRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized());
            break;
        case PrintDocument::Op::Ellipse:
            painter.setPen(toPen(op.pen));
            painter.setBrush(toBrush(op.brush));
            painter.drawEllipse(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized());
            break;
        case PrintDocument::Op::Text:
            paintText(painter, op);
            break;
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const PrintDocument::Page& page)
{
    QPageSize size;
    if (page.paperSize == PrintDocument::PaperA4)
        size = QPageSize(QPageSize::A4);
    else if (page.paperSize == PrintDocument::PaperA3)
        size = QPageSize(QPageSize::A3);
    else
        size = QPageSize(QSizeF(page.paperWidth / 1440.0 * 25.4, page.paperHeight / 1440.0 * 25.4),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, page.orientation ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool paintPages(const PrintDocument& doc, int first, int last, QPagedPaintDevice& device,
                const std::function<bool(int)>& pageDone)
{
    if (first < 1 || last > doc.PageCount() || first > last)
        return false;
    // Set before the painter begins, since that opens the first page; later pages likewise get
    // their layout before newPage().
    device.setPageLayout(pageLayout(doc.page(first)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int n = first; n <= last; ++n) {
        const QPageLayout layout = pageLayout(doc.page(n));
        if (n > first) {
            device.setPageLayout(layout);
            if (!device.newPage()) {
                painter.end();
                return false;
            }
        }
        // Twips at their true size: the device's page box is whole points (A4 595 x 842 for
        // 595.3 x 841.9), and stretching the page onto it would move the drawing off its twips.
        const PrintDocument::Page& page = doc.page(n);
        const QRectF target(0, 0, page.width() / 1440.0 * device.logicalDpiX(),
                            page.height() / 1440.0 * device.logicalDpiY());
        paintPage(doc, n, painter, target, false);
        // Called after each painted page with its number; false abandons the remaining pages and
        // makes the whole call fail.
        if (pageDone && !pageDone(n)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool pdfData(const PrintDocument& doc, QByteArray& pdf, QString* error, int first, int last,
             const std::function<bool(int)>& pageDone)
{
    // A negative last means up to the final page.
    if (last < 0)
        last = doc.PageCount();
    if (doc.PageCount() == 0 || first < 1 || last > doc.PageCount() || first > last) {
        if (error)
            *error = QStringLiteral("書き出すページがありません。");
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // One device unit per twip, so paintPages ends up with a scale of 1. It must be set before
        // painting, as the target is computed from the device's resolution.
        writer.setResolution(1440);
        writer.setCreator(QStringLiteral("VOKT"));
        if (!paintPages(doc, first, last, writer, pageDone)) {
            // A stop requested by pageDone ends here too, with the same message; pdf is left
            // untouched.
            if (error)
                *error = QStringLiteral("PDF を作れませんでした。");
            return false;
        }
    }
    buffer.close();
    pdf = buffer.data();
    return true;
}

bool writePdf(const PrintDocument& doc, const QString& path, QString* error, int first, int last,
              const std::function<bool(int)>& pageDone)
{
    QByteArray pdf;
    // The path is written only once the whole PDF exists in memory, so a failed or stopped
    // rendering never reaches the file.
    return pdfData(doc, pdf, error, first, last, pageDone) && atomicfile::write(path, pdf, error);
}

QImage pageImage(const PrintDocument& doc, int number, double dpi)
{
    if (number < 1 || number > doc.PageCount() || dpi <= 0)
        return QImage();
    const PrintDocument::Page& page = doc.page(number);
    // 11906 twips at 96 dpi give 793.7, so 794 pixels; tiny pages still get one pixel.
    const int w = std::max(1, static_cast<int>(std::lround(page.width() / 1440.0 * dpi)));
    const int h = std::max(1, static_cast<int>(std::lround(page.height() / 1440.0 * dpi)));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per metre, so the image carries its physical size: 96 dpi becomes 3780.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintPage(doc, number, painter, QRectF(0, 0, w, h));
    painter.end();
    return image;
}

}  // namespace printrender
