#include "plate_result_report.h"

#include "cutting_conditions_file.h"
#include "drawing_primitives.h"
#include "plate_report.h"
#include "preview_build.h"
#include "print_document.h"
#include "report_text.h"
#include "trim_text.h"

using namespace reporttext;

namespace platereport {

namespace {

const QString kListTitle = QStringLiteral("板取り結果リスト");
const QString kRemnantLabel = QStringLiteral("  （残    材）  ");
const QString kStandardLabel = QStringLiteral("  （定    板）  ");
const QString kResultHeading = QStringLiteral("【 板取り結果 】 ");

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
    case 3: return QStringLiteral("板厚なし");
    default: return QString();
    }
}

resultreport::ReportTexts plateTexts()
{
    const std::vector<resultreport::PieceListColumn> columns = {
        {15, QStringLiteral("切板番号")}, {30, QStringLiteral("切板マーク")}, {70, QStringLiteral("板厚(mm)")},
        {85, QStringLiteral("Ｘ寸法(mm)")}, {105, QStringLiteral("Ｙ寸法(mm)")}};
    resultreport::ReportTexts t;
    t.coverHeading = QStringLiteral("板 取 り 結 果");
    t.noPiecesTitle = kNoPiecesTitle;
    t.nothingCutTitle = kNothingCutTitle;
    t.notCut.heading = QStringLiteral("【 残材が足りなくて板取りされなかった切り板リスト 】");
    t.notCut.columns = columns;
    t.notCut.columns.push_back({125, QStringLiteral("残り枚数")});
    t.excluded.heading = QStringLiteral("【 板取り除外リスト 】");
    t.excluded.columns = columns;
    t.excluded.columns.push_back({125, QStringLiteral("必要枚数")});
    t.excluded.columns.push_back({145, QStringLiteral("除外理由")});
    return t;
}

}  // namespace

PlateReport::PlateReport(PreviewHost& host, int16_t pages) : ResultReport(host, pages, plateTexts())
{
}

void PlateReport::conditionsPageBreak()
{
    // Every page break of the conditions block drops the list title for the rest of the document.
    m_titleInForce.clear();
    ResultReport::conditionsPageBreak();
}

void PlateReport::remnantEntries()
{
    double x = L + mm(35) - mm(40);
    int n = 0;
    for (const UsedSection& used : m_used) {
        const CuttingSection& section = m_sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (isStandardEntry(entry))
                continue;
            ++n;
            entryAt(x,
                    QStringLiteral("(") + ltrim(str(int32_t(n))) + QStringLiteral(")") + entry.Label
                        + QStringLiteral(" ") + NoSpc(section.Name),
                    kRemnantLabel);
        }
    }
}

void PlateReport::standardEntries()
{
    double x = L + mm(15) - mm(50);
    int n = 0;
    for (const UsedSection& used : m_used) {
        const CuttingSection& section = m_sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (!isStandardEntry(entry))
                continue;
            ++n;
            x = x + mm(50);
            if (x + mm(50) > R) {
                yy = yy + m_prn.TextHeight(kStandardLabel) + mm(1);
                x = L + mm(15);
                if (yy > B - mm(25))
                    conditionsPageBreak();
            }
            m_prn.setFontSize(9);
            text(x, yy, QStringLiteral("(") + right(QStringLiteral("   ") + QString::number(n), 3) + QStringLiteral(")"), 6);
            text(x + mm(42), yy, right(QStringLiteral("    ") + section.Name, 4), 6);
            // The label is fitted to 33 mm, down to the smallest size.
            float size = 9;
            m_prn.setFontSize(size);
            while (m_prn.TextWidth(entry.Label) > mm(33)) {
                const float next = size - 0.1f;
                if (next < kMinimumFontSize)
                    break;
                size = next;
                m_prn.setFontSize(size);
            }
            text(x + mm(8), yy, entry.Label, 6);
            m_prn.setFontSize(9);
        }
    }
}

void PlateReport::conditionsBlock()
{
    m_titleInForce = kListTitle;
    newPage();
    yy = T + mm(10);
    headerRows();
    conditionsRow(QStringLiteral("【 板取り指定 】 "), QString(), 2);
    conditionsRow(QStringLiteral("  （板取り種別）  "), QStringLiteral("板取り"), 1);

    if (m_remnantEntryCount > 0) {
        conditionsRow(kRemnantLabel, QString(), 1);
        remnantEntries();
        conditionsRow(trimLine(m_cond.RemnantTrim), QString(), 1);
    }
    conditionsRow(kStandardLabel, QString(), 1);
    advance(kStandardLabel);
    breakIfPastFrame();
    if (m_standardEntryCount == 0)
        text(L + mm(5), yy, QStringLiteral("使用しない"), 6);
    else
        standardEntries();
    conditionsRow(trimLine(m_cond.StockTrim), QString(), 1);
    advance(QString());
    conditionsRow(QStringLiteral("  （切 り 板）  "), QString(), 1);
    conditionsRow(trimLine(m_cond.PieceMargin), QString(), 1);
    advance(QString());
    conditionsRow(QStringLiteral("  （切取方向）    "), m_cond.Direction, 1);
    advance(QString());

    if (yy > B - mm(20))
        conditionsPageBreak();
    else
        advance(kResultHeading, 2);
    text(L + mm(7), yy, kResultHeading, 6);
}

void PlateReport::tableHeads(bool remnants)
{
    text(L + mm(15), yy, remnants ? QStringLiteral("残材コード") : QStringLiteral("定板"), 6);
    text(L + mm(60), yy, QStringLiteral("サイズ(mm)"), 6);
    text(L + mm(90), yy, QStringLiteral("板厚(mm)"), 6);
    text(L + mm(120), yy, QStringLiteral("使用枚数"), 6);
}

void PlateReport::resultTables()
{
    if (m_remnantEntryCount > 0)
        resultTable(true);
    if (m_standardEntryCount > 0)
        resultTable(false);
}

void PlateReport::resultTable(bool remnants)
{
    const QString title = remnants ? QStringLiteral("（残材必要枚数）") : QStringLiteral("（定板必要枚数）");
    const QString firstHead = remnants ? QStringLiteral("残材コード") : QStringLiteral("定板");
    // A table that starts below the rows of the one before it may have no room left for its
    // title and heads: they go to the top of a new page rather than below the frame.
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    if (yy + 2 * (th + mm(1)) > B) {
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
            // Label: code or material name, then "[" X "*" Y "]". A label without "[" is all
            // first column.
            const QString& label = entry.Label;
            const qsizetype p = label.indexOf(QLatin1Char('[')) + 1;
            QString first, size;
            if (p > 0) {
                first = left(label, p - 1);
                size = label.mid(p, label.size() - p - 1);
            } else {
                first = label;
            }
            text(L + mm(15), yy, first, 6);
            text(L + mm(60) + m_prn.TextWidth(QStringLiteral("サイズ(mm)")) / 2, yy, size, 7);
            text(L + mm(90) + m_prn.TextWidth(QStringLiteral("板厚(mm)")) / 2, yy, NoSpc(section.Name), 7);
            text(L + mm(120) + m_prn.TextWidth(QStringLiteral("使用枚数")), yy, str(int32_t(used.sheetsUsed(e))), 8);
        }
    }
}

QStringList PlateReport::pieceListCells(const CutPieceRecord& r, int u, int16_t count, bool exclusion) const
{
    QStringList cells{right(QStringLiteral("    ") + str(int32_t(u)), 4), NoSpc(r.mark()),
                      NoSpc(r.sectionSizeText()), fixed1(r.X), fixed1(r.Y),
                      right(QStringLiteral("    ") + str(int32_t(count)), 4)};
    if (exclusion)
        cells << QStringLiteral(" ") + exclusionReason(r.FitClass);
    return cells;
}

QString PlateReport::exclusionSizeValue() const
{
    if (m_cond.ExclusionX * m_cond.ExclusionY == 0)
        return QString();
    return ltrim(str(m_cond.ExclusionX)) + QStringLiteral("*") + ltrim(str(m_cond.ExclusionY));
}

bool PlateReport::drawableEntry(const StockEntry& entry) const
{
    return entry.X > 0 && entry.Y > 0;
}

}  // namespace platereport

void PrintPlateResult(PreviewHost& host, int16_t& pages)
{
    platereport::PlateReport report(host, pages);
    if (report.run())
        pages = report.pageCount();
}

void registerPlateResultReport()
{
    previewPrintouts().PrintPlateResult = PrintPlateResult;
}
