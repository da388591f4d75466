// The Edit menu's row commands on a full cut list: 6000 rows of a 7-column grid (the plate
// list's shape), through the grid's own cell access as the form runs them. Prints the time of
// the sort for a few key patterns and of an insert and a delete that move every row.
//
//   edit_bench            (runs offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <cstdio>
#include <functional>
#include <random>

#include "bench_support.h"
#include "edit_commands.h"
#include "flex_grid.h"

namespace {

constexpr int kRows = 6000;
constexpr int kCols = 6;

void fill(FlexGrid& grid, const std::function<QString(int row)>& key, const std::function<QString(int row)>& mark)
{
    for (int r = 1; r <= kRows; ++r) {
        grid.setTextMatrix(r, 1, mark(r));
        grid.setTextMatrix(r, 2, key(r));
        for (int c = 3; c <= kCols; ++c)
            grid.setTextMatrix(r, c, QString::number(r * c));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    FlexGrid grid;
    grid.setCols(kCols + 1);
    grid.setRows(kRows + 1);
    grid.resize(800, 600);
    grid.show();
    const editcmd::CellReader cell = [&](int r, int c) { return grid.TextMatrix(r, c); };
    const editcmd::CellWriter write = [&](int r, int c, const QString& t) { grid.setTextMatrix(r, c, t); };

    std::mt19937 random(1);
    struct Case {
        const char* name;
        editcmd::SortRule rule;
        std::function<QString(int)> key;
        std::function<QString(int)> mark;
    };
    const Case cases[] = {
        {"plate, random thicknesses", editcmd::SortRule::Thickness,
         [&](int) { return QString::number(1 + random() % 40); }, [](int r) { return QString("P%1").arg(r); }},
        {"plate, descending", editcmd::SortRule::Thickness, [](int r) { return QString::number(kRows - r); },
         [](int r) { return QString("P%1").arg(r); }},
        {"plate, one thickness, marks descending", editcmd::SortRule::Thickness, [](int) { return QString("9"); },
         [](int r) { return QString("P%1").arg(kRows - r, 5, 10, QChar('0')); }},
        {"bar, random sections", editcmd::SortRule::SectionSize,
         [&](int) { return QString("%1*%2").arg(10 + random() % 50).arg(1 + random() % 9); },
         [](int r) { return QString("B%1").arg(r); }},
    };
    for (const Case& c : cases) {
        fill(grid, c.key, c.mark);
        const double ms = bench::timed([&] { editcmd::sortRows(c.rule, cell, write, kRows, kCols); });
        std::printf("sort %-40s %8.1f ms\n", c.name, ms);
    }

    fill(grid, [](int r) { return QString::number(r); }, [](int r) { return QString("P%1").arg(r); });
    grid.setTextMatrix(kRows, 1, QString());
    const double insertMs = bench::timed([&] {
        editcmd::insertRow(editcmd::planInsert(cell, kRows, 1), cell, write, kCols);
    });
    std::printf("insert at row 1 of %d rows                     %8.1f ms\n", kRows - 1, insertMs);
    const double deleteMs = bench::timed([&] {
        editcmd::deleteRows(editcmd::planDelete(cell, kRows, 1, 1), cell, write, kCols);
    });
    std::printf("delete row 1 of %d rows                        %8.1f ms\n", kRows - 1, deleteMs);
    return 0;
}
