// The plate section optimiser: the product against the plain reference on a seeded corpus,
// and the behaviours at its edges (repetition, remnants, sheets that place nothing, the code
// limit, batch runs).
#include "plate_corpus.h"
#include "plate_sections.h"
#include "layout_file.h"
#include "recording_optimiser_observer.h"
#include "result_piece_file.h"
#include "app_state.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

using testsupport::TempDir;

namespace {

// ---------------------------------------------------------------------------------------------
// The corpus: 300 instances in six groups (ctest runs the groups side by side).

class PlateCorpus : public ::testing::TestWithParam<int> {};

TEST_P(PlateCorpus, ProductLeavesWhatTheReferenceLeaves)
{
    const int group = GetParam();
    int aborted = 0, nothingPlaced = 0, repeated = 0, remnant = 0, withFiles = 0;
    for (uint32_t seed = uint32_t(group) * 50; seed < uint32_t(group + 1) * 50; ++seed) {
        const PlateInstance in = corpusInstance(seed);
        TempDir a, b;
        const PlateRunOutput ref = runPlateInstance(in, a.path(), PlateImplementation::Reference);
        const PlateRunOutput fast = runPlateInstance(in, b.path(), PlateImplementation::Product,
                                                     1 + int(seed % 5));
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(fast.files.size(), ref.files.size());
        for (const auto& [name, bytes] : ref.files) {
            ASSERT_TRUE(fast.files.count(name)) << name.toStdString();
            ASSERT_TRUE(fast.files.at(name) == bytes) << name.toStdString();
        }
        EXPECT_EQ(fast.counts, ref.counts);
        EXPECT_EQ(fast.entryCounts, ref.entryCounts);
        EXPECT_EQ(fast.warnings, ref.warnings);
        EXPECT_GT(fast.eventsLetRun, 0);
        EXPECT_EQ(fast.stats.layouts, ref.stats.layouts);
        EXPECT_EQ(fast.stats.sheets, ref.stats.sheets);

        for (const QString& w : ref.warnings) {
            aborted += w.contains("限度");
            nothingPlaced += w.contains("あいません");
        }
        remnant += in.passFlag == 1;
        for (const auto& [name, bytes] : ref.files) {
            if (!name.startsWith("METSxN") || bytes.size() < 2 * kLayoutRecordSize)
                continue;
            ++withFiles;
            LayoutFile f;
            f.parse(bytes, 10000);
            for (const LayoutRecord& rec : f.records) {
                repeated += rec.RepeatCount > 1;
                // Codes beyond a pass's count are zeros, and a leftover pass that accepted
                // nothing keeps a plan of zeros.
                for (int p = 0; p < 2; ++p) {
                    for (int c = rec.Placement[0][p] + 1; c < kPlacementSlots; ++c) {
                        ASSERT_EQ(rec.Placement[c][p], 0);
                    }
                }
                if (rec.Placement[0][1] == 0) {
                    for (int st = 0; st < 5; ++st) {
                        ASSERT_EQ(rec.StripPlan[st][1], 0);
                    }
                }
            }
        }
    }
    // Every group reaches the paths the corpus is made for (batch runs hide some warnings).
    EXPECT_GT(withFiles, 20);
    EXPECT_GT(repeated, 0);
    EXPECT_GT(remnant, 5);
    EXPECT_GT(aborted, 0);
    EXPECT_GT(nothingPlaced, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlateCorpus, ::testing::Range(0, 6));

// ---------------------------------------------------------------------------------------------

PlateInstance oneSection(int16_t passFlag, std::vector<StockEntry> entries)
{
    PlateInstance in;
    in.passFlag = passFlag;
    in.conditions.Direction = "自由";
    CuttingSection s;
    s.Name = "9";
    for (const StockEntry& e : entries)
        s.addEntry(e);
    in.sections.push_back(s);
    in.last = 1;
    return in;
}

StockEntry entry(float x, float y, int16_t count)
{
    StockEntry e;
    e.X = x;
    e.Y = y;
    e.Count = count;
    e.Label = "E";
    return e;
}

LayoutFile layoutOf(const PlateRunOutput& out, int section)
{
    LayoutFile f;
    f.parse(out.files.at("METSxN" + QString::number(section) + ".OUT"), 10000);
    return f;
}

std::vector<CutPieceRecord> piecesOf(const PlateRunOutput& out, int section, const QString& root)
{
    const QString path = root + "/pieces.OUT";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(out.files.at("METDxN" + QString::number(section) + ".OUT"));
    f.close();
    int16_t count = 0;
    std::vector<CutPieceRecord> records;
    ReadWriteResultPieces(0, path, count, records);
    return records;
}

// Runs the product and the reference and expects the same; returns the product's output.
PlateRunOutput runBoth(const PlateInstance& in, const QString& root)
{
    const PlateRunOutput ref = runPlateInstance(in, root + "/ref", PlateImplementation::Reference);
    const PlateRunOutput out = runPlateInstance(in, root + "/fast", PlateImplementation::Product, 3);
    EXPECT_TRUE(out == ref);
    return out;
}

TEST(PlateSections, EqualAreasPutTheLargerYFirst)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {entry(1000, 1000, 32767)});
    in.cut.push_back(pieceRecord("A", "9", 1, 400, 100, 1, 1));
    in.cut.push_back(pieceRecord("B", "9", 1, 100, 400, 1, 2));
    const PlateRunOutput out = runBoth(in, dir.path());
    const auto pieces = piecesOf(out, 1, dir.path());
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].RowNumber, 2);
    EXPECT_EQ(pieces[2].RowNumber, 1);
    EXPECT_EQ(layoutOf(out, 1).records.at(0).Placement[1][0], 1);   // type 1 heads stage 1
}

TEST(PlateSections, EqualYieldsAreDecidedByTheStripEndAndLeftoverKeys)
{
    // One piece of 400 by 300 on two equal sheets of 1000 by 500: every plan that places it
    // yields 24 %. By the first choice (strip end, leftover area, in tenths²):
    //   c1 = 1: 18e6, 20e6   c1 = 2: 28e6, 10e6   c1 = 3: 3e6, 35e6   c1 = 4: 8e6, 30e6.
    // On entry 1: (1,1,1,1,1) is better than nothing; (1,1,1,1,2) ties and wins on the third
    // key (its leftover 20e6 beats the strip-end key 18e6); (2,1,1,1,1) on the strip end;
    // (3,1,1,1,1) on the leftover; (3,1,1,1,2) on the leftover against the strip-end key again.
    // Entry 2 starts with keys of 0, so the same yield takes over there by the same steps.
    TempDir dir;
    PlateInstance in = oneSection(0, {entry(1000, 500, 32767), entry(1000, 500, 32767)});
    in.cut.push_back(pieceRecord("A", "9", 1, 400, 300, 1, 1));
    const PlateRunOutput out = runBoth(in, dir.path());
    const LayoutFile f = layoutOf(out, 1);
    ASSERT_EQ(f.records.size(), 1u);
    const LayoutRecord& r = f.records[0];
    EXPECT_EQ(r.StockIndex, 2);
    const std::array<int16_t, 5> plan = {r.StripPlan[0][0], r.StripPlan[1][0], r.StripPlan[2][0],
                                         r.StripPlan[3][0], r.StripPlan[4][0]};
    EXPECT_EQ(plan, (std::array<int16_t, 5>{3, 1, 1, 1, 2}));
    EXPECT_EQ(r.Yield[0], 24.0f);
    EXPECT_EQ(r.Placement[0][0], 6);
    EXPECT_EQ(r.Placement[1][0], 1);
    EXPECT_EQ(r.Placement[0][1], 0);   // nothing is left for the leftover pass
    EXPECT_EQ(f.header.SheetsUsed, (std::vector<int16_t>{0, 0, 1}));
}

TEST(PlateSections, EntriesNarrowerThanTheTrimPlaceNothing)
{
    // Trim 5: the first entry's width rounds to 0 (skipped), the second's is negative (its
    // plans place nothing); the pieces go to the third.
    TempDir dir;
    PlateInstance in = oneSection(1, {entry(5.04f, 800, 2), entry(3, 900, 2), entry(600, 400, 2)});
    in.conditions.RemnantTrim = 5;
    in.cut.push_back(pieceRecord("A", "9", 1, 200, 100, 3, 1));
    in.cut.push_back(pieceRecord("B", "9", 2, 50, 50, 2, 2));
    const PlateRunOutput out = runBoth(in, dir.path());
    const LayoutFile f = layoutOf(out, 1);
    ASSERT_FALSE(f.records.empty());
    for (const LayoutRecord& r : f.records)
        EXPECT_EQ(r.StockIndex, 3);
    EXPECT_EQ(out.counts, (std::vector<int16_t>{0, 0}));
}

TEST(PlateSections, PatternsRepeatAsFarAsQuantitiesAndSheetsAllow)
{
    struct Case {
        const char* name;
        int16_t passFlag;
        int16_t onHand;
        int16_t repeat;
        size_t patterns;
        int16_t left;
        int16_t entryLeft;
        int16_t sheets;
    };
    // Two pieces of 400 by 500 fill a 1000 by 500 sheet; 7 are to be cut.
    const Case cases[] = {
        {"standard: 1 + floor(5 / 2) sheets, then one for the last piece", 0, 32767, 3, 2, 0,
         32767 - 4, 4},
        {"remnant with 2 sheets: 2 sheets, 3 pieces left", 1, 2, 2, 1, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlateInstance in = oneSection(c.passFlag, {entry(1000, 500, c.onHand)});
        in.cut.push_back(pieceRecord("A", "9", 1, 400, 500, 7, 1));
        const PlateRunOutput out = runBoth(in, dir.path());
        const LayoutFile f = layoutOf(out, 1);
        ASSERT_EQ(f.records.size(), c.patterns);
        EXPECT_EQ(f.records[0].RepeatCount, c.repeat);
        EXPECT_EQ(f.records[0].Placement[0][0], 7);   // 1, 1, 0 and four stage ends
        EXPECT_EQ(f.records[0].Placement[0][1], 0);   // nothing for the leftover pass
        EXPECT_EQ(f.records[0].RemnantPass, c.passFlag);
        EXPECT_EQ(f.header.SheetTotal, c.sheets);
        EXPECT_EQ(out.counts[0], c.left);
        EXPECT_EQ(out.entryCounts[0][0], c.entryLeft);
    }
}

TEST(PlateSections, RemnantPassWithdrawsPiecesNoRemnantCanTakeAndKeepsRequiredCounts)
{
    TempDir dir;
    // A piece that only fits the large remnant, which is used up by the first pattern.
    PlateInstance in = oneSection(1, {entry(1000, 1000, 1), entry(300, 300, 5)});
    in.cut.push_back(pieceRecord("Big", "9", 1, 900, 900, 3, 1));
    in.cut.push_back(pieceRecord("Small", "9", 1, 100, 100, 2, 2));
    const PlateRunOutput out = runBoth(in, dir.path());
    EXPECT_EQ(out.counts[0], 2);        // handed to the standard pass
    EXPECT_EQ(out.counts[1], 0);
    EXPECT_EQ(out.entryCounts[0][0], 0);
    const auto pieces = piecesOf(out, 1, dir.path() + "/fast");
    EXPECT_EQ(pieces[1].Count, 3);      // the required quantity, not what is left
    EXPECT_EQ(pieces[1].FitClass, 0);
}

TEST(PlateSections, StandardSheetPlacingNothing)
{
    // A piece fits the stock without the margin but not with it.
    struct Case {
        const char* name;
        bool earlierPattern;
        bool batch;
    };
    const Case cases[] = {
        {"first sheet: the section leaves no files", false, false},
        {"after a pattern: the pattern is kept, the section ends with its header", true, false},
        {"in a batch no message is shown", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlateInstance in = oneSection(0, {entry(1000, 1000, 32767)});
        in.conditions.PieceMargin = 5;
        in.batch = c.batch;
        int16_t row = 0;
        if (c.earlierPattern)
            in.cut.push_back(pieceRecord("A", "9", 1, 900, 900, 1, ++row));
        in.cut.push_back(pieceRecord("Long", "9", 1, 998, 100, 2, ++row));
        in.cut.push_back(pieceRecord("S", "9", 1, 50, 50, 1, ++row));
        const PlateRunOutput out = runBoth(in, dir.path());
        EXPECT_EQ(out.warnings, c.batch ? QStringList()
                                        : QStringList{"板取り 実行エラー: 定板と切り板があいません。"});
        EXPECT_EQ(out.counts[row - 2], 2);   // the long piece stays to be cut
        if (!c.earlierPattern) {
            EXPECT_TRUE(out.files.empty());
            EXPECT_EQ(out.counts[row - 1], 1);
            continue;
        }
        const LayoutFile f = layoutOf(out, 1);
        ASSERT_EQ(f.records.size(), 1u);
        EXPECT_EQ(f.header.LayoutCount, 1);
        EXPECT_EQ(f.header.SheetTotal, 1);
        EXPECT_EQ(f.header.SheetsUsed, (std::vector<int16_t>{0, 1}));
        EXPECT_EQ(out.counts[0], 0);
        EXPECT_TRUE(out.files.count("METDxN1.OUT"));
    }
}

TEST(PlateSections, CodeLimitEndsThePassKeepsWrittenPatternsAndRemovesFilesNotReached)
{
    // Sheet after sheet of whole-sheet pieces comes first (none: the limit is passed on the
    // first sheet); then a tall head and tiny pieces in columns beside it: far more than 3000
    // codes.
    struct Case {
        int16_t wholeSheets;
    };
    for (const Case& c : {Case{0}, Case{1}, Case{3}}) {
        SCOPED_TRACE(c.wholeSheets);
        TempDir dir;
        PlateInstance in = oneSection(0, {entry(1000, 1000, 32767)});
        in.sections.push_back(in.sections[1]);
        in.sections[2].Name = "12";
        in.last = 2;
        int16_t row = 0;
        if (c.wholeSheets > 0)
            in.cut.push_back(pieceRecord("Whole", "9", 1, 1000, 1000, c.wholeSheets, ++row));
        in.cut.push_back(pieceRecord("Tall", "9", 1, 4, 990, 1, ++row));
        in.cut.push_back(pieceRecord("Tiny", "9", 1, 4, 4, 30000, ++row));
        in.cut.push_back(pieceRecord("Other", "12", 1, 100, 100, 3, ++row));
        in.staleSections = {1, 2};
        const PlateRunOutput out = runBoth(in, dir.path());
        EXPECT_EQ(out.warnings,
                  QStringList{"板取り実行失敗: 一枚の定板から切り取れる板枚数が限度（３０００）を超えました。"});
        // Section 1 keeps its piece file, and its layout file holds what was cut before the
        // limit: a zero header and nothing else when nothing was.
        ASSERT_TRUE(out.files.count("METSxN1.OUT"));
        ASSERT_TRUE(out.files.count("METDxN1.OUT"));
        EXPECT_EQ(piecesOf(out, 1, dir.path()).size(), size_t(row));   // 1..n after element 0
        if (c.wholeSheets == 0) {
            EXPECT_EQ(out.files.at("METSxN1.OUT"), QByteArray(12038, '\0'));
            EXPECT_EQ(out.counts, (std::vector<int16_t>{1, 30000, 3}));
            EXPECT_EQ(out.entryCounts[0], (std::vector<int16_t>{32767}));
        } else {
            const LayoutFile f = layoutOf(out, 1);
            EXPECT_EQ(f.header.LayoutCount, 1);
            EXPECT_EQ(f.header.SheetTotal, c.wholeSheets);
            EXPECT_EQ(f.header.SheetsUsed, (std::vector<int16_t>{0, c.wholeSheets}));
            ASSERT_EQ(f.records.size(), 1u);
            EXPECT_EQ(f.records[0].RepeatCount, c.wholeSheets);
            EXPECT_EQ(f.records[0].StockIndex, 1);
            // The pattern holds the whole-sheet piece (type 1) and nothing else.
            std::vector<int> pieces;
            for (int p = 0; p < 2; ++p)
                for (int k = 1; k <= f.records[0].Placement[0][p]; ++k) {
                    const PlacementCode code = PlacementCode::decode(f.records[0].Placement[k][p], 10000);
                    if (!code.stageEnd)
                        pieces.push_back(code.type);
                }
            EXPECT_EQ(pieces, std::vector<int>{1});
            // Its pieces are cut and its sheets used; what the limit stopped stays to be cut.
            EXPECT_EQ(out.counts, (std::vector<int16_t>{0, 1, 30000, 3}));
            EXPECT_EQ(out.entryCounts[0], (std::vector<int16_t>{int16_t(32767 - c.wholeSheets)}));
        }
        // Section 2 was not reached: none of its earlier files is left.
        for (const char* name : {"METSxN2.OUT", "METHxN2.OUT", "METDxN2.OUT", "METHxN1.OUT"})
            EXPECT_FALSE(out.files.count(name)) << name;
    }
}

TEST(PlateSections, SectionsWithoutPiecesLeaveNoFiles)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {entry(1000, 1000, 32767)});
    in.cut.push_back(pieceRecord("Other", "12", 1, 100, 100, 3, 1));
    in.cut.push_back(pieceRecord("Done", "9", 1, 100, 100, 0, 2));
    in.cut.push_back(pieceRecord("Flat", "9", 1, 0, 100, 2, 3));
    in.staleSections = {1};
    const PlateRunOutput out = runBoth(in, dir.path());
    EXPECT_TRUE(out.files.empty());
}

TEST(PlateSections, TooManyTypesAreRefused)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {entry(3000, 3000, 32767)});
    for (int j = 1; j <= 10000; ++j)
        in.cut.push_back(pieceRecord("M", "9", 1, 10, 10, 1, int16_t(j)));
    const PlateRunOutput out = runPlateInstance(in, dir.path(), PlateImplementation::Product);
    ASSERT_EQ(out.warnings.size(), 1);
    EXPECT_TRUE(out.warnings[0].contains("多すぎます"));
    EXPECT_TRUE(out.files.empty());
    EXPECT_EQ(out.counts[0], 1);
}

TEST(PlateSections, LabelsAndProgress)
{
    TempDir dir;
    PlateInstance in = oneSection(1, {entry(1000, 500, 2)});
    in.cut.push_back(pieceRecord("A", "9", 1, 400, 500, 7, 1));
    RecordingOptimiserObserver observer;
    ApplicationState& s = appState();
    // Run through the harness for the folders, then again with an observer of our own.
    runPlateInstance(in, dir.path(), PlateImplementation::Product);
    SectionRunContext context;
    context.conditions = in.conditions;
    context.observer = &observer;
    std::vector<CutPieceRecord> cut = in.cut;
    std::vector<CuttingSection> sections = in.sections;
    int16_t result = -1;
    s.BatchRunning = 0;
    RunPlateSections(1, cut, 1, 1, 1, sections, result, context);
    using L = OptimiserObserver::Label;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(observer.captions[L::Label2], "残材の使用枚数");
    EXPECT_EQ(observer.captions[L::Label3], "歩留り");
    EXPECT_EQ(observer.captions[L::Label4], "切り板の残り枚数");
    EXPECT_EQ(observer.captions[L::Label1], "断面サイズ  1/1 検討中．．．");
    EXPECT_EQ(observer.captions[L::Label6], "【板厚 = 9 (mm)】");
    EXPECT_EQ(observer.captions[L::Label5], "残材：(1000*500)");
    EXPECT_EQ(observer.captions[L::Label7], "1枚");
    EXPECT_EQ(observer.captions[L::Label8], "( 80.0 %)");
    EXPECT_EQ(observer.captions[L::Label9], "5");   // after the first layout pass took 2
    EXPECT_TRUE(observer.progressTexts.contains("板取り実行中．．．"));
    EXPECT_TRUE(observer.progressTexts.contains("残材  1 枚目（第1段回目）を検討中"));
    EXPECT_FALSE(observer.progressShown);
    EXPECT_EQ(s.PieceNumberBase, 10000);
}

TEST(PlateSections, StopRequestEndsThePassWithoutMessage)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {entry(1000, 1000, 32767)});
    in.cut.push_back(pieceRecord("A", "9", 1, 300, 300, 50, 1));
    runPlateInstance(in, dir.path(), PlateImplementation::Product);   // folders
    RecordingOptimiserObserver observer;
    observer.stopAfterEvents = 0;
    SectionRunContext context;
    context.conditions = in.conditions;
    context.observer = &observer;
    std::vector<CutPieceRecord> cut = in.cut;
    std::vector<CuttingSection> sections = in.sections;
    int16_t result = -1;
    RunPlateSections(0, cut, 1, 1, 1, sections, result, context);
    EXPECT_TRUE(observer.warnings.isEmpty());
    EXPECT_EQ(cut[1].Count, 50);
}

}  // namespace
