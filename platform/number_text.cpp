#include "number_text.h"

// Number forms of the original forms runtime (Str, CInt/CLng, Int, Val).
//
// Single form: the float's exact binary value is rounded to 7 significant decimal digits, an
// exact half rounding away from zero (as the runtime's digit conversion did; 1234568.5 gives
// 1234569). The rounded value is written plainly when its decimal exponent lies from -4 to 6
// (.0001 up to 9999999) and in exponent form otherwise (1E-05, 1.234568E+07). Rounding comes
// first, so 999999.94 gives 1000000 and 9.9999997E-05 gives .0001. Negative zero is written as
// zero. Infinity and NaN never come from the files; they are written as "INF", "-INF" and "NAN",
// which are visible in a report and read back as 0.
//
// All conversions go through std::to_chars / std::from_chars, so the process locale (a decimal
// comma) never changes a figure.

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace numtext {

namespace {

constexpr int kSingleDigits = 7;  // significant digits of the single form
constexpr int kPlainMinExponent = -4;  // .0001 is the smallest value written plainly
constexpr int kPlainMaxExponent = 6;  // 9999999 is the largest value written plainly

QString singleMagnitude(float magnitude)
{
    if (std::isnan(magnitude)) return QStringLiteral("NAN");
    if (std::isinf(magnitude)) return QStringLiteral("INF");
    if (magnitude == 0.0f) return QStringLiteral("0");

    // The exact decimal expansion of a float has fewer than 120 significant digits, so this is
    // exact and the rounding below sees the true digits.
    char buf[160];
    const auto res = std::to_chars(buf, buf + sizeof buf, double(magnitude),
                                   std::chars_format::scientific, 120);
    const std::string text(buf, res.ptr);  // "d.ddd...e[+-]xx"
    const std::size_t ePos = text.find('e');
    int exponent = std::stoi(text.substr(ePos + 1));
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);

    const bool roundUp = digits[kSingleDigits] >= '5';
    digits.resize(kSingleDigits);
    if (roundUp) {
        int i = kSingleDigits - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {  // 9999999|5 carries into an eighth digit
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (exponent < kPlainMinExponent || exponent > kPlainMaxExponent) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int absExponent = std::abs(exponent);
        if (absExponent < 10) out += '0';
        out += std::to_string(absExponent);
    } else if (exponent >= 0) {
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out = digits + std::string(whole - digits.size(), '0');
        } else {
            out = digits.substr(0, whole) + '.' + digits.substr(whole);
        }
    } else {
        out = '.' + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool isSkipped(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 99;
}

// "&H" / "&O" / "&" numbers: digits of the given radix up to the first other character. A
// value up to &HFFFF is a 16-bit integer (so &HFFFF and &O177777 are -1), a larger one up to
// &HFFFFFFFF a 32-bit integer (&HFFFFFFFF is -1); a larger value still reads as 0, like every
// other number out of range. Leading zeros do not count, so &H0FFFF is -1 as well.
double readRadix(const std::u16string& s, std::size_t pos, int radix)
{
    uint64_t value = 0;
    bool any = false;
    for (; pos < s.size() && digitValue(s[pos]) < radix; ++pos) {
        value = value * uint64_t(radix) + uint64_t(digitValue(s[pos]));
        if (value > 0xFFFFFFFFu) return 0.0;
        any = true;
    }
    if (!any) return 0.0;
    if (value <= 0xFFFFu) return double(int16_t(uint16_t(value)));
    return double(int32_t(uint32_t(value)));
}

}  // namespace

QString strInt(int32_t value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString singleDigits(float value)
{
    const QString magnitude = singleMagnitude(std::fabs(value));
    // Negative zero and NaN are written without a sign.
    return std::signbit(value) && !std::isnan(value) && value != 0.0f ? QLatin1Char('-') + magnitude
                                                                      : magnitude;
}

QString strSingle(float value)
{
    const QString digits = singleDigits(value);
    return digits.startsWith(QLatin1Char('-')) ? digits : QLatin1Char(' ') + digits;
}

// Halves go to the even neighbour whatever the floating-point rounding mode is.
double roundHalfEven(double value)
{
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double rest = value - below;  // exact for every double
    if (rest > 0.5) return below + 1.0;
    if (rest < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// The runtime stops with an overflow error here; a value out of range is held at the nearest
// end of the range instead, and NaN gives 0.
int16_t toInt16(double value)
{
    if (std::isnan(value)) return 0;
    const double r = roundHalfEven(value);
    if (r <= -32768.0) return std::numeric_limits<int16_t>::min();
    if (r >= 32767.0) return std::numeric_limits<int16_t>::max();
    return int16_t(r);
}

int32_t toInt32(double value)
{
    if (std::isnan(value)) return 0;
    const double r = roundHalfEven(value);
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

double intFloor(double value) { return std::floor(value); }

// Blanks, tabs and line feeds are dropped first (they are skipped wherever they stand, so
// "1 200" is 1200); the rest is read from the front. A carriage return is not skipped. The
// digits are gathered into a plain ASCII number and converted exactly; a result beyond the
// double range (or too small to be held) reads as 0.
double readNumber(const QString& text)
{
    std::u16string s;
    s.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (!isSkipped(c.unicode())) s.push_back(c.unicode());
    }
    if (s.empty()) return 0.0;

    std::size_t pos = 0;
    if (s[0] == u'&') {
        if (s.size() > 1 && (s[1] == u'H' || s[1] == u'h')) return readRadix(s, 2, 16);
        if (s.size() > 1 && (s[1] == u'O' || s[1] == u'o')) return readRadix(s, 2, 8);
        return readRadix(s, 1, 8);
    }

    const auto isDigit = [&](std::size_t i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; };
    std::string number;
    if (s[pos] == u'+' || s[pos] == u'-') {
        if (s[pos] == u'-') number += '-';
        ++pos;
    }
    std::string whole, fraction;
    while (isDigit(pos)) whole += char(s[pos++]);
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        while (isDigit(pos)) fraction += char(s[pos++]);
    }
    if (whole.empty() && fraction.empty()) return 0.0;
    number += whole.empty() ? std::string("0") : whole;
    if (!fraction.empty()) number += '.' + fraction;

    if (pos < s.size() && (s[pos] == u'E' || s[pos] == u'e' || s[pos] == u'D' || s[pos] == u'd')) {
        std::size_t p = pos + 1;
        std::string exponent = "e";
        if (p < s.size() && (s[p] == u'+' || s[p] == u'-')) {
            if (s[p] == u'-') exponent += '-';
            ++p;
        }
        if (isDigit(p)) {  // "1E" and "1E+" end before the letter
            while (isDigit(p)) exponent += char(s[p++]);
            number += exponent;
        }
    }

    double value = 0.0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return 0.0;
    return value == 0.0 ? 0.0 : value;  // "-0" reads as plain 0
}

}  // namespace numtext
