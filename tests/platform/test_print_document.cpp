/*
 * Drives PrintDocument through its setters and drawing calls and reads the result back from the
 * page sizes, the recorded operations and the text dump. Drawing is recorded only between
 * StartDoc() and EndDoc(), while paper, pen, brush, font and position can be set at any time.
 * Lengths are twips, twenty to the point, so a 9-point em is 180. The paper query is static and
 * shared by all documents, so the test that sets it also removes it.
 */
#include <gtest/gtest.h>

#include "print_document.h"
#include "print_font.h"

namespace {

// The expected text sizes are computed from this font's own metrics and hold for no other, so the
// metrics test is skipped without it.
bool haveIpaGothic()
{
    return PrintFont::instance().familyName() == QStringLiteral("IPAGothic");
}

TEST(PrintDocument, PaperSizeAndOrientationGiveThePageSizeWithNoDocumentOpen)
{
    struct Case { int code; int orientation; double width; double height; };
    // Orientation 1 swaps the two sides: code 9 is 11906 wide upright and 16838 wide on its side.
    const Case cases[] = {
        {9, 0, 11906, 16838},
        {9, 1, 16838, 11906},
        {8, 0, 16838, 23811},
        {8, 1, 23811, 16838},
    };
    for (const Case& c : cases) {
        PrintDocument doc;
        doc.setPaperSize(c.code);
        doc.setOrientation(c.orientation);
        EXPECT_EQ(doc.Error(), 0);
        EXPECT_FALSE(doc.isDocumentOpen());
        EXPECT_EQ(doc.PageWidth(), c.width) << c.code << "/" << c.orientation;
        EXPECT_EQ(doc.PageHeight(), c.height) << c.code << "/" << c.orientation;
    }

    PrintDocument doc;
    doc.setOrientation(5);  // any non-zero value is landscape
    EXPECT_EQ(doc.Orientation(), 1);
    // Setting the sides by hand turns the paper code into 256. The sides are those of the upright
    // sheet, so under the landscape set above the width of 33680 comes back as the page height.
    doc.setPaperWidth(33680);
    doc.setPaperHeight(47628);
    EXPECT_EQ(doc.PaperSize(), 256);
    EXPECT_EQ(doc.PageWidth(), 47628);
    EXPECT_EQ(doc.PageHeight(), 33680);
}

TEST(PrintDocument, PaperSizeTheDeviceRefusesSetsErrorAndKeepsThePaper)
{
    PrintDocument doc;
    doc.setPaperSize(8);
    doc.setPaperSize(5);  // not a size of ours
    EXPECT_NE(doc.Error(), 0);
    EXPECT_EQ(doc.PaperSize(), 8);
    EXPECT_EQ(doc.PageWidth(), 16838);

    // Refuses one pair only, code 8 on this device, so the same code passing earlier and failing
    // below shows that the device is taken into account.
    PrintDocument::setPaperQuery([](const QString& device, int code) {
        return !(device == QStringLiteral("A4 only") && code == 8);
    });
    doc.setDevice(QStringLiteral("A4 only"));
    doc.setPaperSize(9);
    EXPECT_EQ(doc.Error(), 0);
    doc.setPaperSize(8);
    EXPECT_NE(doc.Error(), 0);
    EXPECT_EQ(doc.PaperSize(), 9);
    doc.setPaperSize(9);
    EXPECT_EQ(doc.Error(), 0);  // the error is that of the last setting
    // Without this the query would go on deciding the paper in later tests.
    PrintDocument::setPaperQuery({});
}

TEST(PrintDocument, DrawingWithNoDocumentOpenIsDroppedButStateStillChanges)
{
    PrintDocument doc;
    doc.EndDoc();  // none open: nothing happens
    doc.NewPage();
    doc.DrawLine(0, 0, 100, 100);
    doc.setCurrentX(500);
    doc.setCurrentY(700);
    doc.Text(QStringLiteral("dropped"));
    // The dropped text has added no page, and the position stays where it was set instead of
    // moving with the text.
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_EQ(doc.CurrentX(), 500);
    EXPECT_EQ(doc.CurrentY(), 700);

    doc.StartDoc();
    EXPECT_TRUE(doc.isDocumentOpen());
    // StartDoc() begins page 1 itself, so the two NewPage() calls below bring the count to 3.
    EXPECT_EQ(doc.PageCount(), 1);
    doc.DrawLine(1, 2, 3, 4);
    doc.NewPage();
    // Page 2 is already begun, so the new orientation shows only from page 3 on.
    doc.setOrientation(1);
    doc.NewPage();
    doc.EndDoc();
    doc.DrawLine(9, 9, 9, 9);  // after the end: dropped
    doc.NewPage();
    // EndDoc() keeps the pages, which can be counted and read until the next StartDoc().
    EXPECT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.page(1).ops.size(), 1u);
    EXPECT_TRUE(doc.page(2).ops.empty());
    EXPECT_EQ(doc.page(2).width(), 11906);   // each page keeps the paper it was begun on
    EXPECT_EQ(doc.page(3).width(), 16838);

    doc.StartDoc();  // a new document replaces the old one
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.page(1).ops.empty());
}

TEST(PrintDocument, DumpListsEveryOperationWithItsState)
{
    PrintDocument doc;
    doc.StartDoc();
    // Pen and brush settings last until changed, and each operation records those in force when it
    // was drawn. The rectangle therefore still has pen width 6, with the new colour 0 and the
    // brush colour FFFFFF that was never set here.
    doc.setPenWidth(6);
    doc.setPenColor(255);
    doc.DrawLine(1418, 851, 11339, 851.5);
    doc.setBrushStyle(1);
    doc.setPenColor(0);
    doc.DrawRectangle(10, 20, 30, 40);
    doc.setBrushStyle(0);
    doc.setBrushColor(0xFF0000);
    // The dump gives the circle as its bounding box: centre 100, 200 and radius 50 make 50 150 150
    // 250.
    doc.DrawCircle(100, 200, -50);  // a negative radius draws the same circle
    doc.setFontSize(8.7);
    doc.setTextAngle(900);
    doc.setTextColor(0x00FF00);
    doc.setCurrentX(12.25);
    doc.setCurrentY(-3);
    doc.Text(QStringLiteral("板厚"));
    doc.EndDoc();
    EXPECT_EQ(doc.dumpPage(1).toStdString(),
              "page 1 11906x16838\n"
              "line 1418 851 11339 851.5 pen 0 6 0000FF\n"
              "rect 10 20 30 40 pen 0 6 000000 brush 1 FFFFFF\n"
              "ellipse 50 150 150 250 pen 0 6 000000 brush 0 FF0000\n"
              "text 12.25 -3 size 8.7 angle 900 colour 00FF00 \"板厚\"\n");
    // A page number past the end gives an empty dump.
    EXPECT_TRUE(doc.dumpPage(2).isEmpty());
}

TEST(PrintDocument, TextMetricsAreTheFontsDesignMetricsScaledBySize)
{
    if (!haveIpaGothic())
        GTEST_SKIP() << "IPAGothic is not installed";
    // IPAGothic: full-width glyphs one em, half-width half an em; Windows ascent 1802 and
    // descent 401 in 2048 units to the em.
    const double lineAt9 = 180.0 * (1802 + 401) / 2048;
    struct Case { double size; const char* text; double width; double height; };
    // At 9 points a half-width character is 90 wide, so the 12 characters of the page line make
    // 1080. At 8.7 points the em is 174, which two half-width kana fill. Of several lines the
    // widest counts, here three full-width characters at 540, and CR LF is one break. Empty text
    // is still one line high, and a size of zero or below measures nothing.
    const Case cases[] = {
        {9, "あ", 180, lineAt9},
        {9, "Page:  7/ 12", 12 * 90, lineAt9},
        {12, "切り板リスト", 6 * 240, lineAt9 * 12 / 9},
        {8.7, "ﾀﾃ", 174, lineAt9 * 8.7 / 9},
        {9, "", 0, lineAt9},
        {9, "ab\r\nあいう", 540, 2 * lineAt9},
        {0, "あ", 0, 0},
        {-0.3, "あ", 0, 0},
    };
    PrintDocument doc;
    for (const Case& c : cases) {
        doc.setFontSize(c.size);
        EXPECT_DOUBLE_EQ(doc.TextWidth(QString::fromUtf8(c.text)), c.width) << c.size << " " << c.text;
        EXPECT_DOUBLE_EQ(doc.TextHeight(QString::fromUtf8(c.text)), c.height) << c.size << " " << c.text;
    }
    // The same numbers with a document open (the drawing pass) as without (the counting pass).
    doc.setFontSize(9);
    const double closed = doc.TextWidth(QStringLiteral("重量：196.201(Kg)"));
    doc.StartDoc();
    // Compared exactly, since a difference between the two passes could break lines or pages in
    // different places.
    EXPECT_EQ(doc.TextWidth(QStringLiteral("重量：196.201(Kg)")), closed);
}

}  // namespace
