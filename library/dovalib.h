#pragma once
// Dovalib, the utility library shared by the program and the check tool (libdovalib.so).
//
// Every export is a global function with C++ linkage. Texts are CP932 byte strings: a text
// argument is a std::string_view (or a std::string by reference where the function replaces
// it), a text result a std::string; both may hold NUL bytes. Numbers take their C++ types:
// 16-bit counts, positions, flags and Boolean results are int16_t (true is -1, false 0),
// 32-bit values int32_t. Functions over the caller's memory take sized buffers
// (std::span) or a typed reference; a length or bit outside the buffer is refused (see each
// function) and nothing is read or written then.
//
// Nothing but the functions of kDovalibExports leaves the library (hidden visibility and the
// version script dovalib.map).

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#define DOVALIB_EXPORT __attribute__((visibility("default")))

// The export table: every function of the library with its fixed ordinal, in ordinal order.
// The names are the exported function names; dovalib.map exports exactly these.
struct DovalibExport {
    int ordinal;
    const char* name;
};

inline constexpr DovalibExport kDovalibExports[69] = {
    {1, "VcPasswordDecode"},
    {2, "VcPasswordEncode"},
    {3, "BellSwitch"},
    {4, "BitOperation"},
    {5, "Byte2Str"},
    {6, "CenterForm"},
    {7, "ChrType"},
    {8, "ClickSound"},
    {9, "ComputerType"},
    {10, "DiskFreeSize"},
    {11, "DiskFullSize"},
    {12, "DisplayGuide"},
    {13, "DisplayGuideCont"},
    {14, "DosFileName"},
    {15, "Ebel"},
    {16, "ErrorMessage"},
    {17, "GetFileDateTimeC"},
    {18, "GetFileDateTimeW"},
    {19, "GetFileVerInfo"},
    {20, "GetWindowPlace"},
    {21, "HiWord"},
    {22, "Ieee2MbfD"},
    {23, "Ieee2MbfS"},
    {24, "Jis2Sjis"},
    {25, "LeftA"},
    {26, "LeftVar"},
    {27, "LeftVarTerm"},
    {28, "LongFileName"},
    {29, "LoWord"},
    {30, "LsetByte"},
    {31, "MachineName"},
    {32, "MakeDirectory"},
    {33, "Mbf2IeeeD"},
    {34, "Mbf2IeeeS"},
    {35, "MidA0"},
    {36, "MidA1"},
    {37, "Nbel"},
    {38, "NoSpc"},
    {39, "NullLeft"},
    {40, "PasswordDecode"},
    {41, "PasswordEncode"},
    {42, "PrivateDeleteSetting"},
    {43, "PrivateGetSetting"},
    {44, "PrivateSaveSetting"},
    {45, "Question"},
    {46, "RightA"},
    {47, "SelectFolder"},
    {48, "SetFileDateTimeC"},
    {49, "SetFileDateTimeW"},
    {50, "SetHiWord"},
    {51, "SetLeftPositionCenter"},
    {52, "SetLeftPositionCenterF"},
    {53, "SetLeftPositionCenterS"},
    {54, "SetLoWord"},
    {55, "SetTopPositionCenter"},
    {56, "SetTopPositionCenterF"},
    {57, "SetTopPositionCenterS"},
    {58, "SetWindowPlace"},
    {59, "Sjis2Jis"},
    {60, "Sleep1"},
    {61, "Sleep001"},
    {62, "Str2Byte"},
    {63, "Swap"},
    {64, "SwapStruct"},
    {65, "Val2"},
    {66, "Underdevelopment"},
    {67, "WarningMessage"},
    {68, "Wbel"},
    {69, "WindowsDirectory"},
};

// ---- Texts ---------------------------------------------------------------------------------
// A double-byte character is a CP932 lead byte (0x81-0x9F, 0xE0-0xFC) followed by a trail byte
// (0x40-0x7E, 0x80-0xFC). NoSpc, LeftVar, LeftVarTerm, NullLeft and ChrType step over texts
// character by character; LeftA, RightA, MidA0 and MidA1 count bytes and may cut a
// double-byte character in two. Texts of any length are handled whole.

// The text without leading and trailing NUL, backspace, tab, blank and full-width blank
// (0x81 0x40). Character boundaries are found walking from the front, so the second half of a
// double-byte character is never taken for part of a full-width blank ("ａ@" stays whole).
DOVALIB_EXPORT std::string NoSpc(std::string_view text);

// Cuts the field before the first single-byte comma off the text: returns the field and leaves
// the part after the comma in text ("" when there is no comma; the whole text is then the
// field). A lead byte followed by any non-NUL byte is one character and never matches.
DOVALIB_EXPORT std::string LeftVar(std::string& text);

// As LeftVar with the first byte of separator in place of the comma (any byte value; an empty
// separator stands for the NUL byte).
DOVALIB_EXPORT std::string LeftVarTerm(std::string& text, std::string_view separator);

// The first n bytes (all when n exceeds the length; "" when n <= 0).
DOVALIB_EXPORT std::string LeftA(std::string_view text, int16_t n);
// The last n bytes (all when n exceeds the length; "" when n <= 0).
DOVALIB_EXPORT std::string RightA(std::string_view text, int16_t n);
// The bytes from position start (1-based) to the end; "" when start <= 0 or start > length.
DOVALIB_EXPORT std::string MidA0(std::string_view text, int16_t start);
// At most n bytes from position start (1-based); "" when start <= 0, n <= 0 or start > length.
DOVALIB_EXPORT std::string MidA1(std::string_view text, int16_t start, int16_t n);

// The bytes before the first NUL byte, for texts filled into fixed-size buffers. A lead byte
// that is not the last byte takes the byte after it along, even a NUL; a text without NUL
// comes back whole.
DOVALIB_EXPORT std::string NullLeft(std::string_view text);

// -1 when the text (read up to its first NUL) starts with a lead byte followed by another
// byte, else 0 (also for an empty text).
DOVALIB_EXPORT int16_t ChrType(std::string_view text);

// ---- Bytes and words -----------------------------------------------------------------------

// A text of the first n bytes of buffer; "" when n <= 0, and "" (refused) when n exceeds the
// buffer.
DOVALIB_EXPORT std::string Byte2Str(std::span<const uint8_t> buffer, int16_t n);

// Copies min(n, length) bytes of text into buffer and fills the rest of the n bytes with zeros;
// nothing when n <= 0. Refused when n exceeds the buffer: nothing is written and the result is
// false; otherwise true.
DOVALIB_EXPORT bool Str2Byte(std::string_view text, std::span<uint8_t> buffer, int16_t n);

// Copies n bytes from source to destination, first byte first (overlapping buffers see the
// bytes already copied); nothing when n < 1. Refused when n exceeds either buffer: nothing is
// written and the result is false; otherwise true.
DOVALIB_EXPORT bool LsetByte(std::span<const uint8_t> source, std::span<uint8_t> destination, int16_t n);

// Exchanges the first n bytes of a and b, first byte first; nothing when n < 1. Refused when n
// exceeds either buffer: nothing changes and the result is false; otherwise true.
DOVALIB_EXPORT bool SwapStruct(std::span<uint8_t> a, std::span<uint8_t> b, int16_t n);

// One bit of a byte buffer; bit b lies in byte b / 8 at mask 1 << (b % 8) (bit 0 is the least
// significant bit of the first byte).
//   op -1: clear bit b, result 0       op 1: set bit b, result 0
//   op  2: test bit b, result -1 when set, else 0
//   op  0: set the first b / 8 bytes to zero (b is the size in bits), result 0
//   other: nothing, result 0
// Refused (nothing changes, result 0) when b is negative or the bit or bytes lie beyond the
// buffer.
DOVALIB_EXPORT int16_t BitOperation(std::span<uint8_t> buffer, int16_t b, int16_t op);

// The high 16 bits of value (value shifted right by 16, so HiWord(-1) is -1).
DOVALIB_EXPORT int16_t HiWord(int32_t value);
// The low 16 bits of value, read as a signed 16-bit number (LoWord(0x1ABCD) is 0xABCD, -21555).
DOVALIB_EXPORT int16_t LoWord(int32_t value);
// variable becomes (v << 16) | (its low 16 bits).
DOVALIB_EXPORT void SetHiWord(int16_t v, int32_t& variable);
// The low 16 bits of variable become v; the high 16 bits stay.
DOVALIB_EXPORT void SetLoWord(int16_t v, int32_t& variable);

// ---- Numbers -------------------------------------------------------------------------------

// The number at the start of the text: leading white space (blank, tab, LF, VT, FF, CR), an
// optional sign, digits with an optional decimal point ".", and an optional exponent (e or E,
// an optional sign, digits; it counts only when digits follow). Read the same in every locale;
// hexadecimal, "inf" and "nan" are not numbers. 0 when the text does not start with a number.
// Beyond the double range the result is an infinity (overflow) or 0 (underflow).
DOVALIB_EXPORT double Val2(std::string_view text);

// Exchanges two texts.
DOVALIB_EXPORT void Swap(std::string& a, std::string& b);

// The numeric variable types Swap exchanges between.
template <typename T>
concept DovalibNumber = std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                        std::is_same_v<T, uint8_t> || std::is_same_v<T, float> ||
                        std::is_same_v<T, double>;

namespace dovalib_detail {

// A number stored into a variable of another numeric type: through double; into an integer
// truncated toward zero and cut to the target width (two's complement wrap; NaN and infinities
// give 0), into a float rounded to single precision.
template <DovalibNumber To, DovalibNumber From>
To convertNumber(From from)
{
    const double value = static_cast<double>(from);
    if constexpr (std::is_floating_point_v<To>) {
        return static_cast<To>(value);
    } else {
        constexpr double modulus = 65536.0 * 65536.0;  // 2^32: every target fits in 32 bits
        if (!std::isfinite(value))
            return To{0};
        // fmod is exact, so this is the truncated value modulo 2^32 even beyond 2^53.
        const double wrapped = std::fmod(std::trunc(value), modulus);
        const int64_t whole = static_cast<int64_t>(wrapped);
        return static_cast<To>(static_cast<uint32_t>(whole));
    }
}

}  // namespace dovalib_detail

// Exchanges two numeric variables. Between different types the values are converted as
// dovalib_detail::convertNumber says (a double 2.9 moved into an int16_t becomes 2). A text
// cannot be exchanged with a number: that does not compile.
template <DovalibNumber A, DovalibNumber B>
void Swap(A& a, B& b)
{
    const A oldA = a;
    const B oldB = b;
    a = dovalib_detail::convertNumber<A>(oldB);
    b = dovalib_detail::convertNumber<B>(oldA);
}
