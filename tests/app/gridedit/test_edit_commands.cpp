/*
 * Tests the row commands of the grid: insert, delete and sort, plus their messages. The commands
 * know the grid only through a reader and a writer for single cells, which a small in-memory table
 * supplies here. Insert and delete first make a plan by reading and then carry it out, so both
 * calls must see the same cells. Sort works in one call and is also compared with a plain exchange
 * sort run straight on the cells.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <random>
#include <vector>

#include "edit_commands.h"
#include "number_text.h"
#include "stock_matching.h"

using editcmd::InsertOutcome;
using editcmd::SortRule;

namespace {

// A grid's data cells (rows 1 ... rows, columns 1 ... cols) with the row commands' accessors.
struct Table {
    // One extra row and column let the indexes count from 1. With 6 rows and 2 columns there are
    // 21 cells, and cell (2, 1) lies at 2 * 3 + 1 = 7.
    Table(int rows, int cols) : rows(rows), cols(cols), cells(std::size_t((rows + 1) * (cols + 1))) {}

    QString& at(int r, int c) { return cells[std::size_t(r * (cols + 1) + c)]; }
    // Rows from the top: a text is the row's cells joined by "|" ("A|9" fills columns 1 and 2).
    static Table of(int rows, int cols, const QStringList& top)
    {
        // Rows not given stay empty, and so does a row given as "", which splits into a single
        // empty piece.
        Table t(rows, cols);
        for (int r = 1; r <= top.size(); ++r) {
            const QStringList texts = top[r - 1].split('|');
            for (int c = 1; c <= texts.size(); ++c)
                t.at(r, c) = texts[c - 1];
        }
        return t;
    }
    // An empty row of two columns reads "|", the form used in the expected lists.
    QString row(int r) const
    {
        QStringList texts;
        for (int c = 1; c <= cols; ++c)
            texts.append(cells[std::size_t(r * (cols + 1) + c)]);
        return texts.join('|');
    }
    // Column 1 of every row.
    QStringList marks() const
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out.append(cells[std::size_t(r * (cols + 1) + 1)]);
        return out;
    }
    editcmd::CellReader reader()
    {
        // The accessors refer to this very table, so it must outlive them, and a copy needs its
        // own. A command that strays outside the data cells, into row 0 for example, is reported
        // with the position it asked for.
        return [this](int r, int c) {
            EXPECT_TRUE(r >= 1 && r <= rows && c >= 1 && c <= cols) << "read (" << r << "," << c << ")";
            // Only reads through this accessor are counted; at, row and marks leave the number
            // alone.
            ++reads;
            return at(r, c);
        };
    }
    editcmd::CellWriter writer()
    {
        return [this](int r, int c, const QString& text) {
            EXPECT_TRUE(r >= 1 && r <= rows && c >= 1 && c <= cols) << "write (" << r << "," << c << ")";
            at(r, c) = text;
        };
    }

    int rows, cols;
    std::vector<QString> cells;
    long reads = 0;
};

TEST(EditCommands, InsertRow)
{
    struct Case {
        const char* name;
        QStringList before;
        int current;
        // A row is filled when column 1 holds more than blanks. Rows from the current one to the
        // last filled one move down by one. Done means they can move, Nothing that the current row
        // lies below them, and Refused that the last data row is filled and would be pushed out.
        InsertOutcome outcome;
        QStringList after;
    };
    // Six data rows of two columns.
    const Case cases[] = {
        {"opens an empty row at the current row", {"A|1", "B|2", "C|3"}, 2, InsertOutcome::Done,
         {"A|1", "|", "B|2", "C|3", "|", "|"}},
        {"the current row below every filled row", {"A|1", "B|2"}, 4, InsertOutcome::Nothing,
         {"A|1", "B|2", "|", "|", "|", "|"}},
        {"an empty row between filled rows", {"A|1", "|", "C|3"}, 2, InsertOutcome::Done,
         {"A|1", "|", "|", "C|3", "|", "|"}},
        {"text outside column 1 below the last filled row is overwritten", {"A|1", "B|2", "|x", "|y"}, 1,
         InsertOutcome::Done, {"|", "A|1", "B|2", "|y", "|", "|"}},
        {"a blank mark is not filled", {"A|1", " \t|2"}, 2, InsertOutcome::Nothing, {"A|1", " \t|2", "|", "|", "|", "|"}},
        {"the row before the last filled: the last becomes filled", {"A|1", "", "", "", "E|5"}, 5, InsertOutcome::Done,
         {"A|1", "|", "|", "|", "|", "E|5"}},
        {"the last row filled: refused, also from an empty row", {"A|1", "", "", "", "", "F|6"}, 2,
         InsertOutcome::Refused, {"A|1", "|", "|", "|", "|", "F|6"}},
        {"a cell holding a TAB and a CR moves whole", {"A\tB\rC|1"}, 1, InsertOutcome::Done,
         {"|", "A\tB\rC|1", "|", "|", "|", "|"}},
    };
    for (const Case& c : cases) {
        Table t = Table::of(6, 2, c.before);
        const editcmd::InsertPlan plan = editcmd::planInsert(t.reader(), 6, c.current);
        EXPECT_EQ(plan.outcome, c.outcome) << c.name;
        // Carried out for each outcome on purpose: with Nothing or Refused the plan must leave the
        // table as it was.
        editcmd::insertRow(plan, t.reader(), t.writer(), 2);
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(t.row(r), c.after[r - 1]) << c.name << " row " << r;
    }
}

TEST(EditCommands, DeleteRows)
{
    struct Case {
        const char* name;
        QStringList before;
        // The selection may end above the current row, so the plan has to put the two in order
        // first.
        int current, selectionEnd;
        QStringList after;
    };
    // Eight data rows of two columns.
    const Case cases[] = {
        {"dragged upwards from row 4 to row 2", {"A|1", "B|2", "C|3", "D|4", "E|5"}, 4, 2,
         {"A|1", "E|5", "|", "|", "|", "|", "|", "|"}},
        {"dragged downwards: the same rows", {"A|1", "B|2", "C|3", "D|4", "E|5"}, 2, 4,
         {"A|1", "E|5", "|", "|", "|", "|", "|", "|"}},
        {"unfilled rows within the stretch move with it", {"A|1", "B|2", "|x", "D|4", "", "|y"}, 1, 1,
         {"B|2", "|x", "D|4", "|", "|", "|y", "|", "|"}},
        {"rows below the last filled row: emptied, nothing moves", {"A|1", "", "|x", "|y"}, 3, 4,
         {"A|1", "|", "|", "|", "|", "|", "|", "|"}},
        {"the last filled rows", {"A|1", "B|2", "C|3"}, 2, 3, {"A|1", "|", "|", "|", "|", "|", "|", "|"}},
        {"down to the last row", {"A|1", "B|2", "C|3", "D|4", "E|5", "F|6", "G|7", "H|8"}, 7, 2,
         {"A|1", "H|8", "|", "|", "|", "|", "|", "|"}},
    };
    for (const Case& c : cases) {
        Table t = Table::of(8, 2, c.before);
        // Rows below the deleted stretch move up, but only as far as the last filled row. Deleting
        // 2 to 4 with row 5 as the last filled one brings row 5 to row 2 and empties 3 to 5. Text
        // below the last filled row stays put unless it lies in the stretch itself.
        const editcmd::DeletePlan plan = editcmd::planDelete(t.reader(), 8, c.current, c.selectionEnd);
        editcmd::deleteRows(plan, t.reader(), t.writer(), 2);
        for (int r = 1; r <= 8; ++r)
            EXPECT_EQ(t.row(r), c.after[r - 1]) << c.name << " row " << r;
    }
}

TEST(EditCommands, SortOrders)
{
    struct Case {
        const char* name;
        SortRule rule;
        QStringList before;   // mark|key
        QStringList marks;    // column 1 afterwards
    };
    // Sorting takes the rows from the top to the one before the first empty key. With bar keys, 12
    // goes before 12*3, and 25*2.3 before 25*3. The mark decides only between keys whose texts are
    // identical, so "9" and " 9" keep their order whatever their marks are.
    const Case cases[] = {
        {"bar keys: a, then b", SortRule::SectionSize, {"p|25*3", "q|25*2.3", "r|*", "s|12*3", "t|12"},
         {"r", "t", "s", "q", "p", ""}},
        {"plate thicknesses by number", SortRule::Thickness, {"a|10", "b|9"}, {"b", "a", "", "", "", ""}},
        {"an empty key in row 1: nothing moves", SortRule::Thickness, {"a| ", "b|9", "c|6"}, {"a", "b", "c", "", "", ""}},
        {"rows after the first empty key keep their places", SortRule::Thickness,
         {"a|9", "b|6", "c|", "d|3", "e|1"}, {"b", "a", "c", "d", "e", ""}},
        {"equal keys by mark, by code unit (prefix first, upper case before lower)", SortRule::Thickness,
         {"b|9", "B|9", "Ba|9", "a|9"}, {"B", "Ba", "a", "b", "", ""}},
        {"equal numbers written differently are not ordered by mark", SortRule::Thickness,
         {"b|9", "a| 9"}, {"b", "a", "", "", "", ""}},
        {"a key without a number reads 0", SortRule::Thickness, {"a|5", "b|x"}, {"b", "a", "", "", "", ""}},
        {"the plate rule reads the whole key", SortRule::Thickness, {"a|12*3", "b|12*2", "c|*5"},
         {"c", "b", "a", "", "", ""}},   // 12*3 and 12*2 are never exchanged with each other
    };
    for (const Case& c : cases) {
        Table t = Table::of(6, 2, c.before);
        editcmd::sortRows(c.rule, t.reader(), t.writer(), 6, 2);
        EXPECT_EQ(t.marks(), c.marks) << c.name;
    }

    // Every row taking part, the last data row included.
    Table full = Table::of(3, 2, {"a|3", "b|2", "c|1"});
    // With no empty key to stop it, the search has to end at the last row by itself; a look at row
    // 4 would be reported by the reader. All three rows take part, hence the 3.
    EXPECT_EQ(editcmd::sortRows(SortRule::Thickness, full.reader(), full.writer(), 3, 2), 3);
    EXPECT_EQ(full.marks(), QStringList({"c", "b", "a"}));
}

// The exchange loops as they run on the cells, the comparison reading the cells each time.
void exchangeOnCells(Table& t, SortRule rule, int n)
{
    // True when row j has to go behind row k.
    auto after = [&](int j, int k) {
        const QString kj = t.at(j, 2), kk = t.at(k, 2);
        // For thicknesses both second numbers stay 0, so that part of the comparison never
        // decides.
        double aj, ak, bj = 0, bk = 0;
        if (rule == SortRule::SectionSize) {
            aj = numtext::readNumber(LeftOfStar(kj));
            ak = numtext::readNumber(LeftOfStar(kk));
            bj = numtext::readNumber(RightOfStar(kj));
            bk = numtext::readNumber(RightOfStar(kk));
        } else {
            aj = numtext::readNumber(kj);
            ak = numtext::readNumber(kk);
        }
        // This is no proper ordering for std::sort. Mark b with key "9" and mark a with key " 9"
        // count as equal, and so do a with " 9" and a with "9", yet b with "9" goes behind a with
        // "9". The result therefore depends on the sequence of the exchanges, which a faster sort
        // has to reproduce.
        return aj > ak || (aj == ak && bj > bk) || (kj == kk && t.at(j, 1) > t.at(k, 1));
    };
    // The exchange happens at once, so the remaining comparisons of the inner loop already see the
    // new row j.
    for (int j = 1; j < n; ++j)
        for (int k = j + 1; k <= n; ++k)
            if (after(j, k))
                for (int c = 1; c <= t.cols; ++c)
                    std::swap(t.at(j, c), t.at(k, c));
}

TEST(EditCommands, SortLeavesTheOrderOfTheExchangeLoopsReadingEachCellOnce)
{
    // Few distinct keys and marks, so that ties and the unstable order show.
    const QStringList keys = {"9", " 9", "12", "12*3", "12*2.3", "*", "25*3", "6*", "x"};
    // Marks may be empty, but no key is, so all 300 rows take part in the sort.
    const QStringList marks = {"A", "a", "B", "AB", "", "Ｂ"};
    // The fixed seed gives the same tables on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (SortRule rule : {SortRule::Thickness, SortRule::SectionSize}) {
        const int rows = 300;
        Table t(rows, 3);
        for (int r = 1; r <= rows; ++r) {
            t.at(r, 1) = marks[int(random() % marks.size())];
            t.at(r, 2) = keys[int(random() % keys.size())];
            t.at(r, 3) = QString::number(r);   // tells rows with equal keys and marks apart
        }
        // Copied before either sort runs, so both start from the same rows.
        Table expected = t;
        exchangeOnCells(expected, rule, rows);
        t.reads = 0;
        editcmd::sortRows(rule, t.reader(), t.writer(), rows, 3);
        for (int r = 1; r <= rows; ++r)
            ASSERT_EQ(t.row(r), expected.row(r)) << int(rule) << " row " << r;
        // The empty-key search, then the keys, then the cells to move: a few reads per cell.
        EXPECT_LE(t.reads, 4L * rows * 3) << int(rule);
    }
}

TEST(EditCommands, Messages)
{
    EXPECT_EQ(editcmd::capacityText(1000), "最大データ数＝１０００です。これ以上挿入できません。");
    EXPECT_EQ(editcmd::capacityText(6000), "最大データ数＝６０００です。これ以上挿入できません。");
    // A number that is not round shows that each digit is turned into its full-width form.
    EXPECT_EQ(editcmd::capacityText(6002), "最大データ数＝６００２です。これ以上挿入できません。");
    EXPECT_EQ(editcmd::pasteOverflowText(1), "貼り付けるデータが最終行を超えたため、１行分は貼り付けられませんでした。");
    EXPECT_EQ(editcmd::sortCaption(SortRule::Thickness), "板厚で整列(&A)");
    EXPECT_EQ(editcmd::sortCaption(SortRule::SectionSize), "棒径で整列(&A)");
    // Without a sort rule the caption is empty.
    EXPECT_EQ(editcmd::sortCaption(SortRule::None), "");
}

}  // namespace
