// The layout pages of the bar result report: every cutting pattern of every used section as a
// block, two blocks a page (side by side in landscape, one above the other in portrait),
// grouped by stock entry and in file order within an entry; each section starts a new page.
// A block holds the stock labels, the bar drawn at the document's one scale with a line at
// the end of every piece and the piece's label hanging upright below it, and the table of the
// pattern's piece types with the totals and the number of bars cut to the pattern.

#include "bar_result_report.h"

#include "app_state.h"
#include "bar_report.h"
#include "cutting_conditions_file.h"
#include "drawing_primitives.h"
#include "number_text.h"
#include "print_document.h"
#include "report_text.h"
#include "trim_text.h"

#include <algorithm>
#include <cmath>

using namespace reporttext;

BarTotals barTotals(float sumLen, float SL, float unitWeight)
{
    // Every step in single precision, stored before the next, as the figures are printed.
    BarTotals t;
    t.yield = std::floor(sumLen / SL * 1000.0f) / 10.0f;
    float w = unitWeight * SL / 1000.0f;
    w = w * t.yield / 100.0f;
    t.weight = std::fabs(std::floor(w * 1000.0f) / 1000.0f);
    const float metres = SL / 1000.0f * t.yield / 100.0f * 1000.0f;
    t.usedLength = std::fabs(std::floor(metres) / 1000.0f);
    t.weightText = withLeadingZero(ltrim(str(t.weight)));
    t.lengthText = withLeadingZero(ltrim(str(t.usedLength)));
    // The yield already has its one decimal: cut again to two decimals in single precision it
    // would lose a hundredth now and then (80.7 printed as 80.69).
    t.yieldText = withLeadingZero(ltrim(str(std::fabs(t.yield))));
    return t;
}

int32_t usableLength(float SL, float trim)
{
    return numtext::toInt32(SL - trim);
}

namespace barreport {

std::vector<PatternPiece> patternPieces(const LayoutRecord& record, int32_t pieceNumberBase)
{
    std::vector<PatternPiece> pieces;
    const resultreport::StageCodes stages = resultreport::stageCodes(record, 0);
    for (int stage = 1; stage <= 5; ++stage) {
        const auto& codes = stages.codes[size_t(stage)];
        for (size_t c = 1; c < codes.size(); ++c) {
            const int t = resultreport::pieceType(codes[c], pieceNumberBase);
            const auto it =
                std::find_if(pieces.begin(), pieces.end(), [t](const PatternPiece& p) { return p.type == t; });
            if (it != pieces.end())
                ++it->perBar;
            else
                pieces.push_back({t, 1});
        }
    }
    return pieces;
}

namespace {

// Widths of the table's columns in units of MmToTwips(2).
constexpr int kColumnUnits[8] = {0, 4, 3, 25, 10, 7, 7, 7};

}  // namespace

void BarReport::patternPage(const UsedSection& used, int e, const LayoutRecord& record)
{
    const int n = ++m_patternNumber;
    const ApplicationState& s = appState();
    const CuttingSection& section = result().sections[size_t(used.number)];
    const StockEntry& entry = section.entry(e);
    const float SL = entry.X;
    const bool remnant = !isStandardEntry(entry);
    const int32_t U = usableLength(SL, m_cond.StockTrim);
    const std::vector<PatternPiece> pieces = patternPieces(record, s.PieceNumberBase);

    // Block placement: odd patterns start a page; the even one takes its second block.
    const bool odd = n % 2 == 1;
    if (odd)
        newPage();
    m_prn.setFontSize(9);
    double BX, BY, TY;
    int d;
    if (s.PrnLandscape != 0) {
        BX = odd ? L + mm(5) : L + mm(10) + (R - L) / 2 - mm(5);
        BY = T + mm(10);
        TY = T + mm(50);
        d = 1;
    } else {
        BX = L + mm(20);
        BY = odd ? T + mm(10) : T + mm(10) + (B - T) / 2;
        TY = odd ? T + mm(50) : T + mm(50) + (B - T) / 2;
        d = 2;
    }
    const double TX = BX;
    const double TR = TX + 63 * mm(2);
    const double TB = TY + ((B - T) / d - mm(50)) - mm(10);
    const double RB = TB - mm(10);
    const double HB = TY + 2 * mm(5);

    // Rows: as many as the ruled height holds, or as the pattern has types, so that every row
    // stays above the totals; a height that holds no row still gets one.
    int rows = int(numtext::roundHalfEven((RB - HB) / mm(5)));
    rows = std::max({rows, int(pieces.size()), 1});
    const float rowH = float((RB - HB) / rows);
    const float f = rowFontSize(rowH);
    resultreport::TableColumns c{};
    c[1] = TX;
    for (int k = 1; k <= 7; ++k)
        c[size_t(k + 1)] = c[size_t(k)] + kColumnUnits[k] * mm(2);

    // The piece table.
    pieceTableFrame(c, TY, TB, HB, RB, rows, rowH, f);

    float sumLen = 0;
    for (size_t b = 1; b <= pieces.size(); ++b) {
        const double y = HB + float(b) * rowH;
        const CutPieceRecord& p = used.pieces[size_t(pieces[b - 1].type)];
        const int q = pieces[b - 1].perBar;
        pieceTableRow(c, y, p, int(b),
                      {{c[4] + mm(1), NoSpc(p.sectionSizeText()), 6},
                       {c[6] - mm(1), right(QString(10, QLatin1Char(' ')) + str(p.X), 10), 8}},
                      q);
        sumLen = sumLen + float(q) * p.X;
    }

    // The totals under the rows and the bars cut to the pattern under the table.
    const BarTotals totals = barTotals(sumLen, SL, used.unitWeight);
    m_prn.setFontSize(9);
    const double ty = (RB + TB) / 2;
    double x = c[1] + mm(2);
    const QString weight = QStringLiteral("重量：") + totals.weightText + QStringLiteral("(Kg)");
    text(x, ty, weight, 3);
    x = x + m_prn.TextWidth(weight + QStringLiteral("  "));
    const QString length = QStringLiteral(" 長さ：") + totals.lengthText + QStringLiteral("(m) ");
    text(x, ty, length, 3);
    x = x + m_prn.TextWidth(length + QStringLiteral("  "));
    text(x, ty, QStringLiteral(" 歩留り：") + totals.yieldText + QStringLiteral("(%) "), 3);
    text((c[1] + c[8]) / 2, TB + mm(1),
         QStringLiteral("×") + afterFirst(str(int32_t(record.RepeatCount))) + QStringLiteral("本"), 1);

    // The bar.
    SetPen(m_prn, 0, 0.3);
    m_prn.setFontSize(9);
    text(BX, BY - mm(3), remnant ? QStringLiteral("残材：") : QStringLiteral("定尺："), 6);
    text(BX + mm(10), BY - mm(3),
         NoSpc(section.Name) + QStringLiteral("-") + afterFirst(str(SL)) + QStringLiteral("(") + m_cond.StockKind
             + QStringLiteral(")"),
         6);
    text(BX + mm(10), BY + mm(1), QStringLiteral("(") + afterFirst(str(U)) + QStringLiteral(")"), 6);
    const double scale = (TR - BX) / m_longestStockLength;
    box(BX, BY + mm(3), BX + SL * scale, BY + mm(10));

    // The pieces from the bar's left end, grouped by type, each at its own length; a line at
    // each piece's end and its label reading upwards below its left end, at most 28 mm long.
    SetPen(m_prn, 0, 0.1);
    double cursor = BX;
    for (const PatternPiece& piece : pieces) {
        const CutPieceRecord& p = used.pieces[size_t(piece.type)];
        const QString label = NoSpc(p.mark()) + QStringLiteral("-") + ltrim(str(p.X));
        for (int i = 0; i < piece.perBar; ++i) {
            const double rightEnd = cursor + p.X * scale;
            line(rightEnd, BY + mm(3), rightEnd, BY + mm(10));
            float size = 9;
            m_prn.setFontSize(size);
            while (m_prn.TextWidth(label) > mm(28) && size - 0.5f >= resultreport::kMinimumFontSize) {
                size = size - 0.5f;
                m_prn.setFontSize(size);
            }
            turnedText(cursor, BY + mm(11), label, 90, 2);
            cursor = rightEnd;
        }
    }
}

}  // namespace barreport
