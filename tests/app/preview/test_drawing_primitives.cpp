/*
 * Checks the helpers that turn millimetres, anchors and margins into drawing operations measured
 * in twips. A test calls a helper on its own PrintDocument and then reads either the state left
 * behind, such as the pen, the font or the current point, or the text dump of page 1. The margins
 * are shared by the whole program: SetPageMargins stores them, and the page frame and page number
 * read them, so the tests of those two set portrait margins first.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "drawing_primitives.h"
#include "print_document.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The operations of page 1 without the page line of the dump.
QStringList ops(const PrintDocument& doc)
{
    QStringList lines = doc.dumpPage(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An empty dump gives an empty list, and removeFirst must not be called on one.
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

TEST(DrawingPrimitives, MmToTwipsRoundsHalvesUpAt56Point7TwipsToTheMillimetre)
{
    struct Case { double mm; double twips; };
    // The exact halves are 5, 15 and 25 mm: 5 * 56.7 = 283.5 becomes 284 and 25 * 56.7 = 1417.5
    // becomes 1418. A negative length keeps its size, -56.7 becoming -57.
    const Case cases[] = {
        {0.1, 6}, {0.3, 17}, {0.4, 23}, {0.5, 28}, {1, 57}, {2, 113}, {5, 284}, {10, 567},
        {15, 851}, {25, 1418}, {594, 33680}, {840, 47628}, {-1, -57}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MmToTwips(c.mm), c.twips) << c.mm;
}

TEST(DrawingPrimitives, PageMarginsFollowTheReportedOrientation)
{
    struct Case { int orientation; double left, right, top, bottom; };
    // 1 and 2 both count as landscape. The wide 25 mm margin of 1418 twips then moves from the
    // left side to the top.
    const Case cases[] = {
        {0, 1418, 567, 851, 851},
        {1, 851, 851, 1418, 851},
        {2, 851, 851, 1418, 851},
    };
    for (const Case& c : cases) {
        SetPageMargins(c.orientation);
        const PageMarginValues& m = pageMargins();
        EXPECT_EQ(m.PageMarginLeft, c.left);
        EXPECT_EQ(m.PageMarginRight, c.right);
        EXPECT_EQ(m.PageMarginTop, c.top);
        EXPECT_EQ(m.PageMarginBottom, c.bottom);
    }
}

TEST(DrawingPrimitives, SetPenGivesSolidPensTheirWidthAndOthersNone)
{
    PrintDocument doc;
    SetPen(doc, 0, 0.3);
    EXPECT_EQ(doc.PenStyle(), 0);
    EXPECT_EQ(doc.PenWidth(), 17);
    // A style other than solid gets width 0 whatever millimetres are passed.
    SetPen(doc, 2, 0.4);
    EXPECT_EQ(doc.PenStyle(), 2);
    EXPECT_EQ(doc.PenWidth(), 0);
}

TEST(DrawingPrimitives, PrnLineDrawsLinesBoxesAndFilledBoxesAndNothingForOtherModes)
{
    PrintDocument doc;
    doc.StartDoc();
    SetPen(doc, 0, 0.1);
    // A brush style that none of the calls below sets, so that a change by the plain line would
    // show.
    doc.setBrushStyle(3);
    PrnLine(doc, 10, 20, 30, 40, 255);
    EXPECT_EQ(doc.BrushStyle(), 3);  // a plain line leaves the brush alone
    PrnLine(doc, 1, 2, 3, 4, 0, QStringLiteral("B"));
    PrnLine(doc, 5, 6, 7, 8, 0x00FF00, QStringLiteral("BF"));
    PrnLine(doc, 9, 9, 9, 9, 0x123456, QStringLiteral("b"));
    PrnLine(doc, 9, 9, 9, 9, 0x123456, QString());
    // The mode is matched exactly: a small "b" and a null string are both refused, and the colour
    // is still that of the "BF" box.
    EXPECT_EQ(doc.PenColor(), 0x00FF00u);  // the refused modes set nothing
    PrnCircle(doc, 100, 100, 10, 255);
    PrnCircle(doc, 100, 100, 10, 0xFF0000, true);
    // The colours are the numbers in six hex digits. The open circle sets only the brush style, so
    // its brush colour 00FF00 is left over from the filled box before it. A circle is recorded by
    // its bounding box, 100 - 10 to 100 + 10.
    EXPECT_EQ(ops(doc), (QStringList{
        "line 10 20 30 40 pen 0 6 0000FF",
        "rect 1 2 3 4 pen 0 6 000000 brush 1 FFFFFF",
        "rect 5 6 7 8 pen 0 6 00FF00 brush 0 00FF00",
        "ellipse 90 90 110 110 pen 0 6 0000FF brush 1 00FF00",
        "ellipse 90 90 110 110 pen 0 6 FF0000 brush 0 FF0000",
    }));
}

// CurrentX, CurrentY and TextAngle after PrnText for every anchor at 0 and 90 degrees.
TEST(DrawingPrimitives, PrnTextPutsTheAnchorOfTheTurnedBoxOnThePoint)
{
    PrintDocument doc;
    doc.setFontSize(9);
    const QString text = QStringLiteral("切板ﾏｰｸ");
    const double w = doc.TextWidth(text), h = doc.TextHeight(text);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const double x = 5000, y = 7000;
    for (int code = 0; code <= 8; ++code) {
        // The code holds the column in code % 3 and the row in code / 3, as an integer division.
        // Code 5 is column 2 and row 1, so the text moves left by its full width and up by half
        // its height.
        const double dx = (code % 3) * w / 2, dy = (code / 3) * h / 2;
        PrnText(doc, x, y, text, 0, code, 255);
        EXPECT_DOUBLE_EQ(doc.CurrentX(), x - dx) << code;
        EXPECT_DOUBLE_EQ(doc.CurrentY(), y - dy) << code;
        EXPECT_EQ(doc.TextAngle(), 0);
        EXPECT_EQ(doc.TextColor(), 255u);

        // Turned 90 degrees the text runs upwards: its top-left corner lies dy to the left of
        // the anchor and dx below it.
        PrnText(doc, x, y, text, 90, code, 0);
        // The sine and cosine of 90 degrees are not exact in floating point, hence the tolerance.
        // TextAngle counts tenths of a degree.
        EXPECT_NEAR(doc.CurrentX(), x - dy, 1e-9) << code;
        EXPECT_NEAR(doc.CurrentY(), y + dx, 1e-9) << code;
        EXPECT_EQ(doc.TextAngle(), 900);
    }
    // Alignment 8 at angle 0: the bottom-right corner on the point.
    PrnText(doc, x, y, text, 0, 8, 0);
    EXPECT_DOUBLE_EQ(doc.CurrentX() + w, x);
    EXPECT_DOUBLE_EQ(doc.CurrentY() + h, y);
}

TEST(DrawingPrimitives, PrnPageFrameReturnsTheEdgesAndDrawsOnlyWithAPositiveFlag)
{
    SetPageMargins(0);
    // Reports call the frame with a flag of 0 while they count pages, so the edges, the font and
    // the pen must come out alike without any drawing.
    for (int flag : {-1, 0, 1}) {
        PrintDocument doc;
        doc.setPaperSize(9);
        doc.StartDoc();
        doc.setFontSize(12);
        const double lineHeight = doc.TextHeight(QStringLiteral("あ"));
        const double titleWidth = doc.TextWidth(QStringLiteral("板取り結果リスト"));
        // Size 7 and width 99 are values the frame does not use, which shows that it sets both
        // itself.
        doc.setFontSize(7);
        doc.setPenWidth(99);
        double l = 0, t = 0, r = 0, b = 0;
        PrnPageFrame(doc, QStringLiteral("板取り結果リスト"), l, t, r, b, flag);
        EXPECT_EQ(l, 1418);
        EXPECT_EQ(r, 11906 - 567);
        // The frame's top leaves room for the title: 1 mm, one line of 12 point text and 1 mm more
        // below the margin.
        EXPECT_DOUBLE_EQ(t, 851 + 57 + lineHeight + 57);
        EXPECT_EQ(b, 16838 - 851);
        EXPECT_EQ(doc.FontSize(), 12);
        EXPECT_EQ(doc.PenWidth(), 6);
        if (flag <= 0) {
            EXPECT_TRUE(ops(doc).isEmpty()) << flag;
            continue;
        }
        // The title is centred between the margins, not on the paper: 1418 + 9921 / 2 = 6378.5,
        // less half its width.
        const double titleX = 1418 + (11906 - 1418 - 567) / 2.0 - titleWidth / 2;
        const QStringList got = ops(doc);
        ASSERT_EQ(got.size(), 2);
        // The dump writes numbers without trailing zeros, so "6000.500" has to become "6000.5" and
        // "6000.000" just "6000".
        EXPECT_EQ(got[0], QStringLiteral("text %1 908 size 12 angle 0 colour 000000 \"板取り結果リスト\"")
                              .arg(QString::number(titleX, 'f', 3).remove(QRegularExpression("\\.?0+$"))));
        EXPECT_TRUE(got[1].startsWith(QStringLiteral("rect 1418 "))) << got[1].toStdString();
        // The frame is drawn with a 23 twip pen (0.4 mm), although the pen is back at 6 after the
        // call.
        EXPECT_TRUE(got[1].endsWith(QStringLiteral(" 11339 15987 pen 0 23 000000 brush 1 FFFFFF"))) << got[1].toStdString();
    }
}

TEST(DrawingPrimitives, PageNumberTextsStandRightAlignedInThreePlaces)
{
    struct Case { int16_t page; std::optional<double> total; const char* text; };
    // Only the last three characters of the padded number are kept, so 1000 shows as 000. Page 0
    // shows as three blanks.
    const Case cases[] = {
        {7, 12, "Page:  7/ 12"},
        {3, std::nullopt, "Page:  3"},
        {1000, std::nullopt, "Page:000"},
        {0, std::nullopt, "Page:   "},
        {5, 120, "Page:  5/120"},
        {12, std::nullopt, "Page: 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageNumberText(c.page, c.total).toStdString(), c.text);
}

TEST(DrawingPrimitives, PrintPageNumberEndsAtTheRightEdgeHalfAMillimetreAboveTheBottomEdge)
{
    SetPageMargins(0);
    PrintDocument doc;
    doc.StartDoc();
    doc.setFontSize(9);
    const QString text = QStringLiteral("Page:  7/ 12");
    const double w = doc.TextWidth(text), h = doc.TextHeight(text);
    // Leaves another size in force, so that the 9 read afterwards must come from PrintPageNumber.
    // The width and height were measured at size 9 before.
    doc.setFontSize(16);

    PrintPageNumber(doc, 7, 12, 11339, 1500);
    EXPECT_EQ(doc.FontSize(), 9);
    EXPECT_DOUBLE_EQ(doc.CurrentX(), 11339 - w);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 1500 - 28 - h);

    // Without edges: the left margin taken from the right side, above the top margin.
    PrintPageNumber(doc, 3);
    EXPECT_DOUBLE_EQ(doc.CurrentX() + doc.TextWidth(QStringLiteral("Page:  3")), 11906 - 1418);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 851 - 28 - h);

    // A right edge without a bottom edge takes the top margin as the bottom edge.
    PrintPageNumber(doc, 4, std::nullopt, 9000);
    EXPECT_DOUBLE_EQ(doc.CurrentY(), 851 - 28 - h);

    const QStringList got = ops(doc);
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[0].endsWith(QStringLiteral("size 9 angle 0 colour 000000 \"Page:  7/ 12\"")));
}

}  // namespace
