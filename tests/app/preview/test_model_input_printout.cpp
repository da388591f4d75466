/*
 * Checks the printout of a model's whole input, a conditions page followed by the cut list, by
 * looking at the texts drawn on each page and their positions. The fixture's conditions and
 * generated pieces are written to files first; print() then runs PrintModelInput, which reads
 * those files back and draws into doc. appState() steers both halves: RemnantOption decides what
 * is written as well as what is printed, so it is set before each step. Positions are in twips on
 * paper 11906 wide, with margins of 1418 left, 567 right and 851 top and bottom.
 */
#include "printout_fixture.h"

#include <QDate>

#include "cut_list_file.h"
#include "item_names_file.h"
#include "model_input_printout.h"
#include "pdf_text.h"

namespace {

using namespace printouttest;

class ModelInputPrintout : public PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        // Entry 0 is a filler, as the items count from 1; the six values follow the order of the
        // names in ITEM labels on the page.
        c.HeaderItems = {QString(), "第一工場", "山田製作所", "W-100", "P-200", "T-300", "佐藤"};
        c.StockKind = QStringLiteral("SS400[鋼板]");
        c.StockSizes[1] = QStringLiteral("鋼板[1219*2438]");
        c.StockSizes[2] = QStringLiteral("鋼板[1524*3048]");
        c.StockSizes[4] = QStringLiteral("鋼板[9*9]");   // after an empty third: not printed
        c.StockTrim = 5;
        c.PieceMargin = 2.5f;
        c.Direction = QStringLiteral("自由");
        c.ExclusionX = 100;
        c.ExclusionY = 50;
        c.RemnantUse = 1;
        c.RemnantTrim = 10;
    }

    // Mode 1 writes, and a true result means failure. A failed ASSERT leaves only this helper, not
    // the calling test.
    void writeConditions() { ASSERT_FALSE(ReadWriteCuttingConditions(1, c)); }
    // Writes pieces M-1, M-2 and so on, either to the plain list or, with frames, to the separate
    // WAKU list. Both can exist side by side.
    void writeList(bool frames, int pieces)
    {
        // Records count from 1, hence one more than the number of pieces.
        std::vector<CutPieceRecord> r(size_t(pieces) + 1);
        for (int i = 1; i <= pieces; ++i) {
            r[size_t(i)].setMark(QStringLiteral("M-%1").arg(i));
            r[size_t(i)].setSectionSizeText(QStringLiteral("12"));
            r[size_t(i)].Shape = frames ? 0 : 1;
            r[size_t(i)].X = 100;
            r[size_t(i)].Count = 1;
        }
        int16_t count = int16_t(pieces);
        if (frames)
            ASSERT_FALSE(ReadWriteCutList(1, count, r, QStringLiteral("WAKU")));
        else
            ASSERT_FALSE(ReadWriteCutList(1, count, r));
    }
    int16_t print()
    {
        // 7 is neither 0 (printed) nor -1 (no data), so a call that never sets the result is
        // noticed.
        int16_t result = 7;
        PreviewHost h = host();
        PrintModelInput(h, result);
        return result;
    }
    // Month and day have two digits, so March appears as 03.
    static QString today()
    {
        const QDate d = QDate::currentDate();
        return d.toString("yyyy") + "年" + d.toString("MM") + "月" + d.toString("dd") + "日";
    }

    // Tests change this before writeConditions(); later changes do not reach the file.
    CuttingConditions c;
};

// The cut list exists here, but without the conditions file it is not printed by itself.
TEST_F(ModelInputPrintout, WithoutConditionsTheUserIsToldAndNoDocumentIsStarted)
{
    writeList(false, 2);
    EXPECT_EQ(print(), -1);
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("入力データはありません。"));
    EXPECT_EQ(observer.messages[0].title, QStringLiteral("ＶＯＫＴ For Windows"));
    EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::Information);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(doc.isDocumentOpen());

    // Through the preview's dispatch the build stops there.
    registerPreviewPrintouts();
    PreviewHost h = host();
    EXPECT_EQ(buildDocument(20, h), BuildResult::Stopped);
    // The registered printouts are shared state, so they are cleared again for the tests that
    // follow.
    previewPrintouts() = PreviewPrintouts();
}

TEST_F(ModelInputPrintout, ConditionsPageThenTheListWithThePageNumbersRunningOn)
{
    // These names replace the default labels: the second entry, for example, is printed in
    // brackets in front of its header value.
    std::vector<QString> names{QString(), "作業", "顧客", "番号A", "番号B", "番号C", "担当"};
    ReadWriteItemNames(1, names);
    writeConditions();
    writeList(false, 3);
    EXPECT_EQ(print(), 0);
    EXPECT_TRUE(observer.messages.empty());
    // The conditions are read into the host's values.
    EXPECT_EQ(conditions.HeaderItems, c.HeaderItems);
    EXPECT_EQ(conditions.StockSizes, c.StockSizes);
    EXPECT_EQ(conditions.RemnantTrim, c.RemnantTrim);
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_FALSE(doc.isDocumentOpen());

    const QString title = QStringLiteral("板取り入力データ");
    // The title is centred between the margins: 1418 plus half of 9921 gives x = 6378.5, and y is
    // 1418.
    expectText(1, title, 1418 + (11906 - 1418 - 567) / 2.0, 851 + 567, 1);
    EXPECT_EQ(text(1, title)->fontSize, 16);
    expectText(1, QStringLiteral("Page:  1"), 11906 - 1418, 851 - 28, 8);

    // How far y moves before an entry is drawn: None stays, Line adds one text height plus 57,
    // Wide adds two text heights plus 57. A null value means that the label stands alone.
    enum Step { None, Line, Wide };
    struct Entry { const char* label; const char* value; Step step; };
    const std::string date = today().toStdString();
    const Entry entries[] = {
        {"【 作業 】 ", "第一工場", None},
        {"  （顧客）  ", "山田製作所", Line},
        {"  （番号A）  ", "W-100", Line},
        {"  （番号B）  ", "P-200", Line},
        {"  （番号C）  ", "T-300", Line},
        {"  （担当）  ", "佐藤", Line},
        {"  （定板種類）   ", "SS400[鋼板]", Line},
        {"  （日 付 け）   ", date.c_str(), Line},
        {"【 板取り指定 】 ", nullptr, Wide},
        {"  （板取り種別）  ", "板取り", Line},
        {"  （残    材）  ", nullptr, Line},
        {"       残材使用：する", nullptr, Line},
        {"       縁取り寸法：10(mm)", nullptr, Line},
        {"  （定    板）  ", "(1)鋼板[1219*2438]", Line},
        {"       縁取り寸法：5(mm)", nullptr, Line},
        {"  （切 り 板）  ", nullptr, Line},
        {"       縁取り寸法：2.5(mm)", nullptr, Line},
        {"  （切取方向）    ", "自由", Line},
        {"  （除外ｻｲｽﾞ）", "100*50", Wide},
    };
    // Labels start at x = 1815 and values at 3403, both on the same y.
    const double xL = 1418 + 397, xV = 1418 + 1985, th = textHeight(9);
    // The first entry lies 567 below the title, whose height depends on the font and is therefore
    // measured.
    double y = 851 + 567 + textHeight(16, title) + 567;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.label);
        y += e.step == None ? 0 : (e.step == Wide ? 2 : 1) * th + 57;
        expectText(1, QString::fromUtf8(e.label), xL, y, 6);
        if (e.value)
            expectText(1, QString::fromUtf8(e.value), xV, y, 6);
    }
    const Op* second = text(1, QStringLiteral("(2)鋼板[1524*3048]"));
    ASSERT_NE(second, nullptr);
    // Further sizes stand 2268 to the right of the one before, here at 5671.
    EXPECT_NEAR(anchor(*second, 6).x(), xV + 2268, 0.001);
    // The sizes end at the first empty entry, even if later ones are filled.
    EXPECT_EQ(text(1, QStringLiteral("(4)鋼板[9*9]")), nullptr);
    // This line appears only when there are no sizes at all.
    EXPECT_EQ(text(1, QStringLiteral("       定板使用：しない")), nullptr);

    // Page 2: the plate list from the file, numbered 2.
    expectText(2, QStringLiteral("Page:  2"), 11906 - 1418, 851 - 28, 8);
    EXPECT_NE(text(2, title), nullptr);
    EXPECT_NE(text(2, QStringLiteral("M-3")), nullptr);
    EXPECT_NE(text(2, QStringLiteral(" 1")), nullptr);   // the shape as a number
}

TEST_F(ModelInputPrintout, KindsOptionsAndMissingFilesChangeOnlyTheirLines)
{
    // The plain list decides whether there is a second page, and the cutting kind decides which
    // list it shows. So a frame model with pieces but no frames gets an empty frame list, while
    // one with frames but no pieces gets no second page.
    struct Case {
        const char* name;
        int16_t modelKind, cuttingKind, remnantOption;
        bool pieces, frames, noSizes, oneExclusion;
        const char* title;
        const char* kind;
        int pages;
        const char* listTitle;   // on page 2
        const char* listMark;    // a row of the list ("" for an empty list)
    };
    const Case cases[] = {
        {"bar", 1, 0, 1, true, false, false, false, "棒取り入力データ", "棒取り", 2, "棒取り入力データ", "M-1"},
        {"frame", 1, 1, 1, true, true, false, false, "棒取り入力データ", "棒取り（窓枠指定）", 2, "窓枠取り入力データ", "M-1"},
        {"frame without frames", 1, 1, 1, true, false, false, false, "棒取り入力データ", "棒取り（窓枠指定）", 2,
         "窓枠取り入力データ", ""},
        {"frames but no pieces", 1, 1, 1, false, true, false, false, "棒取り入力データ", "棒取り（窓枠指定）", 1, "", ""},
        {"no remnants, no sizes", 0, 0, 0, false, false, true, true, "板取り入力データ", "板取り", 1, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Files and pages of the previous case have to go, or a list left behind would add a page
        // to a case that expects only one.
        QDir(work()).removeRecursively();
        QDir().mkpath(work());
        doc.clear();
        appState().ModelKind = k.modelKind;
        appState().RemnantOption = k.remnantOption;
        c.CuttingKind = k.cuttingKind;
        // This is not undone for later rounds, so a case without sizes has to come last. The 21
        // entries are the unused entry 0 and twenty sizes.
        if (k.noSizes)
            c.StockSizes.assign(21, QString());
        // One side at 0 is enough to drop the exclusion line, although the other is still 100.
        c.ExclusionY = k.oneExclusion ? 0 : 50;
        writeConditions();
        if (k.pieces)
            writeList(false, 2);
        if (k.frames)
            writeList(true, 2);
        ASSERT_EQ(print(), 0);
        ASSERT_EQ(doc.PageCount(), k.pages);
        const QStringList t = texts(1);
        EXPECT_EQ(t[1], QString::fromUtf8(k.title));
        // The value is drawn right after its label. If the label were missing, indexOf would give
        // -1 and the first text would be compared, which fails without reading out of range.
        EXPECT_EQ(t[t.indexOf(QStringLiteral("  （板取り種別）  ")) + 1], QString::fromUtf8(k.kind));
        // The labels are those of a plate model in every kind.
        EXPECT_TRUE(t.contains(QStringLiteral("【 板取り指定 】 ")));
        EXPECT_TRUE(t.contains(QStringLiteral("  （切 り 板）  ")));
        if (k.remnantOption == 0) {
            // Line 14 follows line 10 directly.
            EXPECT_FALSE(t.contains(QStringLiteral("  （残    材）  ")));
            const Op* kindLine = text(1, QStringLiteral("  （板取り種別）  "));
            const Op* stock = text(1, QStringLiteral("  （定    板）  "));
            EXPECT_NEAR(anchor(*stock, 6).y() - anchor(*kindLine, 6).y(), textHeight(9) + 57, 0.001);
        } else {
            EXPECT_TRUE(t.contains(QStringLiteral("       残材使用：する")));
        }
        EXPECT_EQ(t.contains(QStringLiteral("       定板使用：しない")), k.noSizes);
        EXPECT_EQ(t.contains(QStringLiteral("  （除外ｻｲｽﾞ）")), !k.oneExclusion);
        if (k.pages == 2) {
            EXPECT_NE(text(2, QString::fromUtf8(k.listTitle)), nullptr);
            EXPECT_NE(text(2, QStringLiteral("Page:  2")), nullptr);
            // With an empty mark the page has its title but no row numbered 1.
            if (*k.listMark)
                EXPECT_NE(text(2, QString::fromUtf8(k.listMark)), nullptr);
            else
                EXPECT_EQ(text(2, QStringLiteral("   1")), nullptr);
        }
    }
}

// c asks for remnant use with a trim of 10, but neither reaches the file, so they read back as
// "not used" and 0.
TEST_F(ModelInputPrintout, AFileWithoutTheRemnantBlockReadsAsNoRemnantUse)
{
    appState().RemnantOption = 0;   // written without the block
    writeConditions();
    appState().RemnantOption = 1;   // printed by an edition with remnants
    ASSERT_EQ(print(), 0);
    const QStringList t = texts(1);
    EXPECT_TRUE(t.contains(QStringLiteral("       残材使用：しない")));
    EXPECT_TRUE(t.contains(QStringLiteral("       縁取り寸法：0(mm)")));
    EXPECT_TRUE(t.contains(QStringLiteral("【 作 業 名 】 ")));   // PARAM1.TBL missing: the defaults
}

// Columns start at 3403, 5671, 7939 and 10207, and the right limit is 11339. An entry moves to the
// next line when its own width would carry it past that limit, so the number per line depends on
// the font.
TEST_F(ModelInputPrintout, TwentyStockSizesWrapBackToTheValueColumn)
{
    for (int i = 1; i <= 20; ++i)
        c.StockSizes[size_t(i)] = QStringLiteral("鋼板[%1*%2]").arg(1000 + i).arg(2000 + i);
    writeConditions();
    ASSERT_EQ(print(), 0);
    const double xV = 1418 + 1985, th = textHeight(9), right = 11906 - 567;
    // Position of the previous entry, from which the next one is judged.
    double x = 0, y = 0;
    int lines = 1;
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        const QString entry = QStringLiteral("(%1)鋼板[%2*%3]").arg(i).arg(1000 + i).arg(2000 + i);
        const Op* op = text(1, entry);
        ASSERT_NE(op, nullptr);
        const QPointF at = anchor(*op, 6);
        if (i == 1) {
            EXPECT_NEAR(at.x(), xV, 0.001);
        } else if (near(at.y(), y)) {
            EXPECT_NEAR(at.x(), x + 2268, 0.001);
        } else {
            ++lines;
            EXPECT_NEAR(at.x(), xV, 0.001);
            EXPECT_NEAR(at.y(), y + th + 57, 0.001);
            EXPECT_GT(x + 2268 + textWidth(9, entry), right);   // it would have passed the margin
        }
        EXPECT_LE(at.x() + textWidth(9, entry), right);
        x = at.x();
        y = at.y();
    }
    // Without at least one wrap the branch above would never have been tried.
    EXPECT_GT(lines, 1);
    // The next line steps from the last entry's line.
    expectText(1, QStringLiteral("       縁取り寸法：5(mm)"), 1418 + 397, y + th + 57, 6);
}

// With a height of 4000 only 2298 remain between the top and bottom margins, too little for the
// conditions. The exact page count depends on the font, so only a lower limit is checked.
TEST_F(ModelInputPrintout, OnAShortUserPaperTheConditionsRunOntoFurtherPagesAndTheListFollows)
{
    doc.setPaperWidth(11906);
    doc.setPaperHeight(4000);
    writeConditions();
    writeList(false, 2);
    ASSERT_EQ(print(), 0);
    const int pages = doc.PageCount();
    ASSERT_GT(pages, 3);
    const double bottom = 4000 - 851;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        // The number is padded to three places: page 1 gives "  1" and page 12 would give " 12".
        EXPECT_NE(text(p, QStringLiteral("Page:") + QStringLiteral("   %1").arg(p).right(3)), nullptr);
        // The last page holds the cut list, not conditions, and is left out of the margin check.
        if (p == pages)
            break;
        // The conditions pages: every line but a page's first ends above the bottom margin.
        const auto t = ops(p, Op::Text);
        ASSERT_GE(t.size(), 2u);
        // Starts at 2 to pass over the page number and the first line, which is exempt from the
        // limit.
        for (size_t i = 2; i < t.size(); ++i)
            EXPECT_LE(anchor(*t[i], 6).y(), bottom + 0.001) << t[i]->text.toStdString();
    }
    EXPECT_NE(text(pages, QStringLiteral("板取り入力データ")), nullptr);
    EXPECT_NE(text(pages, QStringLiteral("M-1")), nullptr);
    // The cutting direction comes near the end of the conditions, so it must stand on the page
    // just before the list.
    EXPECT_NE(text(pages - 1, QStringLiteral("  （切取方向）    ")), nullptr);
}

// Reads the text back with the external pdftotext, and is skipped where that tool is not
// installed. M-3 stands only in the cut list, so finding it shows that the second page reached the
// file too.
TEST_F(ModelInputPrintout, APdfOfTheAllInputPrintoutHasItsJapaneseTextExtractable)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    writeConditions();
    writeList(false, 3);
    ASSERT_EQ(print(), 0);
    const QString path = writePdfFile(doc, work(), QStringLiteral("all-input.pdf"));
    ASSERT_FALSE(path.isEmpty());
    const QString t = pdfText(path);
    for (const char* s : {"板取り入力データ", "【 作 業 名 】", "第一工場", "（定板種類）", "SS400[鋼板]", "残材使用：する",
                          "(1)鋼板[1219*2438]", "（除外ｻｲｽﾞ）", "切り板マーク", "M-3"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains(today())) << t.toStdString();
}

}  // namespace
