/*
 * Turns requests in twips into pen, brush, text and cursor settings on a PrintDocument, followed
 * by one draw call. The margins live in one shared static that SetPageMargins fills and that the
 * page frame and page number read, so the margins have to be set before either is placed. The
 * frame title and the page number both go through the anchored text routine, which measures with
 * the current font, so the font size has to be set first.
 */
#include "drawing_primitives.h"

#include "app_state.h"
#include "print_document.h"

#include <cmath>

// Until SetPageMargins has run, all four margins are 0 and edges derived from them fall on the
// paper's own edges.
PageMarginValues& pageMargins()
{
    static PageMarginValues margins;
    return margins;
}

void SetPageMargins(int orientation)
{
    PageMarginValues& m = pageMargins();
    if (orientation == 0) {
        m.PageMarginLeft = MmToTwips(25);
        m.PageMarginRight = MmToTwips(10);
        m.PageMarginTop = MmToTwips(15);
        m.PageMarginBottom = MmToTwips(15);
    } else {
        m.PageMarginLeft = MmToTwips(15);
        m.PageMarginRight = MmToTwips(15);
        m.PageMarginTop = MmToTwips(25);
        m.PageMarginBottom = MmToTwips(15);
    }
}

// Each call rounds on its own: 1 mm gives 57 and 0.5 mm gives 28, but two steps of 1 mm give 114
// where 2 mm gives 113. Keep sums split as they are, or positions shift by a twip.
double MmToTwips(double mm)
{
    // 56.7, not 1440 / 25.4: the printouts' layouts are measured in these twips.
    return std::floor(mm * 56.7 + 0.5);
}

void SetPen(PrintDocument& prn, int16_t style, double widthMm)
{
    prn.setPenStyle(style);
    if (prn.PenStyle() == 0)
        prn.setPenWidth(MmToTwips(widthMm));
    else
        prn.setPenWidth(0);
}

void PrnLine(PrintDocument& prn, double x1, double y1, double x2, double y2, int32_t color,
             const std::optional<QString>& mode)
{
    const uint32_t c = static_cast<uint32_t>(color);
    if (!mode) {
        prn.setPenColor(c);
        prn.DrawLine(x1, y1, x2, y2);
    } else if (*mode == QLatin1String("B")) {
        prn.setPenColor(c);
        // Brush style 1 leaves the inside unfilled, so what is already drawn there stays visible.
        prn.setBrushStyle(1);
        prn.DrawRectangle(x1, y1, x2, y2);
    } else if (*mode == QLatin1String("BF")) {
        prn.setPenColor(c);
        prn.setBrushStyle(0);
        prn.setBrushColor(c);
        prn.DrawRectangle(x1, y1, x2, y2);
    }
}

void PrnCircle(PrintDocument& prn, double x, double y, double radius, int32_t color, bool filled)
{
    const uint32_t c = static_cast<uint32_t>(color);
    if (filled) {
        prn.setBrushStyle(0);
        prn.setBrushColor(c);
    } else {
        prn.setBrushStyle(1);
    }
    prn.setPenColor(c);
    prn.DrawCircle(x, y, radius);
}

void PrnText(PrintDocument& prn, double x, double y, const QString& text, double angle,
             int alignment, int32_t color)
{
    const double w = prn.TextWidth(text);
    const double h = prn.TextHeight(text);
    const double aw = std::fabs(w), ah = std::fabs(h);

    // Alignment 5 splits into 2 (right) and 1 (middle), so the anchor lies a full width and half a
    // height from the box's corner.
    const int horizontal = alignment % 3;
    const int vertical = alignment / 3;
    const double dx = horizontal == 1 ? aw / 2 : horizontal == 2 ? aw : 0;
    const double dy = vertical == 1 ? ah / 2 : vertical == 2 ? ah : 0;

    // The box turns about its top-left corner: step back from the anchor along the turned axes.
    const double theta = angle * appState().PiValue / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    // At 90 degrees this gives X = x - dy and Y = y + dx: the text runs upwards, so its start
    // moves down the page. A negative width or height reverses the step in X or Y.
    const double X = w >= 0 ? x - dx * c - dy * s : x + dx * c + dy * s;
    const double Y = h >= 0 ? y + dx * s - dy * c : y - dx * s + dy * c;

    prn.setTextColor(static_cast<uint32_t>(color));
    // The angle is handed over in tenths of a degree, 90 becoming 900.
    prn.setTextAngle(angle * 10);
    prn.setCurrentX(X);
    prn.setCurrentY(Y);
    prn.Text(text);
}

void PrnPageFrame(PrintDocument& prn, const QString& title, double& left, double& top,
                  double& right, double& bottom, int drawFlag)
{
    const PageMarginValues& m = pageMargins();
    prn.setFontSize(12);
    const double x = m.PageMarginLeft + (prn.PageWidth() - m.PageMarginLeft - m.PageMarginRight) / 2;
    const double y = m.PageMarginTop + MmToTwips(1);
    if (drawFlag > 0)
        PrnText(prn, x, y, title, 0, 1, 0);
    SetPen(prn, 0, 0.4);
    left = m.PageMarginLeft;
    right = prn.PageWidth() - m.PageMarginRight;
    // The height comes from a fixed character, not from the title, so the frame's top edge is the
    // same for an empty title.
    top = m.PageMarginTop + MmToTwips(1) + prn.TextHeight(QStringLiteral("あ")) + MmToTwips(1);
    bottom = prn.PageHeight() - m.PageMarginBottom;
    if (drawFlag > 0)
        PrnLine(prn, left, top, right, bottom, 0, QStringLiteral("B"));
    SetPen(prn, 0, 0.1);
}

namespace {

// The pattern "###": the digits of the rounded value without leading zeros, nothing for 0.
QString hashes(double value)
{
    const double r = std::round(value);
    if (r == 0)
        return QString();
    return QString::number(static_cast<long long>(r));
}

// "7" becomes two blanks and 7, an empty string three blanks, and "1234" keeps only "234".
QString lastThree(const QString& digits)
{
    return (QStringLiteral("   ") + digits).right(3);
}

}  // namespace

QString pageNumberText(int16_t page, std::optional<double> total)
{
    QString text = QStringLiteral("Page:") + lastThree(hashes(page));
    if (total)
        text += QLatin1Char('/') + lastThree(hashes(*total));
    return text;
}

void PrintPageNumber(PrintDocument& prn, int16_t page, std::optional<double> total,
                     std::optional<double> right, std::optional<double> bottom)
{
    const PageMarginValues& m = pageMargins();
    // The defaults: the left margin measured from the right edge, and the top margin.
    if (!right) {
        right = prn.PageWidth() - m.PageMarginLeft;
        // A bottom passed without a right edge is replaced as well.
        bottom = m.PageMarginTop;
    } else if (!bottom) {
        bottom = m.PageMarginTop;
    }
    prn.setFontSize(9);
    const QString text = pageNumberText(page, total);
    // Anchor 2 is the top right corner, so the text height is taken off to put the lower edge
    // above the given line.
    const double y = *bottom - MmToTwips(0.5) - prn.TextHeight(text);
    PrnText(prn, *right, y, text, 0, 2, 0);
}
