#include "grid_clipboard_text.h"

#include "trim_text.h"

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

// A lone LF left at the start of a line is a trailing line end; after a TAB it ends the line's
// last cell, which is empty (as CR LF there does).
bool endsPaste(QStringView rest, bool afterTab)
{
    if (rest.isEmpty() || (rest == u"\n" && !afterTab))
        return true;
    for (QChar ch : rest)
        if (ch != QLatin1Char(' '))
            return false;
    return true;
}

// Walks the text as a paste lays it out and hands each piece to `put` with its row and column
// offsets from the starting cell.
template <class Put>
void walkPaste(const QString& text, Put put)
{
    QString all = text;
    all.replace(QChar(0), QLatin1Char(' '));
    int r = 0, c = 0;
    qsizetype pos = 0;
    while (!endsPaste(QStringView(all).mid(pos), c > 0)) {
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
        c = 0;
    }
}

}  // namespace

std::vector<PastedCell> pasteCells(const QString& text, int row, int col, int rows, int cols)
{
    std::vector<PastedCell> cells;
    walkPaste(text, [&](int dr, int dc, QStringView piece) {
        if (row + dr <= rows - 1 && col + dc <= cols - 1)
            cells.push_back({row + dr, col + dc, piece.toString()});
    });
    return cells;
}

int pastedRowCount(const QString& text)
{
    int count = 0;
    walkPaste(text, [&](int dr, int, QStringView piece) {
        if (dr + 1 > count && !piece.isEmpty() && !NoSpc(piece.toString()).isEmpty())
            count = dr + 1;
    });
    return count;
}

}  // namespace gridclip
