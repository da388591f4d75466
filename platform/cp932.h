#pragma once
// CP932 (Windows-31J) text: every file and fixed-width field of the system is in this code page.
// Built on glibc iconv "CP932", never strict "SHIFT_JIS" (which rejects ①, ～ and the other
// Windows additions the stock tables use).
//
// Decoding never fails: a byte sequence CP932 does not define becomes U+FFFD, one per byte.
// Encoding reports the characters CP932 cannot hold instead of writing "?": callers decide.
// A character is held when it survives encoding and decoding unchanged: those that CP932 has no
// form for (ü, €, emoji) and those it writes as another character (U+301C and U+2212 come back
// as ～ and －) are both reported.

#include <QString>
#include <string>
#include <string_view>

namespace cp932 {

// Bytes to text.
QString decode(std::string_view bytes);

struct Encoded {
    std::string bytes;     // the text; a character without a CP932 form is written as "?", one
                           // that comes back as another in that other's form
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

// True when every character of the text survives encoding and decoding unchanged: the one test
// of "CP932 can hold it" for every check of text the user types or picks.
bool canEncode(const QString& text);

}  // namespace cp932
