/*
 * Checks how a list's FitColumns decide what is read from a row to classify its fit: which cells
 * give X, Y and the section, and which columns are sizes. One reader serves both the plate and the
 * bar columns, so a different result comes from the FitColumns alone. The colours of the classes
 * are pinned down as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "bar_cut_list.h"
#include "fit_context.h"
#include "frame_list.h"
#include "plate_cut_list.h"

namespace {

TEST(Fit, ReadsARowAsItsListSays)
{
    std::map<std::pair<int, int>, QString> cells = {
        {{1, 2}, " 9 "}, {{1, 3}, "1:矩形"}, {{1, 4}, "1 200"}, {{1, 5}, "600mm"},
        {{2, 2}, "12"},  {{2, 3}, "2:円"},   {{2, 4}, "500"},   {{2, 5}, "77"},
        {{3, 4}, "1e39"},
    };
    // A cell that is not in the map reads as empty text; operator[] also inserts it, so the map
    // cannot be const.
    const celledit::CellReader reader = [&](int r, int c) { return cells[{r, c}]; };
    const FitColumns plate = platelist::fitColumns();

    FitInput in = fitInputOfRow(plate, reader, 1);
    EXPECT_EQ(in.X, 1200.0f);
    EXPECT_EQ(in.Y, 600.0f);
    EXPECT_EQ(in.section, "9");

    in = fitInputOfRow(plate, reader, 2);   // a circle: Y = X
    // The 77 in the Y cell is ignored for shape 2.
    EXPECT_EQ(in.X, 500.0f);
    EXPECT_EQ(in.Y, 500.0f);

    in = fitInputOfRow(plate, reader, 3);   // beyond single precision: huge, not 0
    EXPECT_TRUE(std::isinf(in.X));

    // A bar list: X from column 3, no Y.
    in = fitInputOfRow(barlist::fitColumns(), reader, 1);
    // The same row 1 as above, but column 3 holds "1:矩形" here, and the number is read up to the
    // first character that does not belong to it.
    EXPECT_EQ(in.X, 1.0f);
    EXPECT_EQ(in.Y, 0.0f);
}

TEST(Fit, OnlyTheSizesReclassifyARow)
{
    // The columns of a list whose commit reclassifies the row.
    auto sizeColumns = [](const FitColumns& fit, int columnCount) {
        std::vector<int> sizes;
        for (int col = 0; col < columnCount; ++col)
            if (fit.isSizeColumn(col))
                sizes.push_back(col);
        return sizes;
    };
    using Columns = std::vector<int>;
    // Marks, sections and counts are absent from the expected columns, so committing one of them
    // does not reclassify the row.
    EXPECT_EQ(sizeColumns(platelist::fitColumns(), platelist::ColumnCount),
              (Columns{platelist::XColumn, platelist::YColumn}));
    EXPECT_EQ(sizeColumns(barlist::fitColumns(), barlist::ColumnCount), (Columns{barlist::LengthColumn}));
    EXPECT_EQ(sizeColumns(framelist::fitColumns(), framelist::ColumnCount),
              (Columns{framelist::WidthColumn, framelist::HeightColumn}));
}

TEST(Fit, RowNumberColoursAreTheClassColours)
{
    // Red is in the lowest byte: 0x0000FF is red, for a piece longer than the stock, and 0xFF0000
    // is blue.
    EXPECT_EQ(rowNumberColour(-1), 0x0000FFu);
    EXPECT_EQ(rowNumberColour(0), WindowTextColour);
    EXPECT_EQ(rowNumberColour(1), 0xFF0000u);
    EXPECT_EQ(rowNumberColour(2), 0x00FF00u);
}

}  // namespace
