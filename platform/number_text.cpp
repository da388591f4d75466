#include "number_text.h"
// Placeholder; the full forms follow.
#include <cmath>
namespace numtext {
QString strInt(int32_t value) { return value < 0 ? QString::number(value) : " " + QString::number(value); }
QString singleDigits(float value) { return QString::number(double(value), 'g', 7); }
QString strSingle(float value) { return value < 0 ? singleDigits(value) : " " + singleDigits(value); }
double roundHalfEven(double value) { return std::nearbyint(value); }
int16_t toInt16(double value) { return int16_t(roundHalfEven(value)); }
int32_t toInt32(double value) { return int32_t(roundHalfEven(value)); }
double intFloor(double value) { return std::floor(value); }
double readNumber(const QString& text) { return text.trimmed().toDouble(); }
}  // namespace numtext
