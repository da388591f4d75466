// Character code conversions between JIS X 0208 and Shift-JIS, and float conversions between
// IEEE 754 and the Microsoft Binary Format (MBF). The float conversions move bit fields and
// never compute with the values.
//
//   IEEE single  sign 31 | exponent E 30..23 (bias 127)  | mantissa 22..0
//   MBF single   exponent e 31..24 (bias 129) | sign 23   | mantissa 22..0
//   IEEE double  sign 63 | exponent E 62..52 (bias 1023) | mantissa 51..0
//   MBF double   exponent e 63..56 (bias 129) | sign 55   | mantissa 54..0
//
// Both formats keep the mantissa without its leading 1; MBF has no infinities, NaNs or
// denormals, and e = 0 is zero whatever the other bits hold.

#include "dovalib.h"

#include <bit>

namespace {

constexpr uint32_t kSingleMantissa = 0x7FFFFF;
constexpr uint64_t kMbfDoubleMantissa = (uint64_t{1} << 55) - 1;
constexpr uint64_t kIeeeDoubleMantissa = (uint64_t{1} << 52) - 1;

// The largest MBF magnitudes: exponent byte 0xFF, every mantissa bit set.
constexpr uint32_t kMbfSingleMax = 0xFF000000u | kSingleMantissa;
constexpr uint64_t kMbfDoubleMax = (uint64_t{0xFF} << 56) | kMbfDoubleMantissa;

// MBF and IEEE exponents differ by 2 for singles (129 - 127) and by 894 for doubles
// (1023 - 129).
constexpr int kDoubleBiasDifference = 1023 - 129;

}  // namespace

int16_t Jis2Sjis(int16_t code)
{
    const unsigned j1 = (static_cast<uint16_t>(code) >> 8) & 0xFF;
    const unsigned j2 = static_cast<uint16_t>(code) & 0xFF;
    const unsigned s1 = ((j1 + 1) >> 1) + (j1 < 0x5F ? 0x70 : 0xB0);
    unsigned s2;
    if (j1 & 1)
        s2 = j2 + 0x1F + (j2 >= 0x60 ? 1 : 0);  // steps over 0x7F, which is no trail byte
    else
        s2 = j2 + 0x7E;
    return static_cast<int16_t>(((s1 & 0xFF) << 8) | (s2 & 0xFF));
}

int16_t Sjis2Jis(int16_t code)
{
    const unsigned s1 = (static_cast<uint16_t>(code) >> 8) & 0xFF;
    const unsigned s2 = static_cast<uint16_t>(code) & 0xFF;
    unsigned j1 = s1 < 0xA0 ? 2 * (s1 - 0x70) : 2 * (s1 - 0xB0);
    unsigned j2;
    if (s2 >= 0x9F) {
        j2 = s2 - 0x7E;
    } else {
        j1 -= 1;
        j2 = s2 - 0x1F - (s2 >= 0x80 ? 1 : 0);
    }
    return static_cast<int16_t>(((j1 & 0xFF) << 8) | (j2 & 0xFF));
}

uint32_t Ieee2MbfS(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = bits >> 31;
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t mantissa = bits & kSingleMantissa;
    if (exponent == 0xFF && mantissa != 0)
        return 0;  // NaN: MBF has none
    // Exponents 0 and 1: zero, denormals and magnitudes below 2^-125 become zero.
    if (exponent <= 1)
        return 0;
    // 254 and 255 (2^127 and more, infinities) would wrap to 0 and 1: hold them at the top.
    if (exponent >= 254)
        return kMbfSingleMax | sign << 23;
    return (exponent + 2) << 24 | sign << 23 | mantissa;
}

float Mbf2IeeeS(uint32_t mbf)
{
    const uint32_t exponent = mbf >> 24;
    const uint32_t sign = (mbf >> 23) & 1;
    const uint32_t mantissa = mbf & kSingleMantissa;
    if (exponent == 0)
        return 0.0f;
    if (exponent <= 2) {
        // 1.m × 2^-128 and 1.m × 2^-127 lie below the smallest normal single (2^-126): the
        // denormal 0.f × 2^-126 holds them with the leading 1 moved into the fraction and the
        // lowest 2 or 1 bits dropped.
        const uint32_t fraction = (0x800000u | mantissa) >> (3 - exponent);
        return std::bit_cast<float>(sign << 31 | fraction);
    }
    return std::bit_cast<float>(sign << 31 | (exponent - 2) << 23 | mantissa);
}

uint64_t Ieee2MbfD(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint64_t sign = bits >> 63;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t mantissa = bits & kIeeeDoubleMantissa;
    if (exponent == 0x7FF && mantissa != 0)
        return 0;  // NaN: MBF has none
    const int mbfExponent = exponent - kDoubleBiasDifference;
    if (mbfExponent < 1)
        return 0;  // below 2^-128, zero and denormals included
    if (mbfExponent > 0xFF)
        return kMbfDoubleMax | sign << 55;  // 2^127 and more, infinities included
    return static_cast<uint64_t>(mbfExponent) << 56 | sign << 55 | mantissa << 3;
}

double Mbf2IeeeD(uint64_t mbf)
{
    const uint64_t exponent = mbf >> 56;
    const uint64_t sign = (mbf >> 55) & 1;
    const uint64_t mantissa = mbf & kMbfDoubleMantissa;
    if (exponent == 0)
        return 0.0;
    // The IEEE exponent is always 895 to 1149; the 3 lowest MBF mantissa bits have no place.
    const uint64_t ieeeExponent = exponent + kDoubleBiasDifference;
    return std::bit_cast<double>(sign << 63 | ieeeExponent << 52 | mantissa >> 3);
}
