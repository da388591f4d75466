// The plate result report of a model cut by the program's own plate optimiser: every pattern
// gets its page, and what DrawPlateGroup draws is where the layout file's own decoder puts the
// pieces; a model folder run by the run driver as the run window runs it reads back as the
// files the driver wrote.
#include <gtest/gtest.h>

#include "comma_table_rows.h"
#include "plate_sections.h"
#include "run_report_fixture.h"
#include "stock_tables.h"
#include "trim_text.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <map>

using namespace reportfixture;
using Op = PrintDocument::Op;

namespace {

class PlateReportFromRun : public RunReportFixture {};

TEST_F(PlateReportFromRun, EveryPatternIsDrawnWhereTheLayoutFilePutsItsPieces)
{
    conditions.StockKind = "SS400[鋼板]";
    conditions.StockTrim = 5;
    conditions.PieceMargin = 2;
    conditions.Direction = "自由";

    // Two thicknesses, each with one standard size; circles among the 9 mm pieces.
    std::vector<CutPieceRecord> cut = {
        piece("A", "9", 1, 600, 400, 5, 0, 1),   piece("B", "9", 1, 300, 200, 7, 0, 2),
        piece("C", "9", 1, 1500, 350, 3, 0, 3),  piece("D", "9", 2, 250, 250, 2, 0, 4),
        piece("E", "12", 1, 800, 500, 3, 0, 5),  piece("F", "12", 1, 400, 400, 60, 0, 6),
        piece("G", "9", 1, 120, 90, 400, 0, 7),
    };
    writeCutList(cut);
    std::vector<CuttingSection> before(1);
    for (const auto& [name, X, Y, label] : {std::tuple{"9", 1219.0f, 2438.0f, "SS400[1219*2438]"},
                                            std::tuple{"12", 1524.0f, 3048.0f, "SS400[1524*3048]"}}) {
        CuttingSection s;
        s.Name = name;
        s.UnitWeight = 78.5f;
        s.addEntry({X, Y, 32767, label});
        before.push_back(s);
    }

    ApplicationState& st = appState();
    st.ProjectName = QStringLiteral("工事A.ITA");
    st.ModelName = QStringLiteral("M1.MDL");
    std::vector<CutPieceRecord> records = cut;
    records.insert(records.begin(), CutPieceRecord{});
    std::vector<CuttingSection> sections = before;
    SectionRunContext context;
    context.conditions = conditions;
    context.threads = 1;
    int16_t result = -1;
    RunPlateSections(0, records, int16_t(cut.size()), 1, 2, sections, result, context);
    ASSERT_EQ(result, 0);
    std::vector<int16_t> remaining(1, 0);
    for (size_t r = 1; r < records.size(); ++r)
        remaining.push_back(records[r].Count);
    int16_t n = 2, k = int16_t(cut.size());
    ReadWriteResultParams(1, n, before, k, remaining);

    build();
    ASSERT_TRUE(observer.messages.empty()) << observer.lines().join('\n').toStdString();

    // The pages: the list page, then one page per pattern of section 1, then of section 2.
    std::vector<std::pair<int, LayoutRecord>> patterns;
    std::vector<LayoutFile> files(3);
    int sheetTotal = 0;
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(files[size_t(i)].read(modelFolder(), i));
        for (const LayoutRecord& r : files[size_t(i)].records)
            patterns.push_back({i, r});
        sheetTotal += files[size_t(i)].header.SheetTotal;
    }
    ASSERT_GE(patterns.size(), 3u);
    // The run reaches what the drawing has to get right: leftover passes, stacked pieces, turned
    // pieces, patterns cut more than once.
    bool leftover = false, stacked = false, turned = false, repeated = false;
    for (const auto& [section, r] : patterns) {
        leftover |= r.Placement[0][1] > 0;
        repeated |= r.RepeatCount > 1;
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 1; c <= r.Placement[0][size_t(pass)]; ++c) {
                stacked |= std::abs(r.Placement[size_t(c)][size_t(pass)]) > 10000;
                turned |= r.Placement[size_t(c)][size_t(pass)] < 0;
            }
    }
    EXPECT_TRUE(leftover && stacked && turned && repeated);
    ASSERT_EQ(doc.PageCount(), 2 + int(patterns.size()));

    const PageMarginValues& m = pageMargins();
    const double L = m.PageMarginLeft, R = doc.PageWidth() - m.PageMarginRight;
    const double B = doc.PageHeight() - m.PageMarginBottom;
    PrintDocument probe;
    probe.setFontSize(12);
    const double T = m.PageMarginTop + MmToTwips(1) + probe.TextHeight("あ") + MmToTwips(1);
    const float ox = float(L + MmToTwips(10)), oy = float(T + B - MmToTwips(130));
    const double DW = (R - MmToTwips(10)) - ox, DH = (B - MmToTwips(20)) - oy;

    int sheetsShown = 0;
    for (size_t p = 0; p < patterns.size(); ++p) {
        SCOPED_TRACE("pattern " + std::to_string(p + 1));
        const int page = 3 + int(p);
        const auto& [section, record] = patterns[p];
        const StockEntry& entry = before[size_t(section)].entry(record.StockIndex);
        const float SX = entry.X, SY = entry.Y;
        float sc = float(DW / SX);
        if (DH / SY < sc)
            sc = float(DH / SY);

        // The types as drawn: the piece file's sizes with the margin.
        int16_t count = 0;
        std::vector<CutPieceRecord> pieces;
        ReadWriteResultPieces(0, resultPieceFilePath(modelFolder(), section), count, pieces);
        std::vector<double> typeX(1, 0), typeY(1, 0);
        for (int t = 1; t <= count; ++t) {
            typeX.push_back(pieces[size_t(t)].X + 2);
            typeY.push_back(pieces[size_t(t)].Shape == 2 ? pieces[size_t(t)].X + 2 : pieces[size_t(t)].Y + 2);
        }
        double leftX = 0, leftY = 0;
        std::vector<PlacedPiece> placed = decodeLayoutPass(record, 0, 10000, typeX, typeY, SX, SY, &leftX, &leftY);
        for (PlacedPiece q : decodeLayoutPass(record, 1, 10000, typeX, typeY, leftX, leftY)) {
            q.x += SX - leftX;
            q.y += SY - leftY;
            placed.push_back(q);
        }

        std::vector<std::array<double, 4>> drawn, expected;
        for (const auto* op : ops(page, Op::Rectangle))
            if (op->pen.width == MmToTwips(0.1))
                drawn.push_back({op->x1, op->y1, op->x2, op->y2});
        for (const auto* op : ops(page, Op::Ellipse))
            drawn.push_back({op->x1, op->y1, op->x2, op->y2});
        for (const PlacedPiece& q : placed) {
            const float x1 = std::floor(float(q.x) * sc), y1 = std::floor(float(q.y) * sc);
            const float x2 = std::floor(float(q.x + q.sizeX) * sc), y2 = std::floor(float(q.y + q.sizeY) * sc);
            expected.push_back({ox + x1, oy + y1, ox + x2, oy + y2});
        }
        auto byPosition = [](const auto& a, const auto& b) { return a < b; };
        std::sort(drawn.begin(), drawn.end(), byPosition);
        std::sort(expected.begin(), expected.end(), byPosition);
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(drawn[i][size_t(c)], expected[i][size_t(c)], 1.0) << i << " " << c;

        // Every piece inside the plate's outline.
        for (const auto& d : drawn) {
            EXPECT_GE(d[0], ox - 0.5);
            EXPECT_GE(d[1], oy - 0.5);
            EXPECT_LE(d[2], ox + std::floor(SX * sc) + 0.5);
            EXPECT_LE(d[3], oy + std::floor(SY * sc) + 0.5);
        }

        // The repetition count under the table.
        const QString repeat = QStringLiteral("×%1枚").arg(record.RepeatCount);
        EXPECT_TRUE(text(page, repeat)) << repeat.toStdString();
        sheetsShown += record.RepeatCount;
        // The yield line reads as a percentage with at most two decimals.
        bool yieldLine = false;
        for (const QString& t : texts(page))
            yieldLine |= QRegularExpression(R"(^ 歩留り：\d+(\.\d{1,2})?\(%\) $)").match(t).hasMatch();
        EXPECT_TRUE(yieldLine);
    }
    EXPECT_EQ(sheetsShown, sheetTotal);
}

// A model made with the program's own writers (title, conditions with the remnant block and
// two standard sizes, cut list, the project's remnant table, the stock types) is run by the
// plate driver as the run window runs it; its report, built through the preview, shows what
// the driver wrote.
TEST_F(PlateReportFromRun, AModelRunByTheDriverIsReportedAsItsResultFilesSay)
{
    ApplicationState& st = appState();
    st.ProjectName = QStringLiteral("工事A.ITA");
    st.ModelName = QStringLiteral("M1.MDL");
    // 16 mm has no piece (no section files); the SUS304 row and remnant are another grade.
    CommaTable types = commaTable(StockTypeTable::FieldCount, {{"SS400", "鋼板", "①板", "9", "", "70.65"},
                                                               {"SS400", "鋼板", "①板", "12", "", "94.2"},
                                                               {"SS400", "鋼板", "①板", "16", "", "125.6"},
                                                               {"SUS304", "ステンレス板", "①板", "9", "", "71.37"}});
    ReadWriteStockTypes(1, types);
    CommaTable remnants = commaTable(RemnantTable::FieldCount, {{"R1", "SS400", "9", "1000", "500", "1"},
                                                                {"R2", "SS400", "9", "800", "650", "2"},
                                                                {"R3", "SUS304", "9", "2000", "2000", "3"}});
    ReadWriteRemnants(1, remnants);
    writeTitle("板取りテスト", "株式会社テスト");
    // F has no stock type (left uncut), G is within the exclusion size, H fits no plate.
    writeCutList({piece("A", "9", 1, 600, 400, 5, 0, 1), piece("B", "9", 1, 300, 200, 9, 0, 2),
                  piece("C", "9", 2, 250, 250, 3, 0, 3), piece("D", "12", 1, 800, 500, 3, 0, 4),
                  piece("E", "12", 1, 400, 400, 80, 0, 5), piece("F", "25", 1, 100, 100, 1, 0, 6),
                  piece("G", "9", 1, 10, 10, 5, 0, 7), piece("H", "9", 1, 3000, 3000, 1, 0, 8)});
    CuttingConditions c;
    c.HeaderItems = {"", "工事名テスト", "受注先A", "W-001", "P-002", "H-003", "山田"};
    c.StockKind = "SS400[鋼板]";
    c.StockSizes[1] = "SS400[1219*2438]";
    c.StockSizes[2] = "SS400[1524*3048]";
    c.StockTrim = 5;
    c.PieceMargin = 2;
    c.Direction = "自由";
    c.ExclusionX = 20;
    c.ExclusionY = 20;
    c.RemnantUse = 1;
    c.RemnantTrim = 2.5f;
    ReadWriteCuttingConditions(1, c);

    ASSERT_NO_FATAL_FAILURE(runModel());

    // What the driver wrote, read back with the files' own readers.
    const auto [n, k, listCount, sections, remaining, list] = readRunResult();
    ASSERT_EQ(listCount, 8);
    ASSERT_EQ(k, 8);
    const std::vector<int16_t> classes = {0, 0, 0, 0, 0, 0, 0, 1, 2};
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(list[size_t(r)].FitClass, classes[size_t(r)]) << r;
    // The remnant section of 9 mm, then the standard sections of the grade.
    ASSERT_EQ(n, 4);
    EXPECT_EQ((std::vector<QString>{sections[1].Name, sections[2].Name, sections[3].Name, sections[4].Name}),
              (std::vector<QString>{"9", "9", "12", "16"}));
    EXPECT_EQ(remaining[6], 1);   // F

    // The sections the report shows (a piece file and a layout file), their pages in order of
    // entry and, within an entry, of the file.
    ShownLayouts reported;
    ASSERT_NO_FATAL_FAILURE(readShownLayouts(n, reported));
    const std::vector<LayoutPage>& layoutPages = reported.pages;
    const std::map<int, LayoutFile>& layouts = reported.layouts;
    bool repeated = false;
    for (const LayoutPage& page : layoutPages)
        repeated |= page.record.RepeatCount > 1;
    EXPECT_TRUE(repeated);   // the sheets of a pattern are counted, not its pages
    ASSERT_EQ(layouts.size(), 3u);   // not 16 mm
    ASSERT_EQ(layouts.count(4), 0u);
    ASSERT_GE(layouts.at(1).records.size(), 1u);   // the remnants were used

    ASSERT_NO_FATAL_FAILURE(buildFromIni(2));

    // Cover, list page, the uncut pieces, the excluded pieces, one page per pattern.
    const int pages = 4 + int(layoutPages.size());
    ASSERT_EQ(doc.PageCount(), pages);
    auto pageLabel = [&](int page) { return QStringLiteral("Page:%1/%2").arg(page - 1, 3).arg(pages - 1, 3); };
    EXPECT_EQ(texts(1), (QStringList{"", "タイトル名： 板取りテスト", "物 件 名: 工事A", "モデル名: M1", "板 取 り 結 果",
                                     "株式会社テスト"}));
    for (int page = 2; page <= pages; ++page)
        EXPECT_TRUE(text(page, pageLabel(page))) << pageLabel(page).toStdString();

    // The list page: the remnants registered for the project and the model's standard sizes,
    // the sheets used of each as the layout headers count them.
    auto used = [&](int section, int entry) { return QStringLiteral("%1").arg(layouts.at(section).header.SheetsUsed.at(size_t(entry)), 2); };
    const QDate d = QDate::currentDate();
    const QString today = d.toString("yyyy") + "年" + d.toString("MM") + "月" + d.toString("dd") + "日";
    EXPECT_EQ(texts(2), (QStringList{
        "板取り結果リスト", pageLabel(2),
        "【 作 業 名 】 ", "工事名テスト", "  （受 注 先）  ", "受注先A", "  （作業番号）  ", "W-001",
        "  （注文番号）  ", "P-002", "  （手配番号）  ", "H-003", "  （作 成 者）  ", "山田",
        "  （定板種類）   ", "SS400[鋼板]", "  （日 付 け）   ", today,
        "【 板取り指定 】 ", "  （板取り種別）  ", "板取り",
        "  （残    材）  ", "(1)R1[1000*500] 9", "(2)R2[800*650] 9", "       縁取り寸法：2.5(mm)",
        "  （定    板）  ", "(  1)", "   9", "SS400[1219*2438]", "(  2)", "   9", "SS400[1524*3048]",
        "(  3)", "  12", "SS400[1219*2438]", "(  4)", "  12", "SS400[1524*3048]", "       縁取り寸法：5(mm)",
        "  （切 り 板）  ", "       縁取り寸法：2(mm)", "  （切取方向）    ", "自由",
        "【 板取り結果 】 ",
        "（残材必要枚数）", "残材コード", "サイズ(mm)", "板厚(mm)", "使用枚数",
        "R1", "1000*500", "9", used(1, 1), "R2", "800*650", "9", used(1, 2),
        "（定板必要枚数）", "定板", "サイズ(mm)", "板厚(mm)", "使用枚数",
        "SS400", "1219*2438", "9", used(2, 1), "SS400", "1524*3048", "9", used(2, 2),
        "SS400", "1219*2438", "12", used(3, 1), "SS400", "1524*3048", "12", used(3, 2)}));

    // The lists of the pieces left and excluded, as the classified cut list has them.
    const QStringList heads{"切板番号", "切板マーク", "板厚(mm)", "Ｘ寸法(mm)", "Ｙ寸法(mm)"};
    const QStringList notCut = QStringList{"板取り結果リスト", pageLabel(3), "【 残材が足りなくて板取りされなかった切り板リスト 】"}
                               + heads
                               + QStringList{"残り枚数", "   6", "F", "25", "100.0", "100.0", "   1", "  （除外ｻｲｽﾞ）", "20*20"};
    EXPECT_EQ(texts(3), notCut);
    const QStringList excluded = QStringList{"板取り結果リスト", pageLabel(4), "【 板取り除外リスト 】"} + heads
                                 + QStringList{"必要枚数", "除外理由", "   7", "G", "9", "10.0", "10.0", "   5", " 小さい",
                                               "   8", "H", "9", "3000.0", "3000.0", "   1", " 大きい"};
    EXPECT_EQ(texts(4), excluded);

    // Each layout page: the types on the plate in order of first appearance with their counts,
    // the totals of those pieces, the sheets cut, the stock labels, one drawn piece per code.
    std::map<int, int> cutOfRow;
    const std::map<std::pair<float, float>, QString> trimmed = {{{1219, 2438}, "(1214*2433)"},
                                                                {{1524, 3048}, "(1519*3043)"}};
    for (size_t p = 0; p < layoutPages.size(); ++p) {
        const int page = 5 + int(p);
        SCOPED_TRACE("page " + std::to_string(page));
        const auto& [section, e, record] = layoutPages[p];
        const StockEntry& entry = sections[size_t(section)].entry(e);
        const bool remnant = section == 1;
        const QStringList t = texts(page);

        PatternTypes placed;
        ASSERT_NO_FATAL_FAILURE(typesOf(record, 2, placed));
        const std::vector<int>& types = placed.types;
        const std::vector<int>& counts = placed.counts;
        const qsizetype head = t.indexOf("総数");
        ASSERT_GE(head, 0);
        QStringList rows;
        double usedArea = 0;
        for (size_t K = 0; K < types.size(); ++K) {
            const CutPieceRecord& q = reported.pieceFiles.at(section).at(size_t(types[K]));
            ASSERT_TRUE(q.RowNumber >= 1 && q.RowNumber <= 8);
            const CutPieceRecord& asked = list[size_t(q.RowNumber)];
            EXPECT_EQ(q.mark(), asked.mark());
            EXPECT_EQ(NoSpc(asked.sectionSizeText()), sections[size_t(section)].Name);
            QString size = QStringLiteral("%1").arg(int(q.X), 10);
            if (q.Shape == 1)
                size += QStringLiteral("*%1").arg(int(q.Y), -10);
            rows << QStringLiteral("%1").arg(q.RowNumber, 4) << QStringLiteral("%1").arg(K + 1, 2) << NoSpc(q.mark())
                 << NoSpc(q.sectionSizeText()) << size << QStringLiteral("%1").arg(counts[K], 5)
                 << QStringLiteral("%1").arg(asked.Count, 5);
            usedArea += counts[K] * (q.Shape == 2 ? M_PI * q.X * q.X / 4 : double(q.X) * q.Y);
            cutOfRow[q.RowNumber] += counts[K] * record.RepeatCount;
        }
        EXPECT_EQ(t.mid(head + 1, rows.size()), rows) << t.join('|').toStdString();

        const double plate = double(entry.X) * entry.Y;
        const double yield = figure(t, R"(^ 歩留り：(\d+(?:\.\d)?)\(%\) $)");
        const double weight = figure(t, R"(^重量：(\d+(?:\.\d{1,3})?)\(Kg\)$)");
        const double area = figure(t, R"(^ 面積：(\d+(?:\.\d{1,3})?)\(m2\) $)");
        EXPECT_LE(yield, 100 * usedArea / plate + 1e-4);
        EXPECT_GT(yield, 100 * usedArea / plate - 0.1 - 1e-4);
        EXPECT_NEAR(weight, sections[size_t(section)].UnitWeight * plate / 1e6 * yield / 100, 0.0015);
        EXPECT_NEAR(area, plate / 1e6 * yield / 100, 0.0015);

        EXPECT_TRUE(t.contains(QStringLiteral("×%1枚").arg(record.RepeatCount)));

        EXPECT_TRUE(t.contains(remnant ? "残材：" : "定板："));
        const QString name = sections[size_t(section)].Name;
        EXPECT_TRUE(t.contains(QStringLiteral("%1-%2*%3(SS400[鋼板])").arg(name).arg(entry.X).arg(entry.Y)));
        EXPECT_TRUE(t.contains(remnant ? entry.Label : trimmed.at(std::pair{entry.X, entry.Y})));

        size_t drawn = ops(page, Op::Ellipse).size();
        for (const auto* op : ops(page, Op::Rectangle))
            drawn += op->pen.width == MmToTwips(0.1);
        EXPECT_EQ(drawn, size_t(placed.codes));
    }

    // Every piece asked for is on some page or still to be cut (the excluded ones all); the
    // sheets add up to the headers.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(cutOfRow[r] + remaining[size_t(r)], list[size_t(r)].Count) << r;
    expectRepeatsAddUp(reported);
    EXPECT_LE(layouts.at(1).header.SheetsUsed[1], 1);   // as many remnants as registered
    EXPECT_LE(layouts.at(1).header.SheetsUsed[2], 2);
}

}  // namespace
