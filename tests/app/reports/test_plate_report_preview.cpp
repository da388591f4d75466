// The plate result report in the preview: opened for a plate model's results, it counts, draws
// and pages from the cover; a model that cannot print shows its box once and an empty preview.
#include <gtest/gtest.h>

#include "plate_result_report.h"
#include "report_preview_fixture.h"

using namespace reportfixture;

namespace {

class PlateReportPreview : public ReportPreviewFixture {
protected:
    PlateReportPreview() : ReportPreviewFixture("SS400[鋼板]", piece("A-1", "9", 1, 500, 300, 4, 0, 1), 0) {}
};

TEST_F(PlateReportPreview, AModelWithResultsPagesFromTheCover)
{
    SectionFiles s;
    s.name = "9";
    s.entries = {{1219, 2438, 32767, "SS400[1219*2438]"}};
    s.pieces = {piece("A-1", "9", 1, 500, 300, 4, 0, 1)};
    s.patterns = {pattern(1, 2, {1, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0, 0})};
    writeResults({s}, {0});
    frmAna3* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PreviewKind, 2);
    EXPECT_TRUE(boxes.shown.empty());
    PrintDocument& doc = f->document();
    ASSERT_EQ(doc.PageCount(), 3);   // cover, list page, one layout page
    EXPECT_TRUE(doc.dumpPage(3).contains("\"Page:  2/  2\""));
    EXPECT_TRUE(doc.dumpPage(3).contains("\"(1214*2433)\""));   // the conditions the preview read
    EXPECT_TRUE(doc.dumpPage(3).contains("\"×2枚\""));
    EXPECT_EQ(f->HScroll1->maximum(), 2);
}

TEST_F(PlateReportPreview, AModelWithoutResultsShowsTheBoxOnce)
{
    frmAna3* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, platereport::kNothingCutTitle);
    EXPECT_EQ(boxes.shown[0].text, platereport::kNothingCutText);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(f->document().PageCount(), 0);
}

}  // namespace
