#include <gtest/gtest.h>

#include "result_report.h"

using resultreport::pieceType;
using resultreport::stageCodes;

namespace {

LayoutRecord passOf(int pass, std::initializer_list<int16_t> codes, int16_t count)
{
    LayoutRecord r;
    int c = 0;
    for (int16_t code : codes)
        r.Placement[size_t(++c)][size_t(pass)] = code;
    r.Placement[0][size_t(pass)] = count;
    return r;
}

TEST(ResultReport, StageCodesSplitAPassAtEachZero)
{
    struct Case {
        const char* name;
        std::initializer_list<int16_t> codes;
        int16_t count;
        std::vector<std::vector<int16_t>> stages;   // stages 1 ... 5 without element 0
    };
    const Case cases[] = {
        {"one strip", {1, 2, -3}, 3, {{1, 2, -3}, {}, {}, {}, {}}},
        {"stages", {1, 0, 2, 2, 0, 0, 3}, 7, {{1}, {2, 2}, {}, {3}, {}}},
        {"past the fifth stage", {1, 0, 0, 0, 0, 5, 0, 6}, 8, {{1}, {}, {}, {}, {5}}},
        {"count shorter than the codes", {1, 2, 3}, 2, {{1, 2}, {}, {}, {}, {}}},
        {"negative count", {1, 2}, -4, {{}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int pass = 0; pass < 2; ++pass) {
            const resultreport::StageCodes g = stageCodes(passOf(pass, c.codes, c.count), pass);
            for (int stage = 1; stage <= 5; ++stage) {
                std::vector<int16_t> expected{0};
                expected.insert(expected.end(), c.stages[size_t(stage - 1)].begin(), c.stages[size_t(stage - 1)].end());
                EXPECT_EQ(g.codes[size_t(stage)], expected) << "pass " << pass << " stage " << stage;
            }
        }
    }
    // A count beyond the record's slots reads the slots there are.
    LayoutRecord full;
    full.Placement[0][0] = 32000;
    for (int c = 1; c < kPlacementSlots; ++c)
        full.Placement[size_t(c)][0] = 1;
    EXPECT_EQ(int(stageCodes(full, 0).codes[1].size()), kPlacementSlots);
}

TEST(ResultReport, PieceTypesOfStackedAndTurnedCodes)
{
    EXPECT_EQ(pieceType(3, 1000), 3);
    EXPECT_EQ(pieceType(-3, 1000), 3);
    EXPECT_EQ(pieceType(1003, 1000), 3);
    EXPECT_EQ(pieceType(-1003, 1000), 3);
    EXPECT_EQ(pieceType(1000, 1000), 1000);
}

}  // namespace
