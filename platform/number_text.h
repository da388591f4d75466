#pragma once
// The text forms of numbers that files and reports inherit from the original forms runtime.
//
// Sizes are single-precision floats in the files; every computation the files or reports show
// is done in float, step by step, so the printed figures match the original.

#include <QString>
#include <cstdint>

namespace numtext {

// The runtime's Str form of a 16-bit or 32-bit integer: "-" for a negative value, one blank
// otherwise, then the digits ("5" -> " 5", -1 -> "-1").
QString strInt(int32_t value);

// The runtime's Str form of a single: sign position ("-" or blank), then the general decimal
// form with at most 7 significant digits, no trailing zeros, no point for whole numbers, no
// zero before the point (0.5 -> " .5"), and the exponent form "1.234568E+07" from 1E7 up and
// below .0001 ("1E-05"); see number_text.cpp for rounding, negative zero, INF and NAN.
QString strSingle(float value);

// The same digits without the sign position for non-negative values (".5", "-1.25", "1E+07").
QString singleDigits(float value);

// Rounding to the nearest integer with halves to even (the runtime's CInt/CLng), saturated to
// the target range (callers bound their values; saturation only keeps a bad value harmless).
double roundHalfEven(double value);
int16_t toInt16(double value);
int32_t toInt32(double value);

// The runtime's Int: the largest integer not above the value.
double intFloor(double value);

// The lenient number reading of the runtime (Val): blanks, tabs and line feeds are skipped
// wherever they stand; an optional sign, digits, one decimal point and an optional exponent
// (E or D) are read; "&H" and "&O" (or "&" alone) read hexadecimal and octal (16-bit when they
// are at most &HFFFF, else 32-bit, so "&HFFFF" is -1 as in the original); reading stops at
// the first other character (a carriage return too); a text without a number reads as 0.
// Full-width digits are not read. A value beyond double range reads as 0.
double readNumber(const QString& text);

}  // namespace numtext
