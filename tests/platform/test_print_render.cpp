/*
 * Checks how a PrintDocument is drawn to a page image and to a PDF by looking at the results:
 * pixels of the image, and what the poppler-utils tools report about the PDF. A document is filled
 * in twips between StartDoc and EndDoc and then handed to printrender::pageImage or
 * printrender::writePdf. Both outputs are held against the same twips, so the frame of
 * buildTwoPages goes through one check, expectFrame, whether it was drawn as an image or rendered
 * from the PDF. Tests that need the tools or the IPAGothic font skip themselves where these are
 * not installed.
 */
#include <gtest/gtest.h>

#include "print_document.h"
#include "print_font.h"
#include "print_render.h"
#include "test_support.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using testsupport::TempDir;

// Runs a tool of poppler-utils; "" when it is not installed or fails.
QString runTool(const QString& tool, const QStringList& args)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return QString();
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool dark(const QImage& image, int x, int y)
{
    // Mid-grey is the limit, so a soft edge pixel counts as ink once black covers about half of
    // it. The point must lie inside the image.
    return qGray(image.pixel(x, y)) < 128;
}

// Dark within one pixel either way (rasterisers round a line's edges differently).
bool darkNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dark(image, x + dx, y + dy))
                return true;
    return false;
}

// A4 portrait with a 0.4 mm frame from (1418, 851) to (11339, 15987) twips and a title; then
// an A4 landscape page with a line of text.
void buildTwoPages(PrintDocument& doc)
{
    doc.setPaperSize(9);
    doc.setOrientation(0);
    doc.StartDoc();
    doc.setFontSize(12);
    // Eight full-width characters of 12 pt (240 twips each) run from 3000 to about 4920 twips,
    // clear of column 6000, where expectFrame wants white 85 twips below the top edge.
    doc.setCurrentX(3000);
    doc.setCurrentY(908);
    doc.Text(QStringLiteral("板取り結果リスト"));
    doc.setPenWidth(23);
    doc.setBrushStyle(1);
    doc.DrawRectangle(1418, 851, 11906 - 567, 16838 - 851);
    // Set before NewPage so that the new page is landscape; page 1 keeps its portrait size, and
    // the PDF test checks both.
    doc.setOrientation(1);
    doc.NewPage();
    doc.setFontSize(9);
    doc.setCurrentX(2000);
    doc.setCurrentY(2000);
    doc.Text(QStringLiteral("棒取り入力データ Page:  2"));
    doc.EndDoc();
}

// The image of an A4 portrait page: the frame's edges are dark on their twips and white
// 1.5 mm to either side.
void expectFrame(const QImage& image, const char* what)
{
    // The scale comes from the image itself, so a size rounded to whole pixels still maps: with
    // 1191 pixels for 11906 twips, px(1418) is 141. The 85 twips are about 8.5 pixels there, well
    // beyond half of the 2.3 pixel line plus the one pixel of darkNear, so the white probes on
    // both sides pin each edge down.
    const double sx = image.width() / 11906.0, sy = image.height() / 16838.0;
    const auto px = [&](double twips) { return static_cast<int>(twips * sx); };
    const auto py = [&](double twips) { return static_cast<int>(twips * sy); };
    const int midY = py(8000), midX = px(6000);
    EXPECT_TRUE(darkNear(image, px(1418), midY)) << what << " left edge";
    EXPECT_FALSE(darkNear(image, px(1418 - 85), midY)) << what;
    EXPECT_FALSE(darkNear(image, px(1418 + 85), midY)) << what;
    EXPECT_TRUE(darkNear(image, px(11339), midY)) << what << " right edge";
    EXPECT_FALSE(darkNear(image, px(11339 - 85), midY)) << what;
    EXPECT_FALSE(darkNear(image, px(11339 + 85), midY)) << what;
    EXPECT_TRUE(darkNear(image, midX, py(851))) << what << " top edge";
    EXPECT_FALSE(darkNear(image, midX, py(851 - 85))) << what;
    EXPECT_FALSE(darkNear(image, midX, py(851 + 85))) << what;
    EXPECT_TRUE(darkNear(image, midX, py(15987))) << what << " bottom edge";
    EXPECT_FALSE(darkNear(image, midX, py(15987 - 85))) << what;
    EXPECT_FALSE(darkNear(image, midX, py(15987 + 85))) << what;
}

TEST(PrintRender, PageImageDrawsTheFrameWhereTheTwipsSay)
{
    PrintDocument doc;
    buildTwoPages(doc);
    const QImage image = printrender::pageImage(doc, 1, 144);
    ASSERT_EQ(image.width(), 1191);   // 11906 twips at 144 dpi
    ASSERT_EQ(image.height(), 1684);
    expectFrame(image, "image");
    EXPECT_TRUE(printrender::pageImage(doc, 3).isNull());
}

TEST(PrintRender, PdfHasThePageSizesEmbeddedFontAndExtractableJapaneseText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    TempDir dir;
    PrintDocument doc;
    buildTwoPages(doc);
    const QString pdf = dir.file(QStringLiteral("out.pdf"));
    QString error;
    ASSERT_TRUE(printrender::writePdf(doc, pdf, &error)) << error.toStdString();

    // With a page range pdfinfo gives a size for each page ("Page 1 size:"), needed here because
    // the two pages differ. Without one it prints a single "Page size:" line, which the test of
    // the papers reads.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("2"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 841(\\.\\d+)? pts|Page\\s+1 size:\\s+595(\\.\\d+)? x 842 pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))))
        << info.toStdString();

    const QString fontsList = runTool(QStringLiteral("pdffonts"), {pdf});
    // The dot does not match a line end, so the "yes" has to stand in the font's own row; a subset
    // prefix before the name does not disturb the match.
    EXPECT_TRUE(fontsList.contains(QRegularExpression(QStringLiteral("IPAGothic.*yes")))) << fontsList.toStdString();

    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("板取り結果リスト"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("棒取り入力データ"))) << text.toStdString();

    // The PDF itself, rendered by poppler at 144 dpi, has the frame on the same pixels.
    const QString prefix = dir.file(QStringLiteral("page"));
    // The returned text is of no use here: a failed run leaves no PNG file and shows as a null
    // image below.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), pdf, prefix});
    QImage rendered(prefix + QStringLiteral("-1.png"));
    if (rendered.isNull())
        rendered = QImage(prefix + QStringLiteral("-01.png"));
    ASSERT_FALSE(rendered.isNull());
    expectFrame(rendered, "pdf");
}

// Every paper in the PDF: the page box in whole points, and a text near the far corner where
// its twips say (1 pt = 20 twips), as wide as TextWidth.
TEST(PrintRender, PdfPagesHaveTheirPaperAndTextStandsOnItsTwips)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    // User sizes are in twips: 10000 x 14010 are 500 x 700.5 pt, and the box expected is 500 x
    // 700. The size is written as pdfinfo prints it, already turned for landscape.
    struct Case { int paper; int orientation; double userWidth, userHeight; const char* size; };
    const Case cases[] = {
        {9, 0, 0, 0, "595 x 842"},
        {9, 1, 0, 0, "842 x 595"},
        {8, 0, 0, 0, "842 x 1191"},
        {8, 1, 0, 0, "1191 x 842"},
        {256, 0, 10000, 14010, "500 x 700"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        PrintDocument doc;
        if (c.paper == PrintDocument::PaperUser) {
            doc.setPaperWidth(c.userWidth);
            doc.setPaperHeight(c.userHeight);
        } else {
            doc.setPaperSize(c.paper);
        }
        doc.setOrientation(c.orientation);
        doc.StartDoc();
        doc.setFontSize(10);
        const QString word = QStringLiteral("ABCDEFGH");
        // On a page 10000 twips wide x is 7000, so pdftotext must report an xMin of 350. Far from
        // the origin an error of scale or a wrong page height shows as a large shift.
        const double x = doc.PageWidth() - 3000, y = doc.PageHeight() - 1000;
        const double width = doc.TextWidth(word);
        doc.setCurrentX(x);
        doc.setCurrentY(y);
        doc.Text(word);
        doc.EndDoc();
        const QString pdf = dir.file(QStringLiteral("p%1-%2.pdf").arg(c.paper).arg(c.orientation));
        ASSERT_TRUE(printrender::writePdf(doc, pdf));

        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(QLatin1String(c.size)))))
            << c.size << "\n" << info.toStdString();

        const QString bbox = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        // Captures left, top and right of the word's box in points, measured from the page's
        // top-left corner; [^>]* passes over yMax. The top is compared with CurrentY, so the text
        // has to hang down from its position.
        const auto m = QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"[^>]*>ABCDEFGH<"))
                           .match(bbox);
        ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
        // The tolerance of 0.05 pt is one twip.
        EXPECT_NEAR(m.captured(1).toDouble(), x / 20, 0.05) << c.size;
        EXPECT_NEAR(m.captured(2).toDouble(), y / 20, 0.05) << c.size;
        EXPECT_NEAR(m.captured(3).toDouble() - m.captured(1).toDouble(), width / 20, 0.05) << c.size;
    }
}

TEST(PrintRender, WritingAnEmptyDocumentFailsAndKeepsTheOldFile)
{
    TempDir dir;
    const QString pdf = dir.file(QStringLiteral("old.pdf"));
    ASSERT_TRUE(testsupport::writeFile(pdf, "old"));
    // Never started, so it has no page to write. The old file must come through the refusal whole,
    // so writePdf may not empty its target first.
    PrintDocument doc;
    QString error;
    EXPECT_FALSE(printrender::writePdf(doc, pdf, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(pdf), QByteArray("old"));
}

// The ink of a text lies inside the box that TextWidth and TextHeight give, turned about its
// top-left corner by the angle: the drawn text and the measured text agree.
TEST(PrintRender, TextInkLiesInItsMeasuredBoxAtAngles0And90)
{
    if (PrintFont::instance().familyName() != QStringLiteral("IPAGothic"))
        GTEST_SKIP() << "IPAGothic is not installed";
    struct Case { double angle; };
    for (const Case c : {Case{0}, Case{900}}) {
        PrintDocument doc;
        doc.StartDoc();
        doc.setFontSize(24);
        doc.setTextAngle(c.angle);
        const QString s = QStringLiteral("ああああ");
        const double w = doc.TextWidth(s), h = doc.TextHeight(s);
        doc.setCurrentX(3000);
        doc.setCurrentY(6000);
        doc.Text(s);
        doc.EndDoc();
        const QImage image = printrender::pageImage(doc, 1, 144);
        // The start values are reversed so that the first dark pixel sets all four. A maxX still
        // at -1 means a blank page, which the assertion after the loops catches.
        int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (dark(image, x, y)) {
                    minX = std::min(minX, x); maxX = std::max(maxX, x);
                    minY = std::min(minY, y); maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0);
        // Expected box in pixels (0.1 pixel per twip).
        const double x0 = 300, y0 = 600;
        // Angles are in tenths of a degree. At 900 the box has its sides swapped and the run goes
        // upwards from y0: for a run of 1920 twips bh is 192, so the ink must lie between rows 408
        // and 600, give or take one pixel for rounding and soft edges.
        const double bw = (c.angle == 0 ? w : h) / 10, bh = (c.angle == 0 ? h : w) / 10;
        const double left = x0, top = c.angle == 0 ? y0 : y0 - bh;
        EXPECT_GE(minX, left - 1) << c.angle;
        EXPECT_LE(maxX, left + bw + 1) << c.angle;
        EXPECT_GE(minY, top - 1) << c.angle;
        EXPECT_LE(maxY, top + bh + 1) << c.angle;
        // and fills most of the run's length
        if (c.angle == 0)
            EXPECT_GT(maxX - minX, 0.85 * bw);
        else
            EXPECT_GT(maxY - minY, 0.85 * bh);
    }
}

}  // namespace
