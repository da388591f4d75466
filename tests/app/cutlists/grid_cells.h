#pragma once
// A grid of cells for the tests of the lists' plain functions: cells by (row, column), absent
// ones empty, read through a celledit::CellReader. Columns is the number of data columns a
// whole row fills (1 ... Columns).

#include <QString>
#include <array>
#include <cstddef>
#include <map>
#include <utility>

#include "cell_editing.h"

template <int Columns>
struct GridCells {
    std::map<std::pair<int, int>, QString> map;

    void row(int r, std::array<const char*, Columns> texts)
    {
        for (int c = 1; c <= Columns; ++c)
            map[{r, c}] = QString::fromUtf8(texts[std::size_t(c - 1)]);
    }
    void set(int r, int c, const char* text) { map[{r, c}] = QString::fromUtf8(text); }
    celledit::CellReader reader() const
    {
        return [this](int r, int c) {
            const auto it = map.find({r, c});
            return it == map.end() ? QString() : it->second;
        };
    }
};
