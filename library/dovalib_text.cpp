// The text functions: trimming, field splitting and byte-counted substrings of CP932 texts.

#include "dovalib.h"
#include "dovalib_internal.h"

#include <algorithm>

using dovalib_internal::isLeadByte;
using dovalib_internal::isTrailByte;

namespace {

unsigned char byteAt(std::string_view text, size_t i) { return static_cast<unsigned char>(text[i]); }

// NUL, backspace, tab and blank: the single bytes NoSpc trims.
bool isTrimmedByte(unsigned char b) { return b == 0x00 || b == 0x08 || b == 0x09 || b == 0x20; }

// The byte length of the character at i: 2 for a lead byte followed by a trail byte, else 1.
size_t characterLength(std::string_view text, size_t i)
{
    return isLeadByte(byteAt(text, i)) && i + 1 < text.size() && isTrailByte(byteAt(text, i + 1)) ? 2 : 1;
}

// The walk of LeftVar, LeftVarTerm and ChrType: a lead byte followed by any non-NUL byte is one
// character of two bytes.
size_t fieldCharacterLength(std::string_view text, size_t i)
{
    return isLeadByte(byteAt(text, i)) && i + 1 < text.size() && text[i + 1] != '\0' ? 2 : 1;
}

// Splits text at the first single-byte separator: returns the field, leaves the rest in text.
std::string splitField(std::string& text, unsigned char separator)
{
    const std::string_view whole(text);
    size_t i = 0;
    while (i < whole.size()) {
        const size_t length = fieldCharacterLength(whole, i);
        if (length == 1 && byteAt(whole, i) == separator) {
            std::string field(whole.substr(0, i));
            text.erase(0, i + 1);
            return field;
        }
        i += length;
    }
    std::string field = std::move(text);
    text.clear();
    return field;
}

}  // namespace

std::string NoSpc(std::string_view text)
{
    // Front: full-width blanks two bytes at a time, the trimmed single bytes one at a time; a
    // lead byte that does not start a full-width blank stops the trimming.
    size_t begin = 0;
    while (begin < text.size()) {
        const unsigned char b = byteAt(text, begin);
        if (isLeadByte(b)) {
            if (b == 0x81 && begin + 1 < text.size() && byteAt(text, begin + 1) == 0x40)
                begin += 2;
            else
                break;
        } else if (isTrimmedByte(b)) {
            ++begin;
        } else {
            break;
        }
    }
    // Back: walk the characters from the front and keep everything up to the last one that is
    // not trimmed; judging the last two bytes alone could take the trail byte of one character
    // and a following "@" (0x40) for a full-width blank.
    size_t end = begin;
    for (size_t i = begin; i < text.size();) {
        const size_t length = characterLength(text, i);
        const bool trimmed = length == 2 ? byteAt(text, i) == 0x81 && byteAt(text, i + 1) == 0x40
                                         : isTrimmedByte(byteAt(text, i));
        i += length;
        if (!trimmed)
            end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string LeftVar(std::string& text)
{
    return splitField(text, ',');
}

std::string LeftVarTerm(std::string& text, std::string_view separator)
{
    return splitField(text, separator.empty() ? 0x00 : byteAt(separator, 0));
}

std::string LeftA(std::string_view text, int16_t n)
{
    if (n <= 0)
        return {};
    return std::string(text.substr(0, static_cast<size_t>(n)));
}

std::string RightA(std::string_view text, int16_t n)
{
    if (n <= 0)
        return {};
    const size_t count = std::min(static_cast<size_t>(n), text.size());
    return std::string(text.substr(text.size() - count));
}

std::string MidA0(std::string_view text, int16_t start)
{
    if (start <= 0 || static_cast<size_t>(start) > text.size())
        return {};
    return std::string(text.substr(static_cast<size_t>(start) - 1));
}

std::string MidA1(std::string_view text, int16_t start, int16_t n)
{
    if (start <= 0 || n <= 0 || static_cast<size_t>(start) > text.size())
        return {};
    return std::string(text.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(n)));
}

std::string NullLeft(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = byteAt(text, i);
        if (isLeadByte(b))
            i += i + 1 < text.size() ? 2 : 1;  // the byte after a lead byte goes along, even a NUL
        else if (b == 0x00)
            break;
        else
            ++i;
    }
    return std::string(text.substr(0, i));
}

int16_t ChrType(std::string_view text)
{
    const std::string_view first = text.substr(0, text.find('\0'));
    return !first.empty() && fieldCharacterLength(first, 0) == 2 ? -1 : 0;
}
