#pragma once
// Replaying the pages of a print document: onto any painter (screen, printer, PDF, image), as
// a PDF file and as an image.
//
// Every output draws the display list itself with the page mapped onto a target rectangle in
// the painter's coordinates; nothing goes through QPicture (which would scale by the target's
// dpi / 96). Text is drawn glyph by glyph at the positions of PrintFont, so it stands where the
// metrics put it on every output; PDF files embed the font and keep the text extractable.

#include "print_document.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace printrender {

// Paints page `number` (1-based) so that the paper's twips fill `target`; with `background`
// the paper is first filled white. The painter's state is restored afterwards.
void paintPage(const PrintDocument& doc, int number, QPainter& painter, const QRectF& target,
               bool background = true);

// The page layout (size, orientation, no margins) of a page of the document.
QPageLayout pageLayout(const PrintDocument::Page& page);

// Paints pages first..last onto a paged device (a printer or a PDF writer) whose painter is
// not yet begun, each page with its own paper and orientation, at full page. `pageDone`, when
// given, is called after each page with the page's number and may return false to stop.
// Returns false when the device could not be painted on or the caller stopped.
bool paintPages(const PrintDocument& doc, int first, int last, QPagedPaintDevice& device,
                const std::function<bool(int)>& pageDone = {});

// Renders pages first..last (last -1: to the end) as the bytes of a PDF document. False (and
// the reason) on failure; an empty document or range renders nothing and fails. `pageDone` as
// for paintPages.
bool pdfData(const PrintDocument& doc, QByteArray& pdf, QString* error = nullptr, int first = 1,
             int last = -1, const std::function<bool(int)>& pageDone = {});

// Writes pages first..last (last -1: to the end) as a PDF file, replacing the file through a
// temporary file. False (and the reason) on failure; an empty document writes nothing and fails.
// `pageDone` as for paintPages: returning false stops and leaves the old file as it was.
bool writePdf(const PrintDocument& doc, const QString& path, QString* error = nullptr,
              int first = 1, int last = -1, const std::function<bool(int)>& pageDone = {});

// The page as an image on white, at the given resolution (dots per inch).
QImage pageImage(const PrintDocument& doc, int number, double dpi = 200);

}  // namespace printrender
