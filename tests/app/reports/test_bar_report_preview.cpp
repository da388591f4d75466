// The bar result report in the preview: opened for a bar model's results, it counts, draws
// and pages from the cover; a damaged result file shows its box once and an empty preview.
#include <gtest/gtest.h>

#include "bar_result_report.h"
#include "report_preview_fixture.h"

using namespace reportfixture;

namespace {

class BarReportPreview : public ReportPreviewFixture {
protected:
    BarReportPreview() : ReportPreviewFixture("STK400[鋼管]", piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1), 1) {}
    static SectionFiles pipes()
    {
        SectionFiles s;
        s.name = "3.2*60.5";
        s.entries = {{6000, 0, 32767, "鋼管[6000]"}};
        s.pieces = {piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1)};
        s.patterns = {pattern(1, 2, {1, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0, 0})};
        return s;
    }
};

TEST_F(BarReportPreview, ABarModelWithResultsPagesFromTheCover)
{
    writeResults({pipes()}, {0});
    frmAna3* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PreviewKind, 3);
    EXPECT_TRUE(boxes.shown.empty());
    PrintDocument& doc = f->document();
    ASSERT_EQ(doc.PageCount(), 3);   // cover, list page, one layout page
    EXPECT_TRUE(doc.dumpPage(1).contains("\"棒 取 り 結 果\""));
    EXPECT_TRUE(doc.dumpPage(3).contains("\"Page:  2/  2\""));
    EXPECT_TRUE(doc.dumpPage(3).contains("\"(5995)\""));   // the conditions the preview read
    EXPECT_TRUE(doc.dumpPage(3).contains("\"×2本\""));
    EXPECT_EQ(f->HScroll1->maximum(), 2);
}

TEST_F(BarReportPreview, ADamagedResultFileShowsItsBoxOnceAndAnEmptyPreview)
{
    SectionFiles s = pipes();
    s.patterns[0].Placement[2][0] = 7;   // a piece type the piece file does not hold
    writeResults({s}, {0});
    frmAna3* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, barreport::kBadFileTitle);
    EXPECT_EQ(boxes.shown[0].text, barreport::kBadFileText);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(f->document().PageCount(), 0);
}

}  // namespace
