#pragma once
// ModelTitle: TITLEv3.DAT in WorkFolder, three lines (CP932, CR LF):
//   1  ModelKind: 0 plate cutting, 1 bar cutting   number line   read as a number item
//   2  Title                                       text line     read as the whole line
//   3  Company                                     text line     read as the whole line

#include <QString>
#include <cstdint>

namespace modeltitlefile {
inline constexpr const char* FileName = "TITLEv3.DAT";
}

// mode 0 reads: when the file is missing the result is true (the original's True, -1) and the
// arguments keep their values; otherwise they are read and the result is false. Lines the
// file does not hold read as 0 and empty texts.
// Any other mode writes the three lines (CR and LF inside a text become blanks), replacing
// the file through a temporary file; the result is false.
// error, when given, is set to the reason of a failed write or read ("" otherwise).
bool ReadWriteTitleFile(int16_t mode, int16_t& kind, QString& title, QString& company, QString* error = nullptr);
