#pragma once
// ItemNames: TABLE/PARAM1.TBL, the labels of the six job-header items, one quoted line each
// (CP932, CR LF). In memory an array indexed 0 ... 6; element 0 is empty and not used.

#include <QString>
#include <cstdint>
#include <vector>

namespace itemnamesfile {
inline constexpr const char* FileName = "PARAM1.TBL";
// The names used when the file is missing: 1 ... 6, element 0 empty.
std::vector<QString> builtInNames();
}  // namespace itemnamesfile

// mode -1: names = the built-in names, the file is not touched.
// mode 0: reads the six lines as text items; a missing file gives the built-in names, and so
//         does each line a short file lacks.
// other modes: writes names 1 ... 6 as six quoted lines (a missing element as ""), replacing
//         the file through a temporary file.
// error, when given, is set to the reason of a failure ("" otherwise).
void ReadWriteItemNames(int16_t mode, std::vector<QString>& names, QString* error = nullptr);
