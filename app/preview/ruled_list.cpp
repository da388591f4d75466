/*
 * Draws a numbered, ruled table over as many pages as its rows need. Each call of draw makes a new
 * ListDrawer, which works out the column edges and header lines once and uses them again on every
 * page. It begins on the page already open, asks the caller for each page's label and leaves
 * ending the document to the caller. The text size, and with it the row height, depends on the
 * font changes made along the way.
 */
#include "ruled_list.h"

#include "drawing_primitives.h"
#include "print_document.h"

namespace ruledlist {

double Layout::widthMm() const
{
    double sum = 0;
    for (const Column& c : columns)
        sum += c.widthMm;
    return sum;
}

Layout oneRowLayout(const QString& title, std::vector<Column> columns, const QStringList& headers)
{
    Layout layout;
    layout.title = title;
    layout.columns = std::move(columns);
    // Counted from layout.columns, as the parameter has been moved from.
    const int n = int(layout.columns.size());
    // Inner edges only: four columns give 1, 2 and 3, while the outer edges come from the frame
    // around the header.
    for (int k = 1; k < n; ++k)
        layout.fullLines.push_back(k);
    // Columns beyond the given titles stay without one, and titles beyond the columns are dropped.
    for (int k = 0; k < n && k < headers.size(); ++k)
        layout.headers.push_back({headers[k], k, k, HeaderRow::Both});
    return layout;
}

QString rowNumberText(int row)
{
    // Pads with three spaces and keeps the last four characters: 7 becomes "   7", 123 becomes "
    // 123" and 1234 stays whole.
    return (QStringLiteral("   ") + QString::number(row)).right(4);
}

namespace {

class ListDrawer {
public:
    ListDrawer(PrintDocument& prn, const Layout& layout) : m_prn(prn), m_layout(layout) {}

    // Meant to run once per drawer, since the edges are appended to m_x and m_y and a second run
    // would add to the old ones. Without rows, the title, label and header are still drawn.
    void draw(const std::vector<QStringList>& rows, const std::function<void(bool)>& pageLabel)
    {
        const PageMarginValues& m = pageMargins();
        m_prn.setFontSize(16);
        PrnText(m_prn, m.PageMarginLeft + MmToTwips(m_layout.widthMm()) / 2, m.PageMarginTop + MmToTwips(10),
                m_layout.title, 0, 1, 0);
        m_prn.setFontSize(9);
        SetPen(m_prn, 0, 0.1);

        // Measured after the change to font size 9; at the title's size the rows would come out
        // too tall.
        m_h = m_prn.TextHeight(QStringLiteral("あ")) * 1.5;
        m_x.push_back(m.PageMarginLeft);
        for (const Column& c : m_layout.columns)
            m_x.push_back(m_x.back() + MmToTwips(c.widthMm));
        // Holds one line more than there are header rows, and the last is where the first data row
        // begins. With h = 300 and a start at 1700, two header rows give 1700, 2000 and 2300.
        m_y.push_back(m.PageMarginTop + MmToTwips(20));
        for (int r = 0; r < m_layout.headerRows; ++r)
            m_y.push_back(m_y.back() + m_h);

        if (pageLabel)
            pageLabel(false);
        header();
        double yy = m_y.back();
        int rowsOnPage = 0;
        const double bottom = m_prn.PageHeight() - m.PageMarginBottom;
        for (size_t i = 0; i < rows.size(); ++i) {
            // A row may end exactly on the limit: with h = 300 and bottom = 15000, a row starting
            // at 14700 stays and one starting at 14701 moves to the next page. The title is not
            // drawn again there.
            if (rowsOnPage > 0 && yy + m_h > bottom) {
                m_prn.NewPage();
                if (pageLabel)
                    pageLabel(true);
                header();
                yy = m_y.back();
                rowsOnPage = 0;
            }
            row(int(i) + 1, rows[i], yy);
            yy += m_h;
            ++rowsOnPage;
        }
    }

private:
    int n() const { return int(m_layout.columns.size()); }

    // The header's lines and texts at the top of the page.
    void header()
    {
        const double top = m_y.front();
        const double bottom = m_y.back();
        PrnLine(m_prn, m_x.front(), top, m_x.back(), bottom, 0, QStringLiteral("B"));
        for (int k : m_layout.fullLines)
            PrnLine(m_prn, m_x[k], top, m_x[k], bottom, 0);
        // m_y[2] exists only with two header rows, so the lower lines must stay behind this test.
        if (m_layout.headerRows > 1) {
            for (int k : m_layout.lowerLines)
                PrnLine(m_prn, m_x[k], m_y[1], m_x[k], m_y[2], 0);
            PrnLine(m_prn, m_x[m_layout.ruleFrom], m_y[1], m_x[m_layout.ruleTo], m_y[1], 0);
        }
        // With one header row the Upper and Lower marks have no effect and the text is centred
        // over the full height. Edge last + 1 is the right side of the last column: a text over
        // columns 2 to 3 is centred between edges 2 and 4.
        for (const HeaderText& t : m_layout.headers) {
            double y1 = top, y2 = bottom;
            if (m_layout.headerRows > 1 && t.row == HeaderRow::Upper)
                y2 = m_y[1];
            else if (m_layout.headerRows > 1 && t.row == HeaderRow::Lower)
                y1 = m_y[1];
            PrnText(m_prn, (m_x[t.first] + m_x[t.last + 1]) / 2, (y1 + y2) / 2, t.text, 0, 4, 0);
        }
    }

    // Rules the bottom and the sides only; the top line is already there from the header's frame
    // or the row above.
    void row(int number, const QStringList& cells, double yy)
    {
        PrnLine(m_prn, m_x.front(), yy + m_h, m_x.back(), yy + m_h, 0);
        for (double x : m_x)
            PrnLine(m_prn, x, yy, x, yy + m_h, 0);
        const double ym = (yy + (yy + m_h)) / 2;
        PrnText(m_prn, (m_x[0] + m_x[1]) / 2, ym, rowNumberText(number), 0, 4, 0);
        for (int k = 1; k < n(); ++k) {
            // Column 0 is the row number, so the cells are shifted by one: column 3 shows
            // cells[2]. Cells beyond the last column are not drawn.
            const QString text = k - 1 < cells.size() ? cells[k - 1] : QString();
            switch (m_layout.columns[size_t(k)].place) {
            case Place::Left:
                PrnText(m_prn, m_x[k] + MmToTwips(1), ym, text, 0, 3, 0);
                break;
            case Place::Centre:
                PrnText(m_prn, (m_x[k] + m_x[k + 1]) / 2, ym, text, 0, 4, 0);
                break;
            case Place::Right:
                PrnText(m_prn, m_x[k + 1] - MmToTwips(1), ym, text, 0, 5, 0);
                break;
            }
        }
    }

    PrintDocument& m_prn;
    // Kept by reference, so the layout has to outlive the drawer; draw below uses the drawer only
    // within its own call.
    const Layout& m_layout;
    double m_h = 0;
    std::vector<double> m_x;   // column edges X(0) .. X(n)
    std::vector<double> m_y;   // header lines Y(0) .. Y(last)
};

}  // namespace

void draw(PrintDocument& prn, const Layout& layout, const std::vector<QStringList>& rows,
          const std::function<void(bool)>& pageLabel)
{
    ListDrawer(prn, layout).draw(rows, pageLabel);
}

}  // namespace ruledlist
