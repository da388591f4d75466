/*
 * Supplies what the plate report does differently from the shared ResultReport: its texts, its
 * cutting conditions block, the exclusion size and the test for stock that can be drawn.
 * printReport runs the whole report on a PlateReport, which hands its texts to the base when it is
 * built. The conditions block writes downwards from the shared position yy, so its rows and page
 * breaks depend on the order of the calls. The layout pages are drawn by the same class from
 * plate_layout_pages.cpp.
 */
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

const QString kStandardLabel = QStringLiteral("  （定    板）  ");
const QString kResultHeading = QStringLiteral("【 板取り結果 】 ");

resultreport::ReportTexts plateTexts()
{
    // Both piece lists begin with these five columns and differ only from position 125 on, so a
    // change here moves both.
    const std::vector<resultreport::PieceListColumn> columns = {
        {15, QStringLiteral("切板番号")}, {30, QStringLiteral("切板マーク")}, {70, QStringLiteral("板厚(mm)")},
        {85, QStringLiteral("Ｘ寸法(mm)")}, {105, QStringLiteral("Ｙ寸法(mm)")}};
    resultreport::ReportTexts t;
    t.coverHeading = QStringLiteral("板 取 り 結 果");
    t.listTitle = printoutTitle(2, 0);
    t.noPiecesTitle = kNoPiecesTitle;
    t.nothingCutTitle = kNothingCutTitle;
    t.resultTables.standardTitle = QStringLiteral("（定板必要枚数）");
    t.resultTables.standardHead = QStringLiteral("定板");
    t.resultTables.sizeHead = QStringLiteral("サイズ(mm)");
    t.resultTables.sectionHead = QStringLiteral("板厚(mm)");
    t.resultTables.sizeRightAligned = false;
    t.resultTables.firstRowWithHeads = false;
    t.notCut.heading = QStringLiteral("【 残材が足りなくて板取りされなかった切り板リスト 】");
    t.notCut.columns = columns;
    t.notCut.columns.push_back({125, QStringLiteral("残り枚数")});
    t.excluded.heading = QStringLiteral("【 板取り除外リスト 】");
    t.excluded.columns = columns;
    t.excluded.columns.push_back({125, QStringLiteral("必要枚数")});
    t.excluded.columns.push_back({145, QStringLiteral("除外理由")});
    t.listsWidth = true;
    t.noSectionReason = QStringLiteral("板厚なし");
    t.pieceTable = {QStringLiteral("切板"), QStringLiteral("板厚"), QStringLiteral("切板寸法"), QStringLiteral("枚")};
    return t;
}

}  // namespace

// plateTexts is a free function and touches no member, which matters because it runs before the
// base and the members exist.
PlateReport::PlateReport(PreviewHost& host, int16_t pages) : ResultReport(host, pages, plateTexts())
{
}

// The title is cleared before the base is called, so the base's own page break already runs
// without it.
void PlateReport::conditionsPageBreak()
{
    // Every page break of the conditions block drops the list title for the rest of the document.
    m_titleInForce.clear();
    ResultReport::conditionsPageBreak();
}

void PlateReport::standardEntries()
{
    // Starts one 50 mm step to the left, because the loop steps before it draws. In a frame 180 mm
    // wide the entries stand at 15, 65 and 115 mm; the fourth would end at 215 mm and so begins a
    // new row at 15 mm.
    double x = L + mm(15) - mm(50);
    int n = 0;
    for (const UsedSection& used : result().used) {
        const CuttingSection& section = result().sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (!isStandardEntry(entry))
                continue;
            // Counted after the remnants are passed over and never reset between sections, so the
            // numbers run on without gaps.
            ++n;
            x = x + mm(50);
            if (x + mm(50) > R) {
                yy = yy + m_prn.TextHeight(kStandardLabel) + mm(1);
                x = L + mm(15);
                if (yy > B - mm(25))
                    conditionsPageBreak();
            }
            m_prn.setFontSize(9);
            // Padding to three characters keeps the brackets in line: 7 prints as "(  7)".
            text(x, yy, QStringLiteral("(") + right(QStringLiteral("   ") + QString::number(n), 3) + QStringLiteral(")"), 6);
            text(x + mm(42), yy, right(QStringLiteral("    ") + section.Name, 4), 6);
            // The label is fitted to 33 mm, down to the smallest size.
            float size = 9;
            m_prn.setFontSize(size);
            while (m_prn.TextWidth(entry.Label) > mm(33)) {
                // The next size is tested before it is set, so the font never goes below the
                // minimum; a label still too wide there is drawn as it is. The 33 mm run from x +
                // 8 to x + 41, just short of the section name at x + 42.
                const float next = size - 0.1f;
                if (next < kMinimumFontSize)
                    break;
                size = next;
                m_prn.setFontSize(size);
            }
            text(x + mm(8), yy, entry.Label, 6);
            // Back to 9 points, or the row height measured at the next wrap would follow a
            // shrunken label.
            m_prn.setFontSize(9);
        }
    }
}

void PlateReport::conditionsBlock()
{
    conditionsOpening(QStringLiteral("【 板取り指定 】 "), QStringLiteral("板取り"));
    conditionsRow(kStandardLabel, QString(), 1);
    advance(kStandardLabel);
    // standardEntries looks for the end of the frame only when it wraps, so room for its first row
    // has to be checked here.
    breakIfPastFrame();
    if (result().standardEntryCount == 0)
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

    // Keeps the heading from standing at the very foot of the frame: less than 20 mm from the
    // bottom it goes after a page break, otherwise it is set off from the rows above.
    if (yy > B - mm(20))
        conditionsPageBreak();
    else
        advance(kResultHeading, 2);
    text(L + mm(7), yy, kResultHeading, 6);
}

QString PlateReport::exclusionSizeValue() const
{
    // The product is zero as soon as one side is, so a size with a missing side gives an empty
    // text; 100 and 50 give "100*50".
    if (m_cond.ExclusionX * m_cond.ExclusionY == 0)
        return QString();
    return ltrim(str(m_cond.ExclusionX)) + QStringLiteral("*") + ltrim(str(m_cond.ExclusionY));
}

bool PlateReport::drawableEntry(const StockEntry& entry) const
{
    // patternPage divides by both sides to find its scale and the yield, so neither may be zero.
    return entry.X > 0 && entry.Y > 0;
}

}  // namespace platereport

void PrintPlateResult(PreviewHost& host, int16_t& pages)
{
    resultreport::printReport<platereport::PlateReport>(host, pages);
}

void registerPlateResultReport()
{
    // Stores the function in the preview's table; a repeated call just stores the same function
    // again.
    previewPrintouts().PrintPlateResult = PrintPlateResult;
}
