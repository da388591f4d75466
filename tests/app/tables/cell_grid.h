#pragma once
// A grid of cell texts for the tests of the table editors' plain functions: rows and columns
// from 0, every cell empty until set.

#include <QString>
#include <map>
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
