/*
 * Prints the input of one model as a single document: a page of conditions, then the cut list when
 * there is one. PrintModelInput reads everything it needs before it opens the document, so the
 * early exit with -1 leaves nothing begun. ConditionsPage then works as a cursor: its y moves down
 * as lines are put, and it shares the page counter by reference with PrintModelInput, which hands
 * the same counter on to the list printout. Heights are measured at the font size in force, so the
 * order of font changes and measurements matters.
 */
#include "model_input_printout.h"

#include <QDate>
#include <optional>

#include "app_state.h"
#include "core_observer.h"
#include "cut_list_file.h"
#include "cut_list_printouts.h"
#include "cutting_conditions_file.h"
#include "drawing_primitives.h"
#include "item_names_file.h"
#include "number_text.h"
#include "preview_build.h"
#include "print_document.h"

namespace {

const QString kNoInputText = QStringLiteral("入力データはありません。");
const QString kProgramTitle = QStringLiteral("ＶＯＫＴ For Windows");

// The conditions page: labels at 7 mm and values at 35 mm from the left margin, each text's
// bottom-left corner on the line position y.
class ConditionsPage {
public:
    // How far y moves before a line is put: None leaves it where it stands, Line takes one text
    // height and Wide two. The 1 mm gap is added once in either case, so a Wide step is a little
    // less than two Line steps.
    enum class Step { None, Line, Wide };

    // The margins are read here once for the columns and again in advance(), so the page margins
    // have to be set before the printout runs. The page counter stays the caller's variable: pages
    // started by advance() are already counted when the cut list follows.
    ConditionsPage(PrintDocument& prn, int16_t& page) : m_prn(prn), m_page(page)
    {
        const PageMarginValues& m = pageMargins();
        xL = m.PageMarginLeft + MmToTwips(7);
        xV = m.PageMarginLeft + MmToTwips(35);
    }

    double xL = 0;
    double xV = 0;
    double y = 0;

    // A line: the step measured on its label, then the label and, when given, its value.
    void line(const QString& label, const std::optional<QString>& value, Step step)
    {
        if (step != Step::None)
            advance(label, step == Step::Wide ? 2 : 1);
        put(xL, label);
        if (value)
            put(xV, *value);
    }

    // Moves down one line of this text (the stock sizes wrap with it).
    void advance(const QString& text, int lines = 1)
    {
        y = y + lines * m_prn.TextHeight(text) + MmToTwips(1);
        const PageMarginValues& m = pageMargins();
        // y is the bottom edge of the text about to be put, so it is compared with the limit
        // directly. The count of texts keeps a page with nothing on it from being left at once,
        // which would give blank pages on paper too short for even one line.
        if (m_linesOnPage > 0 && y > m_prn.PageHeight() - m.PageMarginBottom) {
            m_prn.NewPage();
            ++m_page;
            PrintPageNumber(m_prn, m_page);
            y = m.PageMarginTop + MmToTwips(10) + m_prn.TextHeight(text);
            m_linesOnPage = 0;
        }
    }

    void put(double x, const QString& text)
    {
        PrnText(m_prn, x, y, text, 0, 6, 0);
        ++m_linesOnPage;
    }

private:
    PrintDocument& m_prn;
    int16_t& m_page;
    int m_linesOnPage = 0;
};

QString number(float value)
{
    return numtext::singleDigits(value);
}

}  // namespace

void PrintModelInput(PreviewHost& host, int16_t& result)
{
    const ApplicationState& s = appState();
    std::vector<QString> names;
    ReadWriteItemNames(0, names);
    // Items 1 to 6 are used below; names the list does not supply become empty strings instead of
    // reads past its end.
    names.resize(7);
    CuttingConditions& c = host.Conditions;
    // A nonzero return means that there are no conditions to print. The message and the closing
    // are both optional for the host, but result has to become -1 in any case, because
    // buildDocument reports Stopped on that value alone.
    if (ReadWriteCuttingConditions(0, c)) {
        if (host.observer)
            host.observer->message(kNoInputText, kProgramTitle, CoreObserver::Icon::Information);
        if (host.closePreview)
            host.closePreview();
        result = -1;
        return;
    }

    int16_t count = 0;
    std::vector<CutPieceRecord> records;
    // Only the outcome of this read matters here: it decides whether list pages follow. The count
    // and the records are not used further.
    const bool noCutList = ReadWriteCutList(0, count, records);
    int n = 0;
    // Counts the stock sizes from index 1 up to the first empty one, so a gap ends the list: with
    // sizes at 1, 2 and 4, n is 2. Index 0 is not looked at.
    while (n + 1 < int(c.StockSizes.size()) && n < cuttingconditionsfile::StockSizeCount
           && !c.StockSizes[size_t(n + 1)].isEmpty())
        ++n;

    PrintDocument& prn = host.Printer1;
    const PageMarginValues& m = pageMargins();
    prn.StartDoc();
    int16_t page = 1;
    PrintPageNumber(prn, page);

    prn.setFontSize(16);
    const QString title = printoutTitle(20, s.ModelKind);
    // The middle between the margins, not of the sheet: a page 11900 wide with margins of 1000
    // left and 900 right gives 1000 + 10000 / 2 = 6000.
    const double middle = m.PageMarginLeft + (prn.PageWidth() - m.PageMarginLeft - m.PageMarginRight) / 2;
    PrnText(prn, middle, m.PageMarginTop + MmToTwips(10), title, 0, 1, 0);

    ConditionsPage p(prn, page);
    // The title's height has to be taken while font size 16 is still set; after the change to 9
    // below, the first line would stand too high.
    p.y = m.PageMarginTop + MmToTwips(10) + prn.TextHeight(title) + MmToTwips(10);
    prn.setFontSize(9);

    using Step = ConditionsPage::Step;
    // No step here, since y already stands on the first line.
    p.line(QStringLiteral("【 ") + names[1] + QStringLiteral(" 】 "), c.HeaderItems[1], Step::None);
    for (size_t k = 2; k <= 6; ++k)
        p.line(QStringLiteral("  （") + names[k] + QStringLiteral("）  "), c.HeaderItems[k], Step::Line);
    p.line(QStringLiteral("  （定板種類）   "), c.StockKind, Step::Line);
    // Taken once, so that year, month and day belong to the same day even when printing runs past
    // midnight.
    const QDate today = QDate::currentDate();
    p.line(QStringLiteral("  （日 付 け）   "),
           today.toString(QStringLiteral("yyyy")) + QStringLiteral("年") + today.toString(QStringLiteral("MM"))
               + QStringLiteral("月") + today.toString(QStringLiteral("dd")) + QStringLiteral("日"),
           Step::Line);
    p.line(QStringLiteral("【 板取り指定 】 "), std::nullopt, Step::Wide);
    // The model kind is tested first, so CuttingKind has no effect when ModelKind is 0. The choice
    // of the list at the end follows the same order and must keep matching this text.
    const QString kind = s.ModelKind == 0    ? QStringLiteral("板取り")
                         : c.CuttingKind != 0 ? QStringLiteral("棒取り（窓枠指定）")
                                              : QStringLiteral("棒取り");
    p.line(QStringLiteral("  （板取り種別）  "), kind, Step::Line);
    if (s.RemnantOption == 1) {
        p.line(QStringLiteral("  （残    材）  "), std::nullopt, Step::Line);
        p.line(QStringLiteral("       残材使用：")
                   + (c.RemnantUse != 0 ? QStringLiteral("する") : QStringLiteral("しない")),
               std::nullopt, Step::Line);
        p.line(QStringLiteral("       縁取り寸法：") + number(c.RemnantTrim) + QStringLiteral("(mm)"), std::nullopt,
               Step::Line);
    }

    // The stock sizes stand 40 mm apart from the value column on and wrap back to it when the
    // next one would pass the right margin.
    p.line(QStringLiteral("  （定    板）  "), std::nullopt, Step::Line);
    // Starts one step to the left because the loop adds 40 mm before each entry: entry 1 lands on
    // xV, entry 3 on xV + 80 mm.
    double x = p.xV - MmToTwips(40);
    for (int i = 1; i <= n; ++i) {
        const QString entry = QStringLiteral("(%1)").arg(i) + c.StockSizes[size_t(i)];
        x = x + MmToTwips(40);
        // Tests where the text would end, not where it starts. After a wrap the entry stands at xV
        // and the next one is tried 40 mm further on; advance() may also have moved to a new page.
        if (x + prn.TextWidth(entry) > prn.PageWidth() - m.PageMarginRight) {
            p.advance(entry);
            x = p.xV;
        }
        p.put(x, entry);
    }
    if (n == 0)
        p.line(QStringLiteral("       定板使用：しない"), std::nullopt, Step::Line);
    p.line(QStringLiteral("       縁取り寸法：") + number(c.StockTrim) + QStringLiteral("(mm)"), std::nullopt,
           Step::Line);
    p.line(QStringLiteral("  （切 り 板）  "), std::nullopt, Step::Line);
    p.line(QStringLiteral("       縁取り寸法：") + number(c.PieceMargin) + QStringLiteral("(mm)"), std::nullopt,
           Step::Line);
    p.line(QStringLiteral("  （切取方向）    "), c.Direction, Step::Line);
    // Printed only when both sides are nonzero: 100 by 0 gives no line.
    if (c.ExclusionX != 0 && c.ExclusionY != 0)
        p.line(QStringLiteral("  （除外ｻｲｽﾞ）"), number(c.ExclusionX) + QStringLiteral("*") + number(c.ExclusionY),
               Step::Wide);

    // The page break and the count go together, so the list starts on page 2, or on page 3 when
    // the conditions ran over onto a second page.
    if (!noCutList) {
        prn.NewPage();
        ++page;
        if (s.ModelKind == 0)
            PrintPlateInput(host, page, true);
        else if (c.CuttingKind != 0)
            PrintFrameInput(host, page, true);
        else
            PrintBarInput(host, page, true);
    }
    // Closes the document for both parts, with or without a cut list.
    prn.EndDoc();
    result = 0;
}
