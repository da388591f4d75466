#include "plate_result_report.h"

#include "app_state.h"
#include "cut_list_file.h"
#include "drawing_primitives.h"
#include "core_observer.h"
#include "item_names_file.h"
#include "model_title_file.h"
#include "plate_report.h"
#include "preview_build.h"
#include "print_document.h"
#include "report_text.h"
#include "result_piece_file.h"
#include "settings_file.h"
#include "stock_tables.h"
#include "trim_text.h"

#include <QDate>
#include <QFile>
#include <cmath>

using namespace reporttext;

namespace platereport {

namespace {

const QString kListTitle = QStringLiteral("板取り結果リスト");
const QString kRemnantLabel = QStringLiteral("  （残    材）  ");
const QString kStandardLabel = QStringLiteral("  （定    板）  ");
const QString kResultHeading = QStringLiteral("【 板取り結果 】 ");
const QString kExclusionSizeLabel = QStringLiteral("  （除外ｻｲｽﾞ）");

QString trimLine(float value)
{
    return QStringLiteral("       縁取り寸法：") + ltrim(str(value)) + QStringLiteral("(mm)");
}

QString modelFolder()
{
    const ApplicationState& s = appState();
    return s.DataPath + s.ProjectName + QStringLiteral("/") + s.ModelName + QStringLiteral("/");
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

}  // namespace

bool isStandardEntry(const StockEntry& entry)
{
    return std::fabs(float(entry.Count) - float(resultparamfile::UnlimitedCount)) < 0.001f;
}

PlateReport::PlateReport(PreviewHost& host, int16_t pages)
    : m_host(host), m_prn(host.Printer1), m_cond(host.Conditions), m_pages(pages), m_drawing(pages > 0)
{
}

void PlateReport::letEventsRun()
{
    if (m_host.observer)
        m_host.observer->letEventsRun();
}

double PlateReport::mm(double v)
{
    return MmToTwips(v);
}

void PlateReport::text(double x, double y, const QString& s, int alignment, int32_t colour)
{
    if (m_drawing)
        PrnText(m_prn, x, y, s, 0, alignment, colour);
}

void PlateReport::line(double x1, double y1, double x2, double y2)
{
    if (m_drawing)
        PrnLine(m_prn, x1, y1, x2, y2, 0);
}

void PlateReport::box(double x1, double y1, double x2, double y2)
{
    if (m_drawing)
        PrnLine(m_prn, x1, y1, x2, y2, 0, QStringLiteral("B"));
}

void PlateReport::newPage()
{
    if (m_drawing)
        m_prn.NewPage();
    PrnPageFrame(m_prn, m_titleInForce, L, T, R, B, m_pages);
    ++m_j;
    if (m_drawing)
        PrintPageNumber(m_prn, m_j, double(m_pages), R, T);
    m_prn.setFontSize(9);
}

void PlateReport::advance(const QString& label, int lines)
{
    yy = yy + lines * m_prn.TextHeight(label) + mm(1);
}

bool PlateReport::fail(const QString& title, const QString& text)
{
    if (m_host.observer)
        m_host.observer->message(text, title, CoreObserver::Icon::Warning);
    if (m_drawing)
        m_prn.EndDoc();
    return false;
}

void PlateReport::load()
{
    ApplicationState& s = appState();
    if (s.PiValue == 0)
        s.PiValue = 4 * std::atan(1.0);

    CommaTable stockTypes;
    ReadWriteStockTypes(0, stockTypes);   // restores a missing DEF1.TBL
    letEventsRun();
    ReadWriteIni(0);
    int16_t kind = 0;
    ReadWriteTitleFile(0, kind, m_title, m_company);
    ReadWriteItemNames(0, m_itemNames);
    m_itemNames.resize(7);
    ReadWriteCutList(0, m_n, m_cut);
    if (int(m_cut.size()) <= m_n)
        m_n = int16_t(m_cut.empty() ? 0 : m_cut.size() - 1);
    ReadWriteResultParams(0, m_sectionCount, m_sections, m_k, m_remaining);
    if (int(m_sections.size()) <= m_sectionCount)
        m_sectionCount = int16_t(m_sections.empty() ? 0 : m_sections.size() - 1);

    const QString folder = modelFolder();
    for (int i = 1; i <= m_sectionCount; ++i) {
        const bool pieceFile = QFile::exists(resultPieceFilePath(folder, i));
        if (!pieceFile)
            continue;
        m_anyPieceFile = true;
        UsedSection used;
        if (!used.layout.read(folder, i))
            continue;   // neither METSxN nor METHxN
        used.number = i;
        used.name = m_sections[size_t(i)].Name;
        used.unitWeight = m_sections[size_t(i)].UnitWeight;
        s.PieceNumberBase = used.layout.PieceNumberBase;
        m_used.push_back(std::move(used));
    }
    for (const UsedSection& used : m_used) {
        const CuttingSection& section = m_sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            if (isStandardEntry(section.entry(e)))
                ++m_standardEntryCount;
            else
                ++m_remnantEntryCount;
        }
    }
}

void PlateReport::cover()
{
    const ApplicationState& s = appState();
    m_prn.StartDoc();
    PrnPageFrame(m_prn, QString(), L, T, R, B, m_pages);

    m_prn.setFontSize(16);
    const QString caption = QStringLiteral("タイトル名： ");
    QString title = m_title;
    QString line1 = caption + title;
    while (L + mm(20) + m_prn.TextWidth(line1) > R && !title.isEmpty()) {
        title.chop(1);
        line1 = caption + title;
        letEventsRun();
    }
    m_prn.setFontSize(16);
    const double y0 = T + (T + B) / 2 - mm(80);
    text(L + mm(20), y0, line1, 6);
    double y = y0 + mm(1);
    line(L + mm(20), y, R - mm(20), y);

    m_prn.setFontSize(12);
    y = y + mm(10);
    text(L + mm(30), y, QStringLiteral("物 件 名: ") + left(s.ProjectName, s.ProjectName.size() - 4), 6);
    y = y + mm(5);
    text(L + mm(30), y, QStringLiteral("モデル名: ") + left(s.ModelName, s.ModelName.size() - 4), 6);

    m_prn.setFontSize(18);
    const QString heading = QStringLiteral("板 取 り 結 果");
    text((L + R) / 2 - m_prn.TextWidth(heading) / 2, (T + B) / 2, heading, 6);
    m_prn.setFontSize(12);
    text((L + R) / 2, B - mm(35), m_company, 7);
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
            x = x + mm(40);
            const QString t = QStringLiteral("(") + ltrim(str(int32_t(n))) + QStringLiteral(")") + entry.Label
                              + QStringLiteral(" ") + NoSpc(section.Name);
            if (x + m_prn.TextWidth(t) > R) {
                yy = yy + m_prn.TextHeight(kRemnantLabel) + mm(1);
                x = L + mm(35);
            }
            text(x, yy, t, 6);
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
                if (yy > B - mm(25)) {
                    m_titleInForce.clear();
                    newPage();
                    yy = T + mm(10);
                }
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
    const double labelX = L + mm(7), valueX = L + mm(35);
    auto row = [&](const QString& label, const QString& value, int lines) {
        if (lines > 0)
            advance(label, lines);
        text(labelX, yy, label, 6);
        if (!value.isNull())
            text(valueX, yy, value, 6);
    };

    m_titleInForce = kListTitle;
    newPage();
    yy = T + mm(10);
    row(QStringLiteral("【 ") + m_itemNames[1] + QStringLiteral(" 】 "), m_cond.HeaderItems[1], 0);
    for (int k = 2; k <= 6; ++k)
        row(QStringLiteral("  （") + m_itemNames[size_t(k)] + QStringLiteral("）  "), m_cond.HeaderItems[size_t(k)], 1);
    row(QStringLiteral("  （定板種類）   "), m_cond.StockKind, 1);
    const QDate today = QDate::currentDate();
    row(QStringLiteral("  （日 付 け）   "),
        today.toString(QStringLiteral("yyyy")) + QStringLiteral("年") + today.toString(QStringLiteral("MM"))
            + QStringLiteral("月") + today.toString(QStringLiteral("dd")) + QStringLiteral("日"),
        1);
    row(QStringLiteral("【 板取り指定 】 "), QString(), 2);
    row(QStringLiteral("  （板取り種別）  "), QStringLiteral("板取り"), 1);

    if (m_remnantEntryCount > 0) {
        row(kRemnantLabel, QString(), 1);
        remnantEntries();
        row(trimLine(m_cond.RemnantTrim), QString(), 1);
    }
    row(kStandardLabel, QString(), 1);
    advance(kStandardLabel);
    if (m_standardEntryCount == 0)
        text(L + mm(5), yy, QStringLiteral("使用しない"), 6);
    else
        standardEntries();
    row(trimLine(m_cond.StockTrim), QString(), 1);
    advance(QString());
    row(QStringLiteral("  （切 り 板）  "), QString(), 1);
    row(trimLine(m_cond.PieceMargin), QString(), 1);
    advance(QString());
    row(QStringLiteral("  （切取方向）    "), m_cond.Direction, 1);
    advance(QString());

    if (yy > B - mm(20)) {
        m_titleInForce.clear();
        newPage();
        yy = T + mm(10);
    } else {
        advance(kResultHeading, 2);
    }
    text(labelX, yy, kResultHeading, 6);
}

void PlateReport::tableHeads(bool remnants)
{
    text(L + mm(15), yy, remnants ? QStringLiteral("残材コード") : QStringLiteral("定板"), 6);
    text(L + mm(60), yy, QStringLiteral("サイズ(mm)"), 6);
    text(L + mm(90), yy, QStringLiteral("板厚(mm)"), 6);
    text(L + mm(120), yy, QStringLiteral("使用枚数"), 6);
}

void PlateReport::resultTable(bool remnants)
{
    const QString title = remnants ? QStringLiteral("（残材必要枚数）") : QStringLiteral("（定板必要枚数）");
    const QString firstHead = remnants ? QStringLiteral("残材コード") : QStringLiteral("定板");
    advance(title);
    text(L + mm(15), yy, title, 6);
    advance(firstHead);
    tableHeads(remnants);

    for (const UsedSection& used : m_used) {
        const CuttingSection& section = m_sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            if (isStandardEntry(entry) == remnants)
                continue;
            const double th = m_prn.TextHeight(QStringLiteral("あ"));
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

void PlateReport::pieceListStart(const QString& heading, bool exclusion)
{
    newPage();
    yy = T + mm(10);
    text(L + mm(10), yy, heading, 0);
    yy = yy + 1.5 * m_prn.TextHeight(QStringLiteral("あ"));
    text(L + mm(15), yy, QStringLiteral("切板番号"), 0);
    text(L + mm(30), yy, QStringLiteral("切板マーク"), 0);
    text(L + mm(70), yy, QStringLiteral("板厚(mm)"), 0);
    text(L + mm(85), yy, QStringLiteral("Ｘ寸法(mm)"), 0);
    text(L + mm(105), yy, QStringLiteral("Ｙ寸法(mm)"), 0);
    if (exclusion) {
        text(L + mm(125), yy, QStringLiteral("必要枚数"), 0);
        text(L + mm(145), yy, QStringLiteral("除外理由"), 0);
    } else {
        text(L + mm(125), yy, QStringLiteral("残り枚数"), 0);
    }
    yy = yy + 1.5 * m_prn.TextHeight(QStringLiteral("あ"));
}

void PlateReport::pieceListRow(bool exclusion, bool& started, int u, int16_t lastCount)
{
    const QString heading = exclusion ? QStringLiteral("【 板取り除外リスト 】")
                                      : QStringLiteral("【 残材が足りなくて板取りされなかった切り板リスト 】");
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    // A row that would reach the frame's bottom goes on a new page that begins as the first.
    if (!started || yy + th > B - mm(1)) {
        started = true;
        pieceListStart(heading, exclusion);
    }
    if (u <= 0)
        return;
    const CutPieceRecord& r = m_cut[size_t(u)];
    text(L + mm(15), yy, right(QStringLiteral("    ") + str(int32_t(u)), 4), 0);
    text(L + mm(30), yy, NoSpc(r.mark()), 0);
    text(L + mm(70), yy, NoSpc(r.sectionSizeText()), 0);
    text(L + mm(85), yy, fixed1(r.X), 0);
    text(L + mm(105), yy, fixed1(r.Y), 0);
    text(L + mm(125), yy, right(QStringLiteral("    ") + str(int32_t(lastCount)), 4), 0);
    if (exclusion)
        text(L + mm(145), yy, QStringLiteral(" ") + exclusionReason(r.FitClass), 0);
    yy = yy + 1.5 * th;
}

void PlateReport::notCutList()
{
    bool started = false;
    for (int u = 1; u <= m_n; ++u) {
        // A record the run gave no remaining count (the list grew since) counts as cut.
        const int16_t remaining = u <= m_k && u < int(m_remaining.size()) ? m_remaining[size_t(u)] : 0;
        const CutPieceRecord& r = m_cut[size_t(u)];
        if (remaining <= 0 || r.FitClass != 0)
            continue;
        // The list begins at its first record, also when that one prints no row.
        if (!started)
            pieceListRow(false, started, 0, 0);
        if (r.Count > 0)
            pieceListRow(false, started, u, remaining);
    }
}

void PlateReport::exclusionSizeLine()
{
    if (m_cond.ExclusionX * m_cond.ExclusionY == 0)
        return;
    advance(kExclusionSizeLabel, 2);
    // A line that would stand below the frame goes to the top of a new page.
    if (yy > B - mm(1)) {
        newPage();
        yy = T + mm(10);
    }
    text(L + mm(7), yy, kExclusionSizeLabel, 6);
    text(L + mm(35), yy, ltrim(str(m_cond.ExclusionX)) + QStringLiteral("*") + ltrim(str(m_cond.ExclusionY)), 6);
}

void PlateReport::exclusionList()
{
    bool started = false;
    for (int u = 1; u <= m_n; ++u) {
        const CutPieceRecord& r = m_cut[size_t(u)];
        if (r.FitClass != 0)
            pieceListRow(true, started, u, r.Count);
    }
}

bool PlateReport::readPieceFilesAndCheck()
{
    const QString folder = modelFolder();
    for (UsedSection& used : m_used) {
        ReadWriteResultPieces(0, resultPieceFilePath(folder, used.number), used.pieceCount, used.pieces);
        if (int(used.pieces.size()) <= used.pieceCount)
            used.pieceCount = int16_t(used.pieces.empty() ? 0 : used.pieces.size() - 1);
        if (used.pieceCount <= 0)
            continue;   // no layout page; the layout file is not looked at
        const CuttingSection& section = m_sections[size_t(used.number)];
        const int32_t base = used.layout.PieceNumberBase;
        for (const LayoutRecord& record : used.layout.records) {
            const int e = record.StockIndex;
            if (e < 1 || e > section.entryCount())
                return false;
            const StockEntry& entry = section.entry(e);
            if (!(entry.X > 0) || !(entry.Y > 0))
                return false;
            for (int pass = 0; pass < 2; ++pass) {
                const int count = record.Placement[0][size_t(pass)];
                if (count < 0 || count > kPlacementSlots - 1)
                    return false;
                int stage = 1;
                for (int c = 1; c <= count; ++c) {
                    const int code = record.Placement[size_t(c)][size_t(pass)];
                    if (code == 0) {
                        ++stage;
                        continue;
                    }
                    if (stage > 5)
                        continue;
                    int t = std::abs(code);
                    if (t > base)
                        t -= base;
                    if (t < 1 || t > used.pieceCount)
                        return false;
                }
            }
        }
    }
    return true;
}

bool PlateReport::run()
{
    load();
    if (m_drawing)
        cover();

    conditionsBlock();
    if (m_remnantEntryCount > 0)
        resultTable(true);
    if (m_standardEntryCount > 0)
        resultTable(false);
    notCutList();
    exclusionSizeLine();

    if (m_n == 0)
        return fail(kNoPiecesTitle, kNoPiecesText);
    exclusionList();
    if (!m_anyPieceFile)
        return fail(kNothingCutTitle, kNothingCutText);
    if (!readPieceFilesAndCheck())
        return fail(kBadFileTitle, kBadFileText);

    layoutPages();
    if (m_drawing)
        m_prn.EndDoc();
    return true;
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
