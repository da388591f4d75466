/*
 * Checks how ReadWriteResultPieces stores cut pieces in a binary file and reads them back. Its
 * first argument picks the direction: 0 reads, while 1 and -1 both write. Records count from 1 in
 * the vector, so a list of two pieces has three elements and element 0 stays out of the file. The
 * helpers build a piece and its expected 80-byte image, which the tests join into whole files to
 * compare byte for byte.
 */
#include <gtest/gtest.h>

#include "file_limit.h"
#include "result_piece_file.h"
#include "test_support.h"
#include "trim_text.h"

using testsupport::hex;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

CutPieceRecord piece(const QString& mark, int16_t row)
{
    CutPieceRecord r;
    r.setMark(mark);
    r.setSectionSizeText("12");
    r.X = 300;
    r.Count = 4;
    r.RowNumber = row;
    return r;
}

// The buffer is zeroed first, so bytes that toBytes leaves alone compare as zero.
QByteArray slot(const CutPieceRecord& r)
{
    QByteArray b(80, '\0');
    r.toBytes(b.data());
    return b;
}

TEST(ResultPieceFile, WritesCountAndRecordsAtEightyByteSlots)
{
    testsupport::TempDir dir;
    const QString path = dir.file("METDxN1.OUT");
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("A", 3), piece("B", 1)};
    int16_t count = 2;
    ReadWriteResultPieces(1, path, count, records);
    // The count takes 2 bytes and 78 zeros fill the rest of the first slot, so record i starts at
    // byte 80 * i: here 80 and 160, 240 bytes in all.
    EXPECT_EQ(readFile(path), hex("0200") + QByteArray(78, '\0') + slot(records[1]) + slot(records[2]));

    std::vector<CutPieceRecord> back;
    int16_t m = 0;
    ReadWriteResultPieces(0, path, m, back);
    ASSERT_EQ(m, 2);
    EXPECT_EQ(back[1], records[1]);
    EXPECT_EQ(back[2], records[2]);
}

TEST(ResultPieceFile, EmptyFileIsTwoBytes)
{
    testsupport::TempDir dir;
    const QString path = dir.file("METDxN2.OUT");
    std::vector<CutPieceRecord> records{CutPieceRecord{}};
    int16_t count = 0;
    ReadWriteResultPieces(-1, path, count, records);
    // With no records the padding is left out too.
    EXPECT_EQ(readFile(path), hex("0000"));
}

TEST(ResultPieceFile, ReadKeepsEveryRecordAndBoundsTheCount)
{
    struct Case {
        const char* name;
        QByteArray file;
        int expected;
        bool whole;  // the second record is complete
    };
    const QByteArray two = slot(piece("A", 1)) + slot(piece("", 2));  // a blank mark is not dropped here
    const Case cases[] = {
        {"exact", hex("0200") + QByteArray(78, '\0') + two, 2, true},
        {"count 9, two records", hex("0900") + QByteArray(78, '\0') + two, 2, true},
        {"negative count", hex("FFFF") + QByteArray(78, '\0') + two, 0, false},
        {"last record cut short", hex("0200") + QByteArray(78, '\0') + two.left(100), 2, false},
        {"one byte", hex("05"), 0, false},
    };
    testsupport::TempDir dir;
    const QString path = dir.file("METDxN1.OUT");
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(path, c.file));
        std::vector<CutPieceRecord> records;
        // Starts at -1 so that an expected 0 has to come from the call.
        int16_t count = -1;
        ReadWriteResultPieces(0, path, count, records);
        EXPECT_EQ(count, c.expected) << c.name;
        EXPECT_EQ(records.size(), size_t(c.expected) + 1) << c.name;
        if (c.expected == 2) {
            EXPECT_EQ(NoSpc(records[2].mark()), "") << c.name;
        }
        // The shortened file holds 20 of the second record's 80 bytes, so its row number is
        // checked just where the record is complete.
        if (c.whole) {
            EXPECT_EQ(records[2].RowNumber, 2) << c.name;
        }
    }
}

TEST(ResultPieceFile, MissingFileGivesCountZeroAndOneElement)
{
    testsupport::TempDir dir;
    std::vector<CutPieceRecord> records{CutPieceRecord{}, piece("x", 1), piece("y", 2)};
    int16_t count = 2;
    ReadWriteResultPieces(0, dir.file("METDxN9.OUT"), count, records);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(records.size(), 1u);
}

TEST(ResultPieceFile, FailedWriteKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file("METDxN1.OUT");
    ASSERT_TRUE(writeFile(path, hex("0000")));
    std::vector<CutPieceRecord> records(3, piece("new", 1));
    int16_t count = 2;
    QString error;
    {
        // Two pieces need 240 bytes, so the write fails at 100. The inner block lifts the limit
        // before the results are checked.
        FileSizeLimit limit(100);
        ReadWriteResultPieces(1, path, count, records, &error);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), hex("0000"));
}

}  // namespace
