// The plate result report of a model cut by the program's own plate optimiser: every pattern
// gets its page, and what DrawPlateGroup draws is where the layout file's own decoder puts the
// pieces.
#include <gtest/gtest.h>

#include "plate_sections.h"
#include "report_fixture.h"

#include <QRegularExpression>
#include <cmath>

using namespace reportfixture;
using Op = PrintDocument::Op;

namespace {

class PlateReportFromRun : public ReportFixture {};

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
    ASSERT_TRUE(observer.messages.isEmpty()) << observer.messages.join('\n').toStdString();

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

}  // namespace
