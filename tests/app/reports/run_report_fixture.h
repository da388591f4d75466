#pragma once
// The report fixture for models cut by the program's own run: the run driver runs the
// prepared model as the run window runs it, what it wrote is read back with the files' own
// readers, and the report is built from VOKT.INI as the preview builds it. Each report's test
// prepares its model and checks its own pages.

#include <QFile>
#include <algorithm>
#include <map>
#include <vector>

#include "../optimiser/recording_optimiser_observer.h"
#include "report_fixture.h"
#include "run_drivers.h"

namespace reportfixture {

// METDxPRM.OUT and the cut list as a run left them.
struct RunResult {
    int16_t n = 0;   // sections 1 ... n
    int16_t k = 0;   // remaining counts 1 ... k
    int16_t listCount = 0;
    std::vector<CuttingSection> sections;
    std::vector<int16_t> remaining;
    std::vector<CutPieceRecord> list;
};

// A layout page of the report: a pattern of a section and the stock entry it is cut from.
struct LayoutPage {
    int section;
    int entry;
    LayoutRecord record;
};

// What the report shows of a run: the sections with a piece file and a layout file, their
// patterns in order of stock entry and, within an entry, of the file.
struct ShownLayouts {
    std::vector<LayoutPage> pages;
    std::map<int, LayoutFile> layouts;
    std::map<int, std::vector<CutPieceRecord>> pieceFiles;
};

// The piece types of a pattern in order of first appearance, how often each is placed, and
// how many pieces are placed in all.
struct PatternTypes {
    std::vector<int> types;
    std::vector<int> counts;
    int codes = 0;
};

class RunReportFixture : public ReportFixture {
protected:
    // Runs the prepared model on two threads; the run window is warned of nothing.
    static void runModel()
    {
        RecordingOptimiserObserver runWindow;
        ASSERT_TRUE(runPreparedModel(&runWindow, 2));
        ASSERT_TRUE(runWindow.warnings.isEmpty()) << runWindow.warnings.join('\n').toStdString();
    }

    static RunResult readRunResult()
    {
        RunResult r;
        ReadWriteResultParams(0, r.n, r.sections, r.k, r.remaining);
        ReadWriteCutList(0, r.listCount, r.list);
        return r;
    }

    // The layouts of sections 1 ... n the report shows; every piece file holds pieces.
    void readShownLayouts(int n, ShownLayouts& shown) const
    {
        for (int i = 1; i <= n; ++i) {
            LayoutFile f;
            if (!QFile::exists(resultPieceFilePath(modelFolder(), i)) || !f.read(modelFolder(), i))
                continue;
            int16_t count = 0;
            ReadWriteResultPieces(0, resultPieceFilePath(modelFolder(), i), count, shown.pieceFiles[i]);
            ASSERT_GT(count, 0) << i;
            for (int e = 1; e <= f.header.entryCount(); ++e)
                for (const LayoutRecord& r : f.records)
                    if (r.StockIndex == e)
                        shown.pages.push_back({i, e, r});
            shown.layouts[i] = f;
        }
    }

    // The report as the preview builds it (preview kind 2 the plate report, 3 the bar report):
    // the model named by VOKT.INI alone, the conditions as the preview reads them; no message.
    void buildFromIni(int16_t previewKind)
    {
        appState().ProjectName.clear();
        appState().ModelName.clear();
        ReadWriteCuttingConditions(0, conditions);
        build(previewKind);
        ASSERT_TRUE(observer.messages.empty()) << observer.lines().join('\n').toStdString();
    }

    // The types of a pattern over its first passes; a pass has at most five stages.
    static void typesOf(const LayoutRecord& record, int passes, PatternTypes& out)
    {
        for (int pass = 0; pass < passes; ++pass) {
            int stage = 1;
            for (int c = 1; c <= record.Placement[0][size_t(pass)]; ++c) {
                const PlacementCode code = PlacementCode::decode(record.Placement[size_t(c)][size_t(pass)], 10000);
                if (code.stageEnd) {
                    ++stage;
                    continue;
                }
                ASSERT_LE(stage, 5);
                ++out.codes;
                const auto it = std::find(out.types.begin(), out.types.end(), code.type);
                if (it == out.types.end()) {
                    out.types.push_back(code.type);
                    out.counts.push_back(1);
                } else {
                    ++out.counts[size_t(it - out.types.begin())];
                }
            }
        }
    }

    // The sheets (bars) the patterns shown are cut on add up to each layout header's total and
    // to its count of each stock entry.
    static void expectRepeatsAddUp(const ShownLayouts& shown)
    {
        std::map<int, int> ofSection;
        std::map<std::pair<int, int>, int> ofEntry;
        for (const LayoutPage& page : shown.pages) {
            ofSection[page.section] += page.record.RepeatCount;
            ofEntry[std::make_pair(page.section, page.entry)] += page.record.RepeatCount;
        }
        for (const auto& [i, f] : shown.layouts) {
            EXPECT_EQ(ofSection[i], f.header.SheetTotal) << i;
            for (int e = 1; e <= f.header.entryCount(); ++e)
                EXPECT_EQ(ofEntry[std::make_pair(i, e)], f.header.SheetsUsed[size_t(e)]) << i << " " << e;
        }
    }
};

}  // namespace reportfixture
