#pragma once
// A CommaTable of rows written out in a test: fields 1 ... as each row gives them, the rest
// empty.

#include <QString>
#include <vector>

#include "stock_tables.h"

inline CommaTable commaTable(int fields, const std::vector<std::vector<QString>>& rows)
{
    CommaTable t(fields);
    for (const auto& row : rows) {
        const int r = t.addRow();
        for (size_t f = 0; f < row.size(); ++f)
            t(int(f) + 1, r) = row[f];
    }
    return t;
}
