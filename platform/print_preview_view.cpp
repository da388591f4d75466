/*
 * Lays out and paints a print document's pages in a scrollable viewport, as one page, two side by
 * side or a grid of thumbnails. Each change of zoom, page, mode or document first recomputes the
 * scroll ranges from contentSize() and then asks for a repaint. paintEvent() repeats the layout
 * arithmetic of contentSize() to place the pages, so a change to gaps, scales or rows must be made
 * in both. Apart from zoom, mode and page number, everything is computed afresh from the document.
 */
#include "print_preview_view.h"

#include "print_document.h"
#include "print_render.h"
#include "twips.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kGap = 8;          // pixels between pages and around the thumbnails
constexpr int kThumbWidth = 150; // pixels across a thumbnail

}  // namespace

PrintPreviewView::PrintPreviewView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    m_doc = std::make_unique<PrintDocument>();
    m_doc->setChangeListener([this] { documentChanged(); });
}

PrintPreviewView::~PrintPreviewView()
{
    // The listener captures this view, so it is detached before the members go.
    m_doc->setChangeListener({});
}

void PrintPreviewView::setZoom(double percent)
{
    m_zoom = percent > 0 ? percent : 1;
    m_mode = SinglePage;
    updateScrollBars();
    viewport()->update();
}

void PrintPreviewView::setPreviewPage(int page)
{
    const int count = m_doc->PageCount();
    // With no pages the number rests at 1 although page 1 does not exist, so code that fetches the
    // page checks the count first.
    m_page = count > 0 ? std::clamp(page, 1, count) : 1;
    updateScrollBars();
    viewport()->update();
}

void PrintPreviewView::setPreviewMode(int mode)
{
    m_mode = (mode == Thumbnails || mode == TwoPages) ? mode : SinglePage;
    updateScrollBars();
    viewport()->update();
}

double PrintPreviewView::pixelsPerTwip() const
{
    return m_zoom / 100.0 / twips::perPixelX(this);
}

void PrintPreviewView::documentChanged()
{
    // Setting the same page again clamps it to the new count: page 4 becomes 2 when only two pages
    // remain.
    setPreviewPage(m_page);
}

double PrintPreviewView::thumbnailScale() const
{
    // Starting at 1 keeps the division valid without pages. All pages share this one scale, so a
    // narrower page also gets a narrower thumbnail.
    double widest = 1;
    for (int n = 1; n <= m_doc->PageCount(); ++n)
        widest = std::max(widest, m_doc->page(n).width());
    return kThumbWidth / widest;
}

int PrintPreviewView::thumbnailColumns() const
{
    // A viewport 500 pixels wide gives (500 - 8) / 158 = 3 columns. The minimum of 1 keeps the
    // divisions by the column count valid in a very narrow view.
    return std::max(1, (viewport()->width() - kGap) / (kThumbWidth + kGap));
}

QSize PrintPreviewView::contentSize() const
{
    const int count = m_doc->PageCount();
    if (count == 0)
        return QSize(0, 0);
    if (m_mode == Thumbnails) {
        const double s = thumbnailScale();
        double tallest = 0;
        for (int n = 1; n <= count; ++n)
            tallest = std::max(tallest, m_doc->page(n).height() * s);
        // Rounds up so that a part-filled last row counts: 7 pages in 3 columns take 3 rows.
        const int rows = (count + thumbnailColumns() - 1) / thumbnailColumns();
        return QSize(kGap + thumbnailColumns() * (kThumbWidth + kGap),
                     kGap + rows * (static_cast<int>(std::ceil(tallest)) + kGap));
    }
    const double s = pixelsPerTwip();
    const PrintDocument::Page& p = m_doc->page(m_page);
    int w = static_cast<int>(std::ceil(p.width() * s));
    int h = static_cast<int>(std::ceil(p.height() * s));
    // The last page has no right-hand neighbour and is measured alone.
    if (m_mode == TwoPages && m_page < count) {
        const PrintDocument::Page& q = m_doc->page(m_page + 1);
        w += kGap + static_cast<int>(std::ceil(q.width() * s));
        h = std::max(h, static_cast<int>(std::ceil(q.height() * s)));
    }
    return QSize(w, h);
}

void PrintPreviewView::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    // Content 900 pixels wide in a view of 600 gives the range 0 to 300; content that fits gives 0
    // to 0, which hides the bar.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void PrintPreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's width also decides the number of thumbnail columns, and so the content
    // height.
    updateScrollBars();
}

void PrintPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const int count = m_doc->PageCount();
    if (count == 0)
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QSize content = contentSize();
    const QSize view = viewport()->size();
    // Smaller content is centred (482 in 600 starts at 59); larger content is shifted left by the
    // scroll position. The vertical origin works likewise.
    const double originX = content.width() < view.width() ? (view.width() - content.width()) / 2.0
                                                          : -horizontalScrollBar()->value();
    const double originY = content.height() < view.height() ? (view.height() - content.height()) / 2.0
                                                            : -verticalScrollBar()->value();

    // The shadow goes first, so the page covers all but its offset edge; the outline goes last,
    // over the page's own drawing.
    auto drawPage = [&](int n, const QRectF& r, bool current) {
        painter.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        printrender::paintPage(*m_doc, n, painter, r, true);
        painter.setPen(current && m_mode == Thumbnails ? QPen(Qt::blue, 2) : QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    };

    if (m_mode == Thumbnails) {
        const double s = thumbnailScale();
        const int cols = thumbnailColumns();
        double tallest = 0;
        for (int n = 1; n <= count; ++n)
            tallest = std::max(tallest, m_doc->page(n).height() * s);
        for (int n = 1; n <= count; ++n) {
            // With 3 columns, page 5 lands in column 1 of row 1, both counted from 0.
            const int col = (n - 1) % cols, row = (n - 1) / cols;
            const PrintDocument::Page& p = m_doc->page(n);
            const QRectF r(originX + kGap + col * (kThumbWidth + kGap),
                           originY + kGap + row * (std::ceil(tallest) + kGap),
                           p.width() * s, p.height() * s);
            // Thumbnails scrolled out of view are skipped, which saves rendering their pages.
            if (r.intersects(QRectF(viewport()->rect())))
                drawPage(n, r, n == m_page);
        }
        return;
    }
    const double s = pixelsPerTwip();
    const PrintDocument::Page& p = m_doc->page(m_page);
    const QRectF first(originX, originY, p.width() * s, p.height() * s);
    drawPage(m_page, first, true);
    if (m_mode == TwoPages && m_page < count) {
        const PrintDocument::Page& q = m_doc->page(m_page + 1);
        drawPage(m_page + 1, QRectF(first.right() + kGap, originY, q.width() * s, q.height() * s), false);
    }
}
