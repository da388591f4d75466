#pragma once
// The on-screen view of a print document: the page shown at a zoom, or all pages as
// thumbnails, or two pages side by side, on a grey desk with scroll bars when the pages are
// larger than the view.
//
// The view owns its document (the component is both: the printouts draw on document(), the
// user looks at the view). Zoom 100 shows a page at its paper size in screen twips
// (twips::perPixelX, the forms' unit), so a page of W twips at zoom z is W × z / 100 twips wide
// on screen; the fit rule of the preview form relies on it. The view draws the document's
// display lists directly and follows the document's StartDoc, NewPage and EndDoc.

#include <QAbstractScrollArea>
#include <memory>

class PrintDocument;

class PrintPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum Mode { SinglePage = 0, Thumbnails = 1, TwoPages = 2 };

    explicit PrintPreviewView(QWidget* parent = nullptr);

    ~PrintPreviewView() override;

    // The document shown; a document without pages shows an empty desk.
    PrintDocument& document() { return *m_doc; }
    const PrintDocument& document() const { return *m_doc; }

    // Zoom in percent (values of 0 or less are taken as 1); shows one page again after the
    // thumbnails or two pages.
    double Zoom() const { return m_zoom; }
    void setZoom(double percent);

    // Page shown, 1-based; kept within the document's pages when there are any.
    int PreviewPage() const { return m_page; }
    void setPreviewPage(int page);

    // 0 one page, 1 thumbnails, 2 two pages.
    int PreviewMode() const { return m_mode; }
    void setPreviewMode(int mode);

    // Screen pixels for one twip of paper at the current zoom.
    double pixelsPerTwip() const;

    // The document's pages changed: keep the page shown valid, recompute the scroll range.
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize contentSize() const;
    void updateScrollBars();
    double thumbnailScale() const;
    int thumbnailColumns() const;

    std::unique_ptr<PrintDocument> m_doc;
    double m_zoom = 100;
    int m_page = 1;
    int m_mode = SinglePage;
};
