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
    const int count = std::clamp<int>(record.Placement[0][0], 0, kPlacementSlots - 1);
    int stage = 1;
    for (int c = 1; c <= count; ++c) {
        const int code = record.Placement[size_t(c)][0];
        if (code == 0) {
            ++stage;
            continue;
        }
        if (stage > 5)
            continue;
        int t = std::abs(code);
        if (t > pieceNumberBase)
            t -= pieceNumberBase;
        const auto it = std::find_if(pieces.begin(), pieces.end(), [t](const PatternPiece& p) { return p.type == t; });
        if (it != pieces.end())
            ++it->perBar;
        else
            pieces.push_back({t, 1});
    }
    return pieces;
}

namespace {

// Widths of the table's columns in units of MmToTwips(2).
constexpr int kColumnUnits[8] = {0, 4, 3, 25, 10, 7, 7, 7};

}  // namespace

void BarReport::layoutPages()
{
    for (const UsedSection& used : m_used) {
        if (used.pieceCount <= 0)
            continue;
        appState().PieceNumberBase = used.layout.PieceNumberBase;
        int n = 0;
        const int m = used.layout.header.entryCount();
        for (int e = 1; e <= m; ++e)
            for (const LayoutRecord& record : used.layout.records)
                if (record.StockIndex == e)
                    patternBlock(used, e, record, ++n);
    }
}

void BarReport::patternBlock(const UsedSection& used, int e, const LayoutRecord& record, int n)
{
    const ApplicationState& s = appState();
    const CuttingSection& section = m_sections[size_t(used.number)];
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
    float f = 9;
    for (;;) {
        letEventsRun();
        m_prn.setFontSize(f);
        if (m_prn.TextHeight(QStringLiteral("あ")) * 1.1 < rowH)
            break;
        if (f - 0.3f < resultreport::kMinimumFontSize)
            break;
        f = f - 0.3f;
    }
    double c[9];
    c[1] = TX;
    for (int k = 1; k <= 7; ++k)
        c[k + 1] = c[k] + kColumnUnits[k] * mm(2);

    // The piece table.
    SetPen(m_prn, 0, 0.3);
    box(c[1], TY, c[8], TB);
    m_prn.setFontSize(9);
    const double head1 = TY + mm(5), head2 = TY + mm(9);
    auto between = [&](int k) { return (c[k] + c[k + 1]) / 2; };
    text(between(1), head1, QStringLiteral("切棒"), 7);
    text(between(1), head2, QStringLiteral("番号"), 7);
    text(between(2), head1, QStringLiteral("番"), 7);
    text(between(2), head2, QStringLiteral("号"), 7);
    text(between(3), head1, QStringLiteral("マーク"), 4);
    text(between(4), head1, QStringLiteral("断面サイズ"), 4);
    text(between(5), head1, QStringLiteral("切棒寸法"), 4);
    text(between(6), head1, QStringLiteral("本"), 7);
    text(between(6), head2, QStringLiteral("数"), 7);
    text(between(7), head1, QStringLiteral("必要"), 7);
    text(between(7), head2, QStringLiteral("総数"), 7);
    SetPen(m_prn, 0, 0.3);
    box(c[1], HB, c[8], RB);
    SetPen(m_prn, 0, 0.1);
    for (int k = 2; k <= 7; ++k)
        line(c[k], TY, c[k], RB);
    m_prn.setFontSize(f);
    for (int r = 1; r <= rows - 1; ++r) {
        const double y = HB + float(r) * rowH;
        line(c[1], y, c[8], y);
    }

    float sumLen = 0;
    for (size_t b = 1; b <= pieces.size(); ++b) {
        const double y = HB + float(b) * rowH;
        const CutPieceRecord& p = used.pieces[size_t(pieces[b - 1].type)];
        const int q = pieces[b - 1].perBar;
        text(c[2] - mm(1), y, right(QStringLiteral("    ") + str(int32_t(p.RowNumber)), 4), 8);
        text(c[3] - mm(1), y, right(str(int32_t(b)), 2), 8);
        text(c[3] + mm(1), y, NoSpc(p.mark()), 6);
        text(c[4] + mm(1), y, NoSpc(p.sectionSizeText()), 6);
        text(c[6] - mm(1), y, right(QString(10, QLatin1Char(' ')) + str(p.X), 10), 8);
        text(c[7] - mm(1), y, right(QString(5, QLatin1Char(' ')) + str(int32_t(q)), 5), 8);
        // The count the cut list asks for; a row number that points nowhere (the list was
        // changed after the run) shows none.
        if (p.RowNumber >= 1 && p.RowNumber <= m_n)
            text(c[8] - mm(1), y, right(QStringLiteral("     ") + str(int32_t(m_cut[size_t(p.RowNumber)].Count)), 5), 8);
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
