/*
 * Converts between a block of grid cells and clipboard text, with tabs between columns and line
 * ends between rows. Copying separates rows with CR alone, while pasting accepts CR, LF or CR LF.
 * Neither touches a grid: cells come from a callback and go back as a list for the caller to
 * apply.
 */
#include "grid_clipboard_text.h"

namespace gridclip {

QString copyText(int r1, int r2, int c1, int c2, const std::function<QString(int, int)>& cell)
{
    QString text;
    for (int r = r1; r <= r2; ++r) {
        if (r > r1)
            text += QLatin1Char('\r');
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                text += QLatin1Char('\t');
            text += cell(r, c);
        }
    }
    return text;
}

namespace {

// Ends the paste at a trailing line end or at trailing spaces, so "a" followed by a tab and
// nothing more yields one cell and leaves its neighbour alone.
bool endsPaste(QStringView rest)
{
    if (rest.isEmpty() || rest == u"\n")
        return true;
    for (QChar ch : rest)
        if (ch != QLatin1Char(' '))
            return false;
    return true;
}

}  // namespace

std::vector<PastedCell> pasteCells(const QString& text, int row, int col, int rows, int cols)
{
    QString all = text;
    all.replace(QChar(0), QLatin1Char(' '));
    std::vector<PastedCell> cells;
    auto put = [&](int r, int c, QStringView piece) {
        // Cells beyond the last row or column are dropped while parsing goes on, because the next
        // line starts again at the first pasted column.
        if (r <= rows - 1 && c <= cols - 1)
            cells.push_back({r, c, piece.toString()});
    };

    int r = row, c = col;
    qsizetype pos = 0;
    while (!endsPaste(QStringView(all).mid(pos))) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != QLatin1Char('\t') && all[end] != QLatin1Char('\r') &&
               all[end] != QLatin1Char('\n'))
            ++end;
        put(r, c, QStringView(all).mid(pos, end - pos));
        if (end == all.size())
            break;
        const QChar separator = all[end];
        pos = end + 1;
        if (separator == QLatin1Char('\t')) {
            ++c;
            continue;
        }
        if (separator == QLatin1Char('\r') && pos < all.size() && all[pos] == QLatin1Char('\n'))
            ++pos;   // CR LF is one line end
        ++r;
        c = col;
    }
    return cells;
}

}  // namespace gridclip
