#pragma once
// The drawing primitives of the printouts (the CRT module): millimetres to twips, pens, lines,
// boxes, circles, text placed by one of nine anchors at any angle, the standard page frame, the
// page number, and the four page margins that the preview sets before each document.
//
// Positions and radii are twips from the page's top-left corner; pen widths are millimetres.
// The primitives keep no state but the margins: what they change (pen, brush, text colour and
// angle, font size, current position) is left on the document, and the printouts rely on it.
//
// Alignment codes: horizontal part (0 left, 1 centre, 2 right) + 3 × vertical part (0 top,
// 1 middle, 2 bottom); the code names the point of the text's box, in the text's own turned
// frame, that lies at the given position.

#include <QString>
#include <cstdint>
#include <optional>

class PrintDocument;

// The page margins in twips, process-wide; replaced by every build of the preview.
struct PageMarginValues {
    double PageMarginLeft = 0;
    double PageMarginRight = 0;
    double PageMarginTop = 0;
    double PageMarginBottom = 0;
};
PageMarginValues& pageMargins();

// The margins for an orientation as the document reports it: portrait (0) 25, 10, 15, 15 mm
// (left, right, top, bottom); anything else landscape 15, 15, 25, 15 mm.
void SetPageMargins(int orientation);

// Whole twips for millimetres at 56.7 twips to the millimetre, halves rounded up.
double MmToTwips(double mm);

// Pen style (0 solid) and width; a style that does not read back as solid gets width 0.
void SetPen(PrintDocument& prn, int16_t style, double widthMm);

// A line; mode "B" a box outline, "BF" a box filled in the colour; any other mode draws
// nothing and changes nothing (the comparison is exact).
void PrnLine(PrintDocument& prn, double x1, double y1, double x2, double y2, int32_t color,
             const std::optional<QString>& mode = std::nullopt);

// A circle; `filled` stands for the original's optional fill argument, whose presence alone
// asked for a fill in the colour.
void PrnCircle(PrintDocument& prn, double x, double y, double radius, int32_t color,
               bool filled = false);

// Text in the current font, turned by `angle` degrees counter-clockwise, with the point of its
// box named by `alignment` at (x, y). Leaves text colour, text angle and current position.
void PrnText(PrintDocument& prn, double x, double y, const QString& text, double angle,
             int alignment, int32_t color);

// The page frame inside the margins with the title centred above it; draws only when
// `drawFlag` > 0, but always returns the edges, sets font size 12 and leaves a 0.1 mm pen.
void PrnPageFrame(PrintDocument& prn, const QString& title, double& left, double& top,
                  double& right, double& bottom, int drawFlag = 0);

// "Page:" and the number (and "/" and the total), each right-aligned in three places, ending
// at the right edge with its lower edge 0.5 mm above the bottom edge; font size 9.
// Without edges: right = PageWidth − PageMarginLeft, bottom = PageMarginTop.
void PrintPageNumber(PrintDocument& prn, int16_t page, std::optional<double> total = std::nullopt,
                     std::optional<double> right = std::nullopt,
                     std::optional<double> bottom = std::nullopt);

// The page number's text alone ("Page:  7/ 12").
QString pageNumberText(int16_t page, std::optional<double> total = std::nullopt);
