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

class QLabel;
class QWidget;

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

// ---- Code and number conversions ----------------------------------------------------------

// JIS X 0208 code to Shift-JIS code and back by the standard arithmetic (0x2422, the hiragana
// a, is 0x82A0). The high byte is the first byte of the code, so a Shift-JIS code reads as a
// negative number. Any code is converted, codes outside JIS X 0208 included, without an error;
// only JIS X 0208 codes (both bytes 0x21-0x7E) come back from the round trip.
DOVALIB_EXPORT int16_t Jis2Sjis(int16_t code);
DOVALIB_EXPORT int16_t Sjis2Jis(int16_t code);

// IEEE floats to the Microsoft Binary Format of older data files and back. An MBF number
// travels as its bit pattern, byte 0 of the file the lowest byte (MBF 1.0 is 00 00 00 81, so
// 0x81000000): an MBF pattern read as an IEEE float can be a signalling NaN, which a float
// variable need not keep. The exponent byte is the top byte, the sign the bit below it; an
// exponent byte of 0 means zero. MBF holds magnitudes from 2^-128 to just below 2^127.
//
// Ieee2MbfS: zero, denormals and magnitudes below 2^-125 give 0. Magnitudes of 2^127 and
// more (infinities included) give the largest MBF magnitude with their sign; a NaN gives 0.
DOVALIB_EXPORT uint32_t Ieee2MbfS(float value);
// Mbf2IeeeS: exponent byte 0 gives +0; the exponent bytes 1 and 2 (below 2^-126) give the
// denormal single, its lowest bits dropped. Exact otherwise.
DOVALIB_EXPORT float Mbf2IeeeS(uint32_t mbf);
// Ieee2MbfD: the mantissa moves up by 3 bits, so every double from 2^-128 to below 2^127 comes
// back exactly from Mbf2IeeeD. Smaller magnitudes (zero and denormals included) give 0;
// magnitudes of 2^127 and more (infinities included) the largest MBF magnitude with their sign;
// a NaN gives 0.
DOVALIB_EXPORT uint64_t Ieee2MbfD(double value);
// Mbf2IeeeD: exponent byte 0 gives +0; otherwise the 3 lowest mantissa bits are dropped without
// rounding (every MBF double lies within the double range).
DOVALIB_EXPORT double Mbf2IeeeD(uint64_t mbf);

// ---- Registry settings ---------------------------------------------------------------------
// Settings live in the settings store of platform/registry_store.h: the user's tree, or the
// machine tree for an application that starts with "$". The key is
// SOFTWARE[\application without "$"][\section]; a "\" inside application or section reaches
// deeper keys (judged after CP932 decoding, so the second byte 0x5C of 表 never splits). The
// key path must stay below 1024 bytes. Names ignore case.

// The value as text, or defaultValue when the key or value is missing, the value is empty or
// takes 1024 bytes or more. A number reads as "&H" + its lower-case hexadecimal digits + "&"
// (255 reads "&Hff&"); a text is cut at its first NUL.
DOVALIB_EXPORT std::string PrivateGetSetting(std::string_view application, std::string_view section,
                                             std::string_view key, std::string_view defaultValue);

// Stores the value (an empty key names the key's unnamed value), creating the key. A value
// starting with "0x" (lower-case x) is stored as a 32-bit number read as hexadecimal up to the
// first other byte ("0xZZ" is 0; beyond 0xFFFFFFFF it is 0xFFFFFFFF); anything else as text.
// 0 when written, else the error code (5 when the tree cannot be written, 87 for a key path of
// 1024 bytes or more). A failed write is reported, never passed over.
DOVALIB_EXPORT int32_t PrivateSaveSetting(std::string_view application, std::string_view section,
                                          std::string_view key, std::string_view value);

// Deletes by what is given:
//   application, section, key  the value key of the section
//   application, section       the section key, when it has no subkeys
//   application alone          every section key without subkeys of its own, then the
//                              application key when nothing is left under it
// Missing keys and values are passed over. 0 when the key was found and everything asked went
// (or was a key kept for its subkeys); 2 when the key to open is missing; 87 when nothing is
// asked (no application, or a key without section); another error code when the tree could
// not be written.
DOVALIB_EXPORT int32_t PrivateDeleteSetting(std::string_view application, std::string_view section,
                                            std::string_view key);

// ---- Files, disks and system information ---------------------------------------------------
// Paths are CP932 texts; "\" in them is taken for "/" (after decoding). Dates are automation
// dates (days since 30 December 1899) in local time, whole seconds rounded down to even, within
// 1980-2107. Paths have no length limit.

// The modification ("W") or birth ("C") time of a file; 0 when it cannot be opened for reading,
// is a folder, or (C) its file system keeps no birth time.
DOVALIB_EXPORT double GetFileDateTimeW(std::string_view path);
DOVALIB_EXPORT double GetFileDateTimeC(std::string_view path);
// Sets the modification time: 0 when set; -1 when the file cannot be opened for reading and
// writing or the date lies outside 1980-2107 (nothing changes then). The birth time cannot be
// set on Linux: SetFileDateTimeC always gives -1.
DOVALIB_EXPORT int32_t SetFileDateTimeW(std::string_view path, double date);
DOVALIB_EXPORT int32_t SetFileDateTimeC(std::string_view path, double date);

// The fixed version information of a Windows file.
struct VS_FIXEDFILEINFO {
    uint32_t dwSignature, dwStrucVersion, dwFileVersionMS, dwFileVersionLS, dwProductVersionMS,
        dwProductVersionLS, dwFileFlagsMask, dwFileFlags, dwFileOS, dwFileType, dwFileSubtype,
        dwFileDateMS, dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);
// Linux files carry no version resources: always 0, and the record is left alone.
DOVALIB_EXPORT int16_t GetFileVerInfo(std::string_view path, VS_FIXEDFILEINFO& info);

// The name (no folder) of the first file or folder matching the path's last part, "" when none.
// Wildcards are "*" and "?" only (brackets stand for themselves), case is ignored, the first
// match in name order wins. Linux keeps no short names, so both give the long name.
DOVALIB_EXPORT std::string DosFileName(std::string_view path);
DOVALIB_EXPORT std::string LongFileName(std::string_view path);

// Creates every folder along the path, then the path itself: 0 when that last folder was
// created, -1 when not (it existed already, or the path ends with a separator).
DOVALIB_EXPORT int32_t MakeDirectory(std::string_view path);

// Free (for an ordinary user) and total bytes of a disk, held at 2^31 - 1; 0 when it cannot be
// asked. The text is a path ("/home"), or a drive letter ("c", "C:\"), which stands for "/".
DOVALIB_EXPORT int32_t DiskFreeSize(std::string_view drive);
DOVALIB_EXPORT int32_t DiskFullSize(std::string_view drive);

// Linux has no Windows folder: "".
DOVALIB_EXPORT std::string WindowsDirectory();
// The login name of the user running the program; "" when unknown.
DOVALIB_EXPORT std::string MachineName();
// 1: no machine here has the PC-98 keyboard.
DOVALIB_EXPORT int16_t ComputerType();

// The folder dialog (folders only) over owner, with the title, preselecting initialFolder when
// it exists: the chosen folder, "" on cancel.
DOVALIB_EXPORT std::string SelectFolder(QWidget* owner, std::string_view title, std::string_view initialFolder);

// Wait n seconds / n hundredths of a second (n truncated toward zero; a negative n waits not
// at all), handling no events meanwhile.
DOVALIB_EXPORT void Sleep1(double n);
DOVALIB_EXPORT void Sleep001(double n);

// ---- Forms, guide boxes, messages and sounds -----------------------------------------------
// Forms and controls are Qt widgets; positions and sizes are twips as platform/window_place.h
// keeps them. A missing widget makes a function do nothing.

// The normal window state, centred on the whole screen the form is on.
DOVALIB_EXPORT void CenterForm(QWidget* form);
// object.left = reference.left + (reference.width - object.width) × 0.5, and likewise down.
DOVALIB_EXPORT void SetLeftPositionCenter(QWidget* object, QWidget* reference);
DOVALIB_EXPORT void SetTopPositionCenter(QWidget* object, QWidget* reference);
// control.left = (container.scaleWidth - control.width) × 0.5, and likewise down.
DOVALIB_EXPORT void SetLeftPositionCenterF(QWidget* control, QWidget* container);
DOVALIB_EXPORT void SetTopPositionCenterF(QWidget* control, QWidget* container);
// object.left = (other.width - object.width) × 0.5, and likewise down.
DOVALIB_EXPORT void SetLeftPositionCenterS(QWidget* object, QWidget* other);
DOVALIB_EXPORT void SetTopPositionCenterS(QWidget* object, QWidget* other);

// The form's placement as ten numbers "flags,show,minX,minY,maxX,maxY,left,right,top,bottom"
// (pixels; right before top) followed by one NUL that belongs to the text; "" for no form.
DOVALIB_EXPORT std::string GetWindowPlace(QWidget* form);
// Gives the form the text's normal rectangle and hides it, whatever show state the text holds;
// missing fields are 0. Nonzero when applied, 0 for no form.
DOVALIB_EXPORT int32_t SetWindowPlace(QWidget* form, std::string_view placeText);

// Shows the text centred in the guide box, the box centred on the form, for 1.8 seconds
// (handling no events), then hides it. The text has no length limit.
DOVALIB_EXPORT void DisplayGuide(QWidget* form, QLabel* guideBox, std::string_view text);
// The same without the wait: the box stays shown; an empty text hides it.
DOVALIB_EXPORT void DisplayGuideCont(QWidget* form, QLabel* guideBox, std::string_view text);

// Message boxes without owner, modal for the program, through the message-box service of
// platform/message_box.h. The result is the pressed button (1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No).
DOVALIB_EXPORT int32_t ErrorMessage(std::string_view caption, std::string_view text);     // OK, error icon
DOVALIB_EXPORT int32_t WarningMessage(std::string_view caption, std::string_view text);   // OK, warning icon
// The question icon plus the caller's Windows flags, truncated and added (4 Yes/No, 3
// Yes/No/Cancel, 256 to make the second button the default).
DOVALIB_EXPORT int32_t Question(std::string_view caption, std::string_view text, double buttons);
// "未開発地につき、立入禁止！！！" with the information icon.
DOVALIB_EXPORT int32_t Underdevelopment(std::string_view caption);

// The error, normal and question bells, and click sound n (0 to 3; truncated; any other n
// rings the normal bell), played to their end. All are silent while the sound switch is off.
DOVALIB_EXPORT void Ebel();
DOVALIB_EXPORT void Nbel();
DOVALIB_EXPORT void Wbel();
DOVALIB_EXPORT void ClickSound(double n);
// Switches bells and clicks off for 0, on for any other number. On from the start.
DOVALIB_EXPORT void BellSwitch(double on);

// ---- Password text -------------------------------------------------------------------------
// An encoding, not encryption: it turns a string of 1 to 64 decimal digits into a short text of
// printable ASCII characters and back, and anyone can decode the text without a key. It hides
// nothing and must not be used to protect anything; the program does not use it.
//
// The digits are packed two to a byte from the end, the byte string is turned by a random
// number r (0 to 63) of bits and written as 6-bit symbols, followed by the symbols of the digit
// count - 1 and of r. So the same digits usually give a different text on every call, and
// every such text decodes to the same digits, leading zeros included. A text of d digits is
// (8 * ((d + 1) / 2) + 5) / 6 + 2 characters long: 4 for 1 or 2 digits, 45 for 63 or 64.

// The encoded text of the digit string in digits (the bytes before its first NUL, or the whole
// buffer when it holds none), followed by a NUL, written into output. An empty digit string
// gives an empty text. Refused (false, nothing written) for more than 64 digits, a character
// other than "0" to "9", or an output buffer too small for the text and its NUL (46 bytes hold
// every text). The digits are only read.
DOVALIB_EXPORT bool VcPasswordEncode(std::span<const char> digits, std::span<char> output);
// The digit string of the encoded text in text (up to its first NUL or the whole buffer),
// followed by a NUL, written into output. An empty text gives an empty string. Refused (false,
// nothing written) for a text the encoder cannot have made, or an output buffer too small for
// the digits and their NUL (65 bytes hold every string).
DOVALIB_EXPORT bool VcPasswordDecode(std::span<const char> text, std::span<char> output);

// The same over texts: the whole text is the digit string (a NUL in it is no digit) or the
// encoded text; "" when refused.
DOVALIB_EXPORT std::string PasswordEncode(std::string_view digits);
DOVALIB_EXPORT std::string PasswordDecode(std::string_view text);
