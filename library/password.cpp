// The password text: an encoding of a digit string as printable characters (no encryption).
//
// d digits are packed into n = (d + 1) / 2 bytes from the end: byte 0 holds the last two
// digits as a number 0-99, byte 1 the two before them, and for an odd d the last byte the first
// digit alone. The bytes form one 8n-bit number (byte 0 lowest), which is turned left by r bits
// and cut into 6-bit values from the lowest bit up, the last value taking what is left. The
// text is the symbols of these values, then the symbols of d - 1 and of r.
//
// The decoder accepts only what the encoder can write: every symbol from the alphabet, as many
// data symbols as the digit count asks for, no bits above the 8n, and bytes that are digit
// pairs. Anything else is refused, so a made-up text never gives other characters than digits.

#include "dovalib.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr size_t kMaxDigits = 64;

// The 64 symbols; a 6-bit value is written as the character at its place.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(kAlphabet.size() == 64);

char PasswordValueToSymbol(unsigned value) { return kAlphabet[value & 63]; }

// The value of a symbol, -1 for a character outside the alphabet.
int PasswordSymbolToValue(char symbol)
{
    const size_t at = kAlphabet.find(symbol);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

size_t packedSize(size_t digitCount) { return (digitCount + 1) / 2; }
size_t dataSymbolCount(size_t byteCount) { return (8 * byteCount + 5) / 6; }

// The bytes before the first NUL of a caller's buffer, or the whole buffer when it has none.
std::string_view cString(std::span<const char> buffer)
{
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return std::string_view(buffer.data(), static_cast<size_t>(end - buffer.begin()));
}

// Bit i of the number held in bytes (byte 0 lowest).
bool bitAt(const std::vector<uint8_t>& bytes, size_t i)
{
    return (bytes[i / 8] >> (i % 8)) & 1;
}

void setBit(std::vector<uint8_t>& bytes, size_t i) { bytes[i / 8] |= static_cast<uint8_t>(1u << (i % 8)); }

// Turns the number left by one bit: the top bit comes back as bit 0.
void turnLeft(std::vector<uint8_t>& bytes)
{
    const uint8_t carry = bytes.back() >> 7;
    for (size_t i = bytes.size() - 1; i > 0; --i)
        bytes[i] = static_cast<uint8_t>(bytes[i] << 1 | bytes[i - 1] >> 7);
    bytes[0] = static_cast<uint8_t>(bytes[0] << 1 | carry);
}

// Turns the number right by one bit: bit 0 comes back as the top bit.
void turnRight(std::vector<uint8_t>& bytes)
{
    const uint8_t carry = bytes.front() & 1;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(bytes[i] >> 1 | (bytes[i + 1] & 1) << 7);
    bytes.back() = static_cast<uint8_t>(bytes.back() >> 1 | carry << 7);
}

// The turn: any of 0 to 63, from a generator seeded once per thread by the system.
unsigned drawTurn()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<unsigned>(0, 63)(generator);
}

// The encoded text of the digits, "" for none; false when they cannot be encoded.
bool encode(std::string_view digits, std::string& text)
{
    text.clear();
    if (digits.size() > kMaxDigits)
        return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (digits.empty())
        return true;

    const size_t d = digits.size();
    std::vector<uint8_t> bytes(packedSize(d));
    for (size_t k = 0; k < bytes.size(); ++k) {
        const size_t ones = d - 1 - 2 * k;  // place of the byte's last digit
        int value = digits[ones] - '0';
        if (ones > 0)
            value += 10 * (digits[ones - 1] - '0');
        bytes[k] = static_cast<uint8_t>(value);
    }

    const unsigned turn = drawTurn();
    for (unsigned step = 0; step < turn; ++step)
        turnLeft(bytes);

    const size_t bitCount = 8 * bytes.size();
    const size_t symbols = dataSymbolCount(bytes.size());
    for (size_t s = 0; s < symbols; ++s) {
        unsigned value = 0;
        for (size_t b = 0; b < 6 && 6 * s + b < bitCount; ++b)
            value |= static_cast<unsigned>(bitAt(bytes, 6 * s + b)) << b;
        text += PasswordValueToSymbol(value);
    }
    text += PasswordValueToSymbol(static_cast<unsigned>(d - 1));
    text += PasswordValueToSymbol(turn);
    return true;
}

// The digits of an encoded text, "" for an empty text; false for a text the encoder cannot
// have written.
bool decode(std::string_view text, std::string& digits)
{
    digits.clear();
    if (text.empty())
        return true;
    if (text.size() < 2)
        return false;
    std::vector<int> values(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        values[i] = PasswordSymbolToValue(text[i]);
        if (values[i] < 0)
            return false;
    }
    const unsigned turn = static_cast<unsigned>(values.back());
    const size_t d = static_cast<size_t>(values[values.size() - 2]) + 1;
    std::vector<uint8_t> bytes(packedSize(d));
    const size_t symbols = text.size() - 2;
    if (symbols != dataSymbolCount(bytes.size()))
        return false;

    const size_t bitCount = 8 * bytes.size();
    for (size_t s = 0; s < symbols; ++s) {
        for (size_t b = 0; b < 6; ++b) {
            if (!((values[s] >> b) & 1))
                continue;
            if (6 * s + b >= bitCount)
                return false;  // the encoder leaves the bits above the number clear
            setBit(bytes, 6 * s + b);
        }
    }
    for (unsigned step = 0; step < turn; ++step)
        turnRight(bytes);

    digits.assign(d, '0');
    for (size_t k = 0; k < bytes.size(); ++k) {
        const size_t ones = d - 1 - 2 * k;
        const bool pair = ones > 0;
        if (bytes[k] > (pair ? 99 : 9)) {
            digits.clear();
            return false;
        }
        digits[ones] = static_cast<char>('0' + bytes[k] % 10);
        if (pair)
            digits[ones - 1] = static_cast<char>('0' + bytes[k] / 10);
    }
    return true;
}

// Copies text and its NUL into output; false (nothing written) when they do not fit.
bool writeCString(const std::string& text, std::span<char> output)
{
    if (text.size() + 1 > output.size())
        return false;
    std::copy(text.begin(), text.end(), output.begin());
    output[text.size()] = '\0';
    return true;
}

}  // namespace

bool VcPasswordEncode(std::span<const char> digits, std::span<char> output)
{
    std::string text;
    return encode(cString(digits), text) && writeCString(text, output);
}

bool VcPasswordDecode(std::span<const char> text, std::span<char> output)
{
    std::string digits;
    return decode(cString(text), digits) && writeCString(digits, output);
}

std::string PasswordEncode(std::string_view digits)
{
    std::string text;
    return encode(digits, text) ? text : std::string();
}

std::string PasswordDecode(std::string_view text)
{
    std::string digits;
    return decode(text, digits) ? digits : std::string();
}
