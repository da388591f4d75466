/*
 * Pins down the stored form of a piece record: two 32-byte CP932 texts followed by 16 bytes of
 * numbers. Setters pad or cut text to the field width and report characters that could not be
 * encoded. Getters return the full width, blanks included, so content is compared through NoSpc.
 * Packing to 80 bytes and unpacking must reverse each other, and input that is too short is
 * completed with zeros.
 */
#include <gtest/gtest.h>

#include "cut_piece_record.h"
#include "test_support.h"
#include "trim_text.h"

using testsupport::hex;
using testsupport::sjis;

namespace {

QByteArray fieldBytes(const CutPieceRecord::TextField& f) { return QByteArray(f.data(), qsizetype(f.size())); }

TEST(CutPieceRecord, TextFieldsArePaddedOrCutToThirtyTwoBytes)
{
    struct Case {
        const char* text;
        QByteArray bytes;
        bool ok;
    };
    const Case cases[] = {
        {"A-1", QByteArray("A-1") + QByteArray(29, ' '), true},
        {"", QByteArray(32, ' '), true},
        {"部品", sjis("部品") + QByteArray(28, ' '), true},
        // 20 double-byte characters keep the first 16.
        {"ああああああああああああああああああああ", sjis("ああああああああああああああああ"), true},
        // A cut inside a double-byte character ends the field with one blank.
        {"Aあああああああああああああああああ", QByteArray("A") + sjis("あああああああああああああああ") + " ", true},
        // A character CP932 cannot hold is stored as "?" and reported.
        {"x\u00E9", QByteArray("x?") + QByteArray(30, ' '), false},
    };
    for (const Case& c : cases) {
        CutPieceRecord r;
        EXPECT_EQ(r.setMark(QString::fromUtf8(c.text)), c.ok) << c.text;
        EXPECT_EQ(fieldBytes(r.Mark), c.bytes) << c.text;
        ASSERT_EQ(r.Mark.size(), 32u);
    }
}

TEST(CutPieceRecord, UnassignedFieldIsZeroBytesAndReadsAsBlanks)
{
    CutPieceRecord r;
    // A field not yet set holds zero bytes, while one set to "" holds 32 blanks; the stored bytes
    // differ, yet both read as blanks.
    EXPECT_EQ(fieldBytes(r.Mark), QByteArray(32, '\0'));
    EXPECT_EQ(r.mark(), QString(32, ' '));
    EXPECT_TRUE(NoSpc(r.sectionSizeText()).isEmpty());

    r.setSectionSizeText("2.3*25");
    EXPECT_EQ(r.sectionSizeText(), QString("2.3*25") + QString(26, ' '));
}

TEST(CutPieceRecord, NumbersSitAtTheirOffsetsLittleEndian)
{
    CutPieceRecord r;
    r.setMark("M");
    r.setSectionSizeText("9");
    r.Shape = 2;
    r.X = 100.5f;   // 42C90000
    r.Y = -1.0f;    // BF800000
    r.Count = -2;
    r.FitClass = 3;
    r.RowNumber = 0x1234;
    char buf[80];
    r.toBytes(buf);
    const QByteArray bytes(buf, 80);
    EXPECT_EQ(bytes.left(64), QByteArray("M") + QByteArray(31, ' ') + "9" + QByteArray(31, ' '));
    // The numbers follow without alignment gaps: Shape at 64, X at 66, Y at 70, Count at 74,
    // FitClass at 76, RowNumber at 78. X does not sit on a multiple of four, so a plainly aligned
    // struct would not give these bytes.
    EXPECT_EQ(bytes.mid(64), hex("0200 0000C942 0000 80BF FEFF 0300 3412"));

    EXPECT_EQ(CutPieceRecord::fromBytes(std::string_view(buf, 80)), r);
}

TEST(CutPieceRecord, ShortBytesReadTheMissingPartAsZero)
{
    // The input ends exactly where the first field does, so everything after Mark has to come from
    // the zero fill.
    const QByteArray bytes = QByteArray("AB") + QByteArray(30, ' ');
    const CutPieceRecord r = CutPieceRecord::fromBytes(std::string_view(bytes.constData(), size_t(bytes.size())));
    EXPECT_EQ(NoSpc(r.mark()), "AB");
    EXPECT_EQ(fieldBytes(r.SectionSizeText), QByteArray(32, '\0'));
    EXPECT_EQ(r.X, 0.0f);
    EXPECT_EQ(r.RowNumber, 0);
}

TEST(NoSpc, TrimsControlBytesBlanksAndFullWidthBlanksAtBothEnds)
{
    struct Case {
        QString in;
        QString out;
    };
    // Backspace and NUL are trimmed like blanks; a blank between other characters stays, plain or
    // full-width.
    const Case cases[] = {
        {QString::fromUtf8("\u3000ABC \u3000"), "ABC"},
        {QString::fromUtf8(" \t\u3000 "), ""},
        {"A B", "A B"},
        {QString("X") + QChar('\b') + QChar(0), "X"},
        {QString::fromUtf8("ﾃ\u3000ｽﾄ"), QString::fromUtf8("ﾃ\u3000ｽﾄ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoSpc(c.in), c.out) << c.in.toStdString();
}

}  // namespace
