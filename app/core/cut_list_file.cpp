/*
 * Turns a list of cut records into one file image and back. A write bounds the count, encodes the
 * records and replaces the file; a read loads the whole file, bounds the stored count by the
 * file's length and closes the gaps left by records with a blank mark. Both take the folder from
 * appState().WorkFolder, which must be set first.
 */
#include "cut_list_file.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "app_state.h"
#include "atomic_file.h"
#include "trim_text.h"

namespace {

constexpr int HeaderSize = CutPieceRecord::Size;

// Element 0 is filler, so a vector of 5 holds 4 records: count 9 gives 4 and -1 gives 0. The empty
// vector is handled apart, since clamp needs an upper bound of at least 0.
int16_t boundedCount(int16_t count, const std::vector<CutPieceRecord>& records)
{
    const qsizetype available = records.empty() ? 0 : qsizetype(records.size()) - 1;
    return int16_t(std::clamp<qsizetype>(count, 0, available));
}

}  // namespace

namespace cutlistfile {

QByteArray encode(int16_t count, const std::vector<CutPieceRecord>& records)
{
    const int16_t n = boundedCount(count, records);
    QByteArray bytes(n == 0 ? 8 : HeaderSize * (n + 1), '\0');
    std::memcpy(bytes.data(), "VER2.0", 6);
    bytes[6] = char(uint16_t(n) & 0xFF);
    bytes[7] = char(uint16_t(n) >> 8);
    for (int k = 1; k <= n; ++k)
        records[size_t(k)].toBytes(bytes.data() + HeaderSize * k);
    return bytes;
}

}  // namespace cutlistfile

bool ReadWriteCutList(int16_t mode, int16_t& count, std::vector<CutPieceRecord>& records,
                      const std::optional<QString>& frames, QString* error)
{
    if (error)
        error->clear();
    const QString path = appState().WorkFolder
        + QString::fromLatin1(frames ? cutlistfile::FramesName : cutlistfile::PiecesName);

    if (mode == 1) {
        atomicfile::write(path, cutlistfile::encode(count, records), error);
        return false;
    }

    if (!QFileInfo::exists(path)) {
        count = 0;
        return true;
    }
    QByteArray bytes;
    if (!atomicfile::read(path, bytes, error)) {
        count = 0;
        records.assign(1, CutPieceRecord{});
        return false;
    }

    // The count sits in bytes 6 and 7; a file shorter than that holds no count.
    int n = 0;
    if (bytes.size() >= 8)
        n = int16_t(uint16_t(uint8_t(bytes[6]) | (uint8_t(bytes[7]) << 8)));
    // A slot counts once one byte of it is there: 200 bytes give 199 / 80 = 2, slot 2 having 40
    // bytes, while 160 bytes give 1.
    const qsizetype slotsPresent = bytes.size() > HeaderSize ? (bytes.size() - 1) / HeaderSize : 0;
    n = int(std::clamp<qsizetype>(n, 0, slotsPresent));

    records.assign(1, CutPieceRecord{});
    records.reserve(size_t(n) + 1);
    for (int k = 1; k <= n; ++k) {
        const qsizetype at = qsizetype(HeaderSize) * k;
        const auto length = size_t(std::min<qsizetype>(HeaderSize, bytes.size() - at));
        CutPieceRecord r = CutPieceRecord::fromBytes(std::string_view(bytes.constData() + at, length));
        if (!NoSpc(r.mark()).isEmpty())
            records.push_back(r);
    }
    count = int16_t(records.size() - 1);
    return false;
}
