#pragma once
// A grid of cell texts for the tests of the table editors' plain functions: rows and columns
// from 0, every cell empty until set.

#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "cell_editing.h"

class CellGrid {
public:
    // Sets cells (row, 1), (row, 2), ... from the texts given.
    void setRow(int row, const std::vector<const char*>& texts)
    {
        int col = 1;
        for (const char* t : texts)
            m_cells[{row, col++}] = QString::fromUtf8(t);
    }
    void set(int row, int col, const QString& text) { m_cells[{row, col}] = text; }
    QString at(int row, int col) const
    {
        const auto it = m_cells.find({row, col});
        return it == m_cells.end() ? QString() : it->second;
    }
    celledit::CellReader reader() const
    {
        return [this](int row, int col) { return at(row, col); };
    }

private:
    std::map<std::pair<int, int>, QString> m_cells;
};

// A case of a table's check: the rows written into a grid, and the cell where the first failure
// lands with its message (row 0: the table may be stored).
struct CheckCase {
    const char* name;
    std::vector<std::pair<int, std::vector<const char*>>> rows;
    int row;
    int col;
    QString message;
};

// Writes each case's rows into a grid of its own, runs the check over it and compares the first
// failure with the case's.
template <class Cases, class Check>
void expectCheckFailures(const Cases& cases, const Check& check)
{
    for (const CheckCase& c : cases) {
        CellGrid grid;
        for (const auto& [row, cells] : c.rows)
            grid.setRow(row, cells);
        const std::optional<celledit::CellFailure> failure = check(grid.reader());
        if (c.row == 0) {
            EXPECT_FALSE(failure) << c.name << ": " << failure->message.toStdString();
            continue;
        }
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(*failure, (celledit::CellFailure{c.row, c.col, c.message})) << c.name;
    }
}
