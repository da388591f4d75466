/*
 * Builds the bar result report from small hand-made models and compares the recorded drawing
 * operations with expected texts, positions and page breaks. A test writes a model's result files,
 * calls build(3), then looks through doc page by page and through the observer for message boxes.
 * The conditions member is taken as it stands at each build, so changing it needs no file, while a
 * changed model must be written before the next build. Positions are computed here from the page
 * frame and probe text measurements, so they follow the paper and its margins. The tests at the
 * end call the calculating functions directly, with no document.
 */
#include <gtest/gtest.h>

#include "bar_report.h"
#include "bar_result_report.h"
#include "report_fixture.h"

#include <QDate>
#include <cmath>

using namespace reportfixture;
using Op = PrintDocument::Op;

namespace {

// The model of most tests: pipes STK400[鋼管] of section 3.2*60.5 from the standard length 6000
// (trim 5, margin 0); A-1 2421 × 4 and A-2 1000 × 1; pattern 1 cut twice with two A-1,
// pattern 2 once with A-2.
class BarReport : public ReportFixture {
protected:
    // Starts every test from the same conditions, title and cut list, but writes no result files:
    // a test that wants a report must still call writeModel, rewrite or writeResults before build.
    void SetUp() override
    {
        ReportFixture::SetUp();
        conditions.HeaderItems = {"", "工事名テスト", "受注先A", "W-001", "P-002", "H-003", "山田"};
        conditions.StockKind = "STK400[鋼管]";
        conditions.StockSizes[1] = "鋼管[6000]";
        conditions.StockTrim = 5;
        conditions.PieceMargin = 0;
        conditions.Direction = "自由";
        writeTitle("棒取りテスト", "株式会社テスト");
        writeCutList({piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1), piece("A-2", "3.2*60.5", 0, 1000, 0, 1, 0, 2)});
    }

    // Returns a fresh copy each time, so a test can damage or extend its section without touching
    // the others. Codes in the patterns count the pieces from 1: code 1 is A-1 and code 2 is A-2.
    static SectionFiles pipes()
    {
        SectionFiles s;
        s.name = "3.2*60.5";
        s.unitWeight = 4.52f;
        // The count 32767 marks a standard length. An entry with another count is reported as a
        // remnant.
        s.entries = {{6000, 0, 32767, "鋼管[6000]"}};
        s.pieces = {piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1), piece("A-2", "3.2*60.5", 0, 1000, 0, 1, 0, 2)};
        // Two bars with two A-1 each give the 4 asked for, and one bar gives the single A-2, so
        // remaining counts of 0 agree with these patterns.
        s.patterns = {bar(1, 2, {1, 1}), bar(1, 1, {2})};
        return s;
    }
    // A bar pattern: pass 0 only, one stage.
    static LayoutRecord bar(int16_t stockIndex, int16_t repeat, std::initializer_list<int16_t> codes)
    {
        std::vector<int16_t> withEnds(codes);
        // A code of 0 ends a stage and a pass has five stages, so five zeros close the pattern
        // even when the given codes already hold an end.
        withEnds.insert(withEnds.end(), {0, 0, 0, 0, 0});
        LayoutRecord r = pattern(stockIndex, repeat, {1, 1, 1, 1, 1}, {});
        // Row 0 of Placement is kept for the number of codes, so the codes themselves start at row
        // 1.
        for (size_t c = 0; c < withEnds.size(); ++c)
            r.Placement[c + 1][0] = withEnds[c];
        // The count takes in the stage ends: {1, 1} is stored as 7 codes, two pieces and five
        // ends.
        r.Placement[0][0] = int16_t(withEnds.size());
        return r;
    }
    // Both remaining counts are 0, so no list of uncut pieces comes between the conditions page
    // and the layout page.
    void writeModel() { writeResults({pipes()}, {0, 0}); }
    // Empties the model folder before writing. Otherwise files of a longer model, or a piece file
    // the new model is meant to lack, would stay behind and be found by the next build.
    void rewrite(const std::vector<SectionFiles>& sections, const std::vector<int16_t>& remaining)
    {
        QDir(modelFolder()).removeRecursively();
        QDir().mkpath(modelFolder());
        writeResults(sections, remaining);
    }

    // The frame of every page.
    struct Frame {
        double L, T, R, B;
    };
    // Takes the paper size from doc, so it must be called after the printer settings or paper size
    // of the test are set. The top lies below the page's head line: the margin, 1 mm, one line at
    // 12 points and another 1 mm.
    Frame frame() const
    {
        const PageMarginValues& m = pageMargins();
        // Text is measured on a document of its own, which leaves the font of doc alone and lets
        // this method be const.
        PrintDocument probe;
        probe.setFontSize(12);
        return {m.PageMarginLeft, m.PageMarginTop + MmToTwips(1) + probe.TextHeight("あ") + MmToTwips(1),
                doc.PageWidth() - m.PageMarginRight, doc.PageHeight() - m.PageMarginBottom};
    }
    static double width(const QString& s, double size)
    {
        PrintDocument probe;
        probe.setFontSize(size);
        return probe.TextWidth(s);
    }
    // The height of a line is measured on a kana; the tests use it for Latin text of the same size
    // too.
    static double height(double size)
    {
        PrintDocument probe;
        probe.setFontSize(size);
        return probe.TextHeight("あ");
    }
    // The boxes of a page drawn with the 0.3 mm pen: per block the table, the rows and the bar.
    std::vector<const Op*> boxes(int page) const
    {
        std::vector<const Op*> out;
        for (const auto* op : ops(page, Op::Rectangle))
            if (op->pen.width == MmToTwips(0.3))
                out.push_back(op);
        return out;
    }
    // Finds texts by their beginning, in drawing order, for lines whose rest differs from entry to
    // entry.
    std::vector<const Op*> textsStarting(int page, const QString& prefix) const
    {
        std::vector<const Op*> out;
        for (const auto* op : ops(page, Op::Text))
            if (op->text.startsWith(prefix))
                out.push_back(op);
        return out;
    }
};

// Follows the standard model through the whole report: cover, list page and one layout page with
// both patterns, the first in the upper half and the second in the lower.
TEST_F(BarReport, TwoPatternsFillOneLayoutPageAfterTheList)
{
    writeModel();
    build(3);
    EXPECT_TRUE(observer.messages.empty()) << observer.lines().join('\n').toStdString();
    EXPECT_GT(observer.eventRuns, 0);
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_FALSE(doc.isDocumentOpen());
    EXPECT_EQ(texts(1), (QStringList{"", "タイトル名： 棒取りテスト", "物 件 名: 工事A", "モデル名: M1", "棒 取 り 結 果",
                                     "株式会社テスト"}));
    // The cover carries no number and is left out of the total, so document page 2 of 3 prints as
    // 1 of 2.
    EXPECT_TRUE(text(2, "Page:  1/  2"));
    EXPECT_TRUE(text(3, "Page:  2/  2"));
    EXPECT_TRUE(text(3, "棒取り結果リスト"));

    // Block 1: the standard bar less its trim, the table row, the totals, two bars cut.
    const Frame f = frame();
    const QStringList page = texts(3);
    const QStringList block1{"定尺：", "3.2*60.5-6000(STK400[鋼管])", "(5995)"};
    const qsizetype first = page.indexOf("定尺：");
    ASSERT_GE(first, 0);
    EXPECT_EQ(page.mid(first, 3), block1);
    // This is the last head of the piece table, so the seven cells of the first row follow it.
    // Here they are list number, row number, mark, section, length, pieces per bar (2) and pieces
    // asked for (4), each number padded to its column.
    const qsizetype row = page.indexOf("総数");
    EXPECT_EQ(page.mid(row + 1, 7), (QStringList{"   1", " 1", "A-1", "3.2*60.5", "      2421", "    2", "    4"}));
    // The yield is 2 * 2421 / 6000 = 80.7 %, taken from the full length and not from the 5995 left
    // after the trim. The length is 6 m * 0.807 = 4.842 m, and the weight 4.842 * 4.52 = 21.88584,
    // cut down to 21.885.
    EXPECT_EQ(page.mid(row + 8, 4),
              (QStringList{"重量：21.885(Kg)", " 長さ：4.842(m) ", " 歩留り：80.7(%) ", "×2本"}));

    // Two upright labels hanging from the left ends of the two A-1 pieces.
    const auto bars = boxes(3);
    ASSERT_EQ(bars.size(), 6u);   // table, rows and bar of each block
    const Op* bar1 = bars[2];
    // The table is 63 units of 2 mm wide, 126 mm, and stands for the longest bar of the document,
    // here 6000.
    const double scale = (63 * MmToTwips(2)) / 6000.0;
    EXPECT_EQ(bar1->x1, f.L + MmToTwips(20));
    EXPECT_EQ(bar1->y1, f.T + MmToTwips(10) + MmToTwips(3));
    EXPECT_NEAR(bar1->x2, bar1->x1 + 63 * MmToTwips(2), 1e-6);   // the longest bar spans the table
    std::vector<const Op*> labels;
    for (const auto* op : ops(3, Op::Text))
        if (op->angle == 900)
            labels.push_back(op);
    // Labels are drawn for the pieces of one bar whatever the repeat count: two for pattern 1,
    // although it is cut twice, and one for pattern 2.
    ASSERT_EQ(labels.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(labels[size_t(i)]->text, "A-1-2421");
        // Turned about its corner: the label ends at the piece's left end, 11 mm below BY.
        EXPECT_NEAR(labels[size_t(i)]->x1, bar1->x1 + i * 2421 * scale, 1e-6);
        // A text turned by 90 degrees extends along y by its width, so y1 less the width is its
        // upper end.
        EXPECT_NEAR(labels[size_t(i)]->y1 - width("A-1-2421", 9), f.T + MmToTwips(10) + MmToTwips(11), 1e-6);
    }

    // Block 2 in the lower half: one bar, its one piece ending at 1000/6000 of the bar box.
    const Op* bar2 = bars[5];
    EXPECT_GT(bar2->y1, (f.T + f.B) / 2);
    EXPECT_EQ(bar2->y1, f.T + MmToTwips(10) + (f.B - f.T) / 2 + MmToTwips(3));
    EXPECT_TRUE(page.contains("×1本"));
    std::vector<const Op*> ends;
    for (const auto* op : ops(3, Op::Line))
        if (op->x1 == op->x2 && op->y1 == bar2->y1 && op->y2 == bar2->y2)
            ends.push_back(op);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR((ends[0]->x1 - bar2->x1) / (bar2->x2 - bar2->x1), 1000.0 / 6000.0, 1e-9);
    EXPECT_EQ(labels[2]->text, "A-2-1000");
}

// Checks the list page as one sequence of texts, then its columns by position, and last a model
// that has remnants but no standard length.
TEST_F(BarReport, TheListPageShowsConditionsEntriesAndTables)
{
    // A window-frame model: a remnant section, then two standard sections of two lengths each.
    conditions.CuttingKind = 1;
    conditions.ExclusionX = 0;
    conditions.RemnantTrim = 2.5f;
    SectionFiles remnants = pipes();
    // Counts of 2 and 1 instead of 32767 put these entries in the remnant lists. Entry 1 is cut by
    // a pattern repeated twice and entry 2 by one repeated once, which gives the used counts 2 and
    // 1.
    remnants.entries = {{3000, 0, 2, "R1[3000]"}, {2500, 0, 1, "R2[2500]"}};
    remnants.patterns = {bar(1, 2, {1}), bar(2, 1, {2})};
    SectionFiles standard = pipes();
    // The patterns kept from pipes() both use entry 1, so 5500 is used 2 + 1 = 3 times and 6000
    // not at all. An unused entry still gets its table row, with a 0.
    standard.entries = {{5500, 0, 32767, "鋼管[5500]"}, {6000, 0, 32767, "鋼管[6000]"}};
    SectionFiles other = standard;
    other.name = "4.5*89.1";
    // Here the use is the other way round: three bars of 6000 and none of 5500.
    other.patterns = {bar(2, 3, {1, 1})};
    writeResults({remnants, standard, other}, {0, 0});
    build(3);
    ASSERT_TRUE(observer.messages.empty()) << observer.lines().join('\n').toStdString();
    const QDate d = QDate::currentDate();
    const QString today = d.toString("yyyy") + "年" + d.toString("MM") + "月" + d.toString("dd") + "日";
    const QString pageLabel = QStringLiteral("Page:  1/%1").arg(doc.PageCount() - 1, 3);
    // Standard entries are numbered anew for each section, which is why (1) and (2) appear twice,
    // and their lines carry no section size as the remnant lines do. The three trim lines show in
    // turn the remnant trim 2.5, the stock trim 5 and the piece margin 0.
    EXPECT_EQ(texts(2), (QStringList{
        "棒取り結果リスト", pageLabel,
        "【 作 業 名 】 ", "工事名テスト", "  （受 注 先）  ", "受注先A", "  （作業番号）  ", "W-001",
        "  （注文番号）  ", "P-002", "  （手配番号）  ", "H-003", "  （作 成 者）  ", "山田",
        "  （定板種類）   ", "STK400[鋼管]", "  （日 付 け）   ", today,
        "【 棒取り指定 】 ", "  （板取り種別）  ", "窓枠取り",
        "  （残    材）  ", "(1)R1[3000] 3.2*60.5", "(2)R2[2500] 3.2*60.5", "       縁取り寸法：2.5(mm)",
        "  （定    尺）  ", "(1)鋼管[5500]", "(2)鋼管[6000]", "(1)鋼管[5500]", "(2)鋼管[6000]",
        "       縁取り寸法：5(mm)", "  （切 り 棒）  ", "       縁取り寸法：0(mm)", "  （棒取り方向）", "自由",
        "【 棒取り結果 】 ",
        "（残材必要枚数）", "残材コード", "長さ(mm)", "断面サイズ", "使用枚数",
        "R1", "3000", "3.2*60.5", " 2", "R2", "2500", "3.2*60.5", " 1",
        "（定尺必要本数）", "定尺", "長さ(mm)", "断面サイズ", "使用枚数",
        "鋼管", "5500", "3.2*60.5", " 3", "鋼管", "6000", "3.2*60.5", " 0",
        "鋼管", "5500", "4.5*89.1", " 0", "鋼管", "6000", "4.5*89.1", " 3"}))
        << texts(2).join('|').toStdString();

    const Frame f = frame();
    // Entries in 40 mm steps from L + 35 mm; the one that would pass the right edge wraps.
    const auto entries = textsStarting(2, "(");
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]->x1, f.L + MmToTwips(35));
    EXPECT_EQ(entries[1]->x1, entries[0]->x1 + MmToTwips(40));
    EXPECT_EQ(entries[2]->x1, f.L + MmToTwips(35));
    EXPECT_EQ(entries[5]->x1, f.L + MmToTwips(35));
    EXPECT_NEAR(entries[5]->y1, entries[4]->y1 + height(9) + MmToTwips(1), 1e-6);
    // Length right-aligned at the end of its head, section centred under its head, bars at the
    // end of theirs.
    const Op* length = text(2, "5500");
    EXPECT_NEAR(length->x1 + width("5500", 9), f.L + MmToTwips(60) + width("長さ(mm)", 9), 1e-6);
    const Op* section = text(2, "4.5*89.1");
    EXPECT_NEAR(section->x1 + width("4.5*89.1", 9) / 2, f.L + MmToTwips(90) + width("断面サイズ", 9) / 2, 1e-6);
    const Op* used = text(2, " 3");
    EXPECT_NEAR(used->x1 + width(" 3", 9), f.L + MmToTwips(120) + width("使用枚数", 9), 1e-6);

    // No standard entry: "使用しない" in the value column and no standard table.
    remnants.patterns = {bar(1, 1, {1})};
    // The model before had three sections, so the folder has to be emptied for the standard ones
    // to disappear.
    rewrite({remnants}, {0, 0});
    build(3);
    EXPECT_EQ(text(2, "使用しない")->x1, f.L + MmToTwips(35));
    EXPECT_EQ(text(2, "使用しない")->y1, text(2, "  （定    尺）  ")->y1);
    EXPECT_FALSE(text(2, "（定尺必要本数）"));
    EXPECT_TRUE(text(2, "（残材必要枚数）"));
}

// Checks which records reach the list of uncut pieces and which the list of excluded ones. A
// record with an exclusion class goes to the second list alone, even though it has a remaining
// count.
TEST_F(BarReport, PieceListsAndTheExclusionLength)
{
    conditions.ExclusionX = 20;
    // A-2 left uncut, record 3 uncut with a count of 0 (no row), four excluded pieces; record
    // 8 has no remaining count (the list grew after the run) and counts as cut.
    writeCutList({piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1), piece("A-2", "3.2*60.5", 0, 1250, 0, 3, 0, 2),
                  piece("A-3", "3.2*60.5", 0, 900, 0, 0, 0, 3), piece("B-1", "3.2*60.5", 0, 10, 0, 2, 1, 4),
                  piece("B-2", "3.2*60.5", 0, 7000, 0, 1, 2, 5), piece("B-3", "9*100", 0, 500, 0, 5, 3, 6),
                  piece("B-4", "3.2*60.5", 0, 500, 0, 6, 7, 7), piece("A-4", "3.2*60.5", 0, 300, 0, 1, 0, 8)});
    // Seven remaining counts stand against eight records. A-2 was asked for 3 times and has 2
    // left, and the uncut list shows the 2.
    writeResults({pipes()}, {0, 2, 1, 2, 1, 5, 6});
    build(3);
    ASSERT_TRUE(observer.messages.empty()) << observer.lines().join('\n').toStdString();
    // Cover, conditions, uncut pieces, excluded pieces and one layout page.
    ASSERT_EQ(doc.PageCount(), 5);
    const QStringList heads{"切棒番号", "切棒マーク", "断面サイズ(mm)"};
    const QStringList notCut = QStringList{"棒取り結果リスト", "Page:  2/  4",
                                           "【 残材が足りなくて棒取りされなかった切り棒リスト 】"}
                               + heads
                               + QStringList{"長さ(mm)", "残り本数", "   2", "A-2", "3.2*60.5", "1250.0", "   2",
                                             "  （除外ｻｲｽﾞ）", "20(mm)"};
    EXPECT_EQ(texts(3), notCut);
    // The reason comes from the seventh argument of piece(): 1 gives too small, 2 too large and 3
    // no such section. The 7 of B-4 has no text of its own, so its cell is a single blank while
    // the row is still printed.
    const QStringList excluded = QStringList{"棒取り結果リスト", "Page:  3/  4", "【 棒取り除外リスト 】"} + heads
                                 + QStringList{"長さ", "必要本数", "除外理由",
                                               "   4", "B-1", "3.2*60.5", "10.0", "   2", " 小さい",
                                               "   5", "B-2", "3.2*60.5", "7000.0", "   1", " 大きい",
                                               "   6", "B-3", "9*100", "500.0", "   5", " 断面サイズなし",
                                               "   7", "B-4", "3.2*60.5", "500.0", "   6", " "};
    EXPECT_EQ(texts(4), excluded);
    const Frame f = frame();
    EXPECT_EQ(text(3, "1250.0")->x1, f.L + MmToTwips(105));
    EXPECT_EQ(text(4, " 断面サイズなし")->x1, f.L + MmToTwips(145));

    // An exclusion length of 0 prints no line.
    conditions.ExclusionX = 0;
    // The files are unchanged; the second build differs through the exclusion length in memory
    // alone.
    build(3);
    EXPECT_FALSE(text(3, "  （除外ｻｲｽﾞ）"));
}

// Covers three models with nothing to draw. Each must give exactly one box and leave no page, not
// even the cover.
TEST_F(BarReport, AReportThatCannotPrintShowsItsBoxOnceAndAnEmptyPreview)
{
    enum Model { EmptyCutList, NoResultFiles, NoPieceFile };
    struct Case {
        const char* name;
        Model model;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {"empty cut list", EmptyCutList, barreport::kNoPiecesTitle, barreport::kNoPiecesText},
        {"no result files", NoResultFiles, barreport::kNothingCutTitle, barreport::kNothingCutText},
        {"no piece file", NoPieceFile, barreport::kNothingCutTitle, barreport::kNothingCutText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case writes complete result files, which the second case needs gone. A piece
        // file left over would also spoil the third.
        QDir(modelFolder()).removeRecursively();
        QDir().mkpath(modelFolder());
        // The other two cases need a cut list with a piece in it, so that the missing result files
        // are the one reason for their box.
        writeCutList({piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1)});
        SectionFiles s = pipes();
        switch (c.model) {
        case EmptyCutList:
            writeCutList({});
            // The result files are complete here, so the box shown can come from the empty cut
            // list alone.
            writeModel();
            break;
        case NoResultFiles:
            break;
        case NoPieceFile:
            s.pieceFile = false;
            writeResults({s}, {0, 0});
            break;
        }
        // Without this the box of the case before would still be in the list, and the comparison
        // with a single line would fail.
        observer.messages.clear();
        build(3);
        EXPECT_EQ(observer.lines(), QStringList{c.title + "|" + c.text});
        EXPECT_EQ(doc.PageCount(), 0);
    }
}

// Damages one value of a sound model per case. All the cases end in the same box with no page
// kept, so a bad value in the second pattern also discards what the first would have shown.
TEST_F(BarReport, BadIndexesInTheResultFilesGiveTheFailureBox)
{
    struct Case {
        const char* name;
        std::function<void(SectionFiles&)> damage;
    };
    // The section has two piece types and one stock entry. A code of 10000 is the stacking base
    // with nothing added, hence type 0, and -10005 is a turned, stacked type 5.
    const Case cases[] = {
        {"piece type past the piece file", [](SectionFiles& s) { s.patterns[0].Placement[2][0] = 3; }},
        {"piece type 0 after a stacked base", [](SectionFiles& s) { s.patterns[0].Placement[2][0] = 10000; }},
        {"stacked type past the piece file", [](SectionFiles& s) { s.patterns[1].Placement[1][0] = -10005; }},
        {"stock index past the entries", [](SectionFiles& s) {
             s.patterns[1].StockIndex = 2;
             // The header must claim two entries as well: index 2 then lies within the header's
             // count and is contradicted only by the section, which has one entry.
             s.headerEntries = 2;
         }},
        {"stock index 0", [](SectionFiles& s) { s.patterns[0].StockIndex = 0; }},
        {"placement count above 3000", [](SectionFiles& s) { s.patterns[0].Placement[0][0] = 3001; }},
        {"negative placement count", [](SectionFiles& s) { s.patterns[1].Placement[0][0] = -2; }},
        {"stock length 0", [](SectionFiles& s) { s.entries[0].X = 0; }},
        {"negative stock length", [](SectionFiles& s) { s.entries[0].X = -6000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionFiles s = pipes();
        c.damage(s);
        rewrite({s}, {0, 0});
        observer.messages.clear();
        build(3);
        EXPECT_EQ(observer.lines(), QStringList{barreport::kBadFileTitle + "|" + barreport::kBadFileText});
        EXPECT_EQ(doc.PageCount(), 0);
    }

    // Bars have no width: a stock Y of 0 is sound, and the leftover pass is never read.
    SectionFiles s = pipes();
    // Read as a placement count, 5000 would exceed the limit of 3000 and bring up the failure box,
    // so an undisturbed report shows that this pass is left alone.
    s.patterns[0].Placement[0][1] = 5000;
    rewrite({s}, {0, 0});
    observer.messages.clear();
    build(3);
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_EQ(doc.PageCount(), 3);
}

// Recomputes both blocks for each paper and orientation: one above the other in portrait, side by
// side in landscape. The model is written once, as the settings alone change.
TEST_F(BarReport, BlocksStandWhereTheOrientationAndPaperPutThem)
{
    struct Case {
        const char* name;
        int16_t landscape;
        int16_t paper;
    };
    const Case cases[] = {{"A4 portrait", 0, 9}, {"A4 landscape", 1, 9}, {"A3 portrait", 0, 8}, {"A3 landscape", 1, 8}};
    writeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appState().PrnLandscape = c.landscape;
        appState().PrnPaperSize = c.paper;
        // The settings have to reach doc before the build, and frame() below then reads the same
        // page size.
        applyPrinterSettings(doc);
        build(3);
        ASSERT_EQ(doc.PageCount(), 3);
        const Frame f = frame();
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(n);
            double BX, BY, TY;
            int d;
            if (c.landscape) {
                // The second block starts 5 mm right of the middle of the frame, as the first
                // starts 5 mm right of its left edge. The value is compared exactly below, so
                // shortening the sum could change its last bit.
                BX = n == 1 ? f.L + MmToTwips(5) : f.L + MmToTwips(10) + (f.R - f.L) / 2 - MmToTwips(5);
                BY = f.T + MmToTwips(10);
                TY = f.T + MmToTwips(50);
                // The number of blocks that share the height of the frame: 1 side by side, 2 one
                // above the other.
                d = 1;
            } else {
                BX = f.L + MmToTwips(20);
                BY = f.T + MmToTwips(10) + (n == 1 ? 0 : (f.B - f.T) / 2);
                TY = f.T + MmToTwips(50) + (n == 1 ? 0 : (f.B - f.T) / 2);
                d = 2;
            }
            const double TR = BX + 63 * MmToTwips(2);
            // The block's share of the height is counted from its top, 50 mm above TY, and the
            // table ends 10 mm before the share does.
            const double TB = TY + ((f.B - f.T) / d - MmToTwips(50)) - MmToTwips(10);
            const auto b = boxes(3);
            ASSERT_EQ(b.size(), 6u);
            const Op* table = b[size_t(3 * (n - 1))];
            const Op* rows = b[size_t(3 * (n - 1) + 1)];
            const Op* bar = b[size_t(3 * (n - 1) + 2)];
            EXPECT_EQ(table->x1, BX);
            EXPECT_EQ(table->y1, TY);
            EXPECT_EQ(table->x2, TR);
            EXPECT_NEAR(table->y2, TB, 1e-6);
            // Two head lines of 5 mm stand above the rows, and the totals band takes the last 10
            // mm of the table.
            EXPECT_EQ(rows->y1, TY + 2 * MmToTwips(5));
            EXPECT_NEAR(rows->y2, TB - MmToTwips(10), 1e-6);
            EXPECT_EQ(bar->x1, BX);
            EXPECT_EQ(bar->y1, BY + MmToTwips(3));
            EXPECT_EQ(bar->y2, BY + MmToTwips(10));
            // The model has a single stock length, so each bar is the longest one and reaches the
            // right end of the table.
            EXPECT_NEAR(bar->x2, TR, 1e-6);
            // Inside the frame, and the second block clear of the first.
            EXPECT_LE(table->x2, f.R);
            // One line of 9 point text stands 1 mm below the table, so it has to fit into the
            // frame too.
            EXPECT_LE(table->y2 + MmToTwips(1) + height(9), f.B);
        }
        const auto b = boxes(3);
        if (c.landscape) {
            EXPECT_GT(b[3]->x1, b[0]->x2);
        } else {
            EXPECT_GT(b[5]->y1, b[0]->y2 + MmToTwips(1) + height(9));
        }
    }
}

TEST_F(BarReport, PatternsComeByEntryTwoAPageAndEverySectionOnANewPage)
{
    // Section 1: three patterns, the one of entry 2 first in the file; section 2 (bars half as
    // long, from the older layout file) one pattern with a stacked and a turned code.
    SectionFiles a = pipes();
    a.entries = {{6000, 0, 32767, "鋼管[6000]"}, {4000, 0, 32767, "鋼管[4000]"}};
    // The file starts with the pattern of entry 2. By entry, the repeats become 2 and 1 on the
    // first page and 5 on the next.
    a.patterns = {bar(2, 5, {1}), bar(1, 2, {1, 1}), bar(1, 1, {2})};
    SectionFiles b = pipes();
    b.name = "4.5*89.1";
    b.older = true;
    b.entries = {{3000, 0, 32767, "鋼管[3000]"}};
    // With the older base of 1000 the code 1002 is a stacked type 2 and -2 a turned one. Together
    // with the plain 2 that makes three of A-2; the 0 ends a stage, and one A-1 follows.
    b.patterns = {bar(1, 7, {2, 1002, -2, 0, 1})};
    writeResults({a, b}, {0, 0});
    build(3);
    ASSERT_TRUE(observer.messages.empty());
    ASSERT_EQ(doc.PageCount(), 5);   // cover, list, two pages of section 1, one of section 2
    // Each pattern of this model has its own repeat count, so the count lines tell which patterns
    // stand on a page and in what order.
    auto repeats = [&](int page) {
        QStringList out;
        for (const QString& t : texts(page))
            if (t.startsWith("×"))
                out << t;
        return out;
    };
    EXPECT_EQ(repeats(3), (QStringList{"×2本", "×1本"}));
    EXPECT_EQ(repeats(4), QStringList{"×5本"});
    EXPECT_EQ(repeats(5), QStringList{"×7本"});
    EXPECT_EQ(appState().PieceNumberBase, 1000);

    // One scale for the document: 3000 draws half as long as 6000, 4000 two thirds.
    const double full = 63 * MmToTwips(2);
    EXPECT_NEAR(boxes(3)[2]->x2 - boxes(3)[2]->x1, full, 1e-6);
    EXPECT_NEAR(boxes(4)[2]->x2 - boxes(4)[2]->x1, full * 4000 / 6000, 1e-6);
    EXPECT_NEAR(boxes(5)[2]->x2 - boxes(5)[2]->x1, full / 2, 1e-6);
    // The lone block of page 4 is the upper one.
    EXPECT_EQ(boxes(4).size(), 3u);
    EXPECT_EQ(boxes(4)[2]->y1, frame().T + MmToTwips(10) + MmToTwips(3));

    // Section 2: A-2 three times (plain, stacked under the older base, turned) and A-1 once,
    // in the order of their first codes.
    const QStringList page = texts(5);
    const qsizetype row = page.indexOf("総数");
    // Two rows of seven cells. The last cell is the count asked for in the cut list, so A-2 shows
    // 1 although each bar holds three.
    EXPECT_EQ(page.mid(row + 1, 14), (QStringList{"   2", " 1", "A-2", "3.2*60.5", "      1000", "    3", "    1",
                                                   "   1", " 2", "A-1", "3.2*60.5", "      2421", "    1", "    4"}));
}

// A section without a piece file gets no page, which keeps the document at three, but its pattern
// is cut from a bar of 12000. That bar becomes the longest, and the 6000 one is drawn at half the
// table width.
TEST_F(BarReport, ALayoutFileWithoutAPieceFileStillSetsTheScale)
{
    SectionFiles used = pipes();
    SectionFiles layoutOnly = pipes();
    layoutOnly.pieceFile = false;
    layoutOnly.entries = {{6000, 0, 32767, "鋼管[6000]"}, {12000, 0, 32767, "鋼管[12000]"}};
    layoutOnly.patterns = {bar(2, 1, {1})};
    writeResults({used, layoutOnly}, {0, 0});
    build(3);
    ASSERT_EQ(doc.PageCount(), 3);
    EXPECT_NEAR(boxes(3)[2]->x2 - boxes(3)[2]->x1, 63 * MmToTwips(2) / 2.0, 1e-6);
}

// Fills the first block with one row per type. 16 types fit once the font is reduced; for 400 the
// font stops at its minimum and the lines are higher than their rows.
TEST_F(BarReport, ManyPieceTypesKeepEveryRowInsideItsBlock)
{
    struct Case { int types; bool fits; };
    for (const Case c : {Case{16, true}, Case{400, false}}) {
        SCOPED_TRACE(c.types);
        SectionFiles s = pipes();
        s.pieces.clear();
        LayoutRecord r = bar(1, 1, {});
        for (int16_t t = 1; t <= c.types; ++t) {
            // All types name record 1 of the cut list, as the list of the fixture has just two
            // records.
            s.pieces.push_back(piece(QStringLiteral("T%1").arg(t), "3.2*60.5", 0, 10, 0, 1, 0, 1));
            r.Placement[size_t(t)][0] = t;
        }
        // bar() counted its five ends, which the types overwrite, so the count is set again: one
        // code per type and one more after them.
        r.Placement[0][0] = int16_t(c.types + 1);
        s.patterns = {r, bar(1, 1, {1})};
        rewrite({s}, {0, 0});
        build(3);
        ASSERT_TRUE(observer.messages.empty());
        const Frame f = frame();
        const double TY = f.T + MmToTwips(50);
        const double TB = TY + ((f.B - f.T) / 2 - MmToTwips(50)) - MmToTwips(10);
        const double RB = TB - MmToTwips(10), HB = TY + 2 * MmToTwips(5);
        // T1 also stands in the second block through the pattern {1}. The position check below
        // relies on text() giving the first one drawn.
        const Op* first = text(3, "T1");
        const Op* last = text(3, QStringLiteral("T%1").arg(c.types));
        ASSERT_TRUE(first && last);
        EXPECT_LT(last->fontSize, 9);
        EXPECT_GE(last->fontSize, resultreport::kMinimumFontSize);
        // The rows are as many as the types, evenly between the heads and the totals band.
        const double rowH = (RB - HB) / c.types;
        // A text stands on the lower edge of its row, so its y plus its height is the row's end;
        // for the last type that is the end of the rows box.
        EXPECT_NEAR(first->y1 + height(first->fontSize), HB + rowH, 1e-3);
        EXPECT_NEAR(last->y1 + height(last->fontSize), RB, 1e-3);
        EXPECT_EQ(1.1 * height(last->fontSize) < rowH + 1e-9, c.fits);
        int rules = 0;
        // Counts the horizontal lines strictly between the heads and the totals band of the first
        // block. The edges are left out, so n rows have n - 1 rules between them.
        for (const auto* op : ops(3, Op::Line))
            rules += op->y1 == op->y2 && op->y1 > HB && op->y1 < RB;
        EXPECT_EQ(rules, c.types - 1);
    }
}

// With no height for the rows, a font fitted to the row height could shrink without end or
// positions could turn infinite. The test asks for a readable minimum and finite coordinates.
TEST_F(BarReport, APageWithoutRoomForARowStopsTheRowFontAtOnePoint)
{
    // A paper just so high that the ruled height of a portrait block is 0.
    const double T = MmToTwips(15) + MmToTwips(1) + height(12) + MmToTwips(1);
    // This adds up to 80 mm: 50 to the top of the table, 10 below it, 10 for the totals and 10 for
    // the heads. Half the frame is made just as high, which leaves 80 - 50 - 10 - 10 - 10 = 0 for
    // the rows.
    const double ruled = MmToTwips(50) + MmToTwips(10) + MmToTwips(10) + 2 * MmToTwips(5);
    doc.setPaperWidth(11906);
    doc.setPaperHeight(T + 2 * ruled + MmToTwips(15));
    writeModel();
    build(3);
    ASSERT_TRUE(observer.messages.empty());
    ASSERT_EQ(doc.PageCount(), 3);
    const Op* row = text(3, "A-1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(std::isfinite(row->y1));
    EXPECT_GE(row->fontSize, resultreport::kMinimumFontSize);
    EXPECT_LT(row->fontSize, resultreport::kMinimumFontSize + 0.3);
    for (int page = 1; page <= 3; ++page)
        for (const auto* op : ops(page, Op::Line))
            EXPECT_TRUE(std::isfinite(op->y1) && std::isfinite(op->y2));
}

TEST_F(BarReport, ALongPieceLabelShrinksTo28Millimetres)
{
    SectionFiles s = pipes();
    // The mark is changed in the piece file and not in the cut list; the label follows the piece
    // file.
    s.pieces[0].setMark("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    writeResults({s}, {0, 0});
    build(3);
    const QString label = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-2421";
    const Op* op = text(3, label);
    ASSERT_TRUE(op);
    EXPECT_LT(op->fontSize, 9);
    // The size goes down in half points. The next two checks show it is the largest such size that
    // fits: half a point more would exceed 28 mm.
    EXPECT_EQ(std::fmod(op->fontSize, 0.5), 0.0);
    EXPECT_LE(width(label, op->fontSize), MmToTwips(28));
    EXPECT_GT(width(label, op->fontSize + 0.5), MmToTwips(28));
    EXPECT_EQ(text(3, "A-2-1000")->fontSize, 9);
}

// The printed page total has to be known before the pages are drawn, so counting and drawing must
// break at the same places. A long list makes a difference between them visible.
TEST_F(BarReport, ALongConditionsBlockBreaksPagesInsideTheFrameInBothPasses)
{
    // 60 remnant entries and 50 sections of two standard lengths: the entry lines, the heading
    // and the tables run over several pages.
    std::vector<SectionFiles> sections;
    SectionFiles remnants = pipes();
    remnants.entries.clear();
    for (int e = 1; e <= 60; ++e)
        remnants.entries.push_back({3000, 0, 1, QStringLiteral("R%1[3000]").arg(e)});
    remnants.patterns = {bar(1, 1, {1})};
    sections.push_back(remnants);
    for (int i = 1; i <= 50; ++i) {
        SectionFiles s = pipes();
        s.name = QStringLiteral("%1*60.5").arg(i);
        s.entries = {{5500, 0, 32767, "鋼管[5500]"}, {6000, 0, 32767, "鋼管[6000]"}};
        s.patterns = {bar(2, 1, {1})};
        sections.push_back(s);
    }
    writeResults(sections, {0, 0});
    build(3);
    ASSERT_TRUE(observer.messages.empty());
    const int pages = doc.PageCount();
    // arg() replaces both places with the same number, so the last page must carry the total
    // itself.
    EXPECT_TRUE(text(pages, QStringLiteral("Page:%1/%1").arg(pages - 1, 3)));

    const Frame f = frame();
    int listPages = 0, titles = 0, heads = 0, rows = 0;
    bool trimLine = false;
    // The first page with a piece table head is a layout page and ends the list pages.
    for (int page = 2; page <= pages && !text(page, "切棒"); ++page) {
        ++listPages;
        EXPECT_TRUE(text(page, "棒取り結果リスト"));
        for (const auto* op : ops(page, Op::Text)) {
            EXPECT_LE(op->y1 + height(op->fontSize), f.B + 1e-6) << page << op->text.toStdString();
            // Each table title is printed once, while the heads come again on a following page;
            // hence exactly 2 titles but more than 2 heads.
            titles += op->text == "（定尺必要本数）" || op->text == "（残材必要枚数）";
            heads += op->text == "使用枚数";
            rows += op->text == "5500" || op->text == "6000" || op->text == "3000";
            trimLine |= op->text == "       縁取り寸法：5(mm)";
        }
    }
    EXPECT_GT(listPages, 2);
    EXPECT_TRUE(trimLine);
    EXPECT_EQ(titles, 2);
    EXPECT_GT(heads, 2);
    // 60 remnant rows and 50 * 2 standard rows, so no row is lost or printed twice where a page
    // breaks.
    EXPECT_EQ(rows, 160);
    // A table never starts with its title alone at the foot of a page.
    for (int page = 2; page < 2 + listPages; ++page) {
        const QStringList t = texts(page);
        if (!t.isEmpty()) {
            EXPECT_NE(t.last(), "使用枚数") << page;
        }
    }
}

TEST_F(BarReport, TheHeadingAndEachTableStartWithTheirFirstRowOnOnePage)
{
    // More and more remnant entries move the heading and the standard table down the pages:
    // some counts put each of them at the foot of a page.
    for (int count = 100; count <= 160; count += 2) {
        SCOPED_TRACE(count);
        SectionFiles remnants = pipes();
        remnants.entries.clear();
        for (int e = 1; e <= count; ++e)
            remnants.entries.push_back({3000, 0, 1, QStringLiteral("R%1[3000]").arg(e)});
        remnants.patterns = {bar(1, 1, {1})};
        SectionFiles standard = pipes();
        rewrite({remnants, standard}, {0, 0});
        build(3);
        ASSERT_TRUE(observer.messages.empty());
        for (int page = 2; page <= doc.PageCount(); ++page) {
            const QStringList t = texts(page);
            for (const char* start : {"【 棒取り結果 】 ", "（残材必要枚数）", "（定尺必要本数）"}) {
                const qsizetype at = t.indexOf(start);
                if (at < 0)
                    continue;
                // The heading, the title, the four heads and a first row of four cells follow.
                const qsizetype rest = t.size() - at - 1;
                // After the heading come a title, 4 heads and 4 cells, which makes 9 texts; after
                // a title the same without the title, 8. Fewer on the page would mean that the
                // first row had gone to the next one.
                EXPECT_GE(rest, qstrcmp(start, "【 棒取り結果 】 ") == 0 ? 9 : 8) << page << " " << start;
            }
        }
    }
}

TEST(BarTotals, FiguresAreCutDownStepByStepInSinglePrecision)
{
    struct Case {
        float sumLen, SL, unitWeight;
        const char* weight;
        const char* length;
        const char* yield;
    };
    // Each figure is worked out from the one already cut down. For 5999 of 6000 the yield 99.98
    // becomes 99.9, the length is 6 * 0.999 = 5.994, and the weight 5.994 * 2.47 = 14.80518
    // becomes 14.805.
    const Case cases[] = {
        {5999, 6000, 2.47f, "14.805", "5.994", "99.9"},   // cut down, not rounded
        {4842, 6000, 4.52f, "21.885", "4.842", "80.7"},   // printed as computed, not 80.69
        {1000, 6000, 0.5f, "0.498", "0.996", "16.6"},     // figures below 1 with their zero
        {0, 6000, 4.52f, "0", "0", "0"},                  // nothing cut: "0", not "00"
        {39990, 40000, 1, "39.96", "39.96", "99.9"},      // stock beyond 32767 mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sumLen);
        const BarTotals t = barTotals(c.sumLen, c.SL, c.unitWeight);
        EXPECT_EQ(t.weightText, c.weight);
        EXPECT_EQ(t.lengthText, c.length);
        EXPECT_EQ(t.yieldText, c.yield);
    }
}

TEST(BarTotals, TheUsableLengthRoundsHalvesToEvenIn32Bits)
{
    EXPECT_EQ(usableLength(6000, 5), 5995);
    // 6000 - 10.5 = 5989.5 goes up to the even 5990, and 6000 - 11.5 = 5988.5 goes down to the
    // even 5988. Rounding halves upwards would give 5989 for the second.
    EXPECT_EQ(usableLength(6000, 10.5f), 5990);
    EXPECT_EQ(usableLength(6000, 11.5f), 5988);
    EXPECT_EQ(usableLength(40000, 5), 39995);
}

TEST(BarPatternPieces, TypesInOrderOfTheirFirstCodeCountedPerBar)
{
    LayoutRecord r;
    // Type 3 comes from 3 and the turned -3, type 1 from the stacked 10001 and the plain 1, so
    // both count 2. The five zeros close the pass before the last two codes.
    const int16_t codes[] = {3, 10001, -3, 0, 1, 0, 0, 0, 0, 2, 3};   // after the fifth end: passed over
    for (size_t c = 0; c < std::size(codes); ++c)
        r.Placement[c + 1][0] = codes[c];
    r.Placement[0][0] = int16_t(std::size(codes));
    // A type 2 in the second pass would add a third element to the result if that pass were read.
    r.Placement[1][1] = 2;   // the leftover pass is not read
    r.Placement[0][1] = 1;
    const auto pieces = barreport::patternPieces(r, 10000);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].type, 3);
    EXPECT_EQ(pieces[0].perBar, 2);
    EXPECT_EQ(pieces[1].type, 1);
    EXPECT_EQ(pieces[1].perBar, 2);
    // Under the older base 10001 stacks type 9001.
    EXPECT_EQ(barreport::patternPieces(r, 1000)[1].type, 9001);
}

}  // namespace
