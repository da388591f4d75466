/*
 * Pins down the byte layout of the cut list file and how ReadWriteCutList() behaves around it:
 * mode 1 writes, and the other modes tried here read. Tests either write records and compare the
 * raw bytes, or build a file from header() and slot() and check what is read back. Element 0 of
 * the record vector holds no record of the list, so n records need n + 1 elements. A read returns
 * true when the file is missing, while a failed write is checked through the error text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <unistd.h>

#include "app_state.h"
#include "cut_list_file.h"
#include "file_limit.h"
#include "test_support.h"
#include "trim_text.h"

using testsupport::hex;
using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

// The tests pass no folder to ReadWriteCutList(), so the fixture points WorkFolder at a temporary
// directory. GoogleTest makes a new fixture for each test, so no list is left from the one before.
class CutListFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().WorkFolder = dir.path() + "/";
    }
    QString pieces() const { return dir.file("KIRIxITAv3.DAT"); }
    QString frames() const { return dir.file("KIRIxWAKv3.DAT"); }
    testsupport::TempDir dir;
};

CutPieceRecord piece(const QString& mark, int16_t row)
{
    CutPieceRecord r;
    r.setMark(mark);
    r.setSectionSizeText("9");
    r.Shape = 1;
    r.X = 100;
    r.Y = 50;
    r.Count = 1;
    r.RowNumber = row;
    return r;
}

QByteArray slot(const CutPieceRecord& r)
{
    QByteArray b(80, '\0');
    r.toBytes(b.data());
    return b;
}

// The header of a cut list with the count n.
QByteArray header(uint16_t n)
{
    // The count is stored low byte first, and 72 zero bytes fill the header to 80, the size of one
    // slot. 0xFFFF is -1 as a signed 16-bit count.
    QByteArray b = QByteArray("VER2.0") + char(n & 0xFF) + char(n >> 8);
    return b + QByteArray(72, '\0');
}

TEST_F(CutListFileTest, TwoRecordsAreWrittenByteForByte)
{
    CutPieceRecord a;
    a.setMark("A1");
    a.setSectionSizeText("9");
    a.Shape = 1;
    a.X = 100.5f;
    a.Y = 200;
    a.Count = 3;
    a.FitClass = 0;
    a.RowNumber = 1;
    CutPieceRecord b;
    b.setMark(QString::fromUtf8("部品"));
    b.setSectionSizeText("2.3*25");
    b.Shape = 2;
    b.X = 50;
    b.Y = 50;
    b.Count = 2;
    b.FitClass = 2;
    b.RowNumber = 2;
    std::vector<CutPieceRecord> records{CutPieceRecord{}, a, b};
    int16_t count = 2;

    EXPECT_FALSE(ReadWriteCutList(1, count, records));

    // A slot is 32 bytes of mark, 32 of section size, then shape, X, Y, count, fit class and row
    // in 2 + 4 + 4 + 2 + 2 + 2 bytes, 80 in all. Numbers are low byte first: 100.5 as a float is
    // 42C90000 and appears as 0000C942. The padding counts bytes, so the two characters of 部品 take
    // 4 and leave 28 spaces.
    const QByteArray expected = hex("56 45 52 32 2E 30 0200") + QByteArray(72, '\0')
        + "A1" + QByteArray(30, ' ') + "9" + QByteArray(31, ' ')
        + hex("0100 0000C942 00004843 0300 0000 0100")
        + sjis("部品") + QByteArray(28, ' ') + "2.3*25" + QByteArray(26, ' ')
        + hex("0200 00004842 00004842 0200 0200 0200");
    EXPECT_EQ(readFile(pieces()), expected);

    std::vector<CutPieceRecord> back;
    int16_t n = -1;
    EXPECT_FALSE(ReadWriteCutList(0, n, back));
    ASSERT_EQ(n, 2);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1], a);
    EXPECT_EQ(back[2], b);
}

TEST_F(CutListFileTest, EmptyListIsEightBytesAndReadsAsNoRecords)
{
    std::vector<CutPieceRecord> records{CutPieceRecord{}};
    int16_t count = 0;
    EXPECT_FALSE(ReadWriteCutList(1, count, records));
    // Without records the header's 72 filler bytes are left out too.
    EXPECT_EQ(readFile(pieces()), hex("56 45 52 32 2E 30 00 00"));

    records = {CutPieceRecord{}, piece("old", 1)};
    count = 7;
    EXPECT_FALSE(ReadWriteCutList(0, count, records));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(CutListFileTest, WriteCountIsBoundedToTheRecordsGiven)
{
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("A", 1)};
    for (int16_t count : {int16_t(5), int16_t(-3)}) {
        ReadWriteCutList(1, count, records);
        const QByteArray bytes = readFile(pieces());
        // One record is given, so 5 is cut to 1 and -3 raised to 0: 80 + 80 = 160 bytes, or the
        // bare 8.
        const int expected = count < 0 ? 0 : 1;
        EXPECT_EQ(bytes.mid(6, 2), hex(expected ? "0100" : "0000")) << count;
        EXPECT_EQ(bytes.size(), expected ? 160 : 8) << count;
    }
}

TEST_F(CutListFileTest, ReadDropsSlotsWithEmptyMarksAndKeepsRowNumbers)
{
    CutPieceRecord blank = piece("", 2);
    CutPieceRecord wide = piece(QString::fromUtf8("\u3000\u3000"), 4);
    CutPieceRecord zero;  // a never-assigned mark: 32 zero bytes
    zero.RowNumber = 6;
    const QByteArray file = header(7) + slot(piece("P1", 1)) + slot(blank) + slot(piece("P3", 3)) + slot(wide)
        + slot(piece(QString::fromUtf8("　P5"), 5)) + slot(zero) + slot(piece("P7", 7));
    ASSERT_TRUE(writeFile(pieces(), file));

    std::vector<CutPieceRecord> records;
    int16_t count = 0;
    EXPECT_FALSE(ReadWriteCutList(0, count, records));
    ASSERT_EQ(count, 4);
    ASSERT_EQ(records.size(), 5u);
    const int16_t rows[] = {1, 3, 5, 7};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(records[size_t(k)].RowNumber, rows[k - 1]);
    EXPECT_EQ(NoSpc(records[3].mark()), "P5");
    EXPECT_EQ(records[3].mark(), QString::fromUtf8("　P5") + QString(28, ' '));  // kept unchanged
}

TEST_F(CutListFileTest, CountFieldIsBoundedByTheSlotsPresent)
{
    struct Case {
        const char* name;
        QByteArray file;
        int expected;
    };
    const QByteArray three = slot(piece("A", 1)) + slot(piece("B", 2)) + slot(piece("C", 3));
    // In the short slot 10 of its 80 bytes are there, enough to hold the mark C, and it still
    // counts. In the 32-bit case the upper two count bytes fall into the filler and don't matter.
    const Case cases[] = {
        {"count 10, three slots", header(10) + three, 3},
        {"negative count", header(0xFFFF) + three, 0},
        {"count 2 of three slots", header(2) + three, 2},
        {"last slot cut short", header(3) + three.left(80 * 2 + 10), 3},
        {"32-bit count", hex("56 45 52 32 2E 30 0300 0000") + QByteArray(70, '\0') + three, 3},
        {"file shorter than its header", QByteArray("VER2"), 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(pieces(), c.file));
        std::vector<CutPieceRecord> records;
        int16_t count = -1;
        EXPECT_FALSE(ReadWriteCutList(0, count, records)) << c.name;
        EXPECT_EQ(count, c.expected) << c.name;
        EXPECT_EQ(records.size(), size_t(c.expected) + 1) << c.name;
    }
}

TEST_F(CutListFileTest, MissingFileGivesTrueAndLeavesTheRecords)
{
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("keep", 1)};
    int16_t count = 1;
    EXPECT_TRUE(ReadWriteCutList(0, count, records));
    EXPECT_EQ(count, 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(NoSpc(records[1].mark()), "keep");
}

TEST_F(CutListFileTest, AnyFramesArgumentSelectsTheFrameList)
{
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("W1", 1)};
    int16_t count = 1;
    // An empty string is still a given argument, unlike std::nullopt, and picks the frame list.
    ReadWriteCutList(1, count, records, QString(""));
    EXPECT_TRUE(QFile::exists(frames()));
    EXPECT_FALSE(QFile::exists(pieces()));

    int16_t n = 0;
    std::vector<CutPieceRecord> back;
    EXPECT_TRUE(ReadWriteCutList(0, n, back));  // no plate/bar list yet
    EXPECT_FALSE(ReadWriteCutList(0, n, back, QString("WAKU")));
    EXPECT_EQ(n, 1);
}

TEST_F(CutListFileTest, OnlyModeOneWrites)
{
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("A", 1)};
    int16_t count = 1;
    EXPECT_TRUE(ReadWriteCutList(2, count, records));  // reads: the file is missing
    EXPECT_FALSE(QFile::exists(pieces()));
    // A read of a missing file sets count to 0, so it is put back to 1; a write in mode -1 would
    // then have a record to store.
    count = 1;
    EXPECT_TRUE(ReadWriteCutList(-1, count, records));
    EXPECT_FALSE(QFile::exists(pieces()));
}

TEST_F(CutListFileTest, FailedWriteKeepsTheOldList)
{
    std::vector<CutPieceRecord> old{CutPieceRecord{}, piece("old", 1)};
    int16_t count = 1;
    ReadWriteCutList(1, count, old);
    const QByteArray before = readFile(pieces());

    std::vector<CutPieceRecord> records(4, piece("new", 1));
    count = 3;
    QString error;
    {
        // Three new records need 80 + 3 × 80 = 320 bytes, so the write can't complete within 100.
        // The block lifts the limit again before the file is compared.
        FileSizeLimit limit(100);
        ReadWriteCutList(1, count, records, std::nullopt, &error);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(pieces()), before);
}

TEST_F(CutListFileTest, WriteIntoAReadOnlyFolderKeepsTheOldList)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("old", 1)};
    int16_t count = 1;
    ReadWriteCutList(1, count, records);
    const QByteArray before = readFile(pieces());

    // Read and execute rights let the list be opened but no entry be added or replaced in the
    // folder, so a write that goes through a new file fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    records[1] = piece("new", 1);
    QString error;
    ReadWriteCutList(1, count, records, std::nullopt, &error);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(pieces()), before);
}

}  // namespace
