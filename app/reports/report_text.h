#pragma once
// The text forms the result reports print numbers and cells in: the runtime's Str of integers
// and singles, LTrim, Left/Right by characters, the pattern "###0.0", and the totals of a layout
// page (a figure below 1 gets its "0" before the point); the cut of a text to its line.

#include <QString>
#include <cstdint>
#include <functional>

namespace reporttext {

// The runtime's Str with the leading blank of a value of 0 or more: " 12", "-3", " .5".
QString str(int32_t value);
QString str(float value);

// The text without its leading blanks (LTrim).
QString ltrim(const QString& text);

// The first or last n characters (Left, Right); all of the text when it is shorter, "" for n <= 0.
QString left(const QString& text, qsizetype n);
QString right(const QString& text, qsizetype n);

// The text after its first character (Mid(s, 2)): a number's Str without its sign position.
QString afterFirst(const QString& text);

// Format(v, "###0.0"): at least one digit before the point, one after, rounded half away from
// zero on the value's 7-digit decimal form (1250 -> "1250.0", 0.25 -> "0.3").
QString fixed1(float value);

// A figure of the totals: the text of the value with "0" put before a text that begins with
// the point (".5" -> "0.5"); a text such as "0" or "12.3" stays as it is.
QString withLeadingZero(const QString& text);

// The longest head of the text (counted in UTF-16 units, as removing its last unit again and
// again until fits holds gives it) for which fits holds; "" when no head does. fits must be a
// test against a measure that never shrinks when a character is added (a printout line: glyph
// advances are never negative); then heads of 1, 2, 4, ... units and a halving find the same
// head with a few dozen tests of heads at most about twice as long as the result, however long
// the text is. A head ending between the halves of a surrogate pair is tested as it is, as
// that cut tests it.
QString longestFittingHead(const QString& text, const std::function<bool(const QString& head)>& fits);

}  // namespace reporttext
