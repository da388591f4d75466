/*
 * Builds a cutting-result report in one run that either measures or draws, depending on whether a
 * page count was passed in. run() loads the model's files, checks their indexes, then sends list
 * pages and layout pages through text(), line() and box(), which do nothing while counting. Page
 * breaks depend on the running line yy and on text heights, so both passes must set the same fonts
 * and take the same branches, or the page numbers and the total drift apart. Each step continues
 * from the yy the previous one left, which makes the order in run() part of the layout. Records,
 * sections and stock entries are counted from 1, with element 0 unused.
 */
#include "result_report.h"

#include "app_state.h"
#include "core_observer.h"
#include "cut_list_file.h"
#include "drawing_primitives.h"
#include "item_names_file.h"
#include "model_title_file.h"
#include "preview_build.h"
#include "print_document.h"
#include "report_text.h"
#include "result_piece_file.h"
#include "settings_file.h"
#include "stock_tables.h"
#include "trim_text.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>

using namespace reporttext;

namespace resultreport {

namespace {

const QString kRemnantLabel = QStringLiteral("  （残    材）  ");
const QString kRemnantTitle = QStringLiteral("（残材必要枚数）");
const QString kRemnantHead = QStringLiteral("残材コード");
const QString kUsedHead = QStringLiteral("使用枚数");

}  // namespace

// Joins DataPath and ProjectName without a separator, so DataPath has to bring its own. The path
// is built afresh from the application state on each call and follows a change of project or
// model.
QString modelFolder()
{
    const ApplicationState& s = appState();
    return s.DataPath + s.ProjectName + QStringLiteral("/") + s.ModelName + QStringLiteral("/");
}

bool isStandardEntry(const StockEntry& entry)
{
    // Near 32767 neighbouring single-precision values lie about 0.002 apart, so a tolerance of
    // 0.001 accepts just a count that converts to exactly that value.
    return std::fabs(float(entry.Count) - float(resultparamfile::UnlimitedCount)) < 0.001f;
}

// Slot 0 of the pass holds the number of codes and the slots after it the codes themselves. With a
// count of 4 and the codes 7, 0, -3, 9, stage 1 becomes {0, 7} and stage 2 {0, -3, 9}, where the
// leading 0 is the unused element.
StageCodes stageCodes(const LayoutRecord& record, int pass)
{
    StageCodes g;
    for (auto& list : g.codes)
        list.assign(1, 0);
    // The clamp keeps the loop inside the record's slots whatever the file says; a negative count
    // reads no codes.
    const int count = std::clamp<int>(record.Placement[0][size_t(pass)], 0, kPlacementSlots - 1);
    int stage = 1;
    for (int c = 1; c <= count; ++c) {
        const int16_t code = record.Placement[size_t(c)][size_t(pass)];
        // The stage number goes on rising past 5, which is what drops the later codes. Two zeros
        // in a row leave an empty stage between them.
        if (code == 0)
            ++stage;
        else if (stage <= 5)
            g.codes[size_t(stage)].push_back(code);
    }
    return g;
}

// A page count above 0 selects the drawing pass; with 0 the same steps run just to count pages.
ResultReport::ResultReport(PreviewHost& host, int16_t pages, ReportTexts texts)
    : m_prn(host.Printer1), m_cond(host.Conditions), m_drawing(pages > 0), m_host(host), m_pages(pages),
      m_texts(std::move(texts))
{
}

void ResultReport::letEventsRun()
{
    if (m_host.observer)
        m_host.observer->letEventsRun();
}

double ResultReport::mm(double v)
{
    return MmToTwips(v);
}

void ResultReport::text(double x, double y, const QString& s, int alignment, int32_t colour)
{
    if (m_drawing)
        PrnText(m_prn, x, y, s, 0, alignment, colour);
}

void ResultReport::turnedText(double x, double y, const QString& s, double angle, int alignment)
{
    if (m_drawing)
        PrnText(m_prn, x, y, s, angle, alignment, 0);
}

void ResultReport::line(double x1, double y1, double x2, double y2)
{
    if (m_drawing)
        PrnLine(m_prn, x1, y1, x2, y2, 0);
}

void ResultReport::box(double x1, double y1, double x2, double y2)
{
    if (m_drawing)
        PrnLine(m_prn, x1, y1, x2, y2, 0, QStringLiteral("B"));
}

// The frame call and the page counter run in both passes, because L, T, R and B are the bounds of
// the later break tests and m_j is the result of the counting pass. The cover does not come
// through here, so the first list page gets number 1.
void ResultReport::newPage()
{
    if (m_drawing)
        m_prn.NewPage();
    PrnPageFrame(m_prn, m_titleInForce, L, T, R, B, m_pages);
    ++m_j;
    if (m_drawing)
        PrintPageNumber(m_prn, m_j, double(m_pages), R, T);
    // Each page begins at 9 points, so text measured after a break has the same height in both
    // passes, whatever size was set before.
    m_prn.setFontSize(9);
}

void ResultReport::advance(const QString& label, int lines)
{
    // The 1 mm gap is added once per call, not once per line: two lines of a 4 mm text move yy by
    // 9 mm.
    yy = yy + lines * m_prn.TextHeight(label) + mm(1);
}

// Returns false in all cases so that run() can end with "return fail(...)"; printReport then
// leaves its page count as it was. Without an observer no message is shown, but the document is
// still ended in the drawing pass.
bool ResultReport::fail(const QString& title, const QString& text)
{
    if (m_host.observer)
        m_host.observer->message(text, title, CoreObserver::Icon::Warning);
    if (m_drawing)
        m_prn.EndDoc();
    return false;
}

void ResultReport::load()
{
    ApplicationState& s = appState();
    if (s.PiValue == 0)
        s.PiValue = 4 * std::atan(1.0);

    CommaTable stockTypes;
    ReadWriteStockTypes(0, stockTypes);   // restores a missing DEF1.TBL
    letEventsRun();
    ReadWriteIni(0);
    int16_t kind = 0;
    ReadWriteTitleFile(0, kind, m_result.title, m_result.company);
    ReadWriteItemNames(0, m_result.itemNames);
    // headerRows reads the names 1 to 6 without a test, so a shorter list is filled up with empty
    // names here.
    m_result.itemNames.resize(7);
    ReadWriteCutList(0, m_result.n, m_result.cut);
    // Record n needs n + 1 elements because element 0 is unused. If the file announces 10 records
    // but the vector holds 8 elements, n becomes 7, and loops up to n stay inside it.
    if (int(m_result.cut.size()) <= m_result.n)
        m_result.n = int16_t(m_result.cut.empty() ? 0 : m_result.cut.size() - 1);
    ReadWriteResultParams(0, m_result.sectionCount, m_result.sections, m_result.k, m_result.remaining, nullptr,
                          &m_result.paramsCutShort);
    // The same limit for the sections; their numbers are later used as indexes into this vector
    // without another test.
    if (int(m_result.sections.size()) <= m_result.sectionCount)
        m_result.sectionCount = int16_t(m_result.sections.empty() ? 0 : m_result.sections.size() - 1);

    const QString folder = modelFolder();
    for (int i = 1; i <= m_result.sectionCount; ++i) {
        const bool pieceFile = QFile::exists(resultPieceFilePath(folder, i));
        if (!pieceFile)
            continue;
        // Set before the layout is read: a section with a piece file but no readable layout still
        // counts as cut for the test in run(), although it gets no place in the used list.
        m_result.anyPieceFile = true;
        UsedSection used;
        if (!used.layout.read(folder, i))
            continue;   // neither METSxN nor METHxN
        used.number = i;
        used.name = m_result.sections[size_t(i)].Name;
        used.unitWeight = m_result.sections[size_t(i)].UnitWeight;
        // This shared value is overwritten for each section and ends up as the last one's base, so
        // layoutPages sets it again before drawing a section's patterns.
        s.PieceNumberBase = used.layout.PieceNumberBase;
        m_result.used.push_back(std::move(used));
    }
    // These totals decide whether the remnant lines and the two result tables appear at all.
    // Entries of sections outside the used list are not counted, in line with the tables, which
    // pass over the same list.
    for (const UsedSection& used : m_result.used) {
        const CuttingSection& section = m_result.sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            if (isStandardEntry(section.entry(e)))
                ++m_result.standardEntryCount;
            else
                ++m_result.remnantEntryCount;
        }
    }
}

void ResultReport::cover()
{
    const ApplicationState& s = appState();
    m_prn.StartDoc();
    PrnPageFrame(m_prn, QString(), L, T, R, B, m_pages);

    m_prn.setFontSize(16);
    // The title as much of it as fits the line.
    const QString caption = QStringLiteral("タイトル名： ");
    // The caption is measured together with each tried head, and at the 16 points set above; a
    // different size here would cut the title at the wrong place. The limit is the frame's right
    // edge R, while the text starts at L + 20 mm.
    const QString line1 = caption + longestFittingHead(m_result.title, [&](const QString& head) {
        return L + mm(20) + m_prn.TextWidth(caption + head) <= R;
    });
    m_prn.setFontSize(16);
    const double y0 = T + (T + B) / 2 - mm(80);
    text(L + mm(20), y0, line1, 6);
    double y = y0 + mm(1);
    line(L + mm(20), y, R - mm(20), y);

    m_prn.setFontSize(12);
    y = y + mm(10);
    // The last four characters of the project and model names are left off: a name of nine
    // characters prints its first five, and one of four or fewer prints as an empty text.
    text(L + mm(30), y, QStringLiteral("物 件 名: ") + left(s.ProjectName, s.ProjectName.size() - 4), 6);
    y = y + mm(5);
    text(L + mm(30), y, QStringLiteral("モデル名: ") + left(s.ModelName, s.ModelName.size() - 4), 6);

    m_prn.setFontSize(18);
    const QString& heading = m_texts.coverHeading;
    // The heading is centred by moving its start left by half its width, so the 18 points must be
    // set before the width is taken.
    text((L + R) / 2 - m_prn.TextWidth(heading) / 2, (T + B) / 2, heading, 6);
    m_prn.setFontSize(12);
    text((L + R) / 2, B - mm(35), m_result.company, 7);
}

void ResultReport::conditionsPageBreak()
{
    newPage();
    yy = T + mm(10);
}

void ResultReport::breakIfPastFrame()
{
    // A line stands on yy (bottom-aligned): past the frame's bottom it goes to a new page.
    if (yy > B)
        conditionsPageBreak();
}

// With lines at 0 the row stands on the current yy, as the first row of a fresh page needs;
// otherwise even the 1 mm gap of advance would be added. The break test comes before both texts,
// so a label and its value stay on the same page. An empty value that is not null still counts as
// a value.
void ResultReport::conditionsRow(const QString& label, const QString& value, int lines)
{
    if (lines > 0) {
        advance(label, lines);
        breakIfPastFrame();
    }
    text(L + mm(7), yy, label, 6);
    if (!value.isNull())
        text(L + mm(35), yy, value, 6);
}

void ResultReport::headerRows()
{
    conditionsRow(QStringLiteral("【 ") + m_result.itemNames[1] + QStringLiteral(" 】 "), m_cond.HeaderItems[1], 0);
    for (int k = 2; k <= 6; ++k)
        conditionsRow(QStringLiteral("  （") + m_result.itemNames[size_t(k)] + QStringLiteral("）  "),
                      m_cond.HeaderItems[size_t(k)], 1);
    conditionsRow(QStringLiteral("  （定板種類）   "), m_cond.StockKind, 1);
    const QDate today = QDate::currentDate();
    conditionsRow(QStringLiteral("  （日 付 け）   "),
                  today.toString(QStringLiteral("yyyy")) + QStringLiteral("年") + today.toString(QStringLiteral("MM"))
                      + QStringLiteral("月") + today.toString(QStringLiteral("dd")) + QStringLiteral("日"),
                  1);
}

QString ResultReport::trimLine(float value)
{
    return QStringLiteral("       縁取り寸法：") + ltrim(str(value)) + QStringLiteral("(mm)");
}

void ResultReport::conditionsOpening(const QString& heading, const QString& kind)
{
    // newPage hands this title to the page frame, so it must be set before the first list page
    // begins.
    m_titleInForce = m_texts.listTitle;
    newPage();
    yy = T + mm(10);
    headerRows();
    conditionsRow(heading, QString(), 2);
    conditionsRow(QStringLiteral("  （板取り種別）  "), kind, 1);
    if (m_result.remnantEntryCount > 0) {
        conditionsRow(kRemnantLabel, QString(), 1);
        remnantEntries();
        conditionsRow(trimLine(m_cond.RemnantTrim), QString(), 1);
    }
}

void ResultReport::remnantEntries()
{
    // entryAt steps 40 mm to the right before it prints, so x starts one step too far left and the
    // first entry lands on L + 35 mm.
    double x = L + mm(35) - mm(40);
    int n = 0;
    for (const UsedSection& used : m_result.used) {
        const CuttingSection& section = m_result.sections[size_t(used.number)];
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

// x belongs to the caller and carries the position from entry to entry: L + 35, L + 75, L + 115 mm
// and so on. The line label is not printed here; its height sets the line step, so wrapped lines
// match those of advance.
void ResultReport::entryAt(double& x, const QString& entryText, const QString& lineLabel)
{
    x = x + mm(40);
    // After a wrap the width is not tested again, so an entry wider than a whole line is printed
    // from L + 35 mm and the loop still moves on.
    if (x + m_prn.TextWidth(entryText) > R) {
        yy = yy + m_prn.TextHeight(lineLabel) + mm(1);
        x = L + mm(35);
        breakIfPastFrame();
    }
    text(x, yy, entryText, 6);
}

void ResultReport::resultTables()
{
    if (m_result.remnantEntryCount > 0)
        resultTable(true);
    if (m_result.standardEntryCount > 0)
        resultTable(false);
}

void ResultReport::resultTableHeads(bool remnants)
{
    const ResultTableTexts& t = m_texts.resultTables;
    text(L + mm(15), yy, remnants ? kRemnantHead : t.standardHead, 6);
    text(L + mm(60), yy, t.sizeHead, 6);
    text(L + mm(90), yy, t.sectionHead, 6);
    text(L + mm(120), yy, kUsedHead, 6);
}

// Prints one table for either the remnants or the standard entries of the used sections,
// continuing below whatever stands on the page. The break tests look ahead by whole lines of th +
// 1 mm, since yy is advanced before a row is printed.
void ResultReport::resultTable(bool remnants)
{
    const ResultTableTexts& t = m_texts.resultTables;
    const QString& title = remnants ? kRemnantTitle : t.standardTitle;
    const QString& firstHead = remnants ? kRemnantHead : t.standardHead;
    // A table that starts below the rows of the one before it may have no room left for its
    // title and heads (and first row): they go to the top of a new page together rather than
    // below the frame.
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    // With a line step of 5 mm and B at 280 mm, the first form lets the table start on the page
    // while yy is at most 260 mm (three lines, ending no lower than 275), the second while yy is
    // at most 270 mm.
    const bool full = t.firstRowWithHeads ? yy + 3 * (th + mm(1)) > B - (th + mm(1)) : yy + 2 * (th + mm(1)) > B;
    if (full) {
        newPage();
        // On a new page the title stands directly on this line, so there is no advance before it,
        // unlike in the other branch.
        yy = T + mm(10);
    } else {
        advance(title);
    }
    text(L + mm(15), yy, title, 6);
    advance(firstHead);
    resultTableHeads(remnants);

    for (const UsedSection& used : m_result.used) {
        const CuttingSection& section = m_result.sections[size_t(used.number)];
        for (int e = 1; e <= section.entryCount(); ++e) {
            const StockEntry& entry = section.entry(e);
            // Skips the entries of the other kind: standard ones in the remnant table, remnants in
            // the standard table.
            if (isStandardEntry(entry) == remnants)
                continue;
            // The row would stand one line step below yy, and a further step is kept free above
            // the frame's bottom. A continued page repeats the column heads but not the title.
            if (yy + th + mm(1) > B - (th + mm(1))) {
                newPage();
                yy = T + mm(10);
                advance(firstHead);
                resultTableHeads(remnants);
            }
            advance(firstHead);
            // Label: code or material name, then "[" size "]". A label without "[" is all
            // first column.
            const QString& label = entry.Label;
            // p is the position of "[" counted from 1, or 0 when there is none. For "AB[10x20]" p
            // is 3: the first column gets the 2 characters "AB", and the size is the 5 characters
            // after the bracket, "10x20". The label's last character is dropped as the closing
            // bracket without being looked at.
            const qsizetype p = label.indexOf(QLatin1Char('[')) + 1;
            QString first, size;
            if (p > 0) {
                first = left(label, p - 1);
                size = label.mid(p, label.size() - p - 1);
            } else {
                first = label;
            }
            text(L + mm(15), yy, first, 6);
            // The x given must match the alignment: 8 goes with the right end of the head, 7 with
            // its middle.
            if (t.sizeRightAligned)
                text(L + mm(60) + m_prn.TextWidth(t.sizeHead), yy, size, 8);
            else
                text(L + mm(60) + m_prn.TextWidth(t.sizeHead) / 2, yy, size, 7);
            text(L + mm(90) + m_prn.TextWidth(t.sectionHead) / 2, yy, NoSpc(section.Name), 7);
            text(L + mm(120) + m_prn.TextWidth(kUsedHead), yy, str(int32_t(used.sheetsUsed(e))), 8);
        }
    }
}

// Cells are matched to the columns of the list by position alone, so their order here and in the
// report's column texts must agree, including the optional Y and reason. Blanks put in front and a
// cut from the right give the numbers a width of four: 12 becomes "  12".
QStringList ResultReport::pieceListCells(const CutPieceRecord& r, int u, int16_t count, bool exclusion) const
{
    QStringList cells{right(QStringLiteral("    ") + str(int32_t(u)), 4), NoSpc(r.mark()), NoSpc(r.sectionSizeText()),
                      fixed1(r.X)};
    if (m_texts.listsWidth)
        cells << fixed1(r.Y);
    cells << right(QStringLiteral("    ") + str(int32_t(count)), 4);
    if (exclusion) {
        // The reason printed for an excluded piece; a class the run does not write gets none.
        QString reason;
        switch (r.FitClass) {
        case 1: reason = QStringLiteral("小さい"); break;
        case 2: reason = QStringLiteral("大きい"); break;
        case 3: reason = m_texts.noSectionReason; break;
        default: break;
        }
        cells << QStringLiteral(" ") + reason;
    }
    return cells;
}

void ResultReport::pieceListStart(const PieceListLayout& list)
{
    newPage();
    yy = T + mm(10);
    text(L + mm(10), yy, list.heading, 0);
    yy = yy + 1.5 * m_prn.TextHeight(QStringLiteral("あ"));
    for (const PieceListColumn& column : list.columns)
        text(L + mm(column.x), yy, column.head, 0);
    yy = yy + 1.5 * m_prn.TextHeight(QStringLiteral("あ"));
}

// Starts the list's page when needed, then prints one row. started belongs to the caller and keeps
// a list without records from producing a page. Empty cells open the page without printing a row.
void ResultReport::pieceListRow(const PieceListLayout& list, bool& started, const QStringList& cells)
{
    const double th = m_prn.TextHeight(QStringLiteral("あ"));
    // A row that would reach the frame's bottom goes on a new page that begins as the first.
    if (!started || yy + th > B - mm(1)) {
        started = true;
        pieceListStart(list);
    }
    if (cells.isEmpty())
        return;
    // Stops at the shorter of the two lists, so a column without a cell stays blank and a cell
    // without a column is not printed.
    for (size_t c = 0; c < list.columns.size() && c < size_t(cells.size()); ++c)
        text(L + mm(list.columns[c].x), yy, cells[qsizetype(c)], 0);
    yy = yy + 1.5 * th;
}

// Lists pieces with a count still remaining, showing that count rather than the one asked for.
// Pieces with a fit class other than 0 are left to exclusionList, so no record appears in both
// lists.
void ResultReport::notCutList()
{
    bool started = false;
    for (int u = 1; u <= m_result.n; ++u) {
        // A record the run gave no remaining count (the list grew since) counts as cut.
        const int16_t remaining =
            u <= m_result.k && u < int(m_result.remaining.size()) ? m_result.remaining[size_t(u)] : 0;
        const CutPieceRecord& r = m_result.cut[size_t(u)];
        if (remaining <= 0 || r.FitClass != 0)
            continue;
        // The list begins at its first record, also when that one prints no row.
        if (!started)
            pieceListRow(m_texts.notCut, started, {});
        if (r.Count > 0)
            pieceListRow(m_texts.notCut, started, pieceListCells(r, u, remaining, false));
    }
}

// Stands two lines below wherever the tables or the uncut list left yy, so it must run before
// exclusionList, which opens a page of its own.
void ResultReport::exclusionSizeLine()
{
    const QString value = exclusionSizeValue();
    if (value.isNull())
        return;
    const QString label = QStringLiteral("  （除外ｻｲｽﾞ）");
    advance(label, 2);
    // A line that would stand below the frame goes to the top of a new page.
    if (yy > B - mm(1)) {
        newPage();
        yy = T + mm(10);
    }
    text(L + mm(7), yy, label, 6);
    text(L + mm(35), yy, value, 6);
}

// Shows the count from the cut list, not the remaining count. Without excluded pieces no page is
// started.
void ResultReport::exclusionList()
{
    bool started = false;
    for (int u = 1; u <= m_result.n; ++u) {
        const CutPieceRecord& r = m_result.cut[size_t(u)];
        if (r.FitClass != 0)
            pieceListRow(m_texts.excluded, started, pieceListCells(r, u, r.Count, true));
    }
}

// Besides checking, this fills the piece lists that layoutPages relies on, so it has to run after
// load() and before any layout page. Later steps use the entry numbers and piece types as indexes
// without testing them again.
bool ResultReport::readPieceFilesAndCheck()
{
    if (m_result.paramsCutShort)
        return false;
    const QString folder = modelFolder();
    for (UsedSection& used : m_result.used) {
        ReadWriteResultPieces(0, resultPieceFilePath(folder, used.number), used.pieceCount, used.pieces);
        // Element 0 is unused here too, so the highest usable piece is one less than the vector's
        // size.
        if (int(used.pieces.size()) <= used.pieceCount)
            used.pieceCount = int16_t(used.pieces.empty() ? 0 : used.pieces.size() - 1);
        if (used.pieceCount <= 0)
            continue;   // no layout page; the layout file is not looked at
        const CuttingSection& section = m_result.sections[size_t(used.number)];
        const int32_t base = used.layout.PieceNumberBase;
        for (const LayoutRecord& record : used.layout.records) {
            const int e = record.StockIndex;
            if (e < 1 || e > section.entryCount())
                return false;
            if (!drawableEntry(section.entry(e)))
                return false;
            for (int pass = 0; pass < passesRead(); ++pass) {
                const int count = record.Placement[0][size_t(pass)];
                // Tested on the raw count, because stageCodes would quietly clamp a bad one and
                // hide the damage.
                if (count < 0 || count > kPlacementSlots - 1)
                    return false;
                const StageCodes stages = stageCodes(record, pass);
                for (int stage = 1; stage <= 5; ++stage) {
                    const auto& codes = stages.codes[size_t(stage)];
                    // Starts at 1 to pass over the unused element, whose 0 would be refused as a
                    // piece type. With a base of 1000, the code -1003 gives type 3, which must lie
                    // within the section's pieces.
                    for (size_t c = 1; c < codes.size(); ++c) {
                        const int t = pieceType(codes[c], base);
                        if (t < 1 || t > used.pieceCount)
                            return false;
                    }
                }
            }
        }
    }
    return true;
}

void ResultReport::layoutPages()
{
    for (const UsedSection& used : m_result.used) {
        if (used.pieceCount <= 0)
            continue;
        // Runs before the shared piece number base is set for this section, so an override that
        // needs the base should take it from the section it is given.
        sectionStart(used);
        appState().PieceNumberBase = used.layout.PieceNumberBase;
        const int m = used.layout.header.entryCount();
        // Going over all records once per entry groups the pages: records with the stock entries
        // 2, 1, 2 print as the second, the first, then the third. The upper limit comes from the
        // layout header, so a record with a higher entry gets no page.
        for (int e = 1; e <= m; ++e)
            for (const LayoutRecord& record : used.layout.records)
                if (record.StockIndex == e)
                    patternPage(used, e, record);
    }
}

// Leaves the printer set to the size it returns. Events are let through at each step, as the
// search can take more than twenty measurements.
float ResultReport::rowFontSize(float rowH)
{
    float fs = 9;
    for (;;) {
        letEventsRun();
        m_prn.setFontSize(fs);
        if (1.1 * m_prn.TextHeight(QStringLiteral("あ")) < rowH)
            break;
        // Tests the next size before taking it, so the result never falls below the minimum. From
        // 9 points in steps of 0.3 the last size reached is about 1.2, since 0.9 would be below 1;
        // it is returned even if the row is still too low for it.
        if (fs - 0.3f < kMinimumFontSize)
            break;
        fs = fs - 0.3f;
    }
    return fs;
}

// Eight column positions bound seven columns. The heads are always set at 9 points, and the row
// font is set after them, so rows printed next come out in the size chosen for them.
void ResultReport::pieceTableFrame(const TableColumns& col, double top, double bottom, double headBottom,
                                   double rowsBottom, int rows, float rowH, float rowFont)
{
    SetPen(m_prn, 0, 0.3);
    box(col[1], top, col[8], bottom);

    m_prn.setFontSize(9);
    const PieceTableHeads& heads = m_texts.pieceTable;
    const double head1 = top + mm(5), head2 = top + mm(9);
    // The middle of column k, halfway between its left rule k and its right rule k + 1; valid for
    // k from 1 to 7.
    auto between = [&](int k) { return (col[size_t(k)] + col[size_t(k + 1)]) / 2; };
    text(between(1), head1, heads.number, 7);
    text(between(1), head2, QStringLiteral("番号"), 7);
    text(between(2), head1, QStringLiteral("番"), 7);
    text(between(2), head2, QStringLiteral("号"), 7);
    text(between(3), head1, QStringLiteral("マーク"), 4);
    text(between(4), head1, heads.section, 4);
    text(between(5), head1, heads.size, 4);
    text(between(6), head1, heads.count, 7);
    text(between(6), head2, QStringLiteral("数"), 7);
    text(between(7), head1, QStringLiteral("必要"), 7);
    text(between(7), head2, QStringLiteral("総数"), 7);

    SetPen(m_prn, 0, 0.3);
    box(col[1], headBottom, col[8], rowsBottom);
    SetPen(m_prn, 0, 0.1);
    for (int k = 2; k <= 7; ++k)
        line(col[size_t(k)], top, col[size_t(k)], rowsBottom);
    m_prn.setFontSize(rowFont);
    // The box already draws the first and last edges, so five rows need four lines between them.
    for (int q = 1; q <= rows - 1; ++q) {
        const double y = headBottom + float(q) * rowH;
        line(col[1], y, col[8], y);
    }
}

// Prints in the font in force, which pieceTableFrame leaves at the row size. Numbers are placed 1
// mm left of their column's right rule, and the mark 1 mm right of its left rule.
void ResultReport::pieceTableRow(const TableColumns& col, double y, const CutPieceRecord& p, int index,
                                 const std::vector<RowCell>& cells, int perPattern)
{
    text(col[2] - mm(1), y, right(QStringLiteral("    ") + str(int32_t(p.RowNumber)), 4), 8);
    text(col[3] - mm(1), y, right(str(int32_t(index)), 2), 8);
    text(col[3] + mm(1), y, NoSpc(p.mark()), 6);
    for (const RowCell& cell : cells)
        text(cell.x, y, cell.text, cell.alignment);
    text(col[7] - mm(1), y, right(QString(5, QLatin1Char(' ')) + str(int32_t(perPattern)), 5), 8);
    // RowNumber comes from the piece file and was not covered by the earlier index check, so it is
    // tested here before it is used in the cut list.
    if (p.RowNumber >= 1 && p.RowNumber <= m_result.n)
        text(col[8] - mm(1), y,
             right(QStringLiteral("     ") + str(int32_t(m_result.cut[size_t(p.RowNumber)].Count)), 5), 8);
}

bool ResultReport::run()
{
    load();
    // Every index of the result files is checked before any page: the list pages go over every
    // entry the files claim, so a damaged file would cost pages in proportion to its claims
    // before it was refused.
    if (!readPieceFilesAndCheck())
        return fail(kBadFileTitle, kCannotPrintText);
    // The cover is skipped while counting and is not part of the page count. It also starts the
    // document, so it must come before anything else is drawn.
    if (m_drawing)
        cover();

    // This step has to open the first list page: resultTables goes on from the yy and the frame it
    // leaves.
    conditionsBlock();
    resultTables();
    notCutList();
    exclusionSizeLine();

    // Comes after the conditions and the tables, so in the drawing pass those pages are already in
    // the document when the box appears.
    if (m_result.n == 0)
        return fail(m_texts.noPiecesTitle, kCannotPrintText);
    exclusionList();
    if (!m_result.anyPieceFile)
        return fail(m_texts.nothingCutTitle, kCannotPrintStopText);

    layoutPages();
    if (m_drawing)
        m_prn.EndDoc();
    return true;
}

}  // namespace resultreport
