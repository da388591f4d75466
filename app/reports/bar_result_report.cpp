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

const QString kStandardLabel = QStringLiteral("  （定    尺）  ");
const QString kResultHeading = QStringLiteral("【 棒取り結果 】 ");

resultreport::ReportTexts barTexts()
{
    const std::vector<resultreport::PieceListColumn> columns = {
        {15, QStringLiteral("切棒番号")}, {30, QStringLiteral("切棒マーク")}, {70, QStringLiteral("断面サイズ(mm)")}};
    resultreport::ReportTexts t;
    t.coverHeading = QStringLiteral("棒 取 り 結 果");
    t.listTitle = printoutTitle(3, 1);
    t.noPiecesTitle = kNoPiecesTitle;
    t.nothingCutTitle = kNothingCutTitle;
    t.resultTables.standardTitle = QStringLiteral("（定尺必要本数）");
    t.resultTables.standardHead = QStringLiteral("定尺");
    t.resultTables.sizeHead = QStringLiteral("長さ(mm)");
    t.resultTables.sectionHead = QStringLiteral("断面サイズ");
    t.resultTables.sizeRightAligned = true;
    t.resultTables.firstRowWithHeads = true;
    t.notCut.heading = QStringLiteral("【 残材が足りなくて棒取りされなかった切り棒リスト 】");
    t.notCut.columns = columns;
    t.notCut.columns.push_back({105, QStringLiteral("長さ(mm)")});
    t.notCut.columns.push_back({125, QStringLiteral("残り本数")});
    t.excluded.heading = QStringLiteral("【 棒取り除外リスト 】");
    t.excluded.columns = columns;
    t.excluded.columns.push_back({105, QStringLiteral("長さ")});
    t.excluded.columns.push_back({125, QStringLiteral("必要本数")});
    t.excluded.columns.push_back({145, QStringLiteral("除外理由")});
    t.listsWidth = false;
    t.noSectionReason = QStringLiteral("断面サイズなし");
    t.pieceTable = {QStringLiteral("切棒"), QStringLiteral("断面サイズ"), QStringLiteral("切棒寸法"), QStringLiteral("本")};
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
        const CuttingSection& section = result().sections[size_t(i)];
        const int m = layout.header.entryCount();
        for (const LayoutRecord& record : layout.records) {
            const int e = record.StockIndex;
            if (e >= 1 && e <= m && e <= section.entryCount() && section.entry(e).X > m_longestStockLength)
                m_longestStockLength = section.entry(e).X;
        }
    };
    size_t next = 0;
    for (int i = 1; i <= result().sectionCount; ++i) {
        if (next < result().used.size() && result().used[next].number == i) {
            take(i, result().used[next++].layout);
            continue;
        }
        if (QFile::exists(resultPieceFilePath(folder, i)))
            continue;   // a piece file without a layout file
        LayoutFile layout;
        if (layout.read(folder, i))
            take(i, layout);
    }
}

void BarReport::standardEntries()
{
    // Unlike the remnants, standard entries are numbered by their own index in their section.
    double x = L + mm(35) - mm(40);
    for (const UsedSection& used : result().used) {
        const CuttingSection& section = result().sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (!isStandardEntry(entry))
                continue;
            entryAt(x, QStringLiteral("(") + ltrim(str(int32_t(e))) + QStringLiteral(")") + entry.Label, kStandardLabel);
        }
    }
}

void BarReport::conditionsBlock()
{
    conditionsOpening(QStringLiteral("【 棒取り指定 】 "),
                      m_cond.CuttingKind != 0 ? QStringLiteral("窓枠取り") : QStringLiteral("棒取り"));
    conditionsRow(kStandardLabel, result().standardEntryCount == 0 ? QStringLiteral("使用しない") : QString(), 1);
    if (result().standardEntryCount > 0)
        standardEntries();
    conditionsRow(trimLine(m_cond.StockTrim), QString(), 1);
    conditionsRow(QStringLiteral("  （切 り 棒）  "), QString(), 1);
    conditionsRow(trimLine(m_cond.PieceMargin), QString(), 1);
    conditionsRow(QStringLiteral("  （棒取り方向）"), m_cond.Direction, 1);

    // The heading stays with the first table's title, heads and first row.
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    const double headingY = yy + 2 * m_prn.TextHeight(kResultHeading) + mm(1);
    const bool tables = result().remnantEntryCount > 0 || result().standardEntryCount > 0;
    const bool fits = tables ? headingY + 3 * (th + mm(1)) <= B - (th + mm(1)) : headingY <= B;
    if (fits)
        yy = headingY;
    else
        conditionsPageBreak();
    text(L + mm(7), yy, kResultHeading, 6);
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
    resultreport::printReport<barreport::BarReport>(host, pages);
}

void registerBarResultReport()
{
    previewPrintouts().PrintBarResult = PrintBarResult;
}
