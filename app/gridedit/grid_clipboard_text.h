#pragma once
// GridClipboardText: a block of grid cells as plain text on the clipboard.
//
//  - Copy form: the block's rows from top to bottom joined by one CR (no LF, nothing after the
//    last row); within a row the cells from left to right joined by one TAB.
//  - Paste: every NUL becomes a blank first. TAB ends a cell and moves one column right; CR,
//    CR LF or a lone LF ends a cell and moves to the next row, back to the starting column (so
//    spreadsheet text with CR LF and text from programs that end lines with LF paste alike).
//    The text after the last separator is the last cell. The walk stops when the rest is empty,
//    blanks only or, at the start of a line, a single LF, so a trailing line end adds no empty
//    row; after a TAB a last LF ends the line's empty last cell, as CR LF does. A cell that
//    falls beyond the grid's last row or column is dropped and the walk goes on.

#include <QString>
#include <functional>
#include <vector>

namespace gridclip {

// The copy form of rows r1..r2 by columns c1..c2, with the cell texts from `cell`.
QString copyText(int r1, int r2, int c1, int c2, const std::function<QString(int row, int col)>& cell);

struct PastedCell {
    int row;
    int col;
    QString text;
    bool operator==(const PastedCell&) const = default;
};

// The cells a paste of `text` writes, in order, starting at (row, col) of a grid with `rows`
// rows and `cols` columns.
std::vector<PastedCell> pasteCells(const QString& text, int row, int col, int rows, int cols);

// How many rows a paste of `text` lays out from its starting row, those beyond the grid
// included, up to the last row that holds text: empty or blank lines at the end count for
// nothing (0 for a text that pastes nothing).
int pastedRowCount(const QString& text);

}  // namespace gridclip
