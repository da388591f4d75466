#pragma once
// CP932 (Windows-31J) text: every file and fixed-width field of the system is in this code page.
// Built on glibc iconv "CP932", never strict "SHIFT_JIS" (which rejects ①, ～ and the other
// Windows additions the stock tables use).
//
// Decoding never fails: a byte sequence CP932 does not define becomes U+FFFD, one per byte.
// Encoding reports the characters CP932 cannot hold instead of writing "?": callers decide.

#include <QString>
#include <string>
#include <string_view>

namespace cp932 {

// Bytes to text.
QString decode(std::string_view bytes);

struct Encoded {
    std::string bytes;     // the text; each character CP932 cannot hold is written as "?"
    QString unencodable;   // those characters, in order (empty when everything fitted)
    bool ok() const { return unencodable.isEmpty(); }
};

// Text to bytes.
Encoded encode(const QString& text);

// A fixed-width field: the text encoded, padded with blanks to width bytes, or cut to width
// bytes without splitting a double-byte character (a cut that would split one ends the field
// with one blank instead).
Encoded encodeField(const QString& text, int width);

// True when the byte is the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// True when the byte can be the second byte of a double-byte character (0x40-0x7E, 0x80-0xFC).
inline bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Cuts bytes to at most width bytes without splitting a double-byte character; when the cut
// would split one, the lead byte is replaced by a blank so the field keeps its width.
std::string cutField(std::string_view bytes, int width);

// True when every character of the text has a CP932 form.
bool canEncode(const QString& text);

}  // namespace cp932
