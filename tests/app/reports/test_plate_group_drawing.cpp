/*
 * Draws strips of plate pieces into page 1 of a PrintDocument through DrawPlateGroup, then checks
 * the recorded operations in drawing order. A test sets the starting offsets, calls draw() with
 * signed piece codes and reads boxes(), texts() or ops() back, with the expected rectangles given
 * in plate millimetres through mmBox. The piece number base lives in the shared application state,
 * so SetUp prepares it and TearDown clears it. The offsets are fixture members that a draw
 * changes, and SetUp does not reset them.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "plate_group_drawing.h"
#include "print_document.h"

#include <QStringList>

namespace {

using Op = PrintDocument::Op;

constexpr float kScale = 10;   // twips per millimetre
constexpr float kOx = 1000, kOy = 2000;
constexpr float kSX = 1000, kSY = 500;

struct Box {
    double x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};
// googletest prints both sides of a failed comparison through this operator, so a wrong rectangle
// shows as coordinates.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

// A box of plate millimetres as DrawPlateGroup draws it at kScale from (kOx, kOy).
Box mmBox(double x1, double y1, double x2, double y2)
{
    return {kOx + x1 * kScale, kOy + y1 * kScale, kOx + x2 * kScale, kOy + y2 * kScale};
}

class GroupDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        // Codes beyond this base, in either sign, are stacked pieces: 10004 is type 4 stacked and
        // -10004 the same piece turned.
        appState().PieceNumberBase = 10000;
        doc.StartDoc();
        // Types 1..4: 30 × 40, 20 × 60, 100 × 50, 25 × 10; type 5 a circle of diameter 81.
        PX = {0, 30, 20, 100, 25, 81};
        PY = {0, 40, 60, 50, 10, 0};
        // Index 0 is unused in the three tables. Position and type agree here, so the number
        // printed on a piece equals its type until a test changes this list.
        types = {0, 1, 2, 3, 4, 5};
    }
    void TearDown() override { resetApplicationState(); }

    // The codes are counted from 1, so a filler goes in front and is left out of the count; an
    // empty list gives count 0.
    void draw(int16_t choice, int16_t o, std::vector<int16_t> codes, float scale = kScale)
    {
        codes.insert(codes.begin(), 0);
        DrawPlateGroup(doc, int16_t(codes.size() - 1), choice, offX, offY, o, codes, PX, PY, kSX, kSY,
                       int16_t(types.size() - 1), types, scale, kOx, kOy);
    }
    // The pointers refer to the operations held by the page, so read them before the next draw or
    // SetUp.
    std::vector<const Op*> ops(Op::Kind kind) const
    {
        std::vector<const Op*> out;
        for (const Op& op : doc.page(1).ops)
            if (op.kind == kind)
                out.push_back(&op);
        return out;
    }
    std::vector<Box> boxes() const
    {
        std::vector<Box> out;
        for (const Op* op : ops(Op::Rectangle))
            out.push_back({op->x1, op->y1, op->x2, op->y2});
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Op* op : ops(Op::Text))
            out << op->text;
        return out;
    }

    PrintDocument doc;
    std::vector<float> PX, PY;
    std::vector<int16_t> types;
    float offX = 0, offY = 0;
};

}  // namespace

// The offsets start away from zero so that a reset to 0 would be noticed.
TEST_F(GroupDrawing, NoCodeDrawsNothingAndKeepsTheOffsets)
{
    offX = 7;
    offY = 9;
    draw(1, 1, {});
    EXPECT_TRUE(doc.page(1).ops.empty());
    EXPECT_EQ(offX, 7);
    EXPECT_EQ(offY, 9);
}

TEST_F(GroupDrawing, AStripAlongXDrawsItsBoxMarkBoundaryAndMovesOffY)
{
    offX = 10;
    offY = 20;
    draw(1, 1, {3});
    EXPECT_EQ(boxes(), std::vector<Box>{mmBox(10, 20, 110, 70)});
    // The pen follows paper size, not kScale: 0.1 mm is about 5.67 twips, while 10 twips per
    // millimetre would give 1.
    EXPECT_EQ(ops(Op::Rectangle)[0]->pen.width, 6);   // 0.1 mm
    EXPECT_EQ(texts(), (QStringList{"←", "3", "ﾖｺ"}));

    // The red boundary: the strip's far side from the piece to the plate's edge, arrow outside.
    const auto lines = ops(Op::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pen.color, 255u);
    EXPECT_EQ((Box{lines[0]->x1, lines[0]->y1, lines[0]->x2, lines[0]->y2}), mmBox(10, 70, kSX, 70));
    const Op* arrow = ops(Op::Text)[0];
    EXPECT_EQ(arrow->textColor, 255u);
    EXPECT_EQ(arrow->x1, kOx + kSX * kScale);   // left-middle at the plate's edge
    // y1 is the top of the text, so half its height is added to reach the middle.
    EXPECT_NEAR(arrow->y1 + doc.TextHeight("←") / 2, kOy + 70 * kScale, 0.01);

    EXPECT_EQ(offX, 10);
    EXPECT_EQ(offY, 70);
}

// A minus sign and choice 2 or 4 each exchange the sides of a piece in a strip along X, so the two
// together cancel: type 3 is 50 × 100 after one exchange and 100 × 50 again after two.
TEST_F(GroupDrawing, TurningAndTheStageChoiceExchangeTheSides)
{
    struct Case {
        const char* name;
        int16_t choice;
        int16_t code;
        Box box;
        const char* mark;
        float offY;
    };
    const Case cases[] = {
        {"turned code", 1, -3, mmBox(0, 0, 50, 100), "ﾀﾃ", 100},
        {"choice 2 exchanges", 2, 3, mmBox(0, 0, 50, 100), "ﾀﾃ", 100},
        {"choice 2 and a turned code exchange back", 2, -3, mmBox(0, 0, 100, 50), "ﾖｺ", 50},
        {"choice 4 exchanges", 4, 3, mmBox(0, 0, 50, 100), "ﾀﾃ", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty page, or boxes() would also return the rectangles of the cases
        // before it.
        SetUp();
        offX = offY = 0;
        draw(c.choice, 1, {c.code});
        EXPECT_EQ(boxes(), std::vector<Box>{c.box});
        const QStringList t = texts();
        // The upright mark is drawn as two separate texts, one per character, so the joined string
        // in the table only selects the check.
        if (QString(c.mark) == "ﾀﾃ")
            EXPECT_TRUE(t.contains("ﾀ") && t.contains("ﾃ")) << t.join('|').toStdString();
        else
            EXPECT_TRUE(t.contains("ﾖｺ")) << t.join('|').toStdString();
        EXPECT_EQ(offY, c.offY);
        EXPECT_EQ(offX, 0);
    }
}

// With o = -1 the second piece starts at y = 100, the foot of the first, and offX moves by the
// strip's width of 50 while offY stays.
TEST_F(GroupDrawing, AStripAlongYRunsDownwardsWithAVerticalBoundary)
{
    draw(3, -1, {3, 3});
    // Choice 3 across the strip exchanges the sides: 50 wide, 100 high, one below the other.
    EXPECT_EQ(boxes(), (std::vector<Box>{mmBox(0, 0, 50, 100), mmBox(0, 100, 50, 200)}));
    const auto lines = ops(Op::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ((Box{lines[0]->x1, lines[0]->y1, lines[0]->x2, lines[0]->y2}), mmBox(50, 0, 50, kSY));
    const Op* arrow = ops(Op::Text)[0];
    EXPECT_EQ(arrow->text, "↑");
    EXPECT_NEAR(arrow->x1 + doc.TextWidth("↑") / 2, kOx + 50 * kScale, 0.01);
    EXPECT_EQ(arrow->y1, kOy + kSY * kScale);   // just below the plate
    EXPECT_EQ(offX, 50);
    EXPECT_EQ(offY, 0);
}

// A stacked piece starts at the left edge of the strip piece before it, below what already stands
// there: y = 40, then 40 + 10 = 50. Stacking does not advance the strip, so the last piece starts
// at x = 20 + 30 = 50, and the stack's foot at 75 does not widen the strip.
TEST_F(GroupDrawing, StackedPiecesStandOnTheStripPieceAndTheStripGoesOn)
{
    // Type 2 (20 × 60) opens the strip, type 1 (30 × 40) follows at (20, 0); two stacked type 4
    // (25 × 10), the second turned; then type 2 again after type 1.
    draw(1, 1, {2, 1, 10004, -10004, 2});
    EXPECT_EQ(boxes(), (std::vector<Box>{mmBox(0, 0, 20, 60), mmBox(20, 0, 50, 40), mmBox(20, 40, 45, 50),
                                         mmBox(20, 50, 30, 75), mmBox(50, 0, 70, 60)}));
    EXPECT_EQ(ops(Op::Line).size(), 1u);   // only the first piece draws the boundary
    EXPECT_EQ(offY, 60);                   // the strip is as wide as its first piece
    EXPECT_EQ(offX, 0);
}

TEST_F(GroupDrawing, TheOlderPieceNumberBaseStacksCodesAboveOneThousand)
{
    appState().PieceNumberBase = 1000;
    draw(1, 1, {1, 1004});
    EXPECT_EQ(boxes(), (std::vector<Box>{mmBox(0, 0, 30, 40), mmBox(0, 40, 25, 50)}));

    SetUp();   // with 10000 the code names type 1004, which has no size: nothing is drawn for it
    // The first draw left offY at 40, which would shift the second drawing down.
    offY = 0;
    draw(1, 1, {1, 1004});
    EXPECT_EQ(boxes(), std::vector<Box>{mmBox(0, 0, 30, 40)});
}

TEST_F(GroupDrawing, ACircleUsesTheFlooredSidesAndShowsOnlyItsNumber)
{
    draw(1, 1, {5}, 2.5f);
    const auto circles = ops(Op::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    // Sides 0 and Int(81 × 2.5) = 202: radius 101 about ox + 101 (not 101.25).
    EXPECT_EQ(circles[0]->x1, kOx + 0);
    EXPECT_EQ(circles[0]->x2, kOx + 202);
    EXPECT_EQ(circles[0]->y1, kOy + 0);
    EXPECT_EQ(circles[0]->brush.style, 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(texts(), (QStringList{"←", "5"}));
    // The offset moves by the full diameter in millimetres; the flooring to 202 twips affects only
    // the drawing.
    EXPECT_EQ(offY, 81);
}

// Equal sides get the upright mark, so the sideways one needs a piece wider than high. Type 4
// stands first in the sheet's list and prints 1, type 3 stands second and prints 2.
TEST_F(GroupDrawing, ASquareIsUprightAndTheNumberIsThePositionInTheSheetTypes)
{
    PX[4] = 20;
    PY[4] = 20;
    types = {0, 4, 3};
    draw(1, 1, {4, 3});
    const QStringList t = texts();
    EXPECT_EQ(t, (QStringList{"←", "1", "ﾀ", "ﾃ", "2", "ﾖｺ"}));
}
