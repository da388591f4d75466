#include "bar_result_report.h"

#include "bar_report.h"
#include "cutting_conditions_file.h"
#include "preview_build.h"
#include "print_document.h"
#include "report_text.h"
#include "trim_text.h"

#include <QFile>
#include <cmath>

using namespace reporttext;

namespace barreport {

namespace {

const QString kListTitle = QStringLiteral("棒取り結果リスト");
const QString kRemnantLabel = QStringLiteral("  （残    材）  ");
const QString kStandardLabel = QStringLiteral("  （定    尺）  ");
const QString kResultHeading = QStringLiteral("【 棒取り結果 】 ");

QString trimLine(float value)
{
    return QStringLiteral("       縁取り寸法：") + ltrim(str(value)) + QStringLiteral("(mm)");
}

// The reason printed for an excluded piece; a class the run does not write gets none.
QString exclusionReason(int16_t fitClass)
{
    switch (fitClass) {
    case 1: return QStringLiteral("小さい");
    case 2: return QStringLiteral("大きい");
    case 3: return QStringLiteral("断面サイズなし");
    default: return QString();
    }
}

resultreport::ReportTexts barTexts()
{
    const std::vector<resultreport::PieceListColumn> columns = {
        {15, QStringLiteral("切棒番号")}, {30, QStringLiteral("切棒マーク")}, {70, QStringLiteral("断面サイズ(mm)")}};
    resultreport::ReportTexts t;
    t.coverHeading = QStringLiteral("棒 取 り 結 果");
    t.noPiecesTitle = kNoPiecesTitle;
    t.nothingCutTitle = kNothingCutTitle;
    t.notCut.heading = QStringLiteral("【 残材が足りなくて棒取りされなかった切り棒リスト 】");
    t.notCut.columns = columns;
    t.notCut.columns.push_back({105, QStringLiteral("長さ(mm)")});
    t.notCut.columns.push_back({125, QStringLiteral("残り本数")});
    t.excluded.heading = QStringLiteral("【 棒取り除外リスト 】");
    t.excluded.columns = columns;
    t.excluded.columns.push_back({105, QStringLiteral("長さ")});
    t.excluded.columns.push_back({125, QStringLiteral("必要本数")});
    t.excluded.columns.push_back({145, QStringLiteral("除外理由")});
    return t;
}

}  // namespace

BarReport::BarReport(PreviewHost& host, int16_t pages) : ResultReport(host, pages, barTexts())
{
}

void BarReport::load()
{
    ResultReport::load();

    // The scale of the drawings: the longest stock entry that some pattern is cut from, over
    // every section with a layout file, also one whose piece file is missing. A used section's
    // layout is already read; the others are read here, each file once.
    const QString folder = resultreport::modelFolder();
    auto take = [&](int i, const LayoutFile& layout) {
        const CuttingSection& section = m_sections[size_t(i)];
        const int m = layout.header.entryCount();
        for (const LayoutRecord& record : layout.records) {
            const int e = record.StockIndex;
            if (e >= 1 && e <= m && e <= section.entryCount() && section.entry(e).X > m_longestStockLength)
                m_longestStockLength = section.entry(e).X;
        }
    };
    size_t next = 0;
    for (int i = 1; i <= m_sectionCount; ++i) {
        if (next < m_used.size() && m_used[next].number == i) {
            take(i, m_used[next++].layout);
            continue;
        }
        if (QFile::exists(resultPieceFilePath(folder, i)))
            continue;   // a piece file without a layout file
        LayoutFile layout;
        if (layout.read(folder, i))
            take(i, layout);
    }
}

void BarReport::entries(bool remnants, const QString& lineLabel)
{
    double x = L + mm(35) - mm(40);
    int n = 0;
    for (const UsedSection& used : m_used) {
        const CuttingSection& section = m_sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (isStandardEntry(entry) == remnants)
                continue;
            // Remnants are numbered on across the sections, standard entries by their own
            // index in their section.
            QString t;
            if (remnants)
                t = QStringLiteral("(") + ltrim(str(int32_t(++n))) + QStringLiteral(")") + entry.Label
                    + QStringLiteral(" ") + NoSpc(section.Name);
            else
                t = QStringLiteral("(") + ltrim(str(int32_t(e))) + QStringLiteral(")") + entry.Label;
            entryAt(x, t, lineLabel);
        }
    }
}

void BarReport::conditionsBlock()
{
    m_titleInForce = kListTitle;
    newPage();
    yy = T + mm(10);
    headerRows();
    conditionsRow(QStringLiteral("【 棒取り指定 】 "), QString(), 2);
    conditionsRow(QStringLiteral("  （板取り種別）  "),
                  m_cond.CuttingKind != 0 ? QStringLiteral("窓枠取り") : QStringLiteral("棒取り"), 1);
    if (m_remnantEntryCount > 0) {
        conditionsRow(kRemnantLabel, QString(), 1);
        entries(true, kRemnantLabel);
        conditionsRow(trimLine(m_cond.RemnantTrim), QString(), 1);
    }
    conditionsRow(kStandardLabel, m_standardEntryCount == 0 ? QStringLiteral("使用しない") : QString(), 1);
    if (m_standardEntryCount > 0)
        entries(false, kStandardLabel);
    conditionsRow(trimLine(m_cond.StockTrim), QString(), 1);
    conditionsRow(QStringLiteral("  （切 り 棒）  "), QString(), 1);
    conditionsRow(trimLine(m_cond.PieceMargin), QString(), 1);
    conditionsRow(QStringLiteral("  （棒取り方向）"), m_cond.Direction, 1);

    // The heading stays with the first table's title, heads and first row.
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    const double headingY = yy + 2 * m_prn.TextHeight(kResultHeading) + mm(1);
    const bool tables = m_remnantEntryCount > 0 || m_standardEntryCount > 0;
    const bool fits = tables ? headingY + 3 * (th + mm(1)) <= B - (th + mm(1)) : headingY <= B;
    if (fits)
        yy = headingY;
    else
        conditionsPageBreak();
    text(L + mm(7), yy, kResultHeading, 6);
}

void BarReport::tableHeads(bool remnants)
{
    text(L + mm(15), yy, remnants ? QStringLiteral("残材コード") : QStringLiteral("定尺"), 6);
    text(L + mm(60), yy, QStringLiteral("長さ(mm)"), 6);
    text(L + mm(90), yy, QStringLiteral("断面サイズ"), 6);
    text(L + mm(120), yy, QStringLiteral("使用枚数"), 6);
}

void BarReport::resultTables()
{
    if (m_remnantEntryCount > 0)
        resultTable(true);
    if (m_standardEntryCount > 0)
        resultTable(false);
}

void BarReport::resultTable(bool remnants)
{
    const QString title = remnants ? QStringLiteral("（残材必要枚数）") : QStringLiteral("（定尺必要本数）");
    const QString firstHead = remnants ? QStringLiteral("残材コード") : QStringLiteral("定尺");
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    // The title, the heads and the first row go together to a new page when they would not
    // fit above the last line a row may take.
    if (yy + 3 * (th + mm(1)) > B - (th + mm(1))) {
        newPage();
        yy = T + mm(10);
    } else {
        advance(title);
    }
    text(L + mm(15), yy, title, 6);
    advance(firstHead);
    tableHeads(remnants);

    for (const UsedSection& used : m_used) {
        const CuttingSection& section = m_sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (isStandardEntry(entry) == remnants)
                continue;
            if (yy + th + mm(1) > B - (th + mm(1))) {
                newPage();
                yy = T + mm(10);
                advance(firstHead);
                tableHeads(remnants);
            }
            advance(firstHead);
            // Label: code or material name, then "[" length "]". A label without "[" is all
            // first column.
            const QString& label = entry.Label;
            const qsizetype p = label.indexOf(QLatin1Char('[')) + 1;
            QString first, length;
            if (p > 0) {
                first = left(label, p - 1);
                length = label.mid(p, label.size() - p - 1);
            } else {
                first = label;
            }
            text(L + mm(15), yy, first, 6);
            text(L + mm(60) + m_prn.TextWidth(QStringLiteral("長さ(mm)")), yy, length, 8);
            text(L + mm(90) + m_prn.TextWidth(QStringLiteral("断面サイズ")) / 2, yy, NoSpc(section.Name), 7);
            text(L + mm(120) + m_prn.TextWidth(QStringLiteral("使用枚数")), yy, str(int32_t(used.barsUsed(e))), 8);
        }
    }
}

QStringList BarReport::pieceListCells(const CutPieceRecord& r, int u, int16_t count, bool exclusion) const
{
    QStringList cells{right(QStringLiteral("    ") + str(int32_t(u)), 4), NoSpc(r.mark()),
                      NoSpc(r.sectionSizeText()), fixed1(r.X), right(QStringLiteral("    ") + str(int32_t(count)), 4)};
    if (exclusion)
        cells << QStringLiteral(" ") + exclusionReason(r.FitClass);
    return cells;
}

QString BarReport::exclusionSizeValue() const
{
    if (m_cond.ExclusionX == 0)
        return QString();
    return ltrim(str(m_cond.ExclusionX)) + QStringLiteral("(mm)");
}

bool BarReport::drawableEntry(const StockEntry& entry) const
{
    // Bars have no width (Y is 0): the length alone must be there, and finite, since the
    // drawings and the yield divide by it.
    return entry.X > 0 && std::isfinite(entry.X);
}

}  // namespace barreport

void PrintBarResult(PreviewHost& host, int16_t& pages)
{
    barreport::BarReport report(host, pages);
    if (report.run())
        pages = report.pageCount();
}

void registerBarResultReport()
{
    previewPrintouts().PrintBarResult = PrintBarResult;
}
