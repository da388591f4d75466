#pragma once
// The ruled list that the table and cut-list printouts share: a title over the first page, a
// ruled header of one or two rows repeated at the top of every page, and one ruled row per
// entry, numbered from 1 in the first column. What differs per printout is data (a Layout) and
// the page label, which the caller draws.
//
// Geometry, in twips from the margins of the preview's build (pageMargins()):
//  - font size 16 for the title, centred on the table at PageMarginLeft + MmToTwips(width) / 2,
//    its top edge 10 mm below the top margin; then font size 9 and a solid 0.1 mm pen;
//  - h = 1.5 × the text height of "あ" at font size 9, the height of a header row and a row;
//  - column edges X(0) = PageMarginLeft, X(k + 1) = X(k) + MmToTwips(width of column k), each
//    width converted on its own;
//  - header rows from Y(0) = PageMarginTop + 20 mm down, h each; the rows follow the header.
// A row that would end below PageHeight − PageMarginBottom goes to a new page, unless the page
// holds no row yet (a row taller than what the paper leaves under the header is drawn anyway
// rather than starting empty pages without end).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class PrintDocument;

namespace ruledlist {

// Where a cell's text stands: 1 mm right of the left edge, centred, or 1 mm left of the right
// edge, always at the row's vertical middle.
enum class Place { Left, Centre, Right };

struct Column {
    double widthMm;
    Place place;
};

// A header text, centred on columns first..last in the upper row, the lower row or both rows
// (the whole header of a one-row header).
enum class HeaderRow { Upper, Lower, Both };
struct HeaderText {
    QString text;
    int first;
    int last;
    HeaderRow row;
};

struct Layout {
    QString title;
    std::vector<Column> columns;       // column 0 holds the row number
    int headerRows = 1;                // 1 or 2
    std::vector<int> fullLines;        // inner edges ruled over the whole header
    std::vector<int> lowerLines;       // inner edges ruled over the lower row only
    int ruleFrom = 0;                  // the line between the two rows, from edge ruleFrom
    int ruleTo = 0;                    // to edge ruleTo
    std::vector<HeaderText> headers;   // in drawing order

    double widthMm() const;
};

// A layout with one header row: a title per column and a line at every inner edge.
Layout oneRowLayout(const QString& title, std::vector<Column> columns, const QStringList& headers);

// The number column's text: the row number right-aligned in four places ("   7").
QString rowNumberText(int row);

// Draws the list on the open page of the document and starts pages as the rows need them.
// rows[i - 1] holds the texts of columns 1 .. n − 1 of row i (missing texts are empty).
// pageLabel(newPage) draws the label of the page in hand: first for the page the list starts
// on (false), then after each page the list has started (true; the caller counts it).
void draw(PrintDocument& prn, const Layout& layout, const std::vector<QStringList>& rows,
          const std::function<void(bool newPage)>& pageLabel);

}  // namespace ruledlist
