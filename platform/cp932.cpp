/*
 * Converts text to and from CP932 one character at a time through iconv, so that a bad character
 * costs only itself and can be reported. ASCII bypasses iconv in both directions. Encoding decodes
 * each result again to find characters that would read back changed, and the fixed-width fields
 * are cut and padded on the encoded bytes, since their width counts bytes and not characters.
 */
#include "cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace cp932 {
namespace {

// iconv descriptors are not thread-safe; each conversion opens its own pair lazily per thread.
struct Converters {
    // The LE form is named because it writes no byte order mark, which would upset the unit count
    // in decodeOne().
    iconv_t toUtf16 = iconv_open("UTF-16LE", "CP932");
    iconv_t fromUtf16 = iconv_open("CP932", "UTF-16LE");
    ~Converters()
    {
        if (toUtf16 != iconv_t(-1))
            iconv_close(toUtf16);
        if (fromUtf16 != iconv_t(-1))
            iconv_close(fromUtf16);
    }
};

Converters& converters()
{
    thread_local Converters c;
    return c;
}

// Converts one character (1 or 2 bytes) or fails.
bool decodeOne(iconv_t cd, const char* in, size_t len, char16_t& out)
{
    // Puts the descriptor back in its initial state, so a failed conversion before this one leaves
    // nothing behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    size_t srcLeft = len;
    char16_t buf[2];
    char* dst = reinterpret_cast<char*>(buf);
    size_t dstLeft = sizeof buf;
    // Four bytes of room with two left over mean that exactly one UTF-16 unit came out.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0 || dstLeft != 2)
        return false;
    out = buf[0];
    return true;
}

bool encodeOne(iconv_t cd, const char16_t* in, size_t units, std::string& out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = reinterpret_cast<char*>(const_cast<char16_t*>(in));
    size_t srcLeft = units * 2;
    char buf[8];
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0)
        return false;
    out.append(buf, sizeof buf - dstLeft);
    return true;
}

// True when the bytes of one encoded character decode to exactly that character.
bool comesBack(std::string_view bytes, const char16_t* units, size_t count)
{
    iconv_t cd = converters().toUtf16;
    char16_t back;
    // decodeOne() gives a single unit, so a surrogate pair never counts as coming back.
    return count == 1 && cd != iconv_t(-1) && decodeOne(cd, bytes.data(), bytes.size(), back) && back == units[0];
}

}  // namespace

QString decode(std::string_view bytes)
{
    QString result;
    result.reserve(qsizetype(bytes.size()));
    iconv_t cd = converters().toUtf16;
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {  // ASCII is the same in CP932 (0x5C stays the backslash, 0x7E the tilde)
            result += QChar(b);
            ++i;
            continue;
        }
        const size_t len = isLeadByte(b) && i + 1 < bytes.size() ? 2 : 1;
        char16_t c;
        if (cd != iconv_t(-1) && decodeOne(cd, bytes.data() + i, len, c)) {
            result += QChar(c);
        } else {
            result += QChar(0xFFFD);
            i += 1;  // resynchronise on the next byte
            continue;
        }
        i += len;
    }
    return result;
}

Encoded encode(const QString& text)
{
    Encoded e;
    e.bytes.reserve(size_t(text.size()));
    iconv_t cd = converters().fromUtf16;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            e.bytes += char(u);
            continue;
        }
        size_t n = 1;
        // A surrogate pair is one character and gives one ? when it fails; a lone surrogate goes
        // to iconv by itself.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1]))
            n = 2;
        const size_t before = e.bytes.size();
        if (cd == iconv_t(-1) || !encodeOne(cd, units + i, n, e.bytes)) {
            e.bytes += '?';
            e.unencodable += QString(reinterpret_cast<const QChar*>(units + i), qsizetype(n));
        } else if (!comesBack(std::string_view(e.bytes).substr(before), units + i, n)) {
            // Encoded onto another character (U+301C is written as the bytes of U+FF5E): it
            // would read back changed, so it is not held either.
            e.unencodable += QString(reinterpret_cast<const QChar*>(units + i), qsizetype(n));
        }
        i += qsizetype(n) - 1;
    }
    return e;
}

std::string cutField(std::string_view bytes, int width)
{
    if (width <= 0)
        return {};
    std::string out;
    out.reserve(size_t(width));
    // The walk starts at the front because a trail byte can have the value of a lead byte or of
    // ASCII, so the cut position alone does not show where a character begins.
    size_t i = 0;
    while (i < bytes.size() && out.size() < size_t(width)) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (isLeadByte(b) && i + 1 < bytes.size()) {
            // Width 3 and the bytes 82 A0 82 A2: after 82 A0 one place is left, so a blank fills
            // it and the field is 82 A0 20.
            if (out.size() + 2 > size_t(width)) {
                out += ' ';
                break;
            }
            out.append(bytes.substr(i, 2));
            i += 2;
        } else {
            out += char(b);
            ++i;
        }
    }
    return out;
}

Encoded encodeField(const QString& text, int width)
{
    Encoded e = encode(text);
    // unencodable still covers the whole text, so ok() can be false for a character that the cut
    // removed.
    e.bytes = cutField(e.bytes, width);
    if (e.bytes.size() < size_t(std::max(width, 0)))
        e.bytes.append(size_t(width) - e.bytes.size(), ' ');
    return e;
}

bool canEncode(const QString& text) { return encode(text).ok(); }

}  // namespace cp932
