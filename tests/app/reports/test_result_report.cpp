#include <gtest/gtest.h>

#include "report_fixture.h"
#include "result_report.h"

using namespace reportfixture;
using resultreport::pieceType;
using resultreport::stageCodes;

namespace {

LayoutRecord passOf(int pass, std::initializer_list<int16_t> codes, int16_t count)
{
    LayoutRecord r;
    int c = 0;
    for (int16_t code : codes)
        r.Placement[size_t(++c)][size_t(pass)] = code;
    r.Placement[0][size_t(pass)] = count;
    return r;
}

TEST(ResultReport, StageCodesSplitAPassAtEachZero)
{
    struct Case {
        const char* name;
        std::initializer_list<int16_t> codes;
        int16_t count;
        std::vector<std::vector<int16_t>> stages;   // stages 1 ... 5 without element 0
    };
    const Case cases[] = {
        {"one strip", {1, 2, -3}, 3, {{1, 2, -3}, {}, {}, {}, {}}},
        {"stages", {1, 0, 2, 2, 0, 0, 3}, 7, {{1}, {2, 2}, {}, {3}, {}}},
        {"past the fifth stage", {1, 0, 0, 0, 0, 5, 0, 6}, 8, {{1}, {}, {}, {}, {5}}},
        {"count shorter than the codes", {1, 2, 3}, 2, {{1, 2}, {}, {}, {}, {}}},
        {"negative count", {1, 2}, -4, {{}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int pass = 0; pass < 2; ++pass) {
            const resultreport::StageCodes g = stageCodes(passOf(pass, c.codes, c.count), pass);
            for (int stage = 1; stage <= 5; ++stage) {
                std::vector<int16_t> expected{0};
                expected.insert(expected.end(), c.stages[size_t(stage - 1)].begin(), c.stages[size_t(stage - 1)].end());
                EXPECT_EQ(g.codes[size_t(stage)], expected) << "pass " << pass << " stage " << stage;
            }
        }
    }
    // A count beyond the record's slots reads the slots there are.
    LayoutRecord full;
    full.Placement[0][0] = 32000;
    for (int c = 1; c < kPlacementSlots; ++c)
        full.Placement[size_t(c)][0] = 1;
    EXPECT_EQ(int(stageCodes(full, 0).codes[1].size()), kPlacementSlots);
}

TEST(ResultReport, PieceTypesOfStackedAndTurnedCodes)
{
    EXPECT_EQ(pieceType(3, 1000), 3);
    EXPECT_EQ(pieceType(-3, 1000), 3);
    EXPECT_EQ(pieceType(1003, 1000), 3);
    EXPECT_EQ(pieceType(-1003, 1000), 3);
    EXPECT_EQ(pieceType(1000, 1000), 1000);
}

class ResultReportFiles : public ReportFixture {};

// Both reports check every index of the result files before any page: a damaged file costs its
// reading, not pages for all that it claims. A drawing pass (which the preview makes only after
// a counting pass that printed, but the files may change in between) therefore starts no
// document, draws nothing and leaves the page count; the box is the damaged file's, also when
// the cut list is empty (whose box came after the list pages). A METDxPRM.OUT that ends before
// all the entries it announces is damaged too, also when the entry its pattern is cut from is
// whole: the lists would go over every entry it claims.
TEST_F(ResultReportFiles, ADamagedResultFileIsRefusedBeforeAnyPage)
{
    struct Case {
        const char* name;
        void (*print)(PreviewHost&, int16_t&);
        SectionFiles section;
        bool emptyCutList;
        int keptLines = 0;   // METDxPRM.OUT cut to its first lines (0: whole)
    };
    SectionFiles plates;
    plates.name = "9";
    plates.entries = {{1000, 500, 2, "R01[1000*500]"}};
    plates.pieces = {piece("A-1", "9", 1, 500, 300, 4, 0, 1)};
    plates.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {1, 2, 0})};   // type 2: past the piece file
    SectionFiles bars;
    bars.name = "3.2*60.5";
    bars.entries = {{6000, 0, 32767, "鋼管[6000]"}, {0, 0, 0, ""}};   // an entry the file lost
    bars.pieces = {piece("A-1", "3.2*60.5", 0, 2421, 0, 4, 0, 1)};
    bars.patterns = {pattern(2, 1, {1, 1, 1, 1, 1}, {1, 1})};
    // Sound patterns on entry 1 of two; the file is cut after entry 1 (n, name, weight, m and
    // its four lines).
    SectionFiles platesCut = plates;
    platesCut.entries = {{1000, 500, 2, "R01[1000*500]"}, {900, 500, 1, "R02[900*500]"}};
    platesCut.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0})};
    SectionFiles barsCut = bars;
    barsCut.entries = {{6000, 0, 32767, "鋼管[6000]"}, {5000, 0, 32767, "鋼管[5000]"}};
    barsCut.patterns = {pattern(1, 1, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0})};
    const Case cases[] = {
        {"plate", PrintPlateResult, plates, false},
        {"bar", PrintBarResult, bars, false},
        {"plate, empty cut list", PrintPlateResult, plates, true},
        {"bar, empty cut list", PrintBarResult, bars, true},
        {"plate, METDxPRM.OUT cut short", PrintPlateResult, platesCut, false, 8},
        {"bar, METDxPRM.OUT cut short", PrintBarResult, barsCut, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(modelFolder()).removeRecursively();
        QDir().mkpath(modelFolder());
        writeTitle("T", "C");
        writeCutList(c.emptyCutList ? std::vector<CutPieceRecord>{} : c.section.pieces);
        writeResults({c.section}, {0, 0});
        if (c.keptLines > 0) {
            const QString params = modelFolder() + resultparamfile::FileName;
            const QList<QByteArray> lines = testsupport::readFile(params).split('\n');
            ASSERT_GT(lines.size(), c.keptLines + 1);
            ASSERT_TRUE(testsupport::writeFile(params, lines.mid(0, c.keptLines).join('\n') + '\n'));
        }
        for (const int16_t before : {int16_t(0), int16_t(9)}) {
            PrintDocument document;
            observer.messages.clear();
            PreviewHost host{document, conditions, {}, {}, &observer};
            int16_t pages = before;
            c.print(host, pages);
            EXPECT_EQ(observer.lines(), QStringList{resultreport::kBadFileTitle + "|" + resultreport::kCannotPrintText})
                << "pages " << before;
            EXPECT_EQ(pages, before);
            EXPECT_EQ(document.PageCount(), 0) << "pages " << before;
            EXPECT_FALSE(document.isDocumentOpen());
        }
    }
}

}  // namespace
