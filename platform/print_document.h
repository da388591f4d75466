#pragma once
// The print document: the program's stand-in for the print-preview component on which every
// printout is drawn, and from which the preview, the printer, PDF files and the clipboard are
// served (print_render.h, print_output.h, print_preview_view.h).
//
// Contract:
//  - Coordinates are twips (1/1440 inch) from the paper's top-left corner, y growing downwards.
//  - StartDoc begins a new document (the previous one is dropped) with page 1 open; NewPage
//    opens the next page; EndDoc closes the document, which keeps its pages for viewing and
//    printing. EndDoc with no document open does nothing.
//  - Drawing (DrawLine, DrawRectangle, DrawCircle, Text) is recorded on the open page as a
//    display list with the pen, brush, font size, text colour and angle in force. With no
//    document open, drawing and NewPage are dropped: a report's counting pass runs all its
//    steps, measures text and moves the current position, and leaves no trace.
//  - State (paper, orientation, pen, brush, font size, current position, ...) can be set and
//    read at any time, document open or not. PageWidth and PageHeight follow the paper size
//    and orientation at once; each page keeps the paper it was begun on.
//  - Text metrics (TextWidth, TextHeight) are those of PrintFont: deterministic and the same on
//    every output. A text is written with the top-left corner of its box at the current
//    position, turned about that corner by TextAngle (tenths of a degree, counter-clockwise);
//    the current position does not move.
//  - Colours are 0x00BBGGRR (red in the low byte). Pen styles: 0 solid, 1 dash, 2 dot,
//    3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid inside the frame. Brush styles: 0 solid,
//    1 none, 2 to 7 hatches (horizontal, vertical, up, down, cross, diagonal cross).
//  - Paper sizes: 9 A4, 8 A3, 256 user size (PaperWidth × PaperHeight, portrait). Setting a
//    paper size sets Error: 0 when the device takes it, else ErrorPaperSize and the paper stays.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class PrintDocument {
public:
    enum PaperCode : int { PaperA3 = 8, PaperA4 = 9, PaperUser = 256 };
    enum ErrorCode : int { ErrorNone = 0, ErrorPaperSize = 1 };

    struct Pen {
        int style = 0;
        double width = 0;       // twips; 0 is the thinnest line of the device
        uint32_t color = 0;
    };
    struct Brush {
        int style = 0;
        uint32_t color = 0;
    };
    // One recorded operation. Line: (x1, y1)-(x2, y2); Rectangle: two corners; Ellipse: the
    // bounding box; Text: (x1, y1) the top-left corner of the text box (x2, y2 unused).
    struct Op {
        enum Kind { Line, Rectangle, Ellipse, Text } kind = Line;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Pen pen;
        Brush brush;
        QString text;
        double fontSize = 0;    // points
        double angle = 0;       // tenths of a degree, counter-clockwise
        uint32_t textColor = 0;
    };
    struct Page {
        int paperSize = PaperA4;
        double paperWidth = 0;  // portrait sides, twips
        double paperHeight = 0;
        int orientation = 0;    // 0 portrait, 1 landscape
        std::vector<Op> ops;
        double width() const { return orientation ? paperHeight : paperWidth; }
        double height() const { return orientation ? paperWidth : paperHeight; }
    };

    PrintDocument();

    // Document and pages.
    void StartDoc();
    void NewPage();
    void EndDoc();
    // Drops every page (and ends an open document): an empty preview.
    void clear();
    bool isDocumentOpen() const { return m_open; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const Page& page(int number) const;   // 1-based; number must be 1..PageCount()
    // One line per operation of a page, for tests (see print_document.cpp for the form).
    QString dumpPage(int number) const;

    // Paper and device.
    int PaperSize() const { return m_paperSize; }
    void setPaperSize(int code);
    double PaperWidth() const { return m_paperWidth; }
    double PaperHeight() const { return m_paperHeight; }
    void setPaperWidth(double twips);     // both switch to the user size (256)
    void setPaperHeight(double twips);
    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation); // 0 portrait, anything else landscape (1)
    double PageWidth() const { return m_orientation ? m_paperHeight : m_paperWidth; }
    double PageHeight() const { return m_orientation ? m_paperWidth : m_paperHeight; }
    int ColorMode() const { return m_colorMode; }
    void setColorMode(int mode) { m_colorMode = mode; }  // 1 monochrome, 2 colour
    QString Device() const { return m_device; }
    void setDevice(const QString& name) { m_device = name; }
    // The name print jobs of the document carry in the printer's queue ("" : the program's).
    QString DocName() const { return m_docName; }
    void setDocName(const QString& name) { m_docName = name; }
    int Error() const { return m_error; }

    // Font and text.
    // Points, fractional; a size of 0 or less measures 0 and draws nothing.
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points);
    double TextWidth(const QString& text) const;   // widest line, twips
    double TextHeight(const QString& text) const;  // lines × line height, twips
    uint32_t TextColor() const { return m_textColor; }
    void setTextColor(uint32_t color) { m_textColor = color; }
    double TextAngle() const { return m_textAngle; }
    void setTextAngle(double tenths) { m_textAngle = tenths; }
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    // Writes the text at the current position (lines split at CR LF, CR or LF).
    void Text(const QString& text);

    // Pen, brush and shapes.
    int PenStyle() const { return m_pen.style; }
    void setPenStyle(int style) { m_pen.style = style; }
    double PenWidth() const { return m_pen.width; }
    void setPenWidth(double twips) { m_pen.width = twips < 0 ? 0 : twips; }
    uint32_t PenColor() const { return m_pen.color; }
    void setPenColor(uint32_t color) { m_pen.color = color; }
    int BrushStyle() const { return m_brush.style; }
    void setBrushStyle(int style) { m_brush.style = style; }
    uint32_t BrushColor() const { return m_brush.color; }
    void setBrushColor(uint32_t color) { m_brush.color = color; }
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRectangle(double x1, double y1, double x2, double y2);
    void DrawCircle(double x, double y, double radius);

    // Called after StartDoc, NewPage and EndDoc (a view repaints).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // Which paper sizes a device takes. The default takes 8, 9 and 256 on every device; the
    // printer output installs one that asks the installed printers (print_output.h).
    using PaperQuery = std::function<bool(const QString& device, int code)>;
    static void setPaperQuery(PaperQuery query);

    // Paper sides in twips, portrait: A4 11906 × 16838, A3 16838 × 23811.
    static bool standardPaper(int code, double& width, double& height);

private:
    void record(Op op);
    void beginPage();
    void changed();

    std::vector<Page> m_pages;
    bool m_open = false;
    int m_paperSize = PaperA4;
    double m_paperWidth = 0;
    double m_paperHeight = 0;
    int m_orientation = 0;
    int m_colorMode = 2;
    QString m_device;
    QString m_docName;
    int m_error = ErrorNone;
    double m_fontSize = 11.25;
    uint32_t m_textColor = 0;
    double m_textAngle = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    Pen m_pen;
    Brush m_brush;
    std::function<void()> m_listener;
};
