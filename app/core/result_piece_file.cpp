/*
 * Converts between piece records and a block of fixed-size slots, whose first slot holds the
 * count, so that record k starts at 80 * k. Writing encodes everything in memory before the file
 * is replaced. Reading limits the stored count to the records the bytes can supply.
 */
#include "result_piece_file.h"

#include <QFileInfo>
#include <algorithm>

#include "atomic_file.h"

namespace {

constexpr int RecordSize = CutPieceRecord::Size;

}  // namespace

namespace resultpiecefile {

QByteArray encode(int16_t count, const std::vector<CutPieceRecord>& records)
{
    const qsizetype available = records.empty() ? 0 : qsizetype(records.size()) - 1;
    const auto m = int16_t(std::clamp<qsizetype>(count, 0, available));
    QByteArray bytes(m == 0 ? 2 : RecordSize * (m + 1), '\0');
    bytes[0] = char(uint16_t(m) & 0xFF);
    bytes[1] = char(uint16_t(m) >> 8);
    for (int k = 1; k <= m; ++k)
        records[size_t(k)].toBytes(bytes.data() + RecordSize * k);
    return bytes;
}

}  // namespace resultpiecefile

void ReadWriteResultPieces(int16_t mode, const QString& path, int16_t& count,
                           std::vector<CutPieceRecord>& records, QString* error)
{
    if (error)
        error->clear();
    if (mode != 0) {
        atomicfile::write(path, resultpiecefile::encode(count, records), error);
        return;
    }

    // Reset before the file is looked at, so the early returns below leave an empty result and no
    // old records.
    records.assign(1, CutPieceRecord{});
    count = 0;
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    if (!atomicfile::read(path, bytes, error))
        return;
    int m = 0;
    // The cast to a signed number turns bytes FF FF into -1, which the clamp below makes 0.
    if (bytes.size() >= 2)
        m = int16_t(uint16_t(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8)));
    // Rounds up to include a partial last record: 200 bytes give 199 / 80 = 2, the second record
    // having 40 bytes.
    const qsizetype present = bytes.size() > RecordSize ? (bytes.size() - 1) / RecordSize : 0;
    m = int(std::clamp<qsizetype>(m, 0, present));

    records.reserve(size_t(m) + 1);
    for (int k = 1; k <= m; ++k) {
        const qsizetype at = qsizetype(RecordSize) * k;
        const auto length = size_t(std::min<qsizetype>(RecordSize, bytes.size() - at));
        records.push_back(CutPieceRecord::fromBytes(std::string_view(bytes.constData() + at, length)));
    }
    count = int16_t(m);
}
