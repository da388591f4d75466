#pragma once
// ResultPieceFile: METDxN<n>.OUT in the model folder, the sorted piece types of cutting
// section n in the order the optimiser numbered them (layout records refer to type k by k).
//
//   offset   size  content
//   0        2     m, the number of records, int16 LE
//   2        78    zero bytes
//   80*k     80    record k = 1 ... m: one CutPieceRecord
// The file is 80*(m+1) bytes long, or 2 bytes when m = 0.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "cut_piece_record.h"

namespace resultpiecefile {
// The bytes of a piece file of records 1 ... count (count bounded to 0 ... records.size()-1).
QByteArray encode(int16_t count, const std::vector<CutPieceRecord>& records);
}

// mode 0 reads the file at path into records 1 ... count (element 0 unused), without any
// filtering; a missing file gives count 0 and an array of only element 0. A negative count
// field reads as 0 and records the file does not hold are not read (a record cut short reads
// its missing bytes as zero).
// Any other mode writes records 1 ... count, replacing the file through a temporary file.
// error, when given, is set to the reason of a failure ("" otherwise); a failed write keeps
// the old file, a failed read gives count 0.
void ReadWriteResultPieces(int16_t mode, const QString& path, int16_t& count,
                           std::vector<CutPieceRecord>& records, QString* error = nullptr);
