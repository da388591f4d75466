/*
 * Converts cutting patterns between memory and the fixed-size records of the section files, and
 * turns a stored pattern back into piece positions. Reading runs from the choice of path through
 * parse to the header and record decoders; writing collects encoded records in a byte array that
 * is saved in one step. The piece number base set on reading has to travel with the records,
 * because their placement codes cannot be taken apart without it. Encoders and decoders share the
 * same offsets and must change together.
 */
#include "layout_file.h"

#include "atomic_file.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kOffsetYield = 20;
constexpr int kOffsetStockIndex = 28;
constexpr int kOffsetRepeatCount = 30;
constexpr int kOffsetPlacement = 32;
constexpr int kOffsetRemnantPass = 12036;
constexpr int kOffsetSheetTotal = 4;

void putInt16(char* base, int offset, int16_t value)
{
    qToLittleEndian<int16_t>(value, base + offset);
}

void putFloat(char* base, int offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    qToLittleEndian<uint32_t>(bits, base + offset);
}

// Reads from a byte array; bytes beyond its end read as 0.
class ByteReader {
public:
    ByteReader(const QByteArray& bytes, qsizetype offset) : m_bytes(bytes), m_offset(offset) {}
    int16_t int16(int at) const
    {
        char b[2];
        fetch(at, b, 2);
        return qFromLittleEndian<int16_t>(b);
    }
    float single(int at) const
    {
        char b[4];
        fetch(at, b, 4);
        const uint32_t bits = qFromLittleEndian<uint32_t>(b);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

private:
    void fetch(int at, char* out, int size) const
    {
        // The range is tested byte by byte, so a value cut in half by the end of the file keeps
        // the bytes that are there.
        for (int i = 0; i < size; ++i) {
            const qsizetype pos = m_offset + at + i;
            out[i] = (pos >= 0 && pos < m_bytes.size()) ? m_bytes[pos] : '\0';
        }
    }
    const QByteArray& m_bytes;
    qsizetype m_offset;
};

QString sectionFile(const QString& folder, const char* stem, int section)
{
    return folder + QString::fromLatin1(stem) + QString::number(section) + QStringLiteral(".OUT");
}

}  // namespace

void LayoutRecord::clearPass(int pass)
{
    for (auto& stage : StripPlan)
        stage[pass] = 0;
    Yield[pass] = 0;
    for (auto& slot : Placement)
        slot[pass] = 0;
}

PlacementCode PlacementCode::decode(int16_t code, int32_t pieceNumberBase)
{
    PlacementCode result;
    if (code == 0) {
        result.stageEnd = true;
        return result;
    }
    // Widened to int first, because the negative of -32768 does not fit 16 bits. With base 10000,
    // code -10003 is turned, lies above the base and so is a column piece of type 3, while 10000
    // itself is still a strip piece.
    int magnitude = code < 0 ? -int(code) : int(code);
    result.turned = code < 0;
    if (magnitude > pieceNumberBase) {
        result.column = true;
        magnitude -= pieceNumberBase;
    }
    result.type = magnitude;
    return result;
}

QByteArray encodeLayoutRecord(const LayoutRecord& record)
{
    QByteArray bytes(kLayoutRecordSize, '\0');
    char* b = bytes.data();
    for (int stage = 0; stage < 5; ++stage)
        for (int pass = 0; pass < 2; ++pass)
            putInt16(b, 4 * stage + 2 * pass, record.StripPlan[stage][pass]);
    putFloat(b, kOffsetYield, record.Yield[0]);
    putFloat(b, kOffsetYield + 4, record.Yield[1]);
    putInt16(b, kOffsetStockIndex, record.StockIndex);
    putInt16(b, kOffsetRepeatCount, record.RepeatCount);
    for (int c = 0; c < kPlacementSlots; ++c)
        for (int pass = 0; pass < 2; ++pass)
            putInt16(b, kOffsetPlacement + 4 * c + 2 * pass, record.Placement[c][pass]);
    putInt16(b, kOffsetRemnantPass, record.RemnantPass);
    return bytes;
}

LayoutRecord decodeLayoutRecord(const QByteArray& bytes, qsizetype offset)
{
    const ByteReader in(bytes, offset);
    LayoutRecord record;
    for (int stage = 0; stage < 5; ++stage)
        for (int pass = 0; pass < 2; ++pass)
            record.StripPlan[stage][pass] = in.int16(4 * stage + 2 * pass);
    record.Yield[0] = in.single(kOffsetYield);
    record.Yield[1] = in.single(kOffsetYield + 4);
    record.StockIndex = in.int16(kOffsetStockIndex);
    record.RepeatCount = in.int16(kOffsetRepeatCount);
    for (int c = 0; c < kPlacementSlots; ++c)
        for (int pass = 0; pass < 2; ++pass)
            record.Placement[c][pass] = in.int16(kOffsetPlacement + 4 * c + 2 * pass);
    record.RemnantPass = in.int16(kOffsetRemnantPass);
    return record;
}

QByteArray encodeLayoutHeader(const LayoutHeader& header)
{
    QByteArray bytes(kLayoutRecordSize, '\0');
    char* b = bytes.data();
    putInt16(b, 0, header.LayoutCount);
    putInt16(b, kOffsetSheetTotal, header.SheetTotal);
    const int m = std::min(header.entryCount(), kPlacementSlots - 1);
    putInt16(b, kOffsetPlacement, int16_t(m));
    for (int k = 1; k <= m; ++k)
        putInt16(b, kOffsetPlacement + 4 * k, header.SheetsUsed[k]);
    return bytes;
}

LayoutHeader decodeLayoutHeader(const QByteArray& bytes, qsizetype offset)
{
    const ByteReader in(bytes, offset);
    LayoutHeader header;
    header.LayoutCount = in.int16(0);
    header.SheetTotal = in.int16(kOffsetSheetTotal);
    // The count comes from the file, so it is brought into the range of the slots before it sets
    // the size of SheetsUsed; a negative one gives no entries.
    const int m = std::clamp<int>(in.int16(kOffsetPlacement), 0, kPlacementSlots - 1);
    header.SheetsUsed.assign(m + 1, 0);
    for (int k = 1; k <= m; ++k)
        header.SheetsUsed[k] = in.int16(kOffsetPlacement + 4 * k);
    return header;
}

QString layoutFilePath(const QString& modelFolder, int section)
{
    return sectionFile(modelFolder, "METSxN", section);
}

QString olderLayoutFilePath(const QString& modelFolder, int section)
{
    return sectionFile(modelFolder, "METHxN", section);
}

QString resultPieceFilePath(const QString& modelFolder, int section)
{
    return sectionFile(modelFolder, "METDxN", section);
}

void LayoutFile::parse(const QByteArray& bytes, int32_t pieceNumberBase)
{
    PieceNumberBase = pieceNumberBase;
    header = decodeLayoutHeader(bytes, 0);
    records.clear();
    // Counts a partly present last record as a record and takes off the header. 30000 bytes hold
    // two full records and part of a third, so present is 2; an empty file gives -1, which is
    // raised to 0 below.
    const qsizetype present = bytes.size() / kLayoutRecordSize
                              + (bytes.size() % kLayoutRecordSize != 0 ? 1 : 0) - 1;
    // Only records is shortened; header.LayoutCount keeps the number from the file, so the
    // patterns at hand are counted by records.size().
    const int count = std::clamp<qsizetype>(header.LayoutCount, 0, std::max<qsizetype>(present, 0));
    records.reserve(count);
    for (int k = 1; k <= count; ++k)
        records.push_back(decodeLayoutRecord(bytes, qsizetype(k) * kLayoutRecordSize));
}

bool LayoutFile::read(const QString& modelFolder, int section)
{
    QString path = layoutFilePath(modelFolder, section);
    int32_t base = kPieceNumberBase;
    if (!QFile::exists(path)) {
        path = olderLayoutFilePath(modelFolder, section);
        base = kOlderPieceNumberBase;
        if (!QFile::exists(path)) {
            *this = LayoutFile();
            return false;
        }
    }
    QByteArray bytes;
    // A file that exists but cannot be read is treated as empty, and the call still returns true;
    // the result then holds no pattern.
    if (!atomicfile::read(path, bytes))
        bytes.clear();
    parse(bytes, base);
    return true;
}

void LayoutFileWriter::clear()
{
    m_bytes = QByteArray(kLayoutRecordSize, '\0');
}

void LayoutFileWriter::append(const LayoutRecord& record)
{
    m_bytes.append(encodeLayoutRecord(record));
}

void LayoutFileWriter::setHeader(const LayoutHeader& header)
{
    const QByteArray bytes = encodeLayoutHeader(header);
    // Overwrites record 0 in place. clear has put a record there, so the array is long enough, and
    // the appended patterns stay where they are.
    std::memcpy(m_bytes.data(), bytes.constData(), kLayoutRecordSize);
}

bool LayoutFileWriter::write(const QString& path, QString* error) const
{
    return atomicfile::write(path, m_bytes, error);
}

// Follows the codes while the free rectangle shrinks with each finished stage. For a rectangle of
// 100 x 50, plan 1, base 10000, type 1 of 20 x 10 and type 2 of 15 x 5, the codes 1, 1, 10002, 0
// place pieces at (0, 0), (20, 0) and, on top of the second, (20, 10). The 0 code then leaves 100
// x 40 starting at y = 10.
std::vector<PlacedPiece> decodeLayoutPass(const LayoutRecord& record, int pass,
                                          int32_t pieceNumberBase,
                                          const std::vector<double>& typeX,
                                          const std::vector<double>& typeY, double rectX,
                                          double rectY, double* leftX, double* leftY)
{
    std::vector<PlacedPiece> pieces;
    double fx = 0, fy = 0, fw = rectX, fh = rectY;   // the free rectangle
    const int count = std::clamp<int>(record.Placement[0][pass], 0, kPlacementSlots - 1);
    int stage = 0;
    int sigma = 1;
    bool groupOpen = false;
    int cs = 0;
    double stripPos = 0, stripHeight = 0, lastStart = 0, columnTop = 0;
    bool headSeen = false;
    for (int i = 1; i <= count; ++i) {
        if (!groupOpen) {
            if (stage >= 5)
                break;
            cs = record.StripPlan[stage][pass];
            // The direction carries over from stage to stage: plans 3 and 4 start along Y in stage
            // 0 and flip the direction in later stages, so plans 3, 1, 3 give sigma -1, -1, 1.
            if (stage == 0)
                sigma = (cs == 3 || cs == 4) ? -1 : 1;
            else if (cs == 3 || cs == 4)
                sigma = -sigma;
            groupOpen = true;
            headSeen = false;
            stripPos = 0;
        }
        const PlacementCode code = PlacementCode::decode(record.Placement[i][pass], pieceNumberBase);
        if (code.stageEnd) {
            // Only a stage with a strip piece takes space away. This is the one place where the
            // free rectangle changes, so a last strip without a closing 0 code is not taken off
            // leftX or leftY.
            if (headSeen) {
                if (sigma == 1) {
                    fy += stripHeight;
                    fh -= stripHeight;
                } else {
                    fx += stripHeight;
                    fw -= stripHeight;
                }
            }
            groupOpen = false;
            ++stage;
            continue;
        }
        const int t = code.type;
        // A type outside the size tables gets size 0: it is still listed but takes no space.
        double sx = (t >= 0 && t < int(typeX.size())) ? typeX[t] : 0;
        double sy = (t >= 0 && t < int(typeY.size())) ? typeY[t] : 0;
        // Plans 2 and 4 swap the sides when the strip runs along X, plans 1 and 3 when it runs
        // along Y; a turned code reverses that choice.
        bool exchange = (sigma == 1 && (cs == 2 || cs == 4)) || (sigma == -1 && (cs == 1 || cs == 3));
        if (code.turned)
            exchange = !exchange;
        if (exchange)
            std::swap(sx, sy);
        const double along = sigma == 1 ? sx : sy;
        const double across = sigma == 1 ? sy : sx;
        double alongOffset, acrossOffset;
        if (!code.column) {
            // The first strip piece sets the depth of the whole strip; later ones only move the
            // position along it.
            if (!headSeen) {
                stripHeight = across;
                headSeen = true;
            }
            alongOffset = stripPos;
            acrossOffset = 0;
            lastStart = stripPos;
            stripPos += along;
            columnTop = across;
        } else {
            // Column pieces start where the latest strip piece starts and do not move stripPos, so
            // the next strip piece still follows directly after that strip piece.
            alongOffset = lastStart;
            acrossOffset = columnTop;
            columnTop += across;
        }
        PlacedPiece piece;
        piece.type = t;
        piece.column = code.column;
        piece.sizeX = sx;
        piece.sizeY = sy;
        piece.x = sigma == 1 ? fx + alongOffset : fx + acrossOffset;
        piece.y = sigma == 1 ? fy + acrossOffset : fy + alongOffset;
        pieces.push_back(piece);
    }
    if (leftX)
        *leftX = fw;
    if (leftY)
        *leftY = fh;
    return pieces;
}
