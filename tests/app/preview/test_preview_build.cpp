/*
 * Exercises the steps that build a print preview: choosing the preview kind, copying printer
 * settings to the document, running the printout of a kind, naming the print job, and working out
 * zoom and page range. The dispatch tests put callbacks into previewPrintouts(), call
 * buildDocument and then read the pages and name from the same document that the host hands to
 * those callbacks. Application state, margins and printouts are reached through global functions,
 * so what one test leaves there could reach the next; hence the resets.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "drawing_primitives.h"
#include "preview_build.h"
#include "print_document.h"

#include <vector>

namespace {

TEST(PreviewBuild, PreviewKindIsThePrintKindOrTheResultReportOfTheModelKind)
{
    struct Case { int16_t printKind; int16_t modelKind; int16_t previewKind; };
    // Print kinds 10 to 15, 20 and 30 pass through whatever the model kind is. The others here (0,
    // 7, 16, -1) are decided by the model kind alone: 1 gives 3, while 0 and 5 give 2.
    const Case cases[] = {
        {0, 0, 2}, {0, 1, 3}, {7, 1, 3}, {7, 5, 2}, {16, 0, 2}, {-1, 1, 3},
        {10, 1, 10}, {11, 0, 11}, {12, 0, 12}, {13, 1, 13}, {14, 0, 14}, {15, 0, 15},
        {20, 1, 20}, {30, 0, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewKindFor(c.printKind, c.modelKind), c.previewKind) << c.printKind << "/" << c.modelKind;
}

TEST(PreviewBuild, PrinterSettingsGoOnTheDocumentAndTheMarginsFollowItsOrientation)
{
    resetApplicationState();
    ApplicationState& s = appState();
    s.PrnDeviceName = QStringLiteral("Laser");
    s.PrnPaperSize = 8;
    s.PrnLandscape = 2;
    s.PrnColorMode = 1;
    PrintDocument doc;
    // Starts at -1, which no orientation here uses, so a callback that never ran would fail the
    // check for 0.
    int orientationSeen = -1;
    applyPrinterSettings(doc, [&] { orientationSeen = doc.Orientation(); });
    EXPECT_EQ(orientationSeen, 0);  // events run just before the orientation is set
    EXPECT_EQ(doc.Device(), QStringLiteral("Laser"));
    EXPECT_EQ(doc.PaperSize(), 8);
    EXPECT_EQ(doc.Orientation(), 1);
    EXPECT_EQ(doc.ColorMode(), 1);
    // The margins turn with the page: 851 twips (15 mm) on the left and 1418 (25 mm) on top here,
    // while orientation 0 below has the 1418 on the left.
    EXPECT_EQ(pageMargins().PageMarginLeft, 851);
    EXPECT_EQ(pageMargins().PageMarginTop, 1418);

    s.PrnLandscape = 0;
    // The same document is used again, so its orientation has to go back from 1 to 0. The callback
    // can be left out.
    applyPrinterSettings(doc);
    EXPECT_EQ(doc.Orientation(), 0);
    EXPECT_EQ(pageMargins().PageMarginLeft, 1418);
    EXPECT_EQ(pageMargins().PageMarginRight, 567);
    resetApplicationState();
}

// A small result report: a cover and `listPages` pages numbered "Page: j/total".
struct TestReport {
    int listPages = 4;
    // The value of pages at the start of each call: 0 for the counting pass, the total for the
    // drawing pass.
    std::vector<int16_t> calls;
    std::vector<bool> documentOpenAtStart;

    void operator()(PreviewHost& host, int16_t& pages)
    {
        // Recorded first, because the end of the call overwrites pages.
        calls.push_back(pages);
        PrintDocument& prn = host.Printer1;
        documentOpenAtStart.push_back(prn.isDocumentOpen());
        // Both passes run the same loop, so the count cannot differ from what is drawn. Counting
        // only skips StartDoc, NewPage, the page number and EndDoc.
        const bool drawing = pages > 0;
        if (drawing)
            prn.StartDoc();
        prn.setFontSize(18);
        // Printed before the first NewPage, so the cover is page 1 and list page 1 lands on
        // document page 2.
        PrnText(prn, 5000, 8000, QStringLiteral("板 取 り 結 果"), 0, 6, 0);
        int16_t j = 0;
        double l = 0, t = 0, r = 0, b = 0;
        for (int k = 0; k < listPages; ++k) {
            if (drawing)
                prn.NewPage();
            PrnPageFrame(prn, QStringLiteral("板取り結果リスト"), l, t, r, b, pages);
            ++j;
            if (drawing)
                PrintPageNumber(prn, j, pages, r, t);
            prn.setFontSize(9);
            PrnText(prn, l + MmToTwips(7), t + MmToTwips(10), QStringLiteral("作 業 名"), 0, 6, 0);
        }
        if (drawing)
            prn.EndDoc();
        // The count goes back through the reference: 0 comes in and 4 goes out, then 4 comes in as
        // the total behind "Page:  1/  4".
        pages = j;
    }
};

class PreviewBuildDispatch : public ::testing::Test {
protected:
    void SetUp() override { SetPageMargins(0); }
    // The callbacks capture locals of the test by reference, so they must not outlive it.
    void TearDown() override { previewPrintouts() = PreviewPrintouts(); }
    PrintDocument doc;
    CuttingConditions conditions;
    // Members are initialised in the order of their declaration, so doc and conditions have to
    // stand above host.
    PreviewHost host{doc, conditions, {}, {}};
};

TEST_F(PreviewBuildDispatch, ResultReportsCountFirstThenDrawWithTheTotal)
{
    TestReport plate, bar;
    bar.listPages = 2;
    // Captures the report by reference, since calls recorded in a copy would not show up in
    // plate.calls.
    previewPrintouts().PrintPlateResult = [&](PreviewHost& h, int16_t& p) { plate(h, p); };
    previewPrintouts().PrintBarResult = [&](PreviewHost& h, int16_t& p) { bar(h, p); };

    EXPECT_EQ(buildDocument(2, host), BuildResult::Built);
    EXPECT_EQ(plate.calls, (std::vector<int16_t>{0, 4}));
    EXPECT_EQ(plate.documentOpenAtStart, (std::vector<bool>{false, false}));
    EXPECT_TRUE(bar.calls.empty());
    ASSERT_EQ(doc.PageCount(), 5);   // the cover and four list pages
    EXPECT_TRUE(doc.dumpPage(1).contains(QStringLiteral("\"板 取 り 結 果\"")));
    EXPECT_FALSE(doc.dumpPage(1).contains(QStringLiteral("Page:")));
    EXPECT_TRUE(doc.dumpPage(2).contains(QStringLiteral("\"Page:  1/  4\"")));
    EXPECT_TRUE(doc.dumpPage(5).contains(QStringLiteral("\"Page:  4/  4\"")));

    EXPECT_EQ(buildDocument(3, host), BuildResult::Built);
    EXPECT_EQ(bar.calls, (std::vector<int16_t>{0, 2}));
    // The cover and two list pages. The five pages of the earlier build are replaced, not added
    // to.
    EXPECT_EQ(doc.PageCount(), 3);
}

TEST_F(PreviewBuildDispatch, ACountingPassWithoutPagesLeavesAnEmptyDocument)
{
    TestReport full;
    previewPrintouts().PrintPlateResult = [&](PreviewHost& h, int16_t& p) { full(h, p); };
    // Fills the document first, so that the page count of 0 further down proves it was emptied.
    buildDocument(2, host);
    ASSERT_EQ(doc.PageCount(), 5);

    // A report that stops on its message in the counting pass: pages stays 0, no drawing pass.
    int calls = 0;
    previewPrintouts().PrintPlateResult = [&](PreviewHost&, int16_t&) { ++calls; };
    EXPECT_EQ(buildDocument(2, host), BuildResult::Built);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc.PageCount(), 0);   // the earlier document is gone
    // With no pages the range closes to 0..0 instead of ending at -1.
    const PageScrollRange r = pageScrollRange(2, doc.PageCount());
    EXPECT_EQ(r.minimum, 0);
    EXPECT_EQ(r.maximum, 0);
    EXPECT_EQ(r.value, 0);
}

TEST_F(PreviewBuildDispatch, EachKindCallsItsPrintoutAndModelInputMayStopTheBuild)
{
    std::vector<QString> called;
    // The returned callback keeps the name by value but the list by reference, as it runs after
    // note has returned.
    auto note = [&](const char* name) { return [&called, name](PreviewHost&) { called.push_back(QString::fromLatin1(name)); }; };
    PreviewPrintouts& p = previewPrintouts();
    p.PrintStockTypeTable = note("10");
    p.PrintPlateSizeTable = note("11");
    p.PrintRemnantRegistry = note("12");
    p.PreviewPlateInput = note("13");
    p.PreviewBarInput = note("14");
    p.PreviewFrameInput = note("15");
    p.PrintRemnantStockList = note("30");
    for (int16_t kind : {10, 11, 12, 13, 14, 15, 30})
        EXPECT_EQ(buildDocument(kind, host), BuildResult::Built);
    // Comparing the whole list proves the order, and that no kind ran a second printout.
    EXPECT_EQ(called, (std::vector<QString>{"10", "11", "12", "13", "14", "15", "30"}));

    int16_t answer = 0;
    // Reads answer at the time of the call, so changing the variable changes the next build: 0
    // lets it finish, -1 stops it.
    p.PrintModelInput = [&](PreviewHost&, int16_t& result) { result = answer; };
    EXPECT_EQ(buildDocument(20, host), BuildResult::Built);
    answer = -1;
    EXPECT_EQ(buildDocument(20, host), BuildResult::Stopped);

    // A kind whose printout is not there yet builds an empty preview.
    previewPrintouts() = PreviewPrintouts();
    for (int16_t kind : {2, 3, 10, 20})
        EXPECT_EQ(buildDocument(kind, host), BuildResult::Built);
    EXPECT_EQ(doc.PageCount(), 0);
}

TEST_F(PreviewBuildDispatch, EachBuildNamesItsPrintJobsAfterThePrintoutAndWhatItBelongsTo)
{
    resetApplicationState();
    ApplicationState& s = appState();
    struct Case { int16_t kind; int16_t modelKind; const char* project; const char* model; const char* name; };
    // Kinds 10 and 11 carry neither project nor model, kind 12 only the project, the others both.
    // Kind 20 takes its title from the model kind. With both names empty, the title stands without
    // a trailing blank.
    const Case cases[] = {
        {2, 0, "P.ITA", "M1.MDL", "VOKT - 板取り結果リスト P.ITA/M1.MDL"},
        {3, 1, "P.ITA", "M1.MDL", "VOKT - 棒取り結果リスト P.ITA/M1.MDL"},
        {10, 0, "P.ITA", "M1.MDL", "VOKT - 定板種別定義"},
        {11, 0, "P.ITA", "", "VOKT - 定板サイズ定義"},
        {12, 0, "P.ITA", "M1.MDL", "VOKT - 残材登録データ P.ITA"},
        {13, 0, "P.ITA", "M1.MDL", "VOKT - 板取り入力データ P.ITA/M1.MDL"},
        {14, 1, "P.ITA", "M1.MDL", "VOKT - 棒取り入力データ P.ITA/M1.MDL"},
        {15, 1, "P.ITA", "M1.MDL", "VOKT - 窓枠取り入力データ P.ITA/M1.MDL"},
        {20, 0, "P.ITA", "M1.MDL", "VOKT - 板取り入力データ P.ITA/M1.MDL"},
        {20, 1, "P.ITA", "M1.MDL", "VOKT - 棒取り入力データ P.ITA/M1.MDL"},
        {30, 0, "P.ITA", "M1.MDL", "VOKT - 残材の残り一覧表 P.ITA/M1.MDL"},
        {13, 0, "", "", "VOKT - 板取り入力データ"},
    };
    for (const Case& c : cases) {
        s.ModelKind = c.modelKind;
        s.ProjectName = QString::fromUtf8(c.project);
        s.ModelName = QString::fromUtf8(c.model);
        // Cleared so that each case shows the name its own build set. This test registers no
        // printouts, so the name does not depend on one.
        doc.setDocName(QString());
        buildDocument(c.kind, host);
        EXPECT_EQ(doc.DocName(), QString::fromUtf8(c.name)) << c.kind;
    }
    resetApplicationState();
}

TEST(PreviewBuild, FitZoomTakesTheSmallerOfTheWholeRatios)
{
    struct Case { double vw, vh, pw, ph; int zoom; };
    // Zoom is a percentage cut to a whole number: 6000/12000 is 50 and 4000/16000 is 25, so 25
    // wins. In the third case 100.8 across and 95.02 down give 95.
    const Case cases[] = {
        {6000, 4000, 12000, 16000, 25},
        {4365, 3645, 11906, 16838, 21},   // 36.66 across, 21.64 down
        {12000, 16000, 11906, 16838, 95},
        {11906, 16838, 11906, 16838, 100},
        {6000, 4000, 0, 16000, 0},        // a page of no size gives no zoom instead of a fault
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitZoom(c.vw, c.vh, c.pw, c.ph), c.zoom) << c.vw << "x" << c.vh;
}

TEST(PreviewBuild, PageScrollRangeCountsTheCoverAsPageZeroOfAResultReport)
{
    struct Case { int16_t kind; int pages; int min, max, value; };
    // Kinds 2 and 3 run from 0 to pages - 1, so 5 pages give 0..4. The others run from 1 to pages,
    // and never below 1..1 even with no pages.
    const Case cases[] = {
        {2, 5, 0, 4, 0}, {3, 1, 0, 0, 0}, {2, 0, 0, 0, 0},
        {10, 3, 1, 3, 1}, {20, 1, 1, 1, 1}, {30, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const PageScrollRange r = pageScrollRange(c.kind, c.pages);
        EXPECT_EQ(r.minimum, c.min) << c.kind << "/" << c.pages;
        EXPECT_EQ(r.maximum, c.max) << c.kind << "/" << c.pages;
        EXPECT_EQ(r.value, c.value) << c.kind << "/" << c.pages;
    }
    // Document pages count from 1: in a range starting at 0, value 4 is page 5; in one starting at
    // 1, value 3 is page 3.
    EXPECT_EQ(pageForScrollValue(0, 4), 5);
    EXPECT_EQ(pageForScrollValue(1, 3), 3);
}

}  // namespace
