#include <gtest/gtest.h>

#include "plate_result_report.h"
#include "report_fixture.h"

#include <QDate>

using namespace reportfixture;
using Op = PrintDocument::Op;

namespace {

const QString kStandardLabel = QStringLiteral("SS400[1219*2438]");

// The model most tests use: one section of 9 mm with a remnant 1000 × 500 (two on hand) and the
// standard 1219 × 2438; a piece left uncut for want of remnants, two excluded pieces, and two
// patterns written in the file in the order standard, remnant.
class PlateReport : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        conditions.HeaderItems = {"", "工事名テスト", "受注先A", "W-001", "P-002", "H-003", "山田"};
        conditions.StockKind = "SS400[鋼板]";
        conditions.StockTrim = 5;
        conditions.PieceMargin = 0;
        conditions.Direction = "自由";
        conditions.ExclusionX = 20;
        conditions.ExclusionY = 20;
        conditions.RemnantTrim = 2.5f;
        writeTitle("テスト工事", "株式会社テスト");
        writeCutList({piece("A-1", "9", 1, 500, 300, 4, 0, 1), piece("B-2", "9", 2, 200, 200, 2, 0, 2),
                      piece("C-3", "9", 1, 1250, 603, 3, 0, 3), piece("D-4", "12", 1, 100, 100, 1, 3, 4),
                      piece("E-5", "9", 1, 10, 10, 5, 1, 5)});
    }

    SectionFiles section9() const
    {
        SectionFiles s;
        s.name = "9";
        s.entries = {{1000, 500, 2, "R01[1000*500]"}, {1219, 2438, 32767, kStandardLabel}};
        s.pieces = {piece("C-3", "9", 1, 1250, 603, 3, 0, 3), piece("A-1", "9", 1, 500, 300, 4, 0, 1),
                    piece("B-2", "9", 2, 200, 200, 2, 0, 2)};
        // C-3 turned and A-1 in one strip, twice; A-1 and a circle, a second circle in the leftover.
        s.patterns = {pattern(2, 2, {1, 1, 1, 1, 1}, {-1, 2, 0, 0, 0, 0, 0}),
                      pattern(1, 1, {1, 1, 1, 1, 1}, {2, 3, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {3, 0})};
        return s;
    }
    void writeModel() { writeResults({section9()}, {0, 0, 1, 1, 5}); }

    // The frame of every page (A4 portrait).
    double L() const { return MmToTwips(25); }
    double R() const { return 11906 - MmToTwips(10); }
    double B() const { return 16838 - MmToTwips(15); }
    double T() const
    {
        PrintDocument probe;
        probe.setFontSize(12);
        return MmToTwips(15) + MmToTwips(1) + probe.TextHeight("あ") + MmToTwips(1);
    }
    static double width(const QString& s, double size)
    {
        PrintDocument probe;
        probe.setFontSize(size);
        return probe.TextWidth(s);
    }
};

TEST_F(PlateReport, TheDocumentIsACoverAndNumberedPages)
{
    writeModel();
    build();
    EXPECT_TRUE(observer.messages.empty()) << observer.lines().join('\n').toStdString();
    EXPECT_GT(observer.eventRuns, 0);
    ASSERT_EQ(doc.PageCount(), 6);
    EXPECT_FALSE(doc.isDocumentOpen());
    for (const QString& t : texts(1))
        EXPECT_FALSE(t.startsWith("Page:")) << t.toStdString();
    for (int page = 2; page <= 6; ++page) {
        const QString label = QStringLiteral("Page:  %1/  5").arg(page - 1);
        const Op* op = text(page, label);
        ASSERT_TRUE(op) << label.toStdString();
        EXPECT_NEAR(op->x1 + width(label, 9), R(), 0.01);   // ends at the frame's right edge
    }
    // The pages after the list: uncut pieces, excluded pieces, then the layouts by entry.
    EXPECT_TRUE(text(3, "【 残材が足りなくて板取りされなかった切り板リスト 】"));
    EXPECT_TRUE(text(4, "【 板取り除外リスト 】"));
    EXPECT_TRUE(text(5, "残材："));
    EXPECT_TRUE(text(6, "定板："));
    // The title in force stays "板取り結果リスト" on every page after the cover.
    for (int page = 2; page <= 6; ++page)
        EXPECT_TRUE(text(page, "板取り結果リスト")) << page;
}

TEST_F(PlateReport, TheCoverShowsTitleProjectModelAndCompany)
{
    writeModel();
    build();
    const QStringList cover = texts(1);
    EXPECT_EQ(cover, (QStringList{"", "タイトル名： テスト工事", "物 件 名: 工事A", "モデル名: M1", "板 取 り 結 果",
                                  "株式会社テスト"}));
    const Op* title = text(1, "タイトル名： テスト工事");
    EXPECT_EQ(title->fontSize, 16);
    EXPECT_EQ(title->x1, L() + MmToTwips(20));
    // One underline of the title, the frame box.
    EXPECT_EQ(ops(1, Op::Line).size(), 1u);
    EXPECT_EQ(ops(1, Op::Rectangle).size(), 1u);
}

TEST_F(PlateReport, ALongCoverTitleIsCutToFitTheFrame)
{
    writeModel();
    writeTitle(QString(80, QChar(0x5DE5)), "");   // 80 × 工
    build();
    const Op* title = nullptr;
    for (const auto* op : ops(1, Op::Text))
        if (op->text.startsWith("タイトル名： "))
            title = op;
    ASSERT_TRUE(title);
    EXPECT_LT(title->text.size(), 80 + 7);
    EXPECT_LE(title->x1 + width(title->text, 16), R());
    EXPECT_GT(title->x1 + width(title->text + QChar(0x5DE5), 16), R());
}

TEST_F(PlateReport, TheListPageShowsHeaderConditionsEntriesAndTables)
{
    writeModel();
    build();
    const QDate d = QDate::currentDate();
    const QString today = d.toString("yyyy") + "年" + d.toString("MM") + "月" + d.toString("dd") + "日";
    EXPECT_EQ(texts(2), (QStringList{
        "板取り結果リスト", "Page:  1/  5",
        "【 作 業 名 】 ", "工事名テスト", "  （受 注 先）  ", "受注先A", "  （作業番号）  ", "W-001",
        "  （注文番号）  ", "P-002", "  （手配番号）  ", "H-003", "  （作 成 者）  ", "山田",
        "  （定板種類）   ", "SS400[鋼板]", "  （日 付 け）   ", today,
        "【 板取り指定 】 ", "  （板取り種別）  ", "板取り",
        "  （残    材）  ", "(1)R01[1000*500] 9", "       縁取り寸法：2.5(mm)",
        "  （定    板）  ", "(  1)", "   9", kStandardLabel, "       縁取り寸法：5(mm)",
        "  （切 り 板）  ", "       縁取り寸法：0(mm)", "  （切取方向）    ", "自由",
        "【 板取り結果 】 ",
        "（残材必要枚数）", "残材コード", "サイズ(mm)", "板厚(mm)", "使用枚数", "R01", "1000*500", "9", " 1",
        "（定板必要枚数）", "定板", "サイズ(mm)", "板厚(mm)", "使用枚数", "SS400", "1219*2438", "9", " 2"}));

    // Entries: the remnant in the value column, the standard one on its own line below.
    EXPECT_EQ(text(2, "(1)R01[1000*500] 9")->x1, L() + MmToTwips(35));
    EXPECT_EQ(text(2, "(  1)")->x1, L() + MmToTwips(15));
    EXPECT_EQ(text(2, kStandardLabel)->x1, L() + MmToTwips(15) + MmToTwips(8));
    EXPECT_EQ(text(2, kStandardLabel)->fontSize, 9);
    EXPECT_GT(text(2, "(  1)")->y1, text(2, "  （定    板）  ")->y1);

    // A table row: code, size centred under its head, thickness, sheets used right-aligned.
    const Op* code = text(2, "SS400");
    const Op* size = text(2, "1219*2438");
    const Op* used = text(2, " 2");
    EXPECT_EQ(code->x1, L() + MmToTwips(15));
    EXPECT_NEAR(size->x1 + width("1219*2438", 9) / 2, L() + MmToTwips(60) + width("サイズ(mm)", 9) / 2, 0.01);
    EXPECT_NEAR(used->x1 + width(" 2", 9), L() + MmToTwips(120) + width("使用枚数", 9), 0.01);
    EXPECT_EQ(code->y1, size->y1);
    EXPECT_EQ(code->y1, used->y1);
}

TEST_F(PlateReport, RemnantEntriesStandIn40MillimetreStepsAndWrap)
{
    SectionFiles s = section9();
    s.entries = {{1000, 500, 1, "R01[1000*500]"}, {900, 500, 1, "R02[900*500]"}, {800, 500, 1, "R03[800*500]"},
                 {700, 500, 1, "R04[700*500]"}};
    s.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0})};
    writeResults({s}, {0, 0, 0, 0, 0});
    build();
    const Op* r1 = text(2, "(1)R01[1000*500] 9");
    const Op* r2 = text(2, "(2)R02[900*500] 9");
    const Op* r3 = text(2, "(3)R03[800*500] 9");
    const Op* r4 = text(2, "(4)R04[700*500] 9");
    ASSERT_TRUE(r1 && r2 && r3 && r4);
    EXPECT_EQ(r2->x1, r1->x1 + MmToTwips(40));
    EXPECT_EQ(r3->x1, r2->x1 + MmToTwips(40));
    EXPECT_EQ(r2->y1, r1->y1);
    EXPECT_EQ(r3->y1, r1->y1);
    EXPECT_EQ(r4->x1, L() + MmToTwips(35));   // 155 mm + its width is past the frame
    PrintDocument probe;
    probe.setFontSize(9);
    EXPECT_NEAR(r4->y1, r1->y1 + probe.TextHeight("  （残    材）  ") + MmToTwips(1), 0.01);
    // No standard entry: "使用しない" at L + 5 mm and no standard table.
    EXPECT_EQ(text(2, "使用しない")->x1, L() + MmToTwips(5));
    EXPECT_FALSE(text(2, "（定板必要枚数）"));
}

TEST_F(PlateReport, AStandardLabelIsFittedTo33MillimetresDownToTheSmallestSize)
{
    SectionFiles s = section9();
    const QString wide = "SUS304-2B研磨仕上げ品[1219*2438]";
    const QString absurd = "S" + QString(300, QChar('X')) + "[1219*2438]";
    s.entries = {{1219, 2438, 32767, wide}, {1219, 2438, 32767, absurd}};
    s.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0})};
    writeResults({s}, {0, 0, 0, 0, 0});
    build();
    const Op* fitted = text(2, wide);
    ASSERT_TRUE(fitted);
    EXPECT_LT(fitted->fontSize, 9);
    EXPECT_LE(width(wide, fitted->fontSize), MmToTwips(33));
    EXPECT_GT(width(wide, fitted->fontSize + 0.1), MmToTwips(33));
    const Op* smallest = text(2, absurd);
    ASSERT_TRUE(smallest);
    EXPECT_GE(smallest->fontSize, platereport::kMinimumFontSize);
    EXPECT_EQ(text(2, "       縁取り寸法：5(mm)")->fontSize, 9);
}

TEST_F(PlateReport, PieceListsAndTheExclusionSize)
{
    writeModel();
    build();
    EXPECT_EQ(texts(3), (QStringList{
        "板取り結果リスト", "Page:  2/  5", "【 残材が足りなくて板取りされなかった切り板リスト 】",
        "切板番号", "切板マーク", "板厚(mm)", "Ｘ寸法(mm)", "Ｙ寸法(mm)", "残り枚数",
        "   3", "C-3", "9", "1250.0", "603.0", "   1",
        "  （除外ｻｲｽﾞ）", "20*20"}));
    EXPECT_EQ(texts(4), (QStringList{
        "板取り結果リスト", "Page:  3/  5", "【 板取り除外リスト 】",
        "切板番号", "切板マーク", "板厚(mm)", "Ｘ寸法(mm)", "Ｙ寸法(mm)", "必要枚数", "除外理由",
        "   4", "D-4", "12", "100.0", "100.0", "   1", " 板厚なし",
        "   5", "E-5", "9", "10.0", "10.0", "   5", " 小さい"}));
    EXPECT_EQ(text(3, "1250.0")->x1, L() + MmToTwips(85));
    EXPECT_EQ(text(4, " 小さい")->x1, L() + MmToTwips(145));
}

TEST_F(PlateReport, AnExclusionSizeWithAZeroSidePrintsNoLine)
{
    conditions.ExclusionY = 0;
    writeModel();
    build();
    EXPECT_FALSE(text(3, "  （除外ｻｲｽﾞ）"));
}

TEST_F(PlateReport, LayoutPagesFollowTheEntriesWithTableTotalsLabelsAndDrawing)
{
    writeModel();
    build();
    ASSERT_EQ(doc.PageCount(), 6);

    // Entry 1 (the remnant) first, though its pattern comes second in the file.
    const QStringList remnant = texts(5);
    for (const char* t : {"残材：", "9-1000*500(SS400[鋼板])", "R01[1000*500]", "重量：16.681(Kg)",
                          " 面積：0.212(m2) ", " 歩留り：42.5(%) ", "×1枚", "切り板リスト"})
        EXPECT_TRUE(remnant.contains(t)) << t;

    // Entry 2, the standard plate cut twice.
    const QStringList standard = texts(6);
    for (const char* t : {"定板：", "9-1219*2438(SS400[鋼板])", "(1214*2433)", "重量：70.921(Kg)",
                          " 面積：0.903(m2) ", " 歩留り：30.4(%) ", "×2枚"})
        EXPECT_TRUE(standard.contains(t)) << t;

    // The piece table: one row per type in order of first appearance, numbered as drawn.
    const QStringList row1{"   3", " 1", "C-3", "9", "      1250*603       ", "    1", "    3"};
    const QStringList row2{"   1", " 2", "A-1", "9", "       500*300       ", "    1", "    4"};
    const int first = int(standard.indexOf("   3"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(standard.mid(first, 14), row1 + row2);
    const auto opsOf = ops(6, Op::Text);
    const double y1 = opsOf[size_t(first)]->y1 + opsOf[size_t(first)]->fontSize;   // one row
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(opsOf[size_t(first + i)]->y1 + opsOf[size_t(first + i)]->fontSize, y1, 0.01);
    EXPECT_GT(opsOf[size_t(first + 7)]->y1, opsOf[size_t(first)]->y1);
    // The circle: its diameter alone.
    EXPECT_TRUE(remnant.contains("       200"));

    // The drawing: the plate outline (0.3 mm) and the two piece boxes (0.1 mm), the strip's red
    // boundary; C-3 stands upright (turned), A-1 lies across.
    int outlines = 0, pieces = 0;
    const double oy = T() + B() - MmToTwips(130);
    for (const auto* op : ops(6, Op::Rectangle)) {
        if (op->pen.width == MmToTwips(0.3) && op->x1 == L() + MmToTwips(10) && op->y1 == oy)
            ++outlines;
        if (op->pen.width == MmToTwips(0.1))
            ++pieces;
    }
    EXPECT_EQ(outlines, 2);   // drawn again with the leftover pass
    EXPECT_EQ(pieces, 2);
    int red = 0;
    for (const auto* op : ops(6, Op::Line))
        red += op->pen.color == 255u;
    EXPECT_EQ(red, 1);
    EXPECT_TRUE(standard.contains("ﾀ") && standard.contains("ﾃ") && standard.contains("ﾖｺ"));
    // The remnant's leftover pass goes on below the first strip: two circles and a box.
    EXPECT_EQ(ops(5, Op::Ellipse).size(), 2u);
}

TEST_F(PlateReport, AnEmptyCutListShowsItsBoxOnceAndBuildsNothing)
{
    writeCutList({});
    writeModel();
    build();
    EXPECT_EQ(observer.lines(), QStringList{platereport::kNoPiecesTitle + "|" + platereport::kNoPiecesText});
    EXPECT_EQ(doc.PageCount(), 0);
}

TEST_F(PlateReport, NoResultFilesShowTheSecondBoxOnce)
{
    build();   // a cut list, no METDxPRM.OUT
    EXPECT_EQ(observer.lines(), QStringList{platereport::kNothingCutTitle + "|" + platereport::kNothingCutText});
    EXPECT_EQ(doc.PageCount(), 0);

    // A drawing pass that reaches the box keeps what it drew: cover, list, exclusion list.
    observer.messages.clear();
    PreviewHost host{doc, conditions, {}, {}, &observer};
    int16_t pages = 9;
    PrintPlateResult(host, pages);
    EXPECT_EQ(pages, 9);
    EXPECT_EQ(observer.messages.size(), 1u);
    EXPECT_FALSE(doc.isDocumentOpen());
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_TRUE(text(2, "使用しない"));
    EXPECT_FALSE(text(2, "  （残    材）  "));
    EXPECT_FALSE(text(2, "（定板必要枚数）"));
}

TEST_F(PlateReport, BadIndexesInTheResultFilesGiveTheFailureBox)
{
    struct Case {
        const char* name;
        std::function<void(SectionFiles&)> damage;
    };
    const Case cases[] = {
        {"placement count above 3000", [](SectionFiles& s) { s.patterns[0].Placement[0][0] = 3001; }},
        {"negative placement count", [](SectionFiles& s) { s.patterns[1].Placement[0][1] = -1; }},
        {"stock index past the entries", [](SectionFiles& s) {
             s.patterns[0].StockIndex = 3;
             s.headerEntries = 3;
         }},
        {"stock index 0", [](SectionFiles& s) { s.patterns[0].StockIndex = 0; }},
        {"piece type past the piece file", [](SectionFiles& s) { s.patterns[0].Placement[2][0] = 4; }},
        {"stacked type past the piece file", [](SectionFiles& s) { s.patterns[0].Placement[2][0] = -10009; }},
        {"code of exactly the base", [](SectionFiles& s) { s.patterns[1].Placement[1][1] = 10000; }},
        {"entry without a size", [](SectionFiles& s) { s.entries[0].Y = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionFiles s = section9();
        c.damage(s);
        QDir(modelFolder()).removeRecursively();
        QDir().mkpath(modelFolder());
        writeResults({s}, {0, 0, 1, 1, 5});
        observer.messages.clear();
        build();
        EXPECT_EQ(observer.lines(), QStringList{platereport::kBadFileTitle + "|" + platereport::kBadFileText});
        EXPECT_EQ(doc.PageCount(), 0);
    }
}

TEST_F(PlateReport, ShortRemainingCountsAndLostRowNumbersAreTolerated)
{
    SectionFiles s = section9();
    s.pieces[1].RowNumber = 99;   // A-1 points nowhere in the cut list
    writeResults({s}, {0, 0, 1});   // no remaining counts for records 4 and 5
    build();
    EXPECT_TRUE(observer.messages.empty());
    ASSERT_EQ(doc.PageCount(), 6);
    // Record 3 is still listed uncut; 4 and 5 carry no remaining count and are not.
    EXPECT_TRUE(text(3, "C-3"));
    EXPECT_FALSE(text(3, "D-4"));
    // A-1's row shows its stored row number and no required total.
    const QStringList standard = texts(6);
    const int at = int(standard.indexOf("  99"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(standard.mid(at, 6), (QStringList{"  99", " 2", "A-1", "9", "       500*300       ", "    1"}));
}

TEST_F(PlateReport, SectionsWithoutBothFilesAndTheOlderLayoutFile)
{
    // Section 1: piece file only; section 2: layout file only; section 3: the older layout file
    // (base 1000) with a stacked code 1002; section 4: both files, the piece file empty.
    SectionFiles onlyPieces = section9();
    onlyPieces.name = "6";
    onlyPieces.layoutFile = false;
    SectionFiles onlyLayout = section9();
    onlyLayout.name = "8";
    onlyLayout.pieceFile = false;
    SectionFiles older = section9();
    older.name = "9";
    older.older = true;
    older.entries = {{1219, 2438, 32767, kStandardLabel}};
    older.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {2, 1002, 0, 0, 0, 0, 0})};
    SectionFiles empty = section9();
    empty.name = "12";
    empty.pieces.clear();
    writeResults({onlyPieces, onlyLayout, older, empty}, {0, 0, 0, 0, 0});
    build();
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_EQ(appState().PieceNumberBase, 1000);
    // List page (standard entries of sections 3 and 4: "(  1)" for 9 mm, "(  2)" for 12 mm),
    // exclusion list, one layout page (section 4's empty piece file gives none).
    ASSERT_EQ(doc.PageCount(), 4);
    EXPECT_TRUE(text(2, "(  2)"));
    EXPECT_TRUE(text(2, "  12"));
    EXPECT_TRUE(text(2, "(1)R01[1000*500] 12"));   // the used section without pieces still counts
    EXPECT_FALSE(text(2, "(2)R01[1000*500] 6"));
    // Both A-1 pieces, the second stacked on the first: 500 × 300 twice, one above the other.
    std::vector<const Op*> boxes;
    for (const auto* op : ops(4, Op::Rectangle))
        if (op->pen.width == MmToTwips(0.1))
            boxes.push_back(op);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->x1, boxes[0]->x1);
    EXPECT_EQ(boxes[1]->y1, boxes[0]->y2);
    EXPECT_TRUE(texts(4).contains("    2"));   // two pieces of one type
}

TEST_F(PlateReport, LongListsBreakPagesInsideTheFrameInBothPasses)
{
    // 70 pieces left uncut, 70 excluded, 60 remnant entries: every list runs over pages.
    std::vector<CutPieceRecord> cut;
    std::vector<int16_t> remaining;
    for (int16_t u = 1; u <= 140; ++u) {
        cut.push_back(piece(QStringLiteral("Q-%1").arg(u), "9", 1, 100, 50, 2, u <= 70 ? 0 : 2, u));
        remaining.push_back(u <= 70 ? 1 : 0);
    }
    writeCutList(cut);
    SectionFiles s = section9();
    s.pieces = {piece("Q-1", "9", 1, 100, 50, 2, 0, 1)};
    s.entries.clear();
    for (int e = 1; e <= 60; ++e)
        s.entries.push_back({1000, 500, 1, QStringLiteral("R%1[1000*500]").arg(e)});
    s.patterns = {pattern(60, 1, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0})};
    writeResults({s}, remaining);
    build();
    ASSERT_TRUE(observer.messages.empty());
    const int pages = doc.PageCount();
    ASSERT_GT(pages, 6);
    // The counting pass counted what the drawing pass drew: the last page says n/n.
    EXPECT_TRUE(text(pages, QStringLiteral("Page:%1/%1").arg(pages - 1, 3)));

    int rows = 0, heads = 0, tableRows = 0, tableHeads = 0, listTitles = 0;
    for (int page = 2; page <= pages; ++page) {
        for (const auto* op : ops(page, Op::Text)) {
            EXPECT_LE(op->y1 + doc.TextHeight("あ") * op->fontSize / 9, B() + 0.01) << page << op->text.toStdString();
            if (op->text.startsWith("Q-") && page < pages)
                ++rows;
            if (op->text == "切板マーク")
                ++heads;
            if (op->text.startsWith("R") && op->text.size() <= 3 && op->text.mid(1).toInt() > 0)
                ++tableRows;
            if (op->text == "残材コード")
                ++tableHeads;
            if (op->text == "（残材必要枚数）")
                ++listTitles;
        }
    }
    EXPECT_EQ(rows, 140);
    EXPECT_EQ(tableRows, 60);
    EXPECT_GT(heads, 2);        // both lists repeat their heads on each of their pages
    EXPECT_GT(tableHeads, 1);   // the table repeats its heads...
    EXPECT_EQ(listTitles, 1);   // ...but not its title
}

TEST_F(PlateReport, AStandardLineThatWrapsPastTheFrameDropsTheTitleForGood)
{
    // 150 standard entries over two sections: 3 a line, so the entries run past B − 25 mm.
    SectionFiles a = section9();
    a.entries.clear();
    for (int e = 1; e <= 75; ++e)
        a.entries.push_back({1219, 2438, 32767, kStandardLabel});
    a.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0})};
    SectionFiles b = a;
    b.name = "12";
    writeResults({a, b}, {0, 0, 1, 1, 5});
    build();
    ASSERT_TRUE(observer.messages.empty());
    const int pages = doc.PageCount();
    EXPECT_TRUE(text(2, "板取り結果リスト"));
    EXPECT_TRUE(text(2, "(  1)"));
    EXPECT_FALSE(text(2, "(150)"));
    EXPECT_FALSE(text(3, "板取り結果リスト"));
    EXPECT_TRUE(text(3, "(150)"));
    for (int page = 3; page <= pages; ++page)
        EXPECT_FALSE(text(page, "板取り結果リスト")) << page;
    EXPECT_TRUE(text(pages, QStringLiteral("Page:%1/%1").arg(pages - 1, 3)));
}

TEST_F(PlateReport, ManyRemnantEntriesContinueTheConditionsOnANewUntitledPage)
{
    // 150 remnant entries, three a line: the entry lines alone are taller than the frame.
    SectionFiles s = section9();
    s.entries.clear();
    for (int e = 1; e <= 150; ++e)
        s.entries.push_back({1000, 500, 1, QStringLiteral("R%1[1000*500]").arg(e, 3, 10, QChar('0'))});
    s.entries.push_back({1219, 2438, 32767, kStandardLabel});
    s.patterns = {pattern(151, 1, {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0})};
    writeResults({s}, {0, 0, 1, 1, 5});
    build();
    ASSERT_TRUE(observer.messages.empty());
    const int pages = doc.PageCount();
    EXPECT_TRUE(text(pages, QStringLiteral("Page:%1/%1").arg(pages - 1, 3)));

    // Every line of the list pages stands inside the frame; the conditions go on after the
    // entries on the next page, which (like every later one) has no title.
    const Op* first = text(2, "(1)R001[1000*500] 9");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x1, L() + MmToTwips(35));
    int page3 = 0;
    for (int page = 2; page <= 3; ++page)
        for (const auto* op : ops(page, Op::Text)) {
            EXPECT_LE(op->y1 + doc.TextHeight("あ") * op->fontSize / 9, B() + 0.01) << page << op->text.toStdString();
            page3 += page == 3;
        }
    EXPECT_TRUE(text(2, "板取り結果リスト"));
    EXPECT_FALSE(text(3, "板取り結果リスト"));
    for (const char* t : {"(150)R150[1000*500] 9", "       縁取り寸法：2.5(mm)", "  （定    板）  ", "(  1)",
                          "       縁取り寸法：5(mm)", "  （切取方向）    ", "【 板取り結果 】 "})
        EXPECT_TRUE(text(3, t)) << t;
    EXPECT_FALSE(text(2, "(150)R150[1000*500] 9"));
    // The first entry line of the new page stands where a page's first line does.
    const Op* wrapped = nullptr;
    for (const auto* op : ops(3, Op::Text))
        if (op->text.endsWith("[1000*500] 9") && (!wrapped || op->y1 < wrapped->y1))
            wrapped = op;
    ASSERT_TRUE(wrapped);
    EXPECT_NEAR(wrapped->y1 + doc.TextHeight("あ"), T() + MmToTwips(10), 0.01);
    EXPECT_EQ(wrapped->x1, L() + MmToTwips(35));
}

TEST_F(PlateReport, AStandardTableStartingAtTheFootOfAPageTakesItsTitleAndHeadsToTheNext)
{
    // More and more remnant rows end the remnant table lower and lower on the page: for some
    // counts the standard table's title and heads have no room left below its last row.
    int moved = 0;
    for (int count = 15; count <= 45; ++count) {
        SCOPED_TRACE(count);
        SectionFiles s = section9();
        s.entries.clear();
        for (int e = 1; e <= count; ++e)
            s.entries.push_back({1000, 500, 1, QStringLiteral("R%1[1000*500]").arg(e, 3, 10, QChar('0'))});
        s.entries.push_back({1219, 2438, 32767, kStandardLabel});
        s.patterns = {pattern(int16_t(count + 1), 1, {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0})};
        QDir(modelFolder()).removeRecursively();
        QDir().mkpath(modelFolder());
        writeResults({s}, {0, 0, 1, 1, 5});
        build();
        ASSERT_TRUE(observer.messages.empty());
        const int pages = doc.PageCount();
        EXPECT_TRUE(text(pages, QStringLiteral("Page:%1/%1").arg(pages - 1, 3)));

        for (int page = 2; page <= pages && !text(page, "切り板リスト"); ++page) {
            for (const auto* op : ops(page, Op::Text))
                EXPECT_LE(op->y1 + doc.TextHeight("あ") * op->fontSize / 9, B() + 0.01) << page << op->text.toStdString();
            const Op* title = text(page, "（定板必要枚数）");
            if (!title)
                continue;
            // The heads stand one line below the title, on its page.
            const Op* head = text(page, "定板");
            ASSERT_TRUE(head);
            EXPECT_NEAR(head->y1, title->y1 + doc.TextHeight("あ") + MmToTwips(1), 0.01);
            if (title->y1 + doc.TextHeight("あ") == T() + MmToTwips(10)) {
                ++moved;
                EXPECT_TRUE(text(page - 1, "（残材必要枚数）") || text(page - 1, "残材コード"));
            }
        }
    }
    EXPECT_GT(moved, 0);
}

TEST_F(PlateReport, AConditionsBlockEndingLowPutsTheResultHeadingOnANewUntitledPage)
{
    // 103 standard entries fill the page so far that the block ends below B − 20 mm.
    SectionFiles a = section9();
    a.entries.clear();
    for (int e = 1; e <= 103; ++e)
        a.entries.push_back({1219, 2438, 32767, kStandardLabel});
    a.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {2, 0, 0, 0, 0, 0})};
    writeResults({a}, {0, 0, 1, 1, 5});
    build();
    EXPECT_TRUE(text(2, "(103)"));
    EXPECT_TRUE(text(2, "板取り結果リスト"));
    EXPECT_FALSE(text(2, "【 板取り結果 】 "));
    const Op* heading = text(3, "【 板取り結果 】 ");
    ASSERT_TRUE(heading);
    PrintDocument probe;
    probe.setFontSize(9);
    EXPECT_NEAR(heading->y1 + probe.TextHeight("【 板取り結果 】 "), T() + MmToTwips(10), 0.01);
    for (int page = 3; page <= doc.PageCount(); ++page)
        EXPECT_FALSE(text(page, "板取り結果リスト")) << page;
    EXPECT_TRUE(text(3, QStringLiteral("Page:  2/%1").arg(doc.PageCount() - 1, 3)));
}

TEST_F(PlateReport, PageGeometryOfPortraitLandscapeAndA3)
{
    struct Case {
        const char* name;
        int16_t landscape;
        int paper;
        bool twoColumns;
    };
    const Case cases[] = {{"A4 portrait", 0, 9, false}, {"A4 landscape", 1, 9, false}, {"A3 portrait", 0, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appState().PrnLandscape = c.landscape;
        appState().PrnPaperSize = int16_t(c.paper);
        applyPrinterSettings(doc);
        writeModel();
        build();
        ASSERT_EQ(doc.PageCount(), 6);
        const PageMarginValues& m = pageMargins();
        const double L = m.PageMarginLeft, R = doc.PageWidth() - m.PageMarginRight;
        const double B = doc.PageHeight() - m.PageMarginBottom;
        PrintDocument probe;
        probe.setFontSize(12);
        const double T = m.PageMarginTop + MmToTwips(1) + probe.TextHeight("あ") + MmToTwips(1);

        double ox, oy, col1;
        if (c.landscape == 0) {
            ox = L + MmToTwips(10);
            oy = T + B - (c.paper == 8 ? MmToTwips(180) : MmToTwips(130));
            col1 = c.paper == 8 ? L + MmToTwips(5) : L + MmToTwips(10);
        } else {
            ox = L + MmToTwips(20);
            oy = T + MmToTwips(20);
            col1 = MmToTwips(150);
        }
        const double tTop = c.landscape == 0 ? T + MmToTwips(10) : oy;
        const double DW = c.landscape == 0 ? (R - MmToTwips(10)) - ox : (col1 - MmToTwips(10)) - ox;
        const double DH = (B - MmToTwips(20)) - oy;
        float sc = float(DW / 1219.0f);
        if (DH / 2438.0f < sc)
            sc = float(DH / 2438.0f);

        // The plate's outline at one scale, and the table's head box.
        bool outline = false;
        int tables = 0;
        for (const auto* op : ops(6, Op::Rectangle)) {
            if (op->x1 == ox && op->y1 == oy && op->x2 == ox + std::floor(1219 * sc)
                && op->y2 == oy + std::floor(2438 * sc))
                outline = true;
            if (op->y1 == tTop + 2 * MmToTwips(5) && op->pen.width == MmToTwips(0.3))
                ++tables;
        }
        EXPECT_TRUE(outline);
        EXPECT_EQ(tables, c.twoColumns ? 2 : 1);
        const Op* caption = text(6, "切り板リスト");
        ASSERT_TRUE(caption);
        EXPECT_NEAR(caption->x1 + width("切り板リスト", 12) / 2, col1 + 63 * MmToTwips(2) / 2.0, 0.01);
        EXPECT_LE(ox + std::floor(1219 * sc), c.landscape == 0 ? R - MmToTwips(10) : col1 - MmToTwips(10));
        EXPECT_LE(oy + std::floor(2438 * sc), B - MmToTwips(20));
    }
}

TEST_F(PlateReport, ManyTypesShrinkTheRowsAndTheirFontOnA4)
{
    struct Case { int types; bool fits; };
    for (const Case c : {Case{40, true}, Case{600, false}}) {
        SCOPED_TRACE(c.types);
        SectionFiles s = section9();
        s.pieces.clear();
        LayoutRecord r = pattern(2, 1, {1, 1, 1, 1, 1}, {});
        int code = 0;
        for (int16_t t = 1; t <= c.types; ++t) {
            s.pieces.push_back(piece(QStringLiteral("T%1").arg(t), "9", 1, 20, 20, 1, 0, 1));
            r.Placement[size_t(++code)][0] = t;
            if (t % (c.types / 4) == 0)
                r.Placement[size_t(++code)][0] = 0;
        }
        r.Placement[size_t(++code)][0] = 0;
        r.Placement[0][0] = int16_t(code);
        s.patterns = {r};
        QDir(modelFolder()).removeRecursively();
        QDir().mkpath(modelFolder());
        writeResults({s}, {0, 0, 1, 1, 5});
        build();
        ASSERT_TRUE(observer.messages.empty());
        const int page = doc.PageCount();
        const Op* first = text(page, "T1");
        const Op* last = text(page, QStringLiteral("T%1").arg(c.types));
        ASSERT_TRUE(first && last);
        EXPECT_LT(last->fontSize, 9);
        EXPECT_GE(last->fontSize, platereport::kMinimumFontSize);   // never down to nothing
        // Every type has its row: the rows are as many as the types, evenly spaced.
        PrintDocument probe;
        probe.setFontSize(last->fontSize);
        const double rowH = (last->y1 - first->y1) / (c.types - 1);
        EXPECT_EQ(1.1 * probe.TextHeight("あ") < rowH + 0.01, c.fits);
        EXPECT_LE(last->y1 + probe.TextHeight("あ"), B());
    }
}

}  // namespace
