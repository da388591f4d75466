/*
 * Prints the bar, plate and frame cut lists from two sources, the text cells of a named editor
 * grid and records written to the cut list file, and checks the recorded pages against positions
 * worked out in twips. A test fills grids or calls writeList, takes a PreviewHost from host() and
 * reads back what the printout drew into doc. The Preview functions open and close the document
 * themselves, while the Print functions run between the caller's StartDoc and EndDoc and carry the
 * page number through a reference.
 */
#include "printout_fixture.h"

#include "cut_list_file.h"
#include "cut_list_printouts.h"
#include "pdf_text.h"

namespace {

using namespace printouttest;

// The section size goes through a setter into a fixed-width text: the frame test reads "60*40"
// back from the file with 27 blanks behind it, 32 characters in all.
CutPieceRecord piece(const QString& mark, const QString& size, int16_t shape, float x, float y, int16_t count)
{
    CutPieceRecord r;
    r.setMark(mark);
    r.setSectionSizeText(size);
    r.Shape = shape;
    r.X = x;
    r.Y = y;
    r.Count = count;
    return r;
}

class CutListPrintouts : public PrintoutFixture {
protected:
    // The ASSERTs leave only this helper when the write reports an error with true. The calling
    // test then runs on and fails on its missing texts.
    void writeList(const std::vector<CutPieceRecord>& records, bool frames = false)
    {
        std::vector<CutPieceRecord> r = records;
        // ReadWriteCutList is given the range 1 to count, so the records must start at index 1.
        // Three pieces make a vector of four with count 3, which is why count comes from records
        // and not from r.
        r.insert(r.begin(), CutPieceRecord{});
        int16_t count = int16_t(records.size());
        if (frames)
            ASSERT_FALSE(ReadWriteCutList(1, count, r, QStringLiteral("WAKU")));
        else
            ASSERT_FALSE(ReadWriteCutList(1, count, r));
    }
    // "Page:" and the number at the top, as the input printouts place it.
    void expectPageNumber(int page, int number)
    {
        // Padding with three blanks and keeping the last three characters right-aligns the number:
        // 4 gives "  4" and 12 gives " 12".
        const QString label = QStringLiteral("Page:") + QStringLiteral("   %1").arg(number).right(3);
        // Alignment 8 puts the bottom-right corner of the text on the point, here x 10488 on
        // portrait A4 and y 823, half a millimetre above the top margin of 851.
        expectText(page, label, 11906 - 1418, 851 - 28, 8);
    }
};

TEST_F(CutListPrintouts, BarListFromTheEditorGridPrintsItsCellsWhereTheyBelong)
{
    // Row 3 has a blank mark but a filled size, length and count, so the test shows that the mark
    // alone ends a grid list. Row 4 is complete and must still not appear.
    grids[QStringLiteral("frmInp4")] = grid(6001, {
        {"1", " B-1 ", "  L50*50*6 ", "1250", "3"},
        {"2", "B-2", "C100", " 2000", ""},
        {"3", "", "C100", "999", "9"},     // the list ends here
        {"4", "B-4", "C100", "999", "9"},
    });
    PreviewHost h = host();
    // The wrapper starts and ends the document on its own, hence no StartDoc here and the check
    // that nothing is left open.
    PreviewBarInput(h);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_FALSE(doc.isDocumentOpen());

    const double rh = rowHeight();
    // Five widths in millimetres give six edges, so column k lies between X[k] and X[k + 1]. The
    // widths add up to 133, the figure the title is centred on below.
    const std::vector<double> X = edges(1418, {10, 55, 20, 30, 18});
    // The table starts 1134 twips, or 20 mm, under the top margin. The title stands at 567, or 10
    // mm, under it.
    const double Y0 = 851 + 1134, Y1 = Y0 + rh;
    expectText(1, QStringLiteral("棒取り入力データ"), 1418 + MmToTwips(133) / 2, 851 + 567, 1);
    EXPECT_EQ(text(1, QStringLiteral("棒取り入力データ"))->fontSize, 16);
    expectPageNumber(1, 1);
    EXPECT_TRUE(hasBox(1, X[0], Y0, X[5], Y1));
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(hasLine(1, X[k], Y0, X[k], Y1)) << k;
    const char* headers[] = {"番号", "棒取りマーク", "断面サイズ", "棒長(mm)", "必要本数"};
    // Alignment 4 centres the text on the point both ways. In the data rows 3 means left and 5
    // right, each at middle height, with an inset of 57 twips (1 mm) from the column edge.
    for (int k = 0; k < 5; ++k)
        expectText(1, QString::fromUtf8(headers[k]), (X[k] + X[k + 1]) / 2, (Y0 + Y1) / 2, 4);

    const double ym = Y1 + rh / 2;
    EXPECT_TRUE(hasLine(1, X[0], Y1 + rh, X[5], Y1 + rh));
    expectText(1, QStringLiteral("   1"), (X[0] + X[1]) / 2, ym, 4);
    expectText(1, QStringLiteral(" B-1 "), X[1] + 57, ym, 3);              // the mark untrimmed
    expectText(1, QStringLiteral("L50*50*6"), (X[2] + X[3]) / 2, ym, 4);   // the size trimmed
    expectText(1, QStringLiteral("1250"), X[4] - 57, ym, 5);
    expectText(1, QStringLiteral("3"), X[5] - 57, ym, 5);
    expectText(1, QStringLiteral(" 2000"), X[4] - 57, ym + rh, 5);
    // Both the number and the mark are looked for, as a printout that skipped the blank row would
    // show B-4 under the number 3.
    EXPECT_EQ(text(1, QStringLiteral("   3")), nullptr);
    EXPECT_EQ(text(1, QStringLiteral("B-4")), nullptr);
}

// A blank mark acts differently by source: in the grid it ends the list, from the file the record
// is left out and the next one closes up.
TEST_F(CutListPrintouts, ListsFromTheFileNumberTheKeptRecordsAndShowNumbersWithTheirLeadingBlank)
{
    // 2000.5 has an exact float value, so it comes back from the file as the same digits.
    writeList({piece("B-1", "L50*50*6", 0, 1250, 0, 3), piece("   ", "C100", 0, 10, 0, 1),
               piece("B-3", "C100", 0, 2000.5f, 0, 12)});
    int16_t page = 1;
    doc.StartDoc();
    PreviewHost h = host();
    // The last argument chooses the file as the source. The page number is only moved on by a page
    // break, so one page leaves it at 1.
    PrintBarInput(h, page, true);
    doc.EndDoc();
    EXPECT_EQ(page, 1);
    const double rh = rowHeight();
    const std::vector<double> X = edges(1418, {10, 55, 20, 30, 18});
    const double Y1 = 851 + 1134 + rh, ym2 = Y1 + rh * 1.5;
    expectText(1, QStringLiteral(" 1250"), X[4] - 57, Y1 + rh / 2, 5);
    expectText(1, QStringLiteral(" 3"), X[5] - 57, Y1 + rh / 2, 5);
    // The blank mark was dropped by the reader: the second row is B-3, numbered 2.
    expectText(1, QStringLiteral("   2"), (X[0] + X[1]) / 2, ym2, 4);
    expectText(1, QStringLiteral("B-3"), X[1] + 57, ym2, 3);
    expectText(1, QStringLiteral(" 2000.5"), X[4] - 57, ym2, 5);
    EXPECT_EQ(text(1, QStringLiteral("   3")), nullptr);
}

TEST_F(CutListPrintouts, PlateListShowsTheShapeAsTheEditorDoesFromTheGridAndAsANumberFromTheFile)
{
    const std::vector<double> X = edges(1418, {10, 55, 20, 20, 25, 25, 18});
    const double rh = rowHeight();
    const double Y0 = 851 + 1134, Y1 = Y0 + rh, Y2 = Y1 + rh, ym = Y2 + rh / 2;
    struct Case {
        bool fromFile;
        const char* mark;
        const char* shape;
        const char* x;
        const char* count;
    };
    // The same piece is expected twice. The grid keeps the mark's leading blank and the shape's
    // full text, whereas the file gives the mark without that blank and the shape as a number with
    // one.
    const Case cases[] = {{false, " P-1", "1:矩形", " 1000", " 2"}, {true, "P-1", " 1", " 1000", " 2"}};
    grids[QStringLiteral("frmInp3")] = grid(6001, {{"1", " P-1", " 9 ", " 1:矩形", " 1000", " 500", " 2"}});
    // The file is written before the loop, so both sources exist in both rounds and only the
    // fromFile argument decides which is read.
    writeList({piece(" P-1", " 9", 1, 1000, 500, 2)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromFile ? "file" : "grid");
        doc.StartDoc();
        int16_t page = 1;
        PreviewHost h = host();
        PrintPlateInput(h, page, c.fromFile);
        doc.EndDoc();
        expectText(1, QStringLiteral("板取り入力データ"), 1418 + MmToTwips(173) / 2, 851 + 567, 1);
        EXPECT_TRUE(hasBox(1, X[0], Y0, X[7], Y2));
        // The header has two rows. Edges 1, 3 and 6 part the groups and run through both, while 2,
        // 4 and 5 divide a group and start at Y1, below its heading.
        for (int k : {1, 3, 6})
            EXPECT_TRUE(hasLine(1, X[k], Y0, X[k], Y2)) << k;
        for (int k : {2, 4, 5})
            EXPECT_TRUE(hasLine(1, X[k], Y1, X[k], Y2)) << k;
        EXPECT_TRUE(hasLine(1, X[1], Y1, X[6], Y1));
        expectText(1, QStringLiteral("番号"), (X[0] + X[1]) / 2, (Y0 + Y2) / 2, 4);
        expectText(1, QStringLiteral("必要枚数"), (X[6] + X[7]) / 2, (Y0 + Y2) / 2, 4);
        expectText(1, QStringLiteral("切り板"), (X[1] + X[3]) / 2, (Y0 + Y1) / 2, 4);
        expectText(1, QStringLiteral("切り板寸法"), (X[3] + X[6]) / 2, (Y0 + Y1) / 2, 4);
        const char* lower[] = {"切り板マーク", "板厚(mm)", "形", "Ｘ(a)寸法 (mm)", "Ｙ(b)寸法 (mm)"};
        for (int k = 1; k <= 5; ++k)
            expectText(1, QString::fromUtf8(lower[k - 1]), (X[k] + X[k + 1]) / 2, (Y1 + Y2) / 2, 4);

        expectText(1, QString::fromUtf8(c.mark), X[1] + 57, ym, 3);
        expectText(1, QStringLiteral("9"), (X[2] + X[3]) / 2, ym, 4);
        expectText(1, QString::fromUtf8(c.shape), (X[3] + X[4]) / 2, ym, 4);
        expectText(1, QString::fromUtf8(c.x), X[5] - 57, ym, 5);
        expectText(1, QStringLiteral(" 500"), X[6] - 57, ym, 5);
        expectText(1, QString::fromUtf8(c.count), X[7] - 57, ym, 5);
        EXPECT_TRUE(hasLine(1, X[0], Y2 + rh, X[7], Y2 + rh));
    }
}

TEST_F(CutListPrintouts, FrameListPrintsTheSectionLeftAndUntrimmedFromGridAndFile)
{
    const std::vector<double> X = edges(1418, {10, 55, 20, 25, 25, 18});
    const double rh = rowHeight();
    const double Y0 = 851 + 1134, Y1 = Y0 + rh, Y2 = Y1 + rh, ym = Y2 + rh / 2;
    grids[QStringLiteral("frmInp5")] = grid(3001, {{"1", "W-1", " 60*40 ", " 1800", " 900", " 4"}});
    writeList({piece("W-1", "60*40", 0, 1800, 900, 4)}, true);
    // The file keeps the size at its full stored width and the frame list prints it as it comes,
    // unlike the plate list, which trims its thickness.
    const QString stored = QStringLiteral("60*40") + QString(27, QLatin1Char(' '));
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "grid");
        doc.StartDoc();
        int16_t page = 1;
        PreviewHost h = host();
        PrintFrameInput(h, page, fromFile);
        doc.EndDoc();
        expectText(1, QStringLiteral("窓枠取り入力データ"), 1418 + MmToTwips(153) / 2, 851 + 567, 1);
        EXPECT_TRUE(hasBox(1, X[0], Y0, X[6], Y2));
        for (int k : {1, 3, 5})
            EXPECT_TRUE(hasLine(1, X[k], Y0, X[k], Y2)) << k;
        for (int k : {2, 4})
            EXPECT_TRUE(hasLine(1, X[k], Y1, X[k], Y2)) << k;
        EXPECT_TRUE(hasLine(1, X[1], Y1, X[5], Y1));
        expectText(1, QStringLiteral("必要枠数"), (X[5] + X[6]) / 2, (Y0 + Y2) / 2, 4);
        expectText(1, QStringLiteral("切り棒"), (X[1] + X[3]) / 2, (Y0 + Y1) / 2, 4);
        expectText(1, QStringLiteral("枠寸法"), (X[3] + X[5]) / 2, (Y0 + Y1) / 2, 4);
        const char* lower[] = {"切り棒マーク", "断面サイズ", "横(W) (mm)", "縦(H) (mm)"};
        for (int k = 1; k <= 4; ++k)
            expectText(1, QString::fromUtf8(lower[k - 1]), (X[k] + X[k + 1]) / 2, (Y1 + Y2) / 2, 4);

        expectText(1, fromFile ? stored : QStringLiteral(" 60*40 "), X[2] + 57, ym, 3);
        expectText(1, QStringLiteral(" 1800"), X[4] - 57, ym, 5);
        expectText(1, QStringLiteral(" 900"), X[5] - 57, ym, 5);
        expectText(1, QStringLiteral(" 4"), X[6] - 57, ym, 5);
    }
}

TEST_F(CutListPrintouts, PagesBreakUnderTheHeaderAndTheNumberRunsOnFromTheCaller)
{
    Rows data;
    for (int i = 1; i <= 120; ++i)
        data.push_back({QString::number(i), QStringLiteral("B-%1").arg(i), "C100", "1000", "1"});
    grids[QStringLiteral("frmInp4")] = grid(6001, data);
    const double rh = rowHeight();
    const double Y0 = 851 + 1134, Y1 = Y0 + rh, bottom = 16838 - 851;
    int fit = 0;
    // Counts the rows whose lower edge still lies on or above the bottom margin. A row that would
    // cross it belongs to the next page.
    for (double y = Y1; y + rh <= bottom; y += rh)
        ++fit;

    doc.StartDoc();
    int16_t page = 4;   // as inside a longer document
    PreviewHost h = host();
    PrintBarInput(h, page);
    doc.EndDoc();
    // Division rounded up: if 50 rows fitted, 120 rows would need (120 + 49) / 50 = 3 pages.
    const int pages = (120 + fit - 1) / fit;
    ASSERT_EQ(doc.PageCount(), pages);
    // The caller gets back the number of the last page printed, not the next free one: three pages
    // from 4 end at 6.
    EXPECT_EQ(page, 4 + pages - 1);
    for (int p = 1; p <= pages; ++p)
        expectPageNumber(p, 4 + p - 1);
    // Later pages repeat the header at the same height but not the title, so the rows per page are
    // the same on each.
    EXPECT_EQ(text(2, QStringLiteral("棒取り入力データ")), nullptr);
    const std::vector<double> X = edges(1418, {10, 55, 20, 30, 18});
    EXPECT_TRUE(hasBox(2, X[0], Y0, X[5], Y1));
    expectText(2, QStringLiteral("B-%1").arg(fit + 1), X[1] + 57, Y1 + rh / 2, 3);

    // From the wrapper the pages count from 1.
    PreviewBarInput(h);
    for (int p = 1; p <= pages; ++p)
        expectPageNumber(p, p);
}

TEST_F(CutListPrintouts, AnEmptySourcePrintsTitleAndHeaderOnly)
{
    PreviewHost h = host();
    PreviewPlateInput(h);   // no editor loaded
    ASSERT_EQ(doc.PageCount(), 1);
    // The nine header texts are two tall cells, two group headings and five lower cells. The frame
    // header below has one lower cell fewer, hence 8.
    EXPECT_EQ(texts(1).size(), 1u + 1 + 9);   // title, page number, the header's texts
    int16_t page = 1;
    doc.StartDoc();
    PrintFrameInput(h, page, true);             // no KIRIxWAKv3.DAT
    doc.EndDoc();
    EXPECT_EQ(texts(1).size(), 1u + 1 + 8);
}

TEST_F(CutListPrintouts, APdfOfACutListHasItsJapaneseTextExtractable)
{
    // The text can only be read back with the external tool, so the test is skipped where it is
    // missing.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    writeList({piece("天板-01", "12", 1, 1500, 600, 2), piece("側板-02", "9", 2, 450, 0, 4)});
    doc.StartDoc();
    int16_t page = 1;
    PreviewHost h = host();
    PrintPlateInput(h, page, true);
    doc.EndDoc();
    const QString path = writePdfFile(doc, work(), QStringLiteral("cut-list.pdf"));
    ASSERT_FALSE(path.isEmpty());
    const QString t = pdfText(path);
    for (const char* s : {"板取り入力データ", "切り板マーク", "Ｘ(a)寸法 (mm)", "必要枚数", "天板-01", "側板-02", "Page:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

}  // namespace
