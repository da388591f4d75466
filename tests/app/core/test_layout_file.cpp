// The layout file: byte layout of records and header, reading with the older-name fallback,
// placement codes, and decoding a pass back into placed pieces.
#include "layout_file.h"
#include "strip_layout.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <random>

using testsupport::TempDir;
using testsupport::hex;

namespace {

// Joins two bytes, low byte first. The casts to uint8_t matter: a plain char such as 0xEE may be
// negative, and its sign bits would spoil the high byte.
int16_t int16At(const QByteArray& b, int offset)
{
    return int16_t(uint8_t(b[offset]) | (uint8_t(b[offset + 1]) << 8));
}

// Fills both passes with different values, so an index mix-up between stage or code and pass
// changes the bytes. Placement[0][p] holds the number of codes in pass p, here 3 and 1, and the
// codes follow from index 1. Index 3000 is the last row.
LayoutRecord sampleRecord()
{
    LayoutRecord r;
    for (int s = 0; s < 5; ++s) {
        r.StripPlan[s][0] = int16_t(s + 1);
        r.StripPlan[s][1] = int16_t(4 - s);
    }
    r.Yield = {87.5f, 12.25f};
    r.StockIndex = 3;
    r.RepeatCount = 12;
    r.Placement[0][0] = 3;
    r.Placement[1][0] = 1;
    r.Placement[2][0] = -10002;
    r.Placement[3][0] = 0;
    r.Placement[0][1] = 1;
    r.Placement[1][1] = 0;
    r.Placement[3000][1] = 7;
    r.RemnantPass = 1;
    return r;
}

TEST(LayoutFile, RecordBytes)
{
    const QByteArray b = encodeLayoutRecord(sampleRecord());
    // 32 bytes of leading fields, 3001 rows of two 16-bit codes (12004 bytes) and 2 bytes for
    // RemnantPass.
    ASSERT_EQ(b.size(), 12038);
    // Plan interleaved by stage and pass, then the two yields, stock index and repeat count.
    EXPECT_EQ(b.left(32), hex("0100 0400 0200 0300 0300 0200 0400 0100 0500 0000"
                              "0000AF42 0000 4441 0300 0C00"));
    // Placement (c, p) at 32 + 4c + 2p.
    EXPECT_EQ(b.mid(32, 16), hex("0300 0100 0100 0000 EED8 0000 0000 0000"));
    // Row 3000 of pass 1 lands at 32 + 12000 + 2 = 12034, directly before RemnantPass at 12036.
    EXPECT_EQ(int16At(b, 32 + 4 * 3000 + 2), 7);
    EXPECT_EQ(int16At(b, 12036), 1);
    const LayoutRecord back = decodeLayoutRecord(b);
    // Encoding the decoded record again compares all its fields through their bytes.
    EXPECT_EQ(encodeLayoutRecord(back), b);
}

TEST(LayoutFile, HeaderBytes)
{
    LayoutHeader h;
    h.LayoutCount = 2;
    h.SheetTotal = 15;
    h.SheetsUsed = {0, 12, 0, 3};
    const QByteArray b = encodeLayoutHeader(h);
    // The header takes as much room as a record, so block k of the file starts at k times 12038.
    ASSERT_EQ(b.size(), 12038);
    EXPECT_EQ(b.left(8), hex("0200 0000 0F00 0000"));
    // SheetsUsed uses the pass 0 column of the placement area, one entry per four bytes. Its
    // unused slot 0 gives way to the number of stock sizes, 3, and the counts 12, 0 and 3 follow.
    EXPECT_EQ(b.mid(32, 16), hex("0300 0000 0C00 0000 0000 0000 0300 0000"));
    // The five bytes that are not zero are 2, 15, 3, 12 and 3; the rest of the block must stay
    // cleared.
    EXPECT_EQ(b.count(QByteArray(1, 0)), 12038 - 5);
    const LayoutHeader back = decodeLayoutHeader(b);
    EXPECT_EQ(back.LayoutCount, 2);
    EXPECT_EQ(back.SheetTotal, 15);
    EXPECT_EQ(back.SheetsUsed, h.SheetsUsed);
}

TEST(LayoutFile, ReadingFallsBackToTheOlderNameWithBase1000)
{
    TempDir dir;
    const QString folder = dir.path() + "/";
    LayoutFileWriter writer;
    LayoutRecord r = sampleRecord();
    writer.append(r);
    LayoutHeader h;
    h.LayoutCount = 1;
    h.SheetTotal = 12;
    h.SheetsUsed = {0, 0, 0, 12};
    writer.setHeader(h);
    // Saved under the older name alone, so the read of number 2 has to fall back, while number 1
    // has neither name and fails.
    ASSERT_TRUE(writer.write(olderLayoutFilePath(folder, 2)));

    LayoutFile f;
    EXPECT_FALSE(f.read(folder, 1));
    ASSERT_TRUE(f.read(folder, 2));
    // The base tells column codes from plain ones, and the older name implies 1000 instead of
    // 10000. Decoding with the wrong base would give wrong piece types.
    EXPECT_EQ(f.PieceNumberBase, 1000);
    ASSERT_EQ(f.records.size(), 1u);
    EXPECT_EQ(f.records[0].RepeatCount, 12);
    EXPECT_EQ(f.header.SheetsUsed, h.SheetsUsed);

    // The current name wins when both exist.
    LayoutFileWriter empty;
    ASSERT_TRUE(empty.write(layoutFilePath(folder, 2)));
    // The same object is read again, so the record from the first read must be dropped.
    ASSERT_TRUE(f.read(folder, 2));
    EXPECT_EQ(f.PieceNumberBase, 10000);
    EXPECT_TRUE(f.records.empty());
    // A layout file without records still contains its header block.
    EXPECT_EQ(QFile(layoutFilePath(folder, 2)).size(), 12038);
}

TEST(LayoutFile, ShortFilesReadAsFarAsTheyGo)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int records;
    };
    // Holds a header and one record, while the header claims three. Reading must stop at the end
    // of the bytes and not trust the count.
    LayoutFileWriter two;
    two.append(sampleRecord());
    LayoutHeader h;
    h.LayoutCount = 3;   // claims more than the file holds
    two.setHeader(h);
    QByteArray negative(12038, '\0');
    // Two 0xFF bytes make the 16-bit count -1, which must read as no records.
    negative[0] = char(0xFF);
    negative[1] = char(0xFF);
    const std::vector<Case> cases = {
        {"0 bytes", QByteArray(), 0},
        {"zero header", QByteArray(12038, '\0'), 0},
        {"count beyond the records present", two.bytes(), 1},
        {"negative count", negative, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFile f;
        f.parse(c.bytes, 10000);
        EXPECT_EQ(int(f.records.size()), c.records);
    }
}

TEST(LayoutFile, PlacementCodes)
{
    struct Case {
        int16_t code;
        int32_t base;
        bool stageEnd, column, turned;
        int type;
    };
    // The sign says whether the piece is turned, and a magnitude above the base marks a column
    // piece whose type is the remainder. So -10003 is turned, and 10003 - 10000 leaves type 3 in a
    // column. The base itself is not above the base: 10000 is plain type 10000. Code 0 ends a
    // stage.
    const Case cases[] = {
        {0, 10000, true, false, false, 0},     {5, 10000, false, false, false, 5},
        {-5, 10000, false, false, true, 5},    {10001, 10000, false, true, false, 1},
        {-10003, 10000, false, true, true, 3}, {10000, 10000, false, false, false, 10000},
        {1001, 1000, false, true, false, 1},   {-999, 1000, false, false, true, 999},
    };
    for (const Case& c : cases) {
        const PlacementCode p = PlacementCode::decode(c.code, c.base);
        EXPECT_EQ(p.stageEnd, c.stageEnd) << c.code;
        EXPECT_EQ(p.column, c.column) << c.code;
        EXPECT_EQ(p.turned, c.turned) << c.code;
        EXPECT_EQ(p.type, c.type) << c.code;
    }
}

// Lays a plan out with the routine and stores it as pass 0 of a record.
LayoutRecord recordOf(LayoutWorkspace& ws, std::array<int16_t, 5> plan, int32_t W, int32_t H,
                      bool fixed, float& placed, int32_t& leftA, int32_t& leftB)
{
    // The caller must have filled the piece types in ws; the results come back through placed,
    // leftA and leftB, and the codes through the workspace.
    ws.LayoutCodeCount = 0;
    placed = 0;
    float stripEnd = 0;
    // Types are numbered from 1, so the arrays have one slot more than there are types.
    const int16_t n = int16_t(ws.TypeX.size() - 1);
    VOKTORIxEXEC(ws, leftA, leftB, placed, stripEnd, fixed, plan[0], plan[1], plan[2], plan[3],
                 plan[4], W, H, n);
    LayoutRecord r;
    for (int s = 0; s < 5; ++s)
        r.StripPlan[s][0] = plan[s];
    // Row 0 takes the number of codes and the codes keep their own index, as the decoder expects.
    // Pass 1 is left at its defaults.
    r.Placement[0][0] = int16_t(ws.LayoutCodeCount);
    for (int c = 1; c <= ws.LayoutCodeCount; ++c)
        r.Placement[c][0] = ws.LayoutCodes[c];
    return r;
}

TEST(LayoutFile, DecodingTheWorkedExample)
{
    LayoutWorkspace ws;
    ws.resize(3);
    // Width, height and number available: 2 + 3 + 10 = 15 pieces, so the 15 decoded below mean
    // that everything found a place.
    const int32_t sizes[3][3] = {{400, 300, 2}, {300, 200, 3}, {100, 100, 10}};
    for (int t = 1; t <= 3; ++t) {
        ws.TypeX[t] = sizes[t - 1][0];
        ws.TypeY[t] = sizes[t - 1][1];
        ws.TypeShape[t] = 1;
        ws.TypeAvail[t] = int16_t(sizes[t - 1][2]);
    }
    float placed;
    int32_t la, lb;
    const LayoutRecord r = recordOf(ws, {1, 1, 1, 1, 1}, 1000, 600, false, placed, la, lb);
    const std::vector<double> tx = {0, 400, 300, 100}, ty = {0, 300, 200, 100};
    double leftX, leftY;
    const auto pieces = decodeLayoutPass(r, 0, 10000, tx, ty, 1000, 600, &leftX, &leftY);
    ASSERT_EQ(pieces.size(), 15u);
    // Stage 1: 1, 1, -2 along the bottom; stage 2 starts at y = 300.
    EXPECT_EQ(pieces[0].x, 0);
    EXPECT_EQ(pieces[1].x, 400);
    // Two widths of 400 end at 800, and the 300 by 200 piece fills the last 200 when turned, its
    // 300 matching the height of the strip.
    EXPECT_EQ(pieces[2].x, 800);
    EXPECT_EQ(pieces[2].sizeX, 200);   // turned
    EXPECT_EQ(pieces[2].sizeY, 300);
    EXPECT_EQ(pieces[3].y, 300);
    // The first column piece stands on the first 100 by 100 strip piece of stage 2.
    EXPECT_TRUE(pieces[6].column);
    EXPECT_EQ(pieces[6].x, pieces[5].x);
    // Stage 2 starts at 300 and the piece underneath is 100 high.
    EXPECT_EQ(pieces[6].y, 400);
    EXPECT_EQ(leftX, 1000);
    EXPECT_EQ(leftY, 0);
}

// Every layout the routine makes decodes to pieces inside the rectangle that do not overlap,
// cover the placed area, and leave the free rectangle the routine reports.
TEST(LayoutFile, DecodedLayoutsAreSound)
{
    // The fixed seed repeats the same 300 layouts on each run, so a round number in a failure
    // message can be reproduced.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(rng() % 8);
        LayoutWorkspace ws;
        ws.resize(n);
        std::vector<double> tx(n + 1), ty(n + 1);
        for (int t = 1; t <= n; ++t) {
            ws.TypeX[t] = 10 + int32_t(rng() % 400);
            ws.TypeY[t] = 10 + int32_t(rng() % 400);
            ws.TypeShape[t] = 1;
            // Zero is possible, so some types are offered without a single piece and a layout may
            // even be empty.
            ws.TypeAvail[t] = int16_t(rng() % 6);
            tx[t] = ws.TypeX[t];
            ty[t] = ws.TypeY[t];
        }
        const int32_t W = 200 + int32_t(rng() % 1500), H = 200 + int32_t(rng() % 1500);
        std::array<int16_t, 5> plan;
        for (auto& c : plan)
            c = int16_t(1 + rng() % 4);
        const bool fixed = rng() % 2;
        float placed;
        int32_t la, lb;
        const LayoutRecord r = recordOf(ws, plan, W, H, fixed, placed, la, lb);
        double leftX, leftY;
        const auto p = decodeLayoutPass(r, 0, 10000, tx, ty, W, H, &leftX, &leftY);
        double area = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            ASSERT_GE(p[i].x, 0);
            ASSERT_GE(p[i].y, 0);
            ASSERT_LE(p[i].x + p[i].sizeX, W);
            ASSERT_LE(p[i].y + p[i].sizeY, H);
            // Divided by 100 to match the unit in which the routine reports the placed area.
            area += p[i].sizeX * p[i].sizeY / 100;
            for (size_t j = 0; j < i; ++j) {
                // Two rectangles are apart if one ends before the other begins along either axis.
                // Equality counts as apart, since neighbouring pieces share an edge.
                const bool apart = p[i].x + p[i].sizeX <= p[j].x || p[j].x + p[j].sizeX <= p[i].x
                                   || p[i].y + p[i].sizeY <= p[j].y
                                   || p[j].y + p[j].sizeY <= p[i].y;
                ASSERT_TRUE(apart) << "round " << round << " pieces " << i << ", " << j;
            }
        }
        EXPECT_NEAR(area, placed, 0.5);
        if (r.Placement[0][0] > 1) {
            // Each plan code of 3 or 4 swaps the roles of the two axes. After an odd number of
            // swaps the routine's two leftover lengths are in reverse order: the plan 3, 1, 4, 1,
            // 3 flips three times, so sigma is -1 and leftX must equal lb.
            int sigma = 1;
            for (int16_t c : plan)
                if (c >= 3)
                    sigma = -sigma;
            EXPECT_EQ(leftX, sigma == 1 ? la : lb) << "round " << round;
            EXPECT_EQ(leftY, sigma == 1 ? lb : la) << "round " << round;
        }
    }
}

}  // namespace
