#pragma once
// FlexGrid: the flexible grid of the forms — a table of text cells with fixed header rows and
// columns, a current cell and a selected block, and no editing of its own (the forms float a
// text box or a combo box over the current cell).
//
// Contract:
//  - Cells hold text only. Rows and columns are counted from 0; the first FixedRows rows and
//    FixedCols columns are the fixed (header) area and are never made current by the user.
//    Code may make any cell current.
//  - The current cell (Row, Col) is the anchor of the selection; (RowSel, ColSel) is the other
//    corner. Setting Row or Col collapses the selection onto the current cell.
//  - Events are plain callbacks, called synchronously, in this order when the current cell
//    changes (by keyboard, mouse or code): onLeaveCell while Row/Col still hold the old cell,
//    then the change, then onRowColChange. Neither is called when the value stays the same.
//    onScroll follows every change of TopRow or LeftCol. A right-button press never moves the
//    current cell. A left press: focus (onGotFocus) first, then the cell change, then
//    onMouseDown. Keys: onKeyDown (a key code set to 0 swallows the key), then the grid's own
//    movement, then onKeyPress for a typed character (which the handler may set to 0).
//    Tab and Shift+Tab are left to the form's tab order.
//  - Geometry is in twips (1440 to the inch): ColWidth, RowHeight, CellLeft/Top/Width/Height
//    and ColPos/RowPos are relative to the grid's outer top-left corner; Left/Top/Width/Height
//    give the grid's place in its parent. The grid scrolls by whole rows and whole columns.
//  - Only the visible cells are painted, so a grid of thousands of rows costs no more to show
//    than one screenful.
//
// Alignment values of ColAlignment: 0..8 = left/centre/right × top/centre/bottom
// (1 left centre, 4 centre centre, 7 right centre), 9 general (numbers right, text left).

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <functional>
#include <vector>

class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Shape. Changing Rows or Cols keeps the texts of the cells that remain. A grid may have
    // no rows beyond its fixed ones (a list with only its header row); fewer rows than fixed
    // rows lower the fixed rows with them (columns alike).
    int Rows() const { return m_rows; }
    void setRows(int rows);
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // Current cell, selection and scroll position. Values out of range are ignored.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);   // clamped to the rows that can scroll to the top
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);

    // Texts. Clip is the selected block: cells joined by TAB, rows by CR, nothing trailing.
    // Assigning Clip fills the selected block from its top-left cell; pieces beyond the block
    // are dropped, cells without a piece keep their text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Clip() const;
    void setClip(const QString& block);

    // Text colour: of the current cell, or of any cell without moving the current cell.
    // An invalid colour stands for the default (the window-text colour).
    QColor CellForeColor() const { return cellForeColorAt(m_row, m_col); }
    void setCellForeColor(const QColor& color) { setCellForeColorAt(m_row, m_col, color); }
    QColor cellForeColorAt(int row, int col) const;
    void setCellForeColorAt(int row, int col, const QColor& color);

    // Background colour: of the current cell, or of any cell without moving the current cell.
    // A cell whose background was never set (or was set to an invalid colour) reads white,
    // RGB(255, 255, 255), the default background, and is drawn in the default colours. The
    // selected block is drawn highlighted over it. Changing Rows or Cols keeps the colours of
    // the cells that remain.
    QColor CellBackColor() const { return cellBackColorAt(m_row, m_col); }
    void setCellBackColor(const QColor& color) { setCellBackColorAt(m_row, m_col, color); }
    QColor cellBackColorAt(int row, int col) const;
    void setCellBackColorAt(int row, int col, const QColor& color);

    // Column and row layout, in twips. setRowHeight(-1, h) sets every row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int ColPos(int col) const;   // left edge of the column as scrolled now
    int RowPos(int row) const;   // top edge of the row as scrolled now

    // The current cell as it lies now (scrolled), relative to the grid.
    int CellLeft() const { return ColPos(m_col); }
    int CellTop() const { return RowPos(m_row); }
    int CellWidth() const;
    int CellHeight() const;

    // The grid in its parent, in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);

    void SetFocus();

    // Scrolls so that the cell is in view, as the user's moves do (setting Row and Col from
    // code does not scroll).
    void scrollIntoView(int row, int col) { ensureVisible(row, col); }

    // Whole scrolling rows that fit below the fixed rows now, and whether a row is in view.
    int visibleScrollRows() const;
    bool rowIsVisible(int row) const;

    // Events (see the contract above). Mouse buttons: 1 left, 2 right, 4 middle; shift state:
    // 1 Shift, 2 Ctrl, 4 Alt; x and y in twips from the grid's top-left corner.
    std::function<void()> onLeaveCell;
    std::function<void()> onRowColChange;
    std::function<void()> onSelChange;
    std::function<void()> onScroll;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void()> onDblClick;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;

    // Cells drawn by the last paint (for checking that only the visible part is painted).
    int paintedCellCount() const { return m_paintedCells; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    struct Cell {
        QString text;
        QColor fore;
        QColor back;   // invalid: the default background
    };

    bool validCell(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    Cell& cell(int row, int col) { return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)]; }
    const Cell& cell(int row, int col) const { return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)]; }
    void reshape(int rows, int cols);

    int tppX() const;
    int tppY() const;
    int colPx(int col) const;
    int rowPx(int row) const;
    int fixedWidthPx() const;
    int fixedHeightPx() const;
    int colX(int col) const;   // in the viewport, as scrolled
    int rowY(int row) const;
    int hitRow(int y) const;   // -1 below the last row
    int hitCol(int x) const;

    // The data area size the scroll bars leave, computed from the widget's own size so that it
    // is right before the grid is first shown.
    QSize dataAreaPx(bool* needV = nullptr, bool* needH = nullptr) const;
    int maxTopRow() const;
    int maxLeftCol() const;
    void updateScrollBars();
    void scrollTo(int topRow, int leftCol);
    void ensureVisible(int row, int col);

    void moveCurrent(int row, int col, bool byUser);
    void typeText(const QString& text);
    void setSelectionEnd(int row, int col, bool byUser);
    void refreshCell(int row, int col);

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_topRow = 1;
    int m_leftCol = 1;
    std::vector<Cell> m_cells;
    std::vector<int> m_colWidth;    // twips
    std::vector<int> m_colAlign;
    std::vector<int> m_rowHeight;   // twips
    int m_defaultColWidth = 960;
    int m_defaultRowHeight = 240;
    bool m_dragging = false;
    bool m_syncingBars = false;
    int m_paintedCells = 0;
};
