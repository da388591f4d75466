// The bar section optimiser: the product against the plain reference on a seeded corpus, and
// the behaviours at its edges (equal lengths, repetition with and without a remnant cap, pieces
// that never turn, labels, bars that place nothing, the code limit, batch runs).
#include "app_state.h"
#include "bar_sections.h"
#include "layout_file.h"
#include "plate_corpus.h"
#include "recording_optimiser_observer.h"
#include "result_piece_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

using testsupport::TempDir;

namespace {

// ---------------------------------------------------------------------------------------------
// The corpus: 320 instances in eight groups (ctest runs the groups side by side).

class BarCorpus : public ::testing::TestWithParam<int> {};

// Runs the 40 seeds of a group through both implementations in separate folders and compares what
// they leave. It then reads the reference's layout files for rules that hold for bars, and counts
// the special paths met on the way.
TEST_P(BarCorpus, ProductLeavesWhatTheReferenceLeaves)
{
    const int group = GetParam();
    int aborted = 0, nothingPlaced = 0, repeated = 0, remnant = 0, withFiles = 0, capped = 0;
    for (uint32_t seed = uint32_t(group) * 40; seed < uint32_t(group + 1) * 40; ++seed) {
        const PlateInstance in = barCorpusInstance(seed);
        TempDir a, b;
        const PlateRunOutput ref = runPlateInstance(in, a.path(), PlateImplementation::Reference);
        // The last argument goes from 1 to 5 with the seed, 8 seeds of a group for each value, and
        // must not change the output.
        const PlateRunOutput fast = runPlateInstance(in, b.path(), PlateImplementation::Product,
                                                     1 + int(seed % 5));
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Equal sizes plus each reference name found in the product's map mean the same set of
        // names, so a surplus file fails too. The bytes are compared inside ASSERT_TRUE, so a
        // failure prints the name and not the content.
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

        // The warnings are told apart by a word of their text: one for the code limit, one for
        // stock on which nothing could be placed. A changed wording would leave these counters at
        // 0.
        for (const QString& w : ref.warnings) {
            aborted += w.contains("限度");
            nothingPlaced += w.contains("あいません");
        }
        remnant += in.passFlag == 1;
        // The section number is what remains between the six letters of the stem and the
        // extension: METSxN12.OUT gives 12. A file shorter than two records has a header slot and
        // no pattern.
        for (const auto& [name, bytes] : ref.files) {
            // Files of sections beyond the pass are an earlier run's.
            if (!name.startsWith("METSxN") || name.mid(6).chopped(4).toInt() > in.last
                || bytes.size() < 2 * kLayoutRecordSize)
                continue;
            ++withFiles;
            LayoutFile f;
            f.parse(bytes, 10000);
            for (const LayoutRecord& rec : f.records) {
                repeated += rec.RepeatCount > 1;
                capped += rec.RemnantPass == 1 && rec.RepeatCount > 1;
                // Only pass 0 is filled; its codes beyond the count are zeros; no piece turns.
                ASSERT_EQ(rec.Placement[0][1], 0);
                ASSERT_EQ(rec.Yield[1], 0.0f);
                for (int st = 0; st < 5; ++st)
                    ASSERT_EQ(rec.StripPlan[st][1], 0);
                for (int c = 1; c < kPlacementSlots; ++c) {
                    ASSERT_EQ(rec.Placement[c][1], 0);
                    ASSERT_GE(rec.Placement[c][0], 0);
                    // Slot 0 holds the number of codes, so the slots above that number must be
                    // zero, even when an earlier pattern of the section had more codes.
                    if (c > rec.Placement[0][0]) {
                        ASSERT_EQ(rec.Placement[c][0], 0);
                    }
                }
            }
        }
    }
    // Every group reaches the paths the corpus is made for (batch runs hide some warnings).
    EXPECT_GT(withFiles, 15);
    // The counters start at 0 in each group, so each of the eight has to meet these bounds by
    // itself. A change to the corpus can therefore break one group alone.
    EXPECT_GT(repeated, 0);
    EXPECT_GT(remnant, 4);
    EXPECT_GT(capped, 0);
    EXPECT_GT(aborted, 0);
    EXPECT_GT(nothingPlaced, 0);
}

// Group g takes the seeds 40g to 40g + 39, so groups 0 to 7 cover the seeds 0 to 319.
INSTANTIATE_TEST_SUITE_P(Seeds, BarCorpus, ::testing::Range(0, 8));

// ---------------------------------------------------------------------------------------------

StockEntry length(float x, int16_t count)
{
    // Y keeps its default, which the caption test below expects to see as 0.
    StockEntry e;
    e.X = x;
    e.Count = count;
    e.Label = "L";
    return e;
}

PlateInstance oneSection(int16_t passFlag, std::vector<StockEntry> entries)
{
    PlateInstance in;
    in.modelKind = 1;
    in.passFlag = passFlag;
    in.conditions.Direction = "固定";
    CuttingSection s;
    s.Name = "25";
    for (const StockEntry& e : entries)
        s.addEntry(e);
    // The section lands at index 1, behind the element already in the vector, because the passes
    // count sections from 1.
    in.sections.push_back(s);
    in.last = 1;
    return in;
}

LayoutFile layoutOf(const PlateRunOutput& out, int section)
{
    LayoutFile f;
    f.parse(out.files.at("METSxN" + QString::number(section) + ".OUT"), 10000);
    return f;
}

std::vector<CutPieceRecord> piecesOf(const PlateRunOutput& out, int section, const QString& root)
{
    // The reader takes a path, so the bytes go to a scratch file first. root must exist, as open
    // creates no folders, and closing before the read flushes the data. Element 0 of the returned
    // records is a filler.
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
    // Separate subfolders keep one run from meeting the other's files. A difference is reported
    // with EXPECT, so the caller still gets the output and goes on.
    const PlateRunOutput ref = runPlateInstance(in, root + "/ref", PlateImplementation::Reference);
    const PlateRunOutput out = runPlateInstance(in, root + "/fast", PlateImplementation::Product, 3);
    EXPECT_TRUE(out == ref);
    return out;
}

// C is longer than A and swaps with it across B; B and A are then equal and stay. The order
// becomes C, B, A, so the row numbers read 3, 2, 1.
TEST(BarSections, EqualLengthsAreOrderedByTheExchanges)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {length(5500, 32767)});
    in.cut.push_back(pieceRecord("A", "25", 0, 1000, 0, 1, 1));
    in.cut.push_back(pieceRecord("B", "25", 0, 1000, 0, 1, 2));
    in.cut.push_back(pieceRecord("C", "25", 0, 2000, 0, 1, 3));
    const PlateRunOutput out = runBoth(in, dir.path());
    const auto pieces = piecesOf(out, 1, dir.path());
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].RowNumber, 3);
    EXPECT_EQ(pieces[2].RowNumber, 2);
    EXPECT_EQ(pieces[3].RowNumber, 1);
}

// Standard pass: 3 bars take 6 pieces, and the last one needs a second pattern of 1 bar, 4 bars in
// all. With 3 remnants on hand, 3 bars leave 7 - 6 = 1 piece; with 1 on hand, 7 - 2 = 5 are left.
// Those pieces stay open because the remnant's count has reached 0.
TEST(BarSections, PatternsRepeatCountingTheFirstBar)
{
    struct Case {
        const char* name;
        int16_t passFlag;
        int16_t onHand;
        std::vector<int16_t> repeats;
        int16_t left;
        int16_t entryLeft;
    };
    // Two pieces of 400 fill a bar of 1000 to 80 %; 7 are to be cut.
    const Case cases[] = {
        {"standard: floor(7 / 2) = 3 bars, then one for the last piece", 0, 32767, {3, 1}, 0, 32767 - 4},
        {"a remnant registered 3 times is cut at most 3 times", 1, 3, {3}, 1, 0},
        {"a remnant registered once", 1, 1, {1}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlateInstance in = oneSection(c.passFlag, {length(1000, c.onHand)});
        in.cut.push_back(pieceRecord("A", "25", 0, 400, 0, 7, 1));
        const PlateRunOutput out = runBoth(in, dir.path());
        const LayoutFile f = layoutOf(out, 1);
        ASSERT_EQ(f.records.size(), c.repeats.size());
        int16_t total = 0;
        for (size_t r = 0; r < c.repeats.size(); ++r) {
            EXPECT_EQ(f.records[r].RepeatCount, c.repeats[r]);
            EXPECT_EQ(f.records[r].RemnantPass, c.passFlag);
            EXPECT_EQ(f.records[r].StockIndex, 1);
            total = int16_t(total + c.repeats[r]);
        }
        EXPECT_EQ(f.records[0].Placement[0][0], 7);   // 1, 1, then five stage ends
        EXPECT_FLOAT_EQ(f.records[0].Yield[0], 80.0f);
        EXPECT_EQ(f.header.SheetTotal, total);
        // Element 0 is unused; entry 1 is the sole stock length and carries the whole total.
        EXPECT_EQ(f.header.SheetsUsed, (std::vector<int16_t>{0, total}));
        EXPECT_EQ(out.counts[0], c.left);
        EXPECT_EQ(out.entryCounts[0][0], c.entryLeft);
    }
}

TEST(BarSections, PiecesNeverTurn)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {length(2000, 32767), length(3000, 32767)});
    // The free direction must make no difference here: the reference bar pass does not read this
    // setting.
    in.conditions.Direction = "自由";
    int16_t row = 0;
    for (float x : {700.0f, 450.0f, 300.0f, 120.0f})
        in.cut.push_back(pieceRecord("P", "25", 0, x, 0, 3, ++row));
    const PlateRunOutput out = runBoth(in, dir.path());
    const LayoutFile f = layoutOf(out, 1);
    ASSERT_FALSE(f.records.empty());
    for (const LayoutRecord& rec : f.records) {
        // Plans whose first strip turns the kind against the direction place nothing.
        EXPECT_TRUE(rec.StripPlan[0][0] == 1 || rec.StripPlan[0][0] == 4);
        for (int c = 1; c <= rec.Placement[0][0]; ++c)
            EXPECT_GE(rec.Placement[c][0], 0);
    }
}

TEST(BarSections, LabelsAndProgress)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {length(5500, 32767)});
    // Two pieces go on the first bar and one on the second. The observer keeps the last caption of
    // a label, so the checks below see the second bar: 1 piece open and 2000 / 5500 = 36.4 %.
    in.cut.push_back(pieceRecord("A", "25", 0, 2000, 0, 3, 1));
    runPlateInstance(in, dir.path(), PlateImplementation::Product);   // the folders
    RecordingOptimiserObserver observer;
    SectionRunContext context;
    context.conditions = in.conditions;
    context.observer = &observer;
    std::vector<CutPieceRecord> cut = in.cut;
    std::vector<CuttingSection> sections = in.sections;
    int16_t result = -1;
    // The batch flag is shared application state and not part of the context, so the test sets it
    // before the direct call.
    appState().BatchRunning = 0;
    RunBarSections(0, cut, 1, 1, 1, sections, result, context);
    using L = OptimiserObserver::Label;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(observer.captions[L::Label2], "定尺の使用本数");
    EXPECT_EQ(observer.captions[L::Label3], "歩留り");
    EXPECT_EQ(observer.captions[L::Label4], "棒の残り本数");
    EXPECT_EQ(observer.captions[L::Label1], "断面サイズ  1/1 検討中．．．");
    EXPECT_EQ(observer.captions[L::Label6], "【断面サイズ = 25 】");
    EXPECT_EQ(observer.captions[L::Label5], "定尺：(5500*0)");
    EXPECT_EQ(observer.captions[L::Label7], "2本");    // the second bar: 2 pieces on the first
    EXPECT_EQ(observer.captions[L::Label8], "( 36.4 %)");
    EXPECT_EQ(observer.captions[L::Label9], "1");
    // No status text at the start: the panel comes with the first bar.
    EXPECT_EQ(observer.progressTexts, (QStringList{"定尺  1 本目を検討中", "定尺  2 本目を検討中"}));
    EXPECT_FALSE(observer.progressShown);
    EXPECT_EQ(cut[1].Count, 0);
}

TEST(BarSections, StandardBarPlacingNothing)
{
    // The longest piece fits the bar without the margin but not with it. Lengths are sorted
    // longest first, so no bar of the section can place anything (unlike plates, a pattern
    // cannot come first).
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single run");
        TempDir dir;
        PlateInstance in = oneSection(0, {length(1000, 32767)});
        // In tenths the long piece grows from 9980 to 10030 with this margin, against a bar of
        // 10000, while the earlier fit test compares 998 with 1000 and lets it through.
        in.conditions.PieceMargin = 5;
        in.batch = batch;
        in.cut.push_back(pieceRecord("S", "25", 0, 50, 0, 1, 1));
        in.cut.push_back(pieceRecord("Long", "25", 0, 998, 0, 2, 2));
        in.staleSections = {1};
        const PlateRunOutput out = runBoth(in, dir.path());
        // Batch mode hides just the message. With no pattern written, the section's piece file is
        // removed as well, so both modes end without files and with the quantities untouched.
        EXPECT_EQ(out.warnings, batch ? QStringList() : QStringList{"棒取り 実行エラー: 定尺と切り棒があいません。"});
        EXPECT_TRUE(out.files.empty());
        EXPECT_EQ(out.counts, (std::vector<int16_t>{1, 2}));
    }
}

TEST(BarSections, RemnantPassHandsWhatNoRemnantTakesToTheStandardPass)
{
    TempDir dir;
    // The long piece only fits the long remnant, which the first pattern uses up.
    PlateInstance in = oneSection(1, {length(2000, 1), length(600, 5)});
    // The first pattern uses up the single 2000 remnant. 1500 does not fit 600, so the 2 Long
    // pieces still open are set aside and handed back, while the Short ones are finished on the
    // 600 remnants.
    in.cut.push_back(pieceRecord("Long", "25", 0, 1500, 0, 3, 1));
    in.cut.push_back(pieceRecord("Short", "25", 0, 250, 0, 4, 2));
    const PlateRunOutput out = runBoth(in, dir.path());
    EXPECT_EQ(out.counts[0], 2);
    EXPECT_EQ(out.counts[1], 0);
    EXPECT_EQ(out.entryCounts[0][0], 0);
    const auto pieces = piecesOf(out, 1, dir.path() + "/fast");
    EXPECT_EQ(pieces[1].Count, 3);   // the required quantity, not what is left
}

TEST(BarSections, CodeLimitSpeaksOfPlatesKeepsWrittenPatternsAndRemovesFilesNotReached)
{
    // Bars of whole-length pieces come first (none: the limit is passed on the first bar);
    // then 1 mm pieces, 6000 of them on one bar.
    struct Case {
        int16_t wholeBars;
    };
    // With 1 or 4 whole pieces, one pattern fills the bar to 100 % and is repeated that many
    // times. A single record is therefore on file when the 1 mm pieces pass the limit of 3000
    // codes.
    for (const Case& c : {Case{0}, Case{1}, Case{4}}) {
        SCOPED_TRACE(c.wholeBars);
        TempDir dir;
        PlateInstance in = oneSection(0, {length(6000, 32767)});
        in.sections.push_back(in.sections[1]);
        in.sections[2].Name = "32";
        in.last = 2;
        int16_t row = 0;
        if (c.wholeBars > 0)
            in.cut.push_back(pieceRecord("Whole", "25", 0, 6000, 0, c.wholeBars, ++row));
        in.cut.push_back(pieceRecord("Tiny", "25", 0, 1, 0, 30000, ++row));
        in.cut.push_back(pieceRecord("Other", "32", 0, 100, 0, 3, ++row));
        in.staleSections = {1, 2};
        const PlateRunOutput out = runBoth(in, dir.path());
        EXPECT_EQ(out.warnings,
                  QStringList{"棒取り実行失敗: 一枚の定尺から切り取れる板枚数が限度（３０００）を超えました。"});
        ASSERT_TRUE(out.files.count("METSxN1.OUT"));
        ASSERT_TRUE(out.files.count("METDxN1.OUT"));
        EXPECT_EQ(piecesOf(out, 1, dir.path()).size(), size_t(row));   // 1..n after element 0
        if (c.wholeBars == 0) {
            // No pattern was accepted before the limit, so the file is one zeroed record of 12038
            // bytes: the header slot without a header.
            EXPECT_EQ(out.files.at("METSxN1.OUT"), QByteArray(12038, '\0'));
            EXPECT_EQ(out.counts, (std::vector<int16_t>{30000, 3}));
            EXPECT_EQ(out.entryCounts[0], (std::vector<int16_t>{32767}));
        } else {
            // The bars cut before the limit are kept with their header.
            const LayoutFile f = layoutOf(out, 1);
            EXPECT_EQ(f.header.LayoutCount, 1);
            EXPECT_EQ(f.header.SheetTotal, c.wholeBars);
            EXPECT_EQ(f.header.SheetsUsed, (std::vector<int16_t>{0, c.wholeBars}));
            ASSERT_EQ(f.records.size(), 1u);
            EXPECT_EQ(f.records[0].RepeatCount, c.wholeBars);
            EXPECT_EQ(f.records[0].StockIndex, 1);
            std::vector<int> pieces;
            for (int k = 1; k <= f.records[0].Placement[0][0]; ++k) {
                // Stage ends are skipped so that the pieces alone remain: type 1 once, as the
                // longest length is sorted first.
                const PlacementCode code = PlacementCode::decode(f.records[0].Placement[k][0], 10000);
                if (!code.stageEnd)
                    pieces.push_back(code.type);
            }
            EXPECT_EQ(pieces, std::vector<int>{1});
            EXPECT_EQ(out.counts, (std::vector<int16_t>{0, 30000, 3}));
            EXPECT_EQ(out.entryCounts[0], (std::vector<int16_t>{int16_t(32767 - c.wholeBars)}));
        }
        // METHxN1 goes with the removal at the start of section 1, which then writes its other two
        // files anew. The files of section 2 go when the limit ends the call.
        for (const char* name : {"METSxN2.OUT", "METHxN2.OUT", "METDxN2.OUT", "METHxN1.OUT"})
            EXPECT_FALSE(out.files.count(name)) << name;
    }
}

TEST(BarSections, StopRequestEndsThePassWithoutMessage)
{
    TempDir dir;
    PlateInstance in = oneSection(0, {length(5500, 32767)});
    in.cut.push_back(pieceRecord("A", "25", 0, 300, 0, 50, 1));
    runPlateInstance(in, dir.path(), PlateImplementation::Product);   // the folders
    RecordingOptimiserObserver observer;
    // With 0 the observer answers yes to the first query, before a bar is cut, so the quantity
    // stays at 50. The reference does not ask stopRequested, so the product runs alone here.
    observer.stopAfterEvents = 0;
    SectionRunContext context;
    context.conditions = in.conditions;
    context.observer = &observer;
    std::vector<CutPieceRecord> cut = in.cut;
    std::vector<CuttingSection> sections = in.sections;
    int16_t result = -1;
    RunBarSections(0, cut, 1, 1, 1, sections, result, context);
    EXPECT_TRUE(observer.warnings.isEmpty());
    EXPECT_EQ(cut[1].Count, 50);
}

}  // namespace
