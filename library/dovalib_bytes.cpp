// The byte and word functions over the caller's buffers and integers. Every length and bit is
// checked against the buffer it reaches; a call that would go beyond it changes nothing.

#include "dovalib.h"

#include <algorithm>
#include <utility>

std::string Byte2Str(std::span<const uint8_t> buffer, int16_t n)
{
    if (n <= 0 || static_cast<size_t>(n) > buffer.size())
        return {};
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
}

bool Str2Byte(std::string_view text, std::span<uint8_t> buffer, int16_t n)
{
    if (n <= 0)
        return true;
    const size_t count = static_cast<size_t>(n);
    if (count > buffer.size())
        return false;
    const size_t copied = std::min(count, text.size());
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), copied, buffer.begin());
    std::fill(buffer.begin() + copied, buffer.begin() + count, uint8_t{0});
    return true;
}

bool LsetByte(std::span<const uint8_t> source, std::span<uint8_t> destination, int16_t n)
{
    if (n < 1)
        return true;
    const size_t count = static_cast<size_t>(n);
    if (count > source.size() || count > destination.size())
        return false;
    // Byte by byte, first byte first (the documented order): with overlapping buffers the later
    // bytes see those already copied, where memmove would copy the untouched source.
    for (size_t i = 0; i < count; ++i)
        destination[i] = source[i];
    return true;
}

bool SwapStruct(std::span<uint8_t> a, std::span<uint8_t> b, int16_t n)
{
    if (n < 1)
        return true;
    const size_t count = static_cast<size_t>(n);
    if (count > a.size() || count > b.size())
        return false;
    for (size_t i = 0; i < count; ++i)
        std::swap(a[i], b[i]);
    return true;
}

int16_t BitOperation(std::span<uint8_t> buffer, int16_t b, int16_t op)
{
    if (b < 0)
        return 0;
    const size_t byte = static_cast<size_t>(b) / 8;
    const auto mask = static_cast<uint8_t>(1u << (b % 8));
    switch (op) {
    case -1:
        if (byte < buffer.size())
            buffer[byte] &= static_cast<uint8_t>(~mask);
        return 0;
    case 0:
        if (byte <= buffer.size())
            std::fill_n(buffer.begin(), byte, uint8_t{0});
        return 0;
    case 1:
        if (byte < buffer.size())
            buffer[byte] |= mask;
        return 0;
    case 2:
        return byte < buffer.size() && (buffer[byte] & mask) ? -1 : 0;
    default:
        return 0;
    }
}

int16_t HiWord(int32_t value)
{
    return static_cast<int16_t>(value >> 16);
}

int16_t LoWord(int32_t value)
{
    return static_cast<int16_t>(value & 0xFFFF);
}

void SetHiWord(int16_t v, int32_t& variable)
{
    const uint32_t high = static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16;
    variable = static_cast<int32_t>(high | (static_cast<uint32_t>(variable) & 0xFFFFu));
}

void SetLoWord(int16_t v, int32_t& variable)
{
    const uint32_t low = static_cast<uint16_t>(v);
    variable = static_cast<int32_t>((static_cast<uint32_t>(variable) & 0xFFFF0000u) | low);
}
