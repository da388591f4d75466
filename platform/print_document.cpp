/*
 * Builds a paged display list from drawing calls and measures text without drawing it. StartDoc
 * puts the first page in place, and each drawing method fills an Op from the current position,
 * pen, brush or text settings and hands it to record(), which appends it to the last page or drops
 * it when no document is open. Each page copies the paper settings when it begins, so later
 * changes reach only the pages after it. Measuring goes through PrintFont and does not depend on
 * an open document.
 */
#include "print_document.h"

#include "print_font.h"

#include <QStringList>
#include <cmath>

namespace {

// One query shared by all documents; as a local static it is constructed on first use, whatever
// the order in which other statics are initialised. While it is empty, setPaperSize() accepts
// every code it knows.
PrintDocument::PaperQuery& paperQuery()
{
    static PrintDocument::PaperQuery query;
    return query;
}

QStringList splitLines(const QString& text)
{
    QString t = text;
    // The pairs go first: otherwise the next step would turn one CR LF into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// A number of the dump: at most three decimals, no trailing zeros ("851", "28.35", "-0.5").
QString num(double v)
{
    // The fixed three decimals mean that only zeros after the point can be stripped, so 850 passes
    // through "850.000" and "850." and ends as "850". A tiny negative such as -0.0001 becomes
    // "-0.000", then "-0", and needs the last step.
    QString s = QString::number(v, 'f', 3);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString colour(uint32_t c)
{
    // The mask drops the top byte so that the result stays six digits: 0xFF gives "0000FF".
    return QStringLiteral("%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

bool PrintDocument::standardPaper(int code, double& width, double& height)
{
    switch (code) {
    case PaperA4: width = 11906; height = 16838; return true;
    case PaperA3: width = 16838; height = 23811; return true;
    default: return false;
    }
}

void PrintDocument::setPaperQuery(PaperQuery query)
{
    paperQuery() = std::move(query);
}

PrintDocument::PrintDocument()
{
    standardPaper(PaperA4, m_paperWidth, m_paperHeight);
    m_brush.color = 0xFFFFFF;
}

void PrintDocument::changed()
{
    if (m_listener)
        m_listener();
}

void PrintDocument::beginPage()
{
    Page p;
    p.paperSize = m_paperSize;
    p.paperWidth = m_paperWidth;
    p.paperHeight = m_paperHeight;
    p.orientation = m_orientation;
    m_pages.push_back(std::move(p));
}

void PrintDocument::StartDoc()
{
    m_pages.clear();
    m_open = true;
    beginPage();
    changed();
}

void PrintDocument::NewPage()
{
    if (!m_open)
        return;
    beginPage();
    changed();
}

void PrintDocument::EndDoc()
{
    if (!m_open)
        return;
    m_open = false;
    changed();
}

void PrintDocument::clear()
{
    m_pages.clear();
    m_open = false;
    changed();
}

const PrintDocument::Page& PrintDocument::page(int number) const
{
    // Number 0 wraps to a huge index, and at() throws for it as for any page past the end.
    return m_pages.at(static_cast<size_t>(number - 1));
}

void PrintDocument::setPaperSize(int code)
{
    double w = 0, h = 0;
    // For PaperUser the left side decides, so w and h stay 0; that is why the sides are copied
    // below only for the other codes.
    const bool known = code == PaperUser || standardPaper(code, w, h);
    // The device is asked only about codes that are known here. A refusal sets the error and
    // leaves both the code and the sides as they were.
    const bool taken = known && (!paperQuery() || paperQuery()(m_device, code));
    if (!taken) {
        m_error = ErrorPaperSize;
        return;
    }
    m_error = ErrorNone;
    m_paperSize = code;
    if (code != PaperUser) {
        m_paperWidth = w;
        m_paperHeight = h;
    }
}

void PrintDocument::setPaperWidth(double twips)
{
    // The other side keeps its value: setting a width of 5000 on A4 gives a user size of 5000 by
    // 16838.
    m_paperSize = PaperUser;
    m_paperWidth = twips;
    m_error = ErrorNone;
}

void PrintDocument::setPaperHeight(double twips)
{
    m_paperSize = PaperUser;
    m_paperHeight = twips;
    m_error = ErrorNone;
}

void PrintDocument::setOrientation(int orientation)
{
    m_orientation = orientation ? 1 : 0;
}

void PrintDocument::setFontSize(double points)
{
    m_fontSize = points;
}

// A size of 0 or less measures 0 and draws nothing, so a loop that shrinks a text until it
// fits always ends.
static double sizeTwips(double points)
{
    // A point is 20 twips, so the initial 11.25 points make 225.
    return points > 0 ? points * 20 : 0;
}

double PrintDocument::TextWidth(const QString& text) const
{
    double widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, PrintFont::instance().width(line, sizeTwips(m_fontSize)));
    return widest;
}

double PrintDocument::TextHeight(const QString& text) const
{
    // Empty text still splits into one line and is one line high with a width of 0; a trailing
    // line break also adds a line.
    return splitLines(text).size() * PrintFont::instance().lineHeight(sizeTwips(m_fontSize));
}

void PrintDocument::record(Op op)
{
    if (!m_open)
        return;
    // An open document has at least one page, because StartDoc() adds one and clear() closes the
    // document as it drops them; back() relies on this.
    m_pages.back().ops.push_back(std::move(op));
}

void PrintDocument::Text(const QString& text)
{
    Op op;
    op.kind = Op::Text;
    op.x1 = m_currentX;
    op.y1 = m_currentY;
    op.text = text;
    op.fontSize = m_fontSize;
    op.angle = m_textAngle;
    op.textColor = m_textColor;
    record(std::move(op));
}

void PrintDocument::DrawLine(double x1, double y1, double x2, double y2)
{
    Op op;
    op.kind = Op::Line;
    op.x1 = x1; op.y1 = y1; op.x2 = x2; op.y2 = y2;
    op.pen = m_pen;
    record(std::move(op));
}

void PrintDocument::DrawRectangle(double x1, double y1, double x2, double y2)
{
    Op op;
    op.kind = Op::Rectangle;
    op.x1 = x1; op.y1 = y1; op.x2 = x2; op.y2 = y2;
    op.pen = m_pen;
    op.brush = m_brush;
    record(std::move(op));
}

void PrintDocument::DrawCircle(double x, double y, double radius)
{
    // A negative radius would swap the corners of the bounding box. With x = 100 and radius = -30
    // the box still runs from 70 to 130.
    const double r = std::fabs(radius);
    Op op;
    op.kind = Op::Ellipse;
    op.x1 = x - r; op.y1 = y - r; op.x2 = x + r; op.y2 = y + r;
    op.pen = m_pen;
    op.brush = m_brush;
    record(std::move(op));
}

// The dump: a first line "page <n> <width>x<height>", then one line per operation:
//   line <x1> <y1> <x2> <y2> pen <style> <width> <colour>
//   rect <x1> <y1> <x2> <y2> pen <style> <width> <colour> brush <style> <colour>
//   ellipse <x1> <y1> <x2> <y2> pen ... brush ...      (the bounding box)
//   text <x> <y> size <points> angle <tenths> colour <colour> "<text>"
// Colours are six hex digits BBGGRR as the document takes them.
QString PrintDocument::dumpPage(int number) const
{
    if (number < 1 || number > PageCount())
        return QString();
    const Page& p = page(number);
    QStringList lines;
    lines << QStringLiteral("page %1 %2x%3").arg(number).arg(num(p.width()), num(p.height()));
    for (const Op& op : p.ops) {
        const QString pen = QStringLiteral(" pen %1 %2 %3").arg(op.pen.style).arg(num(op.pen.width), colour(op.pen.color));
        const QString brush = QStringLiteral(" brush %1 %2").arg(op.brush.style).arg(colour(op.brush.color));
        const QString box = QStringLiteral("%1 %2 %3 %4").arg(num(op.x1), num(op.y1), num(op.x2), num(op.y2));
        switch (op.kind) {
        case Op::Line: lines << QStringLiteral("line ") + box + pen; break;
        case Op::Rectangle: lines << QStringLiteral("rect ") + box + pen + brush; break;
        case Op::Ellipse: lines << QStringLiteral("ellipse ") + box + pen + brush; break;
        case Op::Text:
            // All six values go into one arg() call, which replaces the markers in a single pass,
            // so a "%1" inside the recorded text is left as it is.
            lines << QStringLiteral("text %1 %2 size %3 angle %4 colour %5 \"%6\"")
                         .arg(num(op.x1), num(op.y1), num(op.fontSize), num(op.angle), colour(op.textColor), op.text);
            break;
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
