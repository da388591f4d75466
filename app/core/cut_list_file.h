#pragma once
// CutListFile: the cut list of a model in WorkFolder.
//   KIRIxITAv3.DAT  plate pieces of a plate model, bar pieces of a bar or window-frame model
//   KIRIxWAKv3.DAT  window frames of a frame model (W in X, H in Y, frames in Count)
//
//   offset   size  content
//   0        6     "VER2.0" (written, never tested on reading)
//   6        2     n, the number of slots, int16 LE
//   8        72    zero bytes
//   80*k     80    slot k = 1 ... n: one CutPieceRecord
// The file is 80*(n+1) bytes long, or 8 bytes when n = 0.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "cut_piece_record.h"

namespace cutlistfile {
inline constexpr const char* PiecesName = "KIRIxITAv3.DAT";
inline constexpr const char* FramesName = "KIRIxWAKv3.DAT";

// The bytes of a cut list of records 1 ... count (count bounded to 0 ... records.size()-1).
QByteArray encode(int16_t count, const std::vector<CutPieceRecord>& records);
}  // namespace cutlistfile

// Reads or writes the cut list of WorkFolder. Records are indexed 1 ... count (element 0
// unused). When frames is given (callers pass "WAKU"; its value is never looked at) the file
// is KIRIxWAKv3.DAT, otherwise KIRIxITAv3.DAT.
//
// mode exactly 1 writes records 1 ... count (a count beyond the array is bounded to it), the
// file replaced through a temporary file; the result is false.
// Any other mode reads: when the file is missing, count = 0, the records are left as they
// are and the result is true (the original's True, -1). Otherwise every slot whose mark is
// empty after NoSpc is dropped, the others are kept in order with their stored RowNumber in
// records 1 ... count, and the result is false. A negative count field reads as 0; slots the
// file does not hold are not read (a slot cut short reads its missing bytes as zero).
//
// error, when given, is set to the reason of a failed write or read ("" otherwise); a failed
// write keeps the old file, a failed read gives an empty list.
bool ReadWriteCutList(int16_t mode, int16_t& count, std::vector<CutPieceRecord>& records,
                      const std::optional<QString>& frames = std::nullopt, QString* error = nullptr);
