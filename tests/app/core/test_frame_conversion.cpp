/*
 * Runs the conversion of window frames into bar pieces from file to file. A test writes a frame
 * list, calls ConvertFramesToBars and reads the resulting bar list back; the two lists share one
 * record format and differ in file name. Cutting conditions and remnants, where a test supplies
 * them, decide the fit class of the bars. The result is 0 on success, -1 when there are no frames
 * and -2 when the list cannot be written. Messages to the user are collected by the recording
 * observer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app_state.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "file_limit.h"
#include "frame_conversion.h"
#include "program_folder.h"
#include "recording_core_observer.h"
#include "test_support.h"
#include "trim_text.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

struct Frame {
    const char* mark;
    float w;
    float h;
    int16_t n;
    const char* section = "25";
};

// What one bar record is expected to hold.
struct Bar {
    const char* mark;
    float x;
    int16_t count;
    int16_t fit = 0;
};

class FrameConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.useProject("P.ITA");
        appState().ModelKind = 1;
    }

    void writeFrames(const std::vector<Frame>& frames)
    {
        // Slot 0 is a placeholder and pieces start at index 1. That is why the current size, taken
        // before the push, is the right row number: 1 for the first frame.
        std::vector<CutPieceRecord> records(1);
        for (const Frame& f : frames) {
            CutPieceRecord r;
            r.setMark(QString::fromUtf8(f.mark));
            r.setSectionSizeText(QString::fromUtf8(f.section));
            r.X = f.w;
            r.Y = f.h;
            r.Count = f.n;
            r.RowNumber = int16_t(records.size());
            records.push_back(r);
        }
        int16_t count = int16_t(frames.size());
        ReadWriteCutList(1, count, records, QStringLiteral("WAKU"));
    }

    std::vector<CutPieceRecord> readBars()
    {
        int16_t count = 0;
        std::vector<CutPieceRecord> records(1);
        ReadWriteCutList(0, count, records);
        return records;
    }

    // Compares the bars in order, skipping slot 0. A bar has a length in X alone, so Y and Shape
    // must be 0, and row numbers must run from 1 without gaps whatever the frames were numbered.
    void expectBars(const std::vector<Bar>& expected)
    {
        const std::vector<CutPieceRecord> bars = readBars();
        ASSERT_EQ(bars.size(), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            const CutPieceRecord& r = bars[i + 1];
            const Bar& e = expected[i];
            SCOPED_TRACE(testing::Message() << "bar " << i + 1 << " of frame " << e.mark);
            EXPECT_EQ(NoSpc(r.mark()), QString::fromUtf8(e.mark));
            EXPECT_EQ(r.X, e.x);
            EXPECT_EQ(r.Y, 0.0f);
            EXPECT_EQ(r.Shape, 0);
            EXPECT_EQ(r.Count, e.count);
            EXPECT_EQ(r.FitClass, e.fit);
            EXPECT_EQ(r.RowNumber, int16_t(i + 1));
        }
    }

    QString barsPath() const { return appState().WorkFolder + cutlistfile::PiecesName; }

    testsupport::ProgramFolder home;
    RecordingCoreObserver observer;
};

TEST_F(FrameConversionTest, FramesBecomeMembersMergedUpToTheLimitAndSplitAboveIt)
{
    // The next float above 1000, about 0.00006 away. It shows that a frame counts as square on
    // exact equality, with no tolerance.
    const float almost1000 = std::nextafter(1000.0f, 2000.0f);
    // A frame gives two members of its width and two of its height. Equal members share one record
    // while the product stays within 32000 either way: 2 x 16000 is merged, 2 x 16001 = 32002 is
    // split into records of 16001. A square frame has four equal members, so its limit is a count
    // of 8000.
    writeFrames({
        {"A", 1200, 900, 10},          // two sides of 2 x 10
        {"B", 800, 800, 10},           // square: one record of 4 x 10
        {"C", 1200, 900, 16000},       // 2 x 16000 = 32000 is still merged
        {"D", 1200, 900, 16001},       // one above: a record per member
        {"E", 800, 800, 8000},         // 4 x 8000 = 32000
        {"F", 800, 800, 8001},
        {"", 500, 400, 3},             // no mark: dropped by the reader, numbering has no gap
        {"G", 1000, almost1000, 1},    // not square by a rounding error
        {"H", 700, 600, 0},
        {"I", 300, 300, -8001},        // -32004 would not fit: one record per member
        {"J", 300, 300, -8000},
    });
    EXPECT_EQ(ConvertFramesToBars(observer), 0);
    EXPECT_TRUE(observer.messages.empty());
    // Width members come before height members, and a split side repeats its record. The eleven
    // frames give 23 bars; a count of 0 still yields its two records.
    expectBars({
        {"A", 1200, 20}, {"A", 900, 20},
        {"B", 800, 40},
        {"C", 1200, 32000}, {"C", 900, 32000},
        {"D", 1200, 16001}, {"D", 1200, 16001}, {"D", 900, 16001}, {"D", 900, 16001},
        {"E", 800, 32000},
        {"F", 800, 8001}, {"F", 800, 8001}, {"F", 800, 8001}, {"F", 800, 8001},
        {"G", 1000, 2}, {"G", almost1000, 2},
        {"H", 700, 0}, {"H", 600, 0},
        {"I", 300, -8001}, {"I", 300, -8001}, {"I", 300, -8001}, {"I", 300, -8001},
        {"J", 300, -32000},
    });
}

TEST_F(FrameConversionTest, MarkAndSectionAreCopiedAsStored)
{
    // The leading blank in the section text must survive, since the stored bytes are compared
    // rather than the trimmed text.
    writeFrames({{"窓-1", 1200, 900, 1, " 2.3*25"}});
    ASSERT_EQ(ConvertFramesToBars(observer), 0);
    std::vector<CutPieceRecord> frames(1);
    int16_t n = 0;
    ReadWriteCutList(0, n, frames, QStringLiteral("WAKU"));
    const std::vector<CutPieceRecord> bars = readBars();
    // Slot 0 plus one merged record for each of the two sides.
    ASSERT_EQ(bars.size(), 3u);
    for (size_t i = 1; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].Mark, frames[1].Mark);
        EXPECT_EQ(bars[i].SectionSizeText, frames[1].SectionSizeText);
    }
}

TEST_F(FrameConversionTest, EveryMemberIsClassifiedByTheBarRules)
{
    // These values set the thresholds: a stock bar takes 5500 - 10 = 5490, a length up to 100 is
    // excluded, and the remnant takes 7005 - 5 = 7000. "ss400" in the remnant line must match the
    // kind SS400 despite the case.
    CuttingConditions c;
    c.StockKind = "SS400[FB]";
    c.StockSizes[3] = "FB[5500]";
    c.StockTrim = 10;
    c.Direction = QString::fromUtf8("固定");
    c.ExclusionX = 100;
    c.RemnantUse = 1;
    c.RemnantTrim = 5;
    ReadWriteCuttingConditions(1, c);
    // One remnant of the section "6*50", 7005 long.
    writeFile(appState().DataPath + "P.ITA/Zanzaiv3.DAT", sjis("R1,ss400,6*50,7005,0,1,\r\n"));

    writeFrames({
        {"A", 5490, 100, 1, "6*38"},   // 5490 just fits 5500 - 10; 100 lies within the exclusion
        {"B", 6000, 3000, 1, "6*38"},  // 6000 fits no stock (raw -1 -> 2)
        {"C", 6000, 7001, 1, " 6*50 "},  // the remnant takes 7000 (trimmed section text), not 7001
    });
    ASSERT_EQ(ConvertFramesToBars(observer), 0);
    // The fit class is 0 for a length that fits, 1 for one within the exclusion and 2 for one that
    // fits nowhere. A length of 6000 gets 2 in frame B but 0 in frame C, because the remnant
    // serves the section 6*50 and not 6*38.
    expectBars({
        {"A", 5490, 2, 0}, {"A", 100, 2, 1},
        {"B", 6000, 2, 2}, {"B", 3000, 2, 0},
        {"C", 6000, 2, 0}, {"C", 7001, 2, 2},
    });
}

TEST_F(FrameConversionTest, WithoutConditionsTheBarListIsStillWritten)
{
    // No conditions are saved before the call, and that alone must not make the conversion fail.
    writeFrames({{"A", 1200, 900, 1}});
    ASSERT_EQ(ConvertFramesToBars(observer), 0);
    // Nothing to compare with (raw class 2) stores 0.
    expectBars({{"A", 1200, 2, 0}, {"A", 900, 2, 0}});
}

TEST_F(FrameConversionTest, NoFramesWritesAnEmptyBarListAfterTheMessage)
{
    // Both ways of having no frames must end alike: no list at all, and a list whose one frame has
    // no mark and is dropped on reading.
    for (const bool frameFile : {false, true}) {
        SCOPED_TRACE(frameFile ? "frame list without frames" : "no frame list");
        // Starts the second round with no messages; otherwise the count of one below would include
        // the first round's.
        observer = RecordingCoreObserver{};
        QFile::remove(appState().WorkFolder + cutlistfile::FramesName);
        if (frameFile)
            writeFrames({{"", 100, 100, 1}});
        // An old list with one piece is put in place, so the eight bytes expected below prove that
        // it was replaced and not merely left missing.
        writeFile(barsPath(), cutlistfile::encode(1, {CutPieceRecord{}, CutPieceRecord{}}));

        EXPECT_EQ(ConvertFramesToBars(observer), -1);
        ASSERT_EQ(observer.messages.size(), 1u);
        EXPECT_EQ(observer.messages[0].text, QString::fromUtf8("窓枠データを入力してください。"));
        EXPECT_EQ(observer.messages[0].title, QString::fromUtf8("棒取りデータを登録できません。"));
        EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::None);
        EXPECT_EQ(readFile(barsPath()), testsupport::hex("56 45 52 32 2E 30 00 00"));
    }
}

TEST_F(FrameConversionTest, AFailedWriteKeepsTheOldBarListAndSaysWhy)
{
    writeFrames({{"A", 1200, 900, 1}});
    ASSERT_EQ(ConvertFramesToBars(observer), 0);
    const QByteArray before = readFile(barsPath());
    // Written before the limit applies, because the limit would hit the frame list too. Two oblong
    // frames give four bars of 80 bytes, 320 in all, which is well over 100.
    writeFrames({{"B", 1000, 900, 1}, {"C", 1000, 900, 1}});

    QString error;
    int16_t result = 0;
    {
        FileSizeLimit limit(100);
        result = ConvertFramesToBars(observer, &error);
    }
    EXPECT_EQ(result, -2);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(barsPath()), before);
}

}  // namespace
