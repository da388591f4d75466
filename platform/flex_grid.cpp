/*
 * Draws and operates a scrollable grid of text cells with fixed header rows and columns, measured
 * in twips outside and in pixels inside. Keys and mouse events are turned into a target cell,
 * which moveCurrent or setSelectionEnd stores before reporting it through the callbacks. The
 * selection is the rectangle between the current cell and the selection end. Scrolling goes by
 * whole rows and columns through scrollTo, and painting and hit testing both start from the top
 * row and left column it keeps. A callback may destroy the grid, so code that goes on after one
 * first checks a QPointer.
 */
#include "flex_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "form.h"
#include "twips.h"

namespace {

// Packs the modifiers into a bit mask: Shift 1, Ctrl 2, Alt 4, so Shift with Ctrl gives 3. The key
// and mouse handlers test these same bits.
int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

using forms::keyCodeOf;
namespace key = forms::key;

// Values 0 to 8 count down the three vertical positions first, then across: 7 gives 7 / 3 = 2
// (right) and 7 % 3 = 1 (centre). Anything else is decided by the text, so "12" is treated as 7
// and "abc" or an empty text as 1.
Qt::Alignment alignmentOf(int a, const QString& text)
{
    if (a < 0 || a > 8) {   // general: numbers right, text left
        bool number = false;
        text.trimmed().toDouble(&number);
        a = number ? 7 : 1;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[a / 3] | vertical[a % 3];
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, and composed text would
    // not reach inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    reshape(2, 2);
}

// ---- shape -------------------------------------------------------------------------------

void FlexGrid::reshape(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows != m_rows || cols != m_cols) {
        // Cells lie row after row in one array, so a new column count changes the index of nearly
        // every cell. The part common to both sizes is moved over before m_cols changes, because
        // cell() still has to find the old positions.
        std::vector<Cell> cells(std::size_t(rows) * std::size_t(cols));
        const int keepRows = std::min(rows, m_rows);
        const int keepCols = std::min(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = std::move(cell(r, c));
        m_cells = std::move(cells);
        m_rows = rows;
        m_cols = cols;
        // Columns and rows that remain keep their sizes; added ones take the defaults. The
        // alignment 9 lies outside 0 to 8 and so means general alignment.
        m_colWidth.resize(std::size_t(cols), m_defaultColWidth);
        m_colAlign.resize(std::size_t(cols), 9);
        m_rowHeight.resize(std::size_t(rows), m_defaultRowHeight);
    }
    // A grid may be all header (no data rows yet): the fixed rows and columns stay.
    m_fixedRows = std::clamp(m_fixedRows, 0, rows);
    m_fixedCols = std::clamp(m_fixedCols, 0, cols);

    // Keep the current cell, the selection and the scroll position inside the grid.
    m_rowSel = std::clamp(m_rowSel, 0, std::max(rows - 1, 0));
    m_colSel = std::clamp(m_colSel, 0, std::max(cols - 1, 0));
    // The lower bound keeps the current cell out of the fixed rows where a data row exists. In a
    // grid that is all header, such as 1 row with 1 fixed, min gives 0 instead of 1, so the lower
    // bound does not exceed the upper one, which std::clamp requires.
    const int row = std::clamp(m_row, std::min(m_fixedRows, rows - 1), std::max(rows - 1, 0));
    const int col = std::clamp(m_col, std::min(m_fixedCols, cols - 1), std::max(cols - 1, 0));
    if (rows > 0 && cols > 0 && (row != m_row || col != m_col))
        moveCurrent(row, col, false);
    // The bars get their new ranges first; scrollTo then pulls the top row and left column back
    // into the range that still fills the view.
    updateScrollBars();
    scrollTo(m_topRow, m_leftCol);
    viewport()->update();
}

void FlexGrid::setRows(int rows) { reshape(rows, m_cols); }
void FlexGrid::setCols(int cols) { reshape(m_rows, cols); }

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > m_rows)
        return;
    m_fixedRows = n;
    // With an unchanged size reshape leaves the cells alone but applies its limits again: raising
    // the fixed rows from 1 to 3 moves a current cell in row 2 down to row 3, if there is one.
    reshape(m_rows, m_cols);
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > m_cols)
        return;
    m_fixedCols = n;
    reshape(m_rows, m_cols);
}

// ---- current cell and selection ----------------------------------------------------------

void FlexGrid::moveCurrent(int row, int col, bool byUser)
{
    if (!validCell(row, col))
        return;
    QPointer<FlexGrid> self(this);
    const bool changed = row != m_row || col != m_col;
    const bool selectionChanged = changed || m_rowSel != row || m_colSel != col;
    if (changed && onLeaveCell) {
        onLeaveCell();
        if (!self)
            return;
    }
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    if (byUser)
        ensureVisible(row, col);
    viewport()->update();
    if (changed && onRowColChange) {
        onRowColChange();
        if (!self)
            return;
    }
    if (selectionChanged && onSelChange)
        onSelChange();
}

void FlexGrid::setSelectionEnd(int row, int col, bool byUser)
{
    if (!validCell(row, col))
        return;
    // Scrolling comes before the test for an unchanged end, so a user action on the same cell
    // still brings it into view.
    if (byUser)
        ensureVisible(row, col);
    if (row == m_rowSel && col == m_colSel)
        return;
    m_rowSel = row;
    m_colSel = col;
    viewport()->update();
    if (onSelChange)
        onSelChange();
}

void FlexGrid::setRow(int row) { moveCurrent(row, m_col, false); }
void FlexGrid::setCol(int col) { moveCurrent(m_row, col, false); }
void FlexGrid::setRowSel(int row) { setSelectionEnd(row, m_colSel, false); }
void FlexGrid::setColSel(int col) { setSelectionEnd(m_rowSel, col, false); }

// ---- texts and colours --------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    return validCell(row, col) ? cell(row, col).text : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!validCell(row, col))
        return;
    cell(row, col).text = text;
    refreshCell(row, col);
}

// Joins the selected cells with tabs between columns and carriage returns between rows, with no
// separator at the end: a block of two by two gives "a\tb\rc\td". The corners are sorted because
// the selection may extend up or left from the current cell.
QString FlexGrid::Clip() const
{
    const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
    const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    QString block;
    for (int r = r1; r <= r2; ++r) {
        if (r > r1)
            block += QLatin1Char('\r');
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                block += QLatin1Char('\t');
            block += TextMatrix(r, c);
        }
    }
    return block;
}

// Spreads a block in the format of Clip over the selection from its upper left cell. Pieces beyond
// the selection are dropped, and cells for which the block has no piece keep their text. An empty
// block still splits into one empty piece, so it clears the first cell.
void FlexGrid::setClip(const QString& block)
{
    const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
    const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    const QStringList lines = block.split(QLatin1Char('\r'));
    for (int i = 0; i < lines.size() && r1 + i <= r2; ++i) {
        const QStringList pieces = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < pieces.size() && c1 + j <= c2; ++j)
            setTextMatrix(r1 + i, c1 + j, pieces[j]);
    }
}

QColor FlexGrid::cellForeColorAt(int row, int col) const
{
    return validCell(row, col) ? cell(row, col).fore : QColor();
}

void FlexGrid::setCellForeColorAt(int row, int col, const QColor& color)
{
    if (!validCell(row, col))
        return;
    cell(row, col).fore = color;
    refreshCell(row, col);
}

QColor FlexGrid::cellBackColorAt(int row, int col) const
{
    const QColor back = validCell(row, col) ? cell(row, col).back : QColor();
    // A cell without a colour of its own reports white here, while paintEvent fills it from the
    // palette.
    return back.isValid() ? back : QColor(255, 255, 255);
}

void FlexGrid::setCellBackColorAt(int row, int col, const QColor& color)
{
    if (!validCell(row, col))
        return;
    cell(row, col).back = color;
    refreshCell(row, col);
}

void FlexGrid::refreshCell(int row, int col)
{
    // Only a cell in view is repainted; the walk stops at the bottom and right edges, so
    // filling a large grid cell by cell stays cheap.
    const QSize view = viewport()->size();
    // Scrolled rows are added up here instead of through rowY, which would sum all heights down to
    // a distant row before its place outside the view was known.
    int y = fixedHeightPx();
    if (row < m_fixedRows) {
        y = rowY(row);
    } else {
        if (row < m_topRow)
            return;
        for (int r = m_topRow; r < row; ++r) {
            y += rowPx(r);
            if (y >= view.height())
                return;
        }
    }
    int x = fixedWidthPx();
    if (col < m_fixedCols) {
        x = colX(col);
    } else {
        if (col < m_leftCol)
            return;
        for (int c = m_leftCol; c < col; ++c) {
            x += colPx(c);
            if (x >= view.width())
                return;
        }
    }
    viewport()->update(QRect(x, y, colPx(col), rowPx(row)));
}

// ---- layout -------------------------------------------------------------------------------

int FlexGrid::tppX() const { return twips::perPixelX(this); }
int FlexGrid::tppY() const { return twips::perPixelY(this); }

// Each size is rounded to whole pixels by itself: 1000 twips at 15 twips per pixel give 67.
// Positions are sums of these rounded sizes, so drawing, hit testing and scrolling agree on where
// a cell begins.
int FlexGrid::colPx(int col) const { return int(std::lround(double(m_colWidth[std::size_t(col)]) / tppX())); }
int FlexGrid::rowPx(int row) const { return int(std::lround(double(m_rowHeight[std::size_t(row)]) / tppY())); }

int FlexGrid::ColWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colWidth[std::size_t(col)] : 0;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colWidth[std::size_t(col)] = std::max(twips, 0);
    updateScrollBars();
    viewport()->update();
}

int FlexGrid::RowHeight(int row) const
{
    return row >= 0 && row < m_rows ? m_rowHeight[std::size_t(row)] : 0;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    twips = std::max(twips, 0);
    // Row -1 stands for all rows and also sets the height that reshape gives to rows added later.
    // Other rows outside the grid are ignored.
    if (row == -1) {
        std::fill(m_rowHeight.begin(), m_rowHeight.end(), twips);
        m_defaultRowHeight = twips;
    } else if (row >= 0 && row < m_rows) {
        m_rowHeight[std::size_t(row)] = twips;
    } else {
        return;
    }
    updateScrollBars();
    scrollTo(m_topRow, m_leftCol);
    viewport()->update();
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colAlign[std::size_t(col)] : 0;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colAlign[std::size_t(col)] = alignment;
    viewport()->update();
}

int FlexGrid::fixedWidthPx() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        w += colPx(c);
    return w;
}

int FlexGrid::fixedHeightPx() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        h += rowPx(r);
    return h;
}

// Left edge of a column in viewport pixels. At most one of the last two loops runs: columns from
// m_leftCol on add up to the right, columns scrolled away count back to the left. With 50 pixels
// of fixed columns, widths of 40 and m_leftCol 3, column 1 lies at 50 - 40 - 40 = -30.
int FlexGrid::colX(int col) const
{
    int x = 0;
    if (col < m_fixedCols) {
        for (int c = 0; c < col; ++c)
            x += colPx(c);
        return x;
    }
    x = fixedWidthPx();
    for (int c = m_leftCol; c < col; ++c)
        x += colPx(c);
    for (int c = col; c < m_leftCol; ++c)
        x -= colPx(c);
    return x;
}

int FlexGrid::rowY(int row) const
{
    int y = 0;
    if (row < m_fixedRows) {
        for (int r = 0; r < row; ++r)
            y += rowPx(r);
        return y;
    }
    y = fixedHeightPx();
    for (int r = m_topRow; r < row; ++r)
        y += rowPx(r);
    for (int r = row; r < m_topRow; ++r)
        y -= rowPx(r);
    return y;
}

// Walks the rows as they appear on screen: the fixed ones, then those from m_topRow on, skipping
// rows scrolled away. A row of height 0 cannot be hit by a point inside the grid. A y above the
// viewport gives the first row shown, and one below the last row gives -1.
int FlexGrid::hitRow(int y) const
{
    int top = 0;
    for (int r = 0; r < m_fixedRows; ++r) {
        if (y < top + rowPx(r))
            return r;
        top += rowPx(r);
    }
    for (int r = m_topRow; r < m_rows; ++r) {
        if (y < top + rowPx(r))
            return r;
        top += rowPx(r);
    }
    return -1;
}

int FlexGrid::hitCol(int x) const
{
    int left = 0;
    for (int c = 0; c < m_fixedCols; ++c) {
        if (x < left + colPx(c))
            return c;
        left += colPx(c);
    }
    for (int c = m_leftCol; c < m_cols; ++c) {
        if (x < left + colPx(c))
            return c;
        left += colPx(c);
    }
    return -1;
}

int FlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    // The frame is added so that the position counts from the widget's edge rather than the
    // viewport's, as the mouse callbacks do too.
    return (contentsRect().left() + colX(col)) * tppX();
}

int FlexGrid::RowPos(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    return (contentsRect().top() + rowY(row)) * tppY();
}

// Computed back from the rounded pixels, so it can differ from the stored width: 1000 twips at 15
// per pixel become 67 pixels and are reported as 1005.
int FlexGrid::CellWidth() const { return validCell(m_row, m_col) ? colPx(m_col) * tppX() : 0; }
int FlexGrid::CellHeight() const { return validCell(m_row, m_col) ? rowPx(m_row) * tppY() : 0; }

int FlexGrid::Left() const { return twips::left(this); }
int FlexGrid::Top() const { return twips::top(this); }
int FlexGrid::Width() const { return twips::width(this); }
int FlexGrid::Height() const { return twips::height(this); }
void FlexGrid::setLeft(int t) { twips::setLeft(this, t); }
void FlexGrid::setTop(int t) { twips::setTop(this, t); }
void FlexGrid::setWidth(int t) { twips::setWidth(this, t); }
void FlexGrid::setHeight(int t) { twips::setHeight(this, t); }

void FlexGrid::SetFocus() { setFocus(Qt::OtherFocusReason); }

// ---- scrolling ----------------------------------------------------------------------------

QSize FlexGrid::dataAreaPx(bool* needV, bool* needH) const
{
    const QRect area = contentsRect();
    int totalW = 0, totalH = 0;
    for (int c = 0; c < m_cols; ++c)
        totalW += colPx(c);
    for (int r = 0; r < m_rows; ++r)
        totalH += rowPx(r);
    const int vbar = verticalScrollBar()->sizeHint().width();
    const int hbar = horizontalScrollBar()->sizeHint().height();
    // One bar can make the other necessary. With an area of 200 by 100, cells of 210 by 95 and
    // bars 16 thick, the height fits at first; the horizontal bar then leaves 84 pixels, so the
    // vertical one is needed too and 184 by 84 remain.
    bool v = totalH > area.height();
    bool h = totalW > area.width() - (v ? vbar : 0);
    if (h && !v)
        v = totalH > area.height() - hbar;
    if (needV)
        *needV = v;
    if (needH)
        *needH = h;
    return QSize(std::max(area.width() - (v ? vbar : 0), 0), std::max(area.height() - (h ? hbar : 0), 0));
}

// Finds the furthest scroll position by filling the view from the last row upwards. With 10 rows
// of 30 pixels and 100 available, rows 9, 8 and 7 fit and the result is 7. If even the last row is
// too tall, it is still returned; if there are no data rows, the result is m_fixedRows, so it can
// serve as an upper limit for clamping.
int FlexGrid::maxTopRow() const
{
    const int avail = dataAreaPx().height() - fixedHeightPx();
    int top = m_rows - 1;
    int sum = 0;
    for (int r = m_rows - 1; r >= m_fixedRows; --r) {
        sum += rowPx(r);
        if (sum > avail)
            break;
        top = r;
    }
    return std::max(top, m_fixedRows);
}

int FlexGrid::maxLeftCol() const
{
    const int avail = dataAreaPx().width() - fixedWidthPx();
    int left = m_cols - 1;
    int sum = 0;
    for (int c = m_cols - 1; c >= m_fixedCols; --c) {
        sum += colPx(c);
        if (sum > avail)
            break;
        left = c;
    }
    return std::max(left, m_fixedCols);
}

// Counts only rows that fit completely, so the result is 0 when the top row is taller than the
// space. The page step and the page keys therefore use at least 1.
int FlexGrid::visibleScrollRows() const
{
    const int avail = dataAreaPx().height() - fixedHeightPx();
    int n = 0, sum = 0;
    for (int r = m_topRow; r < m_rows; ++r) {
        sum += rowPx(r);
        if (sum > avail)
            break;
        ++n;
    }
    return n;
}

bool FlexGrid::rowIsVisible(int row) const
{
    if (row < 0 || row >= m_rows)
        return false;
    if (row < m_fixedRows)
        return true;
    return row >= m_topRow && rowY(row) + rowPx(row) <= dataAreaPx().height();
}

void FlexGrid::updateScrollBars()
{
    if (m_syncingBars)
        return;
    // Setting a bar's value calls back into scrollContentsBy, which must not treat it as scrolling
    // by the user.
    m_syncingBars = true;
    bool needV = false, needH = false;
    dataAreaPx(&needV, &needH);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The bars count rows and columns, not pixels, and their 0 is the first one that is not fixed.
    verticalScrollBar()->setRange(0, maxTopRow() - m_fixedRows);
    verticalScrollBar()->setPageStep(std::max(visibleScrollRows(), 1));
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    horizontalScrollBar()->setRange(0, maxLeftCol() - m_fixedCols);
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    m_syncingBars = false;
}

void FlexGrid::scrollTo(int topRow, int leftCol)
{
    topRow = std::clamp(topRow, m_fixedRows, maxTopRow());
    leftCol = std::clamp(leftCol, m_fixedCols, maxLeftCol());
    // Leaving here when nothing moved means that onScroll reports real changes only, and requests
    // beyond either end stay silent.
    if (topRow == m_topRow && leftCol == m_leftCol)
        return;
    m_topRow = topRow;
    m_leftCol = leftCol;
    m_syncingBars = true;
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    m_syncingBars = false;
    viewport()->update();
    if (onScroll)
        onScroll();
}

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // A row inside the grid but past the last useful position is accepted; scrollTo limits it to
    // maxTopRow.
    scrollTo(row, m_leftCol);
}

void FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= m_cols)
        return;
    scrollTo(m_topRow, col);
}

// Scrolls no further than needed to show the cell completely. A row above the view becomes the top
// row; a row below it is placed at the bottom, by going up from it while whole rows still fit.
// With 100 pixels available and rows of 30, showing row 12 makes row 10 the top. A row taller than
// the space becomes the top row itself. Columns work alike, and fixed ones need no scrolling.
void FlexGrid::ensureVisible(int row, int col)
{
    const QSize area = dataAreaPx();
    int top = m_topRow, left = m_leftCol;
    if (row >= m_fixedRows) {
        if (row < m_topRow) {
            top = row;
        } else if (rowY(row) + rowPx(row) > area.height()) {
            const int avail = area.height() - fixedHeightPx();
            int sum = rowPx(row);
            top = row;
            while (top - 1 >= m_fixedRows && sum + rowPx(top - 1) <= avail)
                sum += rowPx(--top);
        }
    }
    if (col >= m_fixedCols) {
        if (col < m_leftCol) {
            left = col;
        } else if (colX(col) + colPx(col) > area.width()) {
            const int avail = area.width() - fixedWidthPx();
            int sum = colPx(col);
            left = col;
            while (left - 1 >= m_fixedCols && sum + colPx(left - 1) <= avail)
                sum += colPx(--left);
        }
    }
    scrollTo(top, left);
}

// Turns the bar values back into a row and a column. The base class's pixel offsets are ignored,
// since scrolling goes by whole cells and the viewport is repainted.
void FlexGrid::scrollContentsBy(int, int)
{
    if (m_syncingBars)
        return;
    scrollTo(m_fixedRows + verticalScrollBar()->value(), m_fixedCols + horizontalScrollBar()->value());
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    scrollTo(m_topRow, m_leftCol);
}

void FlexGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::StyleChange)
        updateScrollBars();
}

// ---- painting -----------------------------------------------------------------------------

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    const QPalette& pal = palette();
    m_paintedCells = 0;

    // Only rows and columns that begin inside the viewport are collected, so the cost of painting
    // depends on the size of the view and not of the grid. The scrolled ones follow directly after
    // the fixed ones, as in hitRow and hitCol.
    struct Span { int index, pos, size; };
    std::vector<Span> rows, cols;
    int y = 0;
    for (int r = 0; r < m_fixedRows && y < area.height(); ++r) {
        rows.push_back({r, y, rowPx(r)});
        y += rowPx(r);
    }
    for (int r = m_topRow; r < m_rows && y < area.height(); ++r) {
        rows.push_back({r, y, rowPx(r)});
        y += rowPx(r);
    }
    int x = 0;
    for (int c = 0; c < m_fixedCols && x < area.width(); ++c) {
        cols.push_back({c, x, colPx(c)});
        x += colPx(c);
    }
    for (int c = m_leftCol; c < m_cols && x < area.width(); ++c) {
        cols.push_back({c, x, colPx(c)});
        x += colPx(c);
    }

    const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
    const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    const QColor fixedBack = pal.color(QPalette::Button);
    const QColor fixedLine = pal.color(QPalette::Shadow);
    const QColor dataBack = pal.color(QPalette::Base);
    const QColor dataLine(192, 192, 192);
    p.setFont(font());

    for (const Span& rs : rows) {
        for (const Span& cs : cols) {
            const int r = rs.index, c = cs.index;
            const QRect rect(cs.pos, rs.pos, cs.size, rs.size);
            if (rect.isEmpty())
                continue;
            ++m_paintedCells;
            const Cell& cl = cell(r, c);
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            const bool current = r == m_row && c == m_col;
            // The current cell belongs to the selection but keeps its own colours, which sets it
            // apart from the highlighted cells. Fixed cells are not highlighted even if the
            // selection reaches over them.
            const bool selected = !fixed && !current && r >= r1 && r <= r2 && c >= c1 && c <= c2;
            QColor back = selected ? pal.color(QPalette::Highlight)
                                   : (cl.back.isValid() ? cl.back : (fixed ? fixedBack : dataBack));
            QColor fore = selected ? pal.color(QPalette::HighlightedText)
                                   : (cl.fore.isValid() ? cl.fore : pal.color(fixed ? QPalette::ButtonText : QPalette::Text));
            p.fillRect(rect, back);
            p.setPen(fixed ? fixedLine : dataLine);
            // Each cell draws only its right and bottom edge, so neighbours share a line one pixel
            // wide instead of doubling it.
            p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
            p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
            if (!cl.text.isEmpty()) {
                p.setPen(fore);
                const QRect inner = rect.adjusted(3, 0, -4, -1);
                p.drawText(inner, int(alignmentOf(m_colAlign[std::size_t(c)], cl.text)) | Qt::TextSingleLine, cl.text);
            }
            if (current && !fixed && hasFocus()) {
                // The light focus frame of the original grid: a dotted line inside the cell.
                // Drawn by hand because some styles (Fusion) draw no focus frame for a
                // plain widget, which would leave the user without a visible current cell.
                QPen focusPen(fore);
                focusPen.setStyle(Qt::DotLine);
                p.setPen(focusPen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect.adjusted(1, 1, -3, -3));
            }
        }
    }
}

// ---- keyboard -----------------------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    QPointer<FlexGrid> self(this);
    int code = keyCodeOf(event->key());
    const int shift = shiftOf(event->modifiers());
    if (code != 0 && onKeyDown) {
        // The handler receives the code by reference: setting it to 0 swallows the key, and
        // another code is carried out by the switch below in place of the pressed one.
        onKeyDown(code, shift);
        if (!self)
            return;
        if (code == 0) {
            event->accept();
            return;
        }
    }

    const bool extend = shift & 1;
    const bool ctrl = shift & 2;
    // With Shift the movement starts from the selection's end and the current cell stays as its
    // anchor; without it, from the current cell.
    int r = extend ? m_rowSel : m_row;
    int c = extend ? m_colSel : m_col;
    bool move = true;
    switch (code) {
    case key::Up: --r; break;
    case key::Down: ++r; break;
    case key::Left: --c; break;
    case key::Right: ++c; break;
    case key::PageDown:
    case key::PageUp: {
        const int page = std::max(visibleScrollRows(), 1) * (code == key::PageDown ? 1 : -1);
        r += page;
        // The view is moved by a page before the cell is, so the cell tends to keep its place on
        // the screen; ensureVisible alone would scroll just far enough to show it.
        scrollTo(m_topRow + page, m_leftCol);
        break;
    }
    case key::Home:
        c = m_fixedCols;
        if (ctrl)
            r = m_fixedRows;
        break;
    case key::End:
        c = m_cols - 1;
        if (ctrl)
            r = m_rows - 1;
        break;
    default:
        move = false;
    }
    if (move) {
        // A grid without data cells has no valid target, and clamping would get a lower limit
        // above the upper one. The key still counts as handled.
        if (m_rows > m_fixedRows && m_cols > m_fixedCols) {
            r = std::clamp(r, m_fixedRows, m_rows - 1);
            c = std::clamp(c, m_fixedCols, m_cols - 1);
            if (extend)
                setSelectionEnd(r, c, true);
            else
                moveCurrent(r, c, true);
        }
        event->accept();
        return;
    }

    // A typed character. Control characters other than Backspace, Enter and ESC, and keys
    // typed with Ctrl or Alt, are shortcuts, not text.
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    typeText(text);
    event->accept();
}

void FlexGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is used; text still being composed is not shown or reported.
    typeText(event->commitString());
    event->accept();
}

void FlexGrid::typeText(const QString& text)
{
    QPointer<FlexGrid> self(this);
    // Whole code points are used so that a character outside the basic plane, stored as two units
    // in a QString, reaches onKeyPress as one.
    const QList<uint> chars = text.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const uint ch = chars[i];
        if ((ch < 32 && ch != 8 && ch != 13 && ch != 27) || ch == 127)
            continue;   // shortcuts and the Delete key are not text
        int ascii = int(ch);
        if (onKeyPress) {
            onKeyPress(ascii);
            if (!self)
                return;
        }
        // A handler that opened an editor took the focus: the rest of the text (several
        // characters committed at once by an input method) goes on into that editor.
        QWidget* focus = QApplication::focusWidget();
        // If "abc" is committed and the handler for "a" moves the focus to an editor, "bc" goes
        // there in one event. After the last character there is nothing to pass on.
        if (i + 1 < chars.size() && focus && focus != this) {
            QInputMethodEvent rest;
            rest.setCommitString(QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + i + 1),
                                                   chars.size() - i - 1));
            QApplication::sendEvent(focus, &rest);
            return;
        }
    }
}

// ---- mouse and focus ----------------------------------------------------------------------

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    QPointer<FlexGrid> self(this);
    const QPoint pos = event->position().toPoint();
    const int shift = shiftOf(event->modifiers());
    if (event->button() == Qt::LeftButton) {
        const int r = hitRow(pos.y()), c = hitCol(pos.x());
        // A point past the last row or column gives -1 and fails this test, as do the fixed cells.
        // Such a press neither moves the current cell nor starts a drag, but onMouseDown is still
        // told about it.
        if (r >= m_fixedRows && c >= m_fixedCols) {
            if (shift & 1)
                setSelectionEnd(r, c, true);
            else
                moveCurrent(r, c, true);
            if (!self)
                return;
            m_dragging = true;
        }
    }
    if (onMouseDown)
        onMouseDown(buttonOf(event->button()), shift, (contentsRect().left() + pos.x()) * tppX(),
                    (contentsRect().top() + pos.y()) * tppY());
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    // The last two conditions guarantee that data cells exist, which the clamping below needs for
    // its limits to be in order.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || m_rows <= m_fixedRows || m_cols <= m_fixedCols)
        return;
    const QPoint pos = event->position().toPoint();
    const QSize area = dataAreaPx();
    int r, c;
    // Outside the data area the target is the next row beyond the edge, and setSelectionEnd
    // scrolls it into view: with top row 5 and 4 whole rows visible, a pointer below gives row 9.
    // Each mouse movement out there thus scrolls a step further. Space below the last row counts
    // as the last row.
    if (pos.y() < fixedHeightPx())
        r = m_topRow - 1;
    else if (pos.y() >= area.height())
        r = m_topRow + visibleScrollRows();
    else
        r = hitRow(pos.y()) < 0 ? m_rows - 1 : hitRow(pos.y());
    if (pos.x() < fixedWidthPx())
        c = m_leftCol - 1;
    else if (pos.x() >= area.width())
        c = hitCol(area.width() - 1) < 0 ? m_cols - 1 : hitCol(area.width() - 1) + 1;
    else
        c = hitCol(pos.x()) < 0 ? m_cols - 1 : hitCol(pos.x());
    r = std::clamp(r, m_fixedRows, m_rows - 1);
    c = std::clamp(c, m_fixedCols, m_cols - 1);
    setSelectionEnd(r, c, true);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    const QPoint pos = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), (contentsRect().left() + pos.x()) * tppX(),
                  (contentsRect().top() + pos.y()) * tppY());
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QPointer<FlexGrid> self(this);
    const QPoint pos = event->position().toPoint();
    const int r = hitRow(pos.y()), c = hitCol(pos.x());
    if (r >= m_fixedRows && c >= m_fixedCols) {
        // Qt delivers the second press of a double click here and not to mousePressEvent, so the
        // cell is made current before onDblClick runs. Shift is not considered, and a selection
        // collapses.
        moveCurrent(r, c, true);
        if (!self)
            return;
    }
    if (onDblClick)
        onDblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // A popup such as a menu takes the focus only for a while, so its coming and going is not
    // reported. The repaint happens in either case, because the focus frame depends on hasFocus().
    if (event->reason() != Qt::PopupFocusReason && onGotFocus)
        onGotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    if (event->reason() != Qt::PopupFocusReason && onLostFocus)
        onLostFocus();
}
