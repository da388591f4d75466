// The strip layout routine: the worked example, free and fixed, and the rules at its edges.
#include "strip_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Sizes are in tenths of a millimetre. A negative count marks a withdrawn type.
struct PieceType {
    int32_t x, y;
    int16_t count;
    int16_t shape = 1;
};

// In codes, t is a piece of type t, -t the same piece turned, 10000 + t a piece stacked on the one
// before it in a column, and 0 the end of a stage.
struct Layout {
    std::vector<int> codes;
    float placed = 0;
    float stripEnd = 0;
    int32_t leftA = 0, leftB = 0;
    // Can be larger than codes.size(), because the routine's count runs past the limit on
    // overflow.
    int32_t count = 0;
    std::vector<int16_t> avail;
};

Layout lay(const std::vector<PieceType>& types, std::array<int16_t, 5> plan, int32_t stockX,
           int32_t stockY, bool fixed)
{
    LayoutWorkspace ws;
    const int n = int(types.size());
    // Types and codes are numbered from 1 in the workspace, so the arrays need their size before
    // the loop writes ws.TypeX[n], and slot 0 is left out when results are copied.
    ws.resize(n);
    for (int t = 1; t <= n; ++t) {
        ws.TypeX[t] = types[t - 1].x;
        ws.TypeY[t] = types[t - 1].y;
        ws.TypeShape[t] = types[t - 1].shape;
        ws.TypeAvail[t] = types[t - 1].count;
    }
    Layout out;
    ws.LayoutCodeCount = 0;
    VOKTORIxEXEC(ws, out.leftA, out.leftB, out.placed, out.stripEnd, fixed, plan[0], plan[1],
                 plan[2], plan[3], plan[4], stockX, stockY, int16_t(n));
    out.count = ws.LayoutCodeCount;
    // Stops at the limit so that an overflowing count does not read past the stored codes.
    for (int i = 1; i <= std::min(out.count, kLayoutCodeLimit); ++i)
        out.codes.push_back(ws.LayoutCodes[i]);
    out.avail.assign(ws.TypeAvail.begin() + 1, ws.TypeAvail.end());
    return out;
}

const std::vector<PieceType> kExampleTypes = {{400, 300, 2}, {300, 200, 3}, {100, 100, 10}};

TEST(StripLayout, WorkedExampleFreeDirection)
{
    // Strip 1 is 300 high: 400 + 400, then type 2 turned for the last 200. Strip 2 is 200 high:
    // 300 + 300, then four columns of two 100 squares. Strip 3 takes the last two squares, and the
    // two stages left write only their 0.
    const Layout l = lay(kExampleTypes, {1, 1, 1, 1, 1}, 1000, 600, false);
    EXPECT_EQ(l.codes, (std::vector<int>{1, 1, -2, 0, 2, 2, 3, 10003, 3, 10003, 3, 10003, 3,
                                         10003, 0, 3, 3, 0, 0, 0}));
    // 2 × 1200 + 3 × 600 + 10 × 100, each piece counted as X × Y / 100.
    EXPECT_EQ(l.placed, 5200.0f);
    // The free end of the last strip, 800 by 100, not divided by 100 as the placed area is.
    EXPECT_EQ(l.stripEnd, 80000.0f);
    EXPECT_EQ(l.leftA, 1000);
    EXPECT_EQ(l.leftB, 0);
    EXPECT_EQ(l.avail, (std::vector<int16_t>{0, 0, 0}));
}

TEST(StripLayout, WorkedExampleFixedDirection)
{
    // Type 2 may not turn here, so the last 200 of strip 1 takes two columns of three squares, and
    // all three pieces of type 2 go in strip 2.
    const Layout l = lay(kExampleTypes, {1, 1, 1, 1, 1}, 1000, 600, true);
    EXPECT_EQ(l.codes, (std::vector<int>{1, 1, 3, 10003, 10003, 3, 10003, 10003, 0, 2, 2, 2, 3,
                                         10003, 0, 3, 3, 0, 0, 0}));
    EXPECT_EQ(l.placed, 5200.0f);
    EXPECT_EQ(l.stripEnd, 80000.0f);
}

TEST(StripLayout, EdgeCases)
{
    struct Case {
        const char* name;
        std::vector<PieceType> types;
        std::array<int16_t, 5> plan;
        int32_t stockX, stockY;
        bool fixed;
        std::vector<int> codes;
    };
    // Once stage 1 has placed a piece, all five stages write their 0; if it places nothing, a
    // single 0 is the whole result. Kind 2 stands the first piece on its side but still codes it
    // +t. In the 300 by 200 case that piece takes 100 along the strip and 200 in height, so the
    // next 100 holds two stacked squares and the last 100 holds the third.
    const std::vector<Case> cases = {
        {"exact fit is placed", {{400, 300, 1}}, {1, 1, 1, 1, 1}, 400, 300, false,
         {1, 0, 0, 0, 0, 0}},
        {"largest type does not fit stage 1's kind: nothing, though a smaller fits",
         {{400, 300, 1}, {100, 100, 5}}, {1, 1, 1, 1, 1}, 300, 400, false, {0}},
        {"the other kind takes it", {{400, 300, 1}}, {2, 1, 1, 1, 1}, 300, 400, false,
         {1, 0, 0, 0, 0, 0}},
        {"fixed, c1 = 2 places nothing", {{100, 100, 1}}, {2, 1, 1, 1, 1}, 1000, 1000, true, {0}},
        {"fixed, c1 = 3 places nothing", {{100, 100, 1}}, {3, 1, 1, 1, 1}, 1000, 1000, true, {0}},
        {"fixed, later stages with sigma != kappa are skipped but end with 0",
         {{500, 500, 4}}, {1, 2, 3, 1, 4}, 1000, 1000, true, {1, 1, 0, 0, 0, 0, 0}},
        {"square pieces, free: kind 1 codes +t", {{100, 100, 3}}, {1, 1, 1, 1, 1}, 300, 100,
         false, {1, 1, 1, 0, 0, 0, 0, 0}},
        {"square pieces, free: kind 2 codes -t along the strip, the head +t", {{100, 100, 3}},
         {2, 1, 1, 1, 1}, 300, 100, false, {1, -1, -1, 0, 0, 0, 0, 0}},
        {"kind 2: strip squares turned, their column natural", {{200, 100, 1}, {100, 100, 3}},
         {2, 1, 1, 1, 1}, 300, 200, false, {1, -2, 10002, -2, 0, 0, 0, 0, 0}},
        {"withdrawn type is never placed", {{300, 300, -2}, {100, 100, 2}}, {1, 1, 1, 1, 1}, 300,
         300, false, {2, 2, 0, 0, 0, 0, 0}},
        {"a piece as high as the strip gets no column, a lower one does",
         {{200, 100, 2}, {50, 50, 4}}, {1, 1, 1, 1, 1}, 500, 100, false,
         {1, 1, 2, 10002, 2, 10002, 0, 0, 0, 0, 0}},
        {"fixed: a turned fit is not taken along the strip", {{100, 300, 1}, {200, 400, 1}},
         {1, 1, 1, 1, 1}, 1000, 300, true, {1, 0, 0, 0, 0, 0}},
        {"free: the same piece is taken turned", {{100, 300, 1}, {200, 400, 1}},
         {1, 1, 1, 1, 1}, 1000, 300, false, {1, -2, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout l = lay(c.types, c.plan, c.stockX, c.stockY, c.fixed);
        EXPECT_EQ(l.codes, c.codes);
    }
}

TEST(StripLayout, PlacedAreaByShape)
{
    // A bar piece adds its length in mm, a rectangle or circle X × Y / 100, other shapes nothing.
    struct Case {
        int16_t shape;
        float placed;
    };
    // One piece fills the stock each time, so only the shape changes the sum: 300 tenths are 30 mm
    // for a bar, and 300 × 300 / 100 is 900.
    for (const Case& c : {Case{0, 30.0f}, Case{1, 900.0f}, Case{2, 900.0f}, Case{3, 0.0f}}) {
        const Layout l = lay({{300, 300, 1, c.shape}}, {1, 1, 1, 1, 1}, 300, 300, false);
        EXPECT_EQ(l.placed, c.placed) << "shape " << c.shape;
    }
}

TEST(StripLayout, OverflowStopsAboveThreeThousandCodes)
{
    // One strip holds 1000 pieces, so five stages would need far more codes than the limit. The
    // test asks only for a count above the limit, which is how a caller can tell that the layout
    // overflowed.
    const Layout l = lay({{10, 10, 30000}}, {1, 1, 1, 1, 1}, 10000, 10000, false);
    EXPECT_GT(l.count, kLayoutCodeLimit);
    // Below the limit nothing overflows.
    const Layout small = lay({{10, 10, 400}}, {1, 1, 1, 1, 1}, 200, 200, false);
    // Strips are one piece high here: five rows of twenty.
    EXPECT_EQ(small.count, 100 + 5);
    // Each piece adds 10 × 10 / 100 = 1. Five stages of 20 place 100 of the 400 pieces, although
    // the stock has height for more rows.
    EXPECT_EQ(small.placed, 100.0f);
}

}  // namespace
