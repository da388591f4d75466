/*
 * Implements inserting, deleting and sorting grid rows through cell read and write callbacks,
 * along with the texts for the menu and messages. Insert and delete work in two steps: a plan
 * function reads the grid and fixes the row range, then a second function moves the cells, so the
 * grid must not change in between. Sorting first works out an order on compact keys and then
 * rewrites only the rows that move. Column 0 is never written.
 */
#include "edit_commands.h"

#include <QHash>
#include <algorithm>

#include "number_text.h"
#include "stock_matching.h"
#include "trim_text.h"

namespace editcmd {

namespace {

// Column 1 alone decides: a row with data only in other columns counts as empty here.
bool isFilled(const CellReader& cell, int row) { return !NoSpc(cell(row, 1)).isEmpty(); }

void copyRow(const CellReader& cell, const CellWriter& write, int from, int to, int dataCols)
{
    for (int c = 1; c <= dataCols; ++c)
        write(to, c, cell(from, c));
}

void emptyRow(const CellWriter& write, int row, int dataCols)
{
    for (int c = 1; c <= dataCols; ++c)
        write(row, c, QString());
}

QString fullWidthDigits(int value)
{
    QString text = QString::number(value);
    // Shifts "0" to "9" onto the full-width digits that start at U+FF10, so 6000 becomes "６０００".
    for (QChar& ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ch = QChar(ch.unicode() - u'0' + 0xFF10);
    return text;
}

}  // namespace

int lastFilledRow(const CellReader& cell, int from, int to)
{
    for (int r = to; r >= from; --r)
        if (isFilled(cell, r))
            return r;
    return 0;
}

InsertPlan planInsert(const CellReader& cell, int dataRows, int currentRow)
{
    InsertPlan plan;
    plan.row = currentRow;
    plan.lastFilled = lastFilledRow(cell, currentRow, dataRows);
    // With the last data row filled, shifting down would push its content off the grid. The next
    // test catches the 0 that lastFilledRow returns when it finds nothing.
    if (plan.lastFilled == dataRows)
        plan.outcome = InsertOutcome::Refused;
    else if (plan.lastFilled < currentRow)
        plan.outcome = InsertOutcome::Nothing;
    else
        plan.outcome = InsertOutcome::Done;
    return plan;
}

void insertRow(const InsertPlan& plan, const CellReader& cell, const CellWriter& write, int dataCols)
{
    if (plan.outcome != InsertOutcome::Done)
        return;
    // Runs from the bottom up so that no row is overwritten before it has been copied. With row 3
    // current and row 5 last filled, 5, 4 and 3 go to 6, 5 and 4.
    for (int r = plan.lastFilled; r >= plan.row; --r)
        copyRow(cell, write, r, r + 1, dataCols);
    emptyRow(write, plan.row, dataCols);
}

DeletePlan planDelete(const CellReader& cell, int dataRows, int currentRow, int selectionEndRow)
{
    DeletePlan plan;
    plan.first = std::min(currentRow, selectionEndRow);
    plan.last = std::max(currentRow, selectionEndRow);
    // When nothing is filled below the selection the scan returns 0, and the maximum keeps the
    // range ending at the selection, so no row moves.
    plan.lastFilled = std::max(plan.last, lastFilledRow(cell, plan.last + 1, dataRows));
    return plan;
}

void deleteRows(const DeletePlan& plan, const CellReader& cell, const CellWriter& write, int dataCols)
{
    const int moved = plan.lastFilled - plan.last;
    // Deleting rows 3 to 4 with row 7 last filled moves 5, 6 and 7 to 3, 4 and 5, then empties 6
    // and 7. The ascending order reads each source row before it is overwritten.
    for (int i = 0; i < moved; ++i)
        copyRow(cell, write, plan.last + 1 + i, plan.first + i, dataCols);
    for (int r = plan.first + moved; r <= plan.lastFilled; ++r)
        emptyRow(write, r, dataCols);
}

QString sortCaption(SortRule rule)
{
    switch (rule) {
    case SortRule::Thickness: return QStringLiteral("板厚で整列(&A)");
    case SortRule::SectionSize: return QStringLiteral("棒径で整列(&A)");
    case SortRule::None: break;
    }
    return QString();
}

int sortedRowCount(const CellReader& cell, int dataRows)
{
    // Sorting ends at the first row whose column 2 is blank; rows below it keep their places even
    // when filled.
    for (int r = 1; r <= dataRows; ++r)
        if (NoSpc(cell(r, 2)).isEmpty())
            return r - 1;
    return dataRows;
}

namespace {

// What the comparison needs of a row, read once. Texts are replaced by numbers that compare
// the same way: equal key texts share a number, and marks are ranked in code-unit order.
struct SortKey {
    double a = 0;
    double b = 0;
    // Numbered by first appearance, so it is good only for testing equality, not for ordering.
    int text = 0;
    int mark = 0;
    int row = 0;
};

// Whether row j (key x) must come after row k (key y).
inline bool comesAfter(const SortKey& x, const SortKey& y)
{
    if (x.a != y.a)
        return x.a > y.a;
    if (x.b != y.b)
        return x.b > y.b;
    // Marks count only between identical key texts, so "6" and "6.0" are never exchanged. This is
    // no strict weak ordering: "6" with mark B and "6" with mark A are ordered, yet both tie with
    // a "6.0" between them. std::sort requires such an ordering, so it cannot take this
    // comparison.
    return x.text == y.text && x.mark > y.mark;
}

}  // namespace

std::vector<int> sortOrder(const CellReader& cell, int rowCount, SortRule rule)
{
    const std::size_t n = std::size_t(std::max(rowCount, 0));
    std::vector<SortKey> keys(n);
    std::vector<QString> marks(n);
    QHash<QString, int> texts;
    for (std::size_t i = 0; i < n; ++i) {
        SortKey& k = keys[i];
        k.row = int(i) + 1;
        const QString key = cell(k.row, 2);
        if (rule == SortRule::SectionSize) {
            k.a = numtext::readNumber(LeftOfStar(key));
            k.b = numtext::readNumber(RightOfStar(key));
        } else {
            // b stays 0 in every key here, so the second comparison never decides.
            k.a = numtext::readNumber(key);
        }
        auto known = texts.constFind(key);
        if (known == texts.constEnd())
            known = texts.insert(key, int(texts.size()));
        k.text = known.value();
        marks[i] = cell(k.row, 1);
    }
    std::vector<QString> ranked = marks;
    std::sort(ranked.begin(), ranked.end());
    ranked.erase(std::unique(ranked.begin(), ranked.end()), ranked.end());
    // The rank is the position among the distinct sorted marks: B, A, B gives 1, 0, 1.
    for (std::size_t i = 0; i < n; ++i)
        keys[i].mark = int(std::lower_bound(ranked.begin(), ranked.end(), marks[i]) - ranked.begin());

    // The exchange loops, exchanging the rows' keys instead of their cells.
    if (rule != SortRule::None) {
        // Written as j + 1 < n because n - 1 would wrap around for an empty list.
        for (std::size_t j = 0; j + 1 < n; ++j) {
            SortKey atJ = keys[j];
            for (std::size_t k = j + 1; k < n; ++k)
                if (comesAfter(atJ, keys[k]))
                    std::swap(atJ, keys[k]);
            keys[j] = atJ;
        }
    }
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = keys[i].row;
    return order;
}

int sortRows(SortRule rule, const CellReader& cell, const CellWriter& write, int dataRows, int dataCols)
{
    const int n = sortedRowCount(cell, dataRows);
    const std::vector<int> order = sortOrder(cell, n, rule);
    // All cells are copied before the first write, since a written row may be the source of a
    // later one.
    std::vector<QString> cells;
    cells.reserve(std::size_t(n) * std::size_t(dataCols));
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= dataCols; ++c)
            cells.push_back(cell(r, c));
    for (int r = 1; r <= n; ++r) {
        const int from = order[std::size_t(r - 1)];
        if (from == r)
            continue;
        // The copy is laid out row by row from 0: with 6 columns, row 3 column 2 is element 2 * 6
        // + 1 = 13.
        for (int c = 1; c <= dataCols; ++c)
            write(r, c, cells[std::size_t(from - 1) * std::size_t(dataCols) + std::size_t(c - 1)]);
    }
    return n;
}

QString capacityText(int dataRows)
{
    return QStringLiteral("最大データ数＝") + fullWidthDigits(dataRows) + QStringLiteral("です。これ以上挿入できません。");
}

QString pasteOverflowText(int rowsLeftOut)
{
    return QStringLiteral("貼り付けるデータが最終行を超えたため、") + fullWidthDigits(rowsLeftOut) +
           QStringLiteral("行分は貼り付けられませんでした。");
}

}  // namespace editcmd
