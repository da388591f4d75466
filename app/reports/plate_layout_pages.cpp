// The layout pages of the plate result report: one page for every cutting pattern of every
// used section, grouped by stock entry and in file order within an entry. Each page holds the
// table of the piece types on the plate ("切り板リスト"), the plate's weight, used area and
// yield, the number of plates cut to the pattern, the stock labels and the plate drawn at
// scale with its strips (DrawPlateGroup). In portrait the table stands above the drawing, in
// landscape to its right; A3 paper gives the table two columns and the drawing more room.

#include "plate_result_report.h"

#include "app_state.h"
#include "cutting_conditions_file.h"
#include "drawing_primitives.h"
#include "number_text.h"
#include "plate_group_drawing.h"
#include "plate_report.h"
#include "print_document.h"
#include "report_text.h"
#include "trim_text.h"

#include <algorithm>
#include <cmath>

using namespace reporttext;

PlateTotals plateTotals(float usedArea, float SX, float SY, float unitWeight)
{
    // Every step in single precision, as the figures are printed.
    PlateTotals t;
    const float plate = SX * SY;
    t.yield = std::floor(usedArea / plate * 1000.0f) / 10.0f;
    float weight = unitWeight * SX * SY / 1000.0f / 1000.0f * t.yield / 100.0f;
    t.weight = std::floor(weight * 1000.0f) / 1000.0f;
    float area = SX * SY / 1000.0f / 1000.0f * (t.yield / 100.0f);
    t.area = std::floor(area * 1000.0f) / 1000.0f;
    t.weightText = withLeadingZero(ltrim(str(std::fabs(t.weight))));
    t.areaText = withLeadingZero(afterFirst(str(std::fabs(t.area))));
    // The yield already has its one decimal: cut again to two decimals in single precision it
    // would lose a hundredth for one value in fifteen (80.7 printed as 80.69).
    t.yieldText = withLeadingZero(ltrim(str(std::fabs(t.yield))));
    return t;
}

namespace platereport {

namespace {

// Widths of the table's columns in units of MmToTwips(2).
constexpr int kColumnUnits[8] = {0, 5, 3, 19, 7, 15, 7, 7};

}  // namespace

void PlateReport::sectionStart(const UsedSection& used)
{
    m_thickness = float(numtext::readNumber(used.name));
    m_PX.assign(size_t(used.pieceCount) + 1, 0.0f);
    m_PY.assign(size_t(used.pieceCount) + 1, 0.0f);
    for (int t = 1; t <= used.pieceCount; ++t) {
        const CutPieceRecord& p = used.pieces[size_t(t)];
        m_PX[size_t(t)] = p.X + m_cond.PieceMargin;
        m_PY[size_t(t)] = p.Shape == 2 ? 0.0f : p.Y + m_cond.PieceMargin;
    }
}

void PlateReport::patternPage(const UsedSection& used, int e, const LayoutRecord& record)
{
    const ApplicationState& s = appState();
    const CuttingSection& section = result().sections[size_t(used.number)];
    const StockEntry& entry = section.entry(e);
    const float SX = entry.X, SY = entry.Y;
    const bool remnant = !isStandardEntry(entry);
    const int16_t W = numtext::toInt16(SX - m_cond.StockTrim);
    const int16_t H = numtext::toInt16(SY - m_cond.StockTrim);
    const int32_t base = s.PieceNumberBase;

    // SheetTypes: the distinct types on the plate in order of first appearance, with counts.
    std::vector<int16_t> types(1, 0);
    std::vector<int> typeCounts(1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        const resultreport::StageCodes g = resultreport::stageCodes(record, pass);
        for (int stage = 1; stage <= 5; ++stage) {
            const auto& codes = g.codes[size_t(stage)];
            for (size_t c = 1; c < codes.size(); ++c) {
                const int t = resultreport::pieceType(codes[c], base);
                const auto it = std::find(types.begin() + 1, types.end(), int16_t(t));
                if (it != types.end())
                    ++typeCounts[size_t(it - types.begin())];
                else {
                    types.push_back(int16_t(t));
                    typeCounts.push_back(1);
                }
            }
        }
    }
    const int typeCount = int(types.size()) - 1;

    float offX = 0, offY = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const resultreport::StageCodes groups = resultreport::stageCodes(record, pass);
        int16_t plan[6] = {0};
        for (int stage = 1; stage <= 5; ++stage)
            plan[stage] = record.StripPlan[size_t(stage - 1)][size_t(pass)];

        if (pass == 0) {
            newPage();

            // Page geometry.
            PageGeometry& g = m_geo;
            g.a3 = m_prn.PaperSize() == PrintDocument::PaperA3;
            if (s.PrnLandscape == 0) {
                g.ox = L + mm(10);
                g.oy = g.a3 ? T + B - mm(180) : T + B - mm(130);
                g.col1 = g.a3 ? L + mm(5) : L + mm(10);
                g.tTop = T + mm(10);
                g.bBot = g.oy - mm(20);
                g.DW = (R - mm(10)) - g.ox;
            } else {
                g.ox = L + mm(20);
                g.oy = T + mm(20);
                g.col1 = mm(150);
                g.tTop = g.oy;
                g.bBot = B - mm(20);
                g.DW = (g.col1 - mm(10)) - g.ox;
            }
            g.rBot = g.bBot - mm(10);
            g.r0 = g.tTop + 2 * mm(5);
            g.DH = (B - mm(20)) - g.oy;
            g.col1b = g.col1 + 63 * mm(2) + mm(2);

            // Rows and their font.
            int rows = int(numtext::roundHalfEven((g.rBot - g.r0) / mm(5)));
            int columns = 1;
            if (g.a3)
                columns = 2;
            else if (rows < typeCount)
                rows = typeCount;
            rows = std::max(rows, 1);   // a frame too small for one row still gets one
            const float rowH = float((g.rBot - g.r0) / rows);
            const float fs = rowFontSize(rowH);

            // PartTable, one or two columns.
            const int firstColumnRows = std::min(rows, typeCount);
            for (int M = 1; M <= columns; ++M) {
                m_col[1] = M == 1 ? g.col1 : g.col1b;
                for (int k = 1; k <= 7; ++k)
                    m_col[size_t(k + 1)] = m_col[size_t(k)] + kColumnUnits[k] * mm(2);
                const auto& col = m_col;
                m_prn.setFontSize(9);
                if (M == 1) {
                    m_prn.setFontSize(12);
                    text((col[1] + col[8]) / 2, g.tTop - mm(1), QStringLiteral("切り板リスト"), 7);
                }
                pieceTableFrame(col, g.tTop, (columns == 2 && M == 1) ? g.rBot : g.bBot, g.r0, g.rBot, rows, rowH, fs);

                int from, to;
                if (M == 1) {
                    m_usedArea = 0;
                    from = 1;
                    to = firstColumnRows;
                } else {
                    from = firstColumnRows + 1;
                    to = typeCount;
                }
                int r = 0;
                for (int K = from; K <= to; ++K) {
                    ++r;
                    const double y = g.r0 + float(r) * rowH;
                    const int t = types[size_t(K)];
                    const CutPieceRecord& p = used.pieces[size_t(t)];
                    const int count = typeCounts[size_t(K)];
                    const QString thick = NoSpc(p.sectionSizeText());
                    QString size = right(QString(10, QLatin1Char(' ')) + str(p.X), 10);
                    if (p.Shape == 1)
                        size += QStringLiteral("*") + left(ltrim(str(p.Y)) + QString(10, QLatin1Char(' ')), 10);
                    pieceTableRow(col, y, p, K,
                                  {{col[5] - mm(1), thick.size() > 7 ? QStringLiteral("*******") : thick, 8},
                                   {col[5] + mm(1), size, 6}},
                                  count);
                    if (p.Shape == 1) {
                        m_usedArea = m_usedArea + p.X * p.Y * float(count);
                    } else if (p.Shape == 2) {
                        const float half = p.X / 2;
                        m_usedArea = float(double(m_usedArea) + double(half * half) * s.PiValue * count);
                    }
                }
            }
        }

        m_prn.setFontSize(9);
        const PageGeometry& g = m_geo;
        if (pass == 1) {
            const PlateTotals totals = plateTotals(m_usedArea, SX, SY, used.unitWeight);
            const double y = (g.rBot + g.bBot) / 2;
            double x = m_col[1] + mm(2);
            const QString weight = QStringLiteral("重量：") + totals.weightText + QStringLiteral("(Kg)");
            text(x, y, weight, 3);
            x = x + m_prn.TextWidth(QStringLiteral("  ") + weight);
            const QString area = QStringLiteral(" 面積：") + totals.areaText + QStringLiteral("(m2) ");
            text(x, y, area, 3);
            x = x + m_prn.TextWidth(QStringLiteral("  ") + area);
            text(x, y, QStringLiteral(" 歩留り：") + totals.yieldText + QStringLiteral("(%) "), 3);
            text((m_col[1] + m_col[8]) / 2, g.bBot + mm(1),
                 QStringLiteral("×") + afterFirst(str(int32_t(record.RepeatCount))) + QStringLiteral("枚"), 1);
        }

        // The plate at one scale in DW × DH.
        float sc = float(g.DW / SX);
        if (g.DH / SY < sc)
            sc = float(g.DH / SY);
        const float w = std::floor(SX * sc), h = std::floor(SY * sc);
        SetPen(m_prn, 0, 0.3);
        box(g.ox, g.oy, g.ox + w, g.oy + h);
        SetPen(m_prn, 0, 0.1);

        m_prn.setFontSize(9);
        text(g.ox, g.oy - mm(5), remnant ? QStringLiteral("残材：") : QStringLiteral("定板："), 6);
        text(g.ox + mm(10), g.oy - mm(5),
             afterFirst(str(m_thickness)) + QStringLiteral("-") + afterFirst(str(SX)) + QStringLiteral("*")
                 + afterFirst(str(SY)) + QStringLiteral("(") + m_cond.StockKind + QStringLiteral(")"),
             6);
        text(g.ox + mm(10), g.oy - mm(1),
             remnant ? entry.Label
                     : QStringLiteral("(") + afterFirst(str(int32_t(W))) + QStringLiteral("*")
                           + afterFirst(str(int32_t(H))) + QStringLiteral(")"),
             6);

        if (m_drawing) {
            if (pass == 0) {
                offX = 0;
                offY = 0;
            }
            int16_t o = (plan[1] == 1 || plan[1] == 2) ? 1 : -1;
            for (int group = 1; group <= 5; ++group) {
                if (group >= 2 && (plan[group] == 3 || plan[group] == 4))
                    o = int16_t(-o);
                const auto& codes = groups.codes[size_t(group)];
                DrawPlateGroup(m_prn, int16_t(codes.size() - 1), plan[group], offX, offY, o, codes, m_PX, m_PY, SX, SY,
                               int16_t(typeCount), types, sc, float(g.ox), float(g.oy));
            }
        }
    }
}

}  // namespace platereport
