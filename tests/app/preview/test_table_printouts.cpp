/*
 * Checks the printed tables by what ends up on the page. A test puts grids under the names of
 * their forms, runs a printout on a host, and compares the recorded texts, lines and boxes with
 * positions worked out here from column widths in millimetres and the row height. Positions are in
 * twips, about 56.7 to the millimetre. Grids have to be in place before the printout runs, and a
 * form without a grid counts as not loaded.
 */
#include "printout_fixture.h"

#include "table_printouts.h"

namespace {

using namespace printouttest;

class TablePrintouts : public PrintoutFixture {};

TEST_F(TablePrintouts, PlateSizeTableDrawsTitleLabelHeaderAndRowsWhereTheyBelong)
{
    grids[QStringLiteral("frmInpDef2")] = grid(1001, {
        {"1", "SS400", "1219", "2438"},
        {"2", "SUS304", "  1000", ""},   // printed as the grid holds it
    });
    PreviewHost h = host();
    PrintPlateSizeTable(h);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_FALSE(doc.isDocumentOpen());
    EXPECT_EQ(captions, QStringList{QStringLiteral("定板サイズ定義")});

    const double rh = rowHeight();
    // Turns widths in millimetres into running edges, one more than there are columns, starting at
    // the left margin.
    const std::vector<double> X = edges(1418, {10, 40, 30, 30});
    // The columns add up to 110 mm, or 6237 twips, and 1418 + 6237 = 7655. Every position below
    // rests on these edges, so they are checked first.
    ASSERT_EQ(X.back(), 7655);
    // The header starts 1134 twips (20 mm) under the top margin of 851, and the first row starts
    // at Y1, directly below the header.
    const double Y0 = 851 + 1134, Y1 = Y0 + rh;

    const Op* title = text(1, QStringLiteral("定板サイズ定義"));
    // An assert rather than an expect, because the next line dereferences the pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fontSize, 16);
    // Centred on the table, not on the paper: half of 6237 to the right of its left edge, and 10
    // mm under the top margin.
    expectText(1, QStringLiteral("定板サイズ定義"), 1418 + 6237 / 2.0, 851 + 567, 1);
    const Op* label = text(1, QStringLiteral("Page:  1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontSize, 9);
    // Its right edge one label width left of the right margin, its bottom on the top margin.
    expectText(1, QStringLiteral("Page:  1"), 11906 - 567 - textWidth(9, QStringLiteral("Page:  1")), 851, 8);

    EXPECT_TRUE(hasBox(1, X[0], Y0, X[4], Y1));
    // Only the inner edges; the box already draws the outer ones.
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(hasLine(1, X[k], Y0, X[k], Y1)) << k;
    const char* headers[] = {"番号", "材料名", "Ｘ寸法(mm)", "Ｙ寸法(mm)"};
    for (int k = 0; k < 4; ++k)
        expectText(1, QString::fromUtf8(headers[k]), (X[k] + X[k + 1]) / 2, (Y0 + Y1) / 2, 4);

    for (int i = 1; i <= 2; ++i) {
        const double yy = Y1 + (i - 1) * rh;
        // A row draws its bottom line only. Its top is the bottom of the header or of the row
        // before.
        EXPECT_TRUE(hasLine(1, X[0], yy + rh, X[4], yy + rh)) << i;
        for (double x : X)
            EXPECT_TRUE(hasLine(1, x, yy, x, yy + rh)) << i;
        expectText(1, QStringLiteral("   %1").arg(i), (X[0] + X[1]) / 2, yy + rh / 2, 4);
    }
    const double ym1 = Y1 + rh / 2, ym2 = Y1 + rh * 1.5;
    // Text keeps 57 twips (1 mm) from the cell edge: added at the left edge with 3 as last
    // argument, subtracted at the right edge with 5. Centred cells use 4.
    expectText(1, QStringLiteral("SS400"), X[1] + 57, ym1, 3);
    expectText(1, QStringLiteral("1219"), X[3] - 57, ym1, 5);
    expectText(1, QStringLiteral("2438"), X[4] - 57, ym1, 5);
    expectText(1, QStringLiteral("  1000"), X[3] - 57, ym2, 5);
    // That makes 15 lines. The exact count also catches a line drawn twice or a row too many.
    EXPECT_EQ(ops(1, Op::Line).size(), 3u + 2 * (1 + 5));   // header inner lines, two rows
    for (const Op* op : ops(1, Op::Line))
        EXPECT_EQ(op->pen.width, 6);                          // 0.1 mm
}

TEST_F(TablePrintouts, StockTypeTableHasTheTwoRowHeaderWithItsGroups)
{
    usePaper(PrintDocument::PaperA4, 1);   // landscape: the table starts 15 mm from the left
    grids[QStringLiteral("frmInpDef1")] = grid(1001, {{"1", "SS400", "FB", "④帯板", "  6", "  50", "7.85"}});
    PreviewHost h = host();
    PrintStockTypeTable(h);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.page(1).width(), 16838);
    const double rh = rowHeight();
    // The widths add up to 154 mm, the figure used to centre the title below.
    const std::vector<double> X = edges(851, {10, 40, 30, 20, 18, 18, 18});
    // On landscape paper the top margin is 1418, so the whole table sits lower than in portrait.
    const double Y0 = 1418 + 1134, Y1 = Y0 + rh, Y2 = Y1 + rh;

    expectText(1, QStringLiteral("定板種別定義"), 851 + MmToTwips(154) / 2, 1418 + 567, 1);
    EXPECT_TRUE(hasBox(1, X[0], Y0, X[7], Y2));
    // These edges separate the column groups and cross both header rows; 2, 4 and 5 divide columns
    // inside a group and start at the lower row.
    for (int k : {1, 3, 6})
        EXPECT_TRUE(hasLine(1, X[k], Y0, X[k], Y2)) << k;
    for (int k : {2, 4, 5})
        EXPECT_TRUE(hasLine(1, X[k], Y1, X[k], Y2)) << k;
    // The line between the two header rows leaves out the first and last columns. The number
    // heading is therefore centred over both rows.
    EXPECT_TRUE(hasLine(1, X[1], Y1, X[6], Y1));
    EXPECT_FALSE(hasLine(1, X[6], Y1, X[7], Y1));   // 単位重量 and (kg/m3) share one cell

    expectText(1, QStringLiteral("番号"), (X[0] + X[1]) / 2, (Y0 + Y2) / 2, 4);
    expectText(1, QStringLiteral("材質"), (X[1] + X[3]) / 2, (Y0 + Y1) / 2, 4);
    expectText(1, QStringLiteral("断面"), (X[3] + X[6]) / 2, (Y0 + Y1) / 2, 4);
    expectText(1, QStringLiteral("単位重量"), (X[6] + X[7]) / 2, (Y0 + Y1) / 2, 4);
    // Starts at column 1, since the number column has no separate lower heading.
    const char* lower[] = {"材質名", "材料", "タイプ", "ａ(mm)", "ｂ(mm)", "(kg/m3)"};
    for (int k = 1; k <= 6; ++k)
        expectText(1, QString::fromUtf8(lower[k - 1]), (X[k] + X[k + 1]) / 2, (Y1 + Y2) / 2, 4);

    // Cells: grade and name left, type centred, sizes and weight right; rows under Y(2).
    const double ym = Y2 + rh / 2;
    expectText(1, QStringLiteral("SS400"), X[1] + 57, ym, 3);
    expectText(1, QStringLiteral("FB"), X[2] + 57, ym, 3);
    expectText(1, QStringLiteral("④帯板"), (X[3] + X[4]) / 2, ym, 4);
    expectText(1, QStringLiteral("  6"), X[5] - 57, ym, 5);
    expectText(1, QStringLiteral("  50"), X[6] - 57, ym, 5);
    expectText(1, QStringLiteral("7.85"), X[7] - 57, ym, 5);
}

TEST_F(TablePrintouts, RowsEndAtTheFirstEmptyCodeAndAMissingFormPrintsAnEmptyTable)
{
    // Both printouts share the column layout and row rules; only form, title and last heading
    // differ.
    struct Case {
        const char* form;
        void (*print)(PreviewHost&);
        const char* title;
        const char* lastHeader;
    };
    const Case cases[] = {
        {"frmInpDef3", PrintRemnantRegistry, "残材登録データ", "枚数(本数)"},
        {"frmZanRes", PrintRemnantStockList, "残材の残り一覧表", "残り枚数(本数)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Without this the grid of the case before would stay loaded and its caption would still
        // be listed.
        grids.clear();
        captions.clear();
        PreviewHost h = host();
        c.print(h);   // the form is not loaded
        ASSERT_EQ(doc.PageCount(), 1);
        // The complete list of texts in drawing order: title, label and seven headings. A row
        // number or an empty cell would show up as an extra entry.
        EXPECT_EQ(texts(1), QStringList({QString::fromUtf8(c.title), QStringLiteral("Page:  1"), "番号", "登録コード",
                                         "材質名", "断面サイズ", "Ｘ寸法(mm)", "Ｙ寸法(mm)", QString::fromUtf8(c.lastHeader)}));
        EXPECT_EQ(captions, QStringList{QString::fromUtf8(c.title)});

        // Rows 1 to 5, row 6 without a code, row 7 filled: five rows. A row with a code only
        // prints with empty cells; a code of blanks is not empty.
        grids[QString::fromLatin1(c.form)] = grid(101, {
            {"1", "Z-1", "SS400", "9", "1000", "500", "2"},
            {"2", "Z-2"},
            {"3", "  ", "SS400", "12", "800", "400", "1"},
            {"4", "Z-4", "SS400", "12", "800", "400", "1"},
            {"5", "Z-5", "SS400", "12", "800", "400", "1"},
            {"6", "", "SS400", "12", "800", "400", "1"},
            {"7", "Z-7", "SS400", "12", "800", "400", "1"},
        });
        // Prints into the same document again; a page count still at 1 shows that the second run
        // replaced the first.
        c.print(h);
        ASSERT_EQ(doc.PageCount(), 1);
        EXPECT_NE(text(1, QStringLiteral("   5")), nullptr);
        EXPECT_EQ(text(1, QStringLiteral("   6")), nullptr);
        EXPECT_EQ(text(1, QStringLiteral("Z-7")), nullptr);
        EXPECT_NE(text(1, QStringLiteral("  ")), nullptr);
        // Row 2: the code and six empty cells.
        const QStringList all = texts(1);
        const int at = all.indexOf(QStringLiteral("Z-2"));
        ASSERT_GE(at, 0);
        // The slice begins one text before the code, at the row number, and takes seven: the
        // number, the code and five empty cells. Empty cells are thus still drawn as texts.
        EXPECT_EQ(all.mid(at - 1, 7), QStringList({"   2", "Z-2", "", "", "", "", ""}));
    }
}

TEST_F(TablePrintouts, ALongListBreaksAfterTheRowsThatFitAndRepeatsLabelAndHeaderWithoutTitle)
{
    Rows data;
    for (int i = 1; i <= 50; ++i)
        data.push_back({QString::number(i), QStringLiteral("Z-%1").arg(i), "SS400", "9", "1000", "500", "1"});
    grids[QStringLiteral("frmZanRes")] = grid(101, data);
    PreviewHost h = host();
    PrintRemnantStockList(h);

    const double rh = rowHeight();
    const double Y0 = 851 + 1134, Y1 = Y0 + rh, bottom = 16838 - 851;
    int fit = 0;
    // Counts with the rule the printout has to follow: a row fits when its bottom edge is on or
    // above the bottom margin, touching included.
    for (double yy = Y1; yy + rh <= bottom; yy += rh)
        ++fit;
    // Makes sure the 50 rows really overflow one page, as the checks on page 2 would mean nothing
    // otherwise.
    ASSERT_LT(fit, 50);
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_NE(text(1, QStringLiteral("Z-%1").arg(fit)), nullptr);
    EXPECT_EQ(text(1, QStringLiteral("Z-%1").arg(fit + 1)), nullptr);

    const std::vector<double> X = edges(1418, {10, 30, 40, 30, 20, 20, 25});
    // The title is left out, but its space is kept: the header box below is expected at the same
    // Y0 as on page 1.
    EXPECT_EQ(text(2, QStringLiteral("残材の残り一覧表")), nullptr);
    expectText(2, QStringLiteral("Page:  2"), 11906 - 567 - textWidth(9, QStringLiteral("Page:  2")), 851, 8);
    EXPECT_TRUE(hasBox(2, X[0], Y0, X[7], Y1));
    expectText(2, QStringLiteral("残り枚数(本数)"), (X[6] + X[7]) / 2, (Y0 + Y1) / 2, 4);
    // The first row of the new page stands directly under the header, numbered on.
    expectText(2, QStringLiteral("  %1").arg(fit + 1), (X[0] + X[1]) / 2, Y1 + rh / 2, 4);
    // Row 50 is number 50 - fit on this page, so 50 - fit - 1 rows stand between it and the
    // header.
    expectText(2, QStringLiteral("Z-50"), X[1] + 57, Y1 + (50 - fit - 1) * rh + rh / 2, 3);
}

TEST_F(TablePrintouts, ARowTallerThanThePaperLeavesUnderTheHeaderTakesOnePageEach)
{
    // A user paper so short that no row fits under the header: each row still gets its page,
    // and the list ends instead of starting empty pages without end.
    doc.setPaperWidth(11906);
    // The header would start at 851 + 1134 = 1985, already below the bottom margin at 2200 - 851 =
    // 1349, so the test for a fitting row fails for each row.
    doc.setPaperHeight(2200);
    grids[QStringLiteral("frmInpDef2")] = grid(10, {{"1", "A", "1", "1"}, {"2", "B", "2", "2"}, {"3", "C", "3", "3"}});
    PreviewHost h = host();
    PrintPlateSizeTable(h);
    ASSERT_EQ(doc.PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        // One row a page makes row number and page number equal.
        EXPECT_NE(text(page, QStringLiteral("   %1").arg(page)), nullptr) << page;
        EXPECT_NE(text(page, QStringLiteral("Page:  %1").arg(page)), nullptr) << page;
    }
}

TEST_F(TablePrintouts, AFullGridPrintsToItsLastRowAndNumbersInFourPlaces)
{
    Rows data;
    for (int i = 1; i <= 1000; ++i)
        data.push_back({QString::number(i), QStringLiteral("M%1").arg(i), "1", "1"});
    grids[QStringLiteral("frmInpDef2")] = grid(1001, data);
    PreviewHost h = host();
    PrintPlateSizeTable(h);
    // Taken from the document, because the number of pages depends on the row height.
    const int last = doc.PageCount();
    EXPECT_NE(text(last, QStringLiteral("1000")), nullptr);
    EXPECT_NE(text(last, QStringLiteral("M1000")), nullptr);
    EXPECT_NE(text(1, QStringLiteral("   7")), nullptr);

    struct Case { int page; const char* label; };
    // The label has three places: 1 is padded to "  1", 100 fills them, and 1000 keeps only its
    // last three digits.
    const Case cases[] = {{1, "Page:  1"}, {12, "Page: 12"}, {100, "Page:100"}, {1000, "Page:000"}};
    for (const Case& c : cases)
        EXPECT_EQ(tableprintouts::pageLabelText(c.page), QString::fromLatin1(c.label));
    // Row numbers have four places, so 1000 still prints in full.
    EXPECT_EQ(ruledlist::rowNumberText(7), QStringLiteral("   7"));
    EXPECT_EQ(ruledlist::rowNumberText(1000), QStringLiteral("1000"));
}

}  // namespace
