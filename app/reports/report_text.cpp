#include "report_text.h"

#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace reporttext {

QString str(int32_t value)
{
    return numtext::strInt(value);
}

QString str(float value)
{
    return numtext::strSingle(value);
}

QString ltrim(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString left(const QString& text, qsizetype n)
{
    return n <= 0 ? QString() : text.left(n);
}

QString right(const QString& text, qsizetype n)
{
    return n <= 0 ? QString() : text.right(n);
}

QString afterFirst(const QString& text)
{
    return text.mid(1);
}

QString fixed1(float value)
{
    if (!std::isfinite(value))
        return numtext::singleDigits(value);
    // The 7 significant digits of the value and its decimal exponent: d.dddddde±x.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, double(std::fabs(value)),
                                   std::chars_format::scientific, 6);
    const std::string text(buf, res.ptr);
    const std::size_t ePos = text.find('e');
    const int exponent = std::stoi(text.substr(ePos + 1));
    const std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);   // 7 digits

    // Whole part and fraction as decimal digit strings.
    std::string whole, fraction;
    const int pointAt = exponent + 1;   // digits before the point
    if (pointAt <= 0) {
        whole = "0";
        fraction = std::string(std::size_t(-pointAt), '0') + digits;
    } else if (pointAt >= int(digits.size())) {
        whole = digits + std::string(std::size_t(pointAt) - digits.size(), '0');
    } else {
        whole = digits.substr(0, std::size_t(pointAt));
        fraction = digits.substr(std::size_t(pointAt));
    }
    fraction += "00";
    std::string kept = whole + fraction.substr(0, 1);   // tenths as one digit string
    if (fraction[1] >= '5') {                            // halves away from zero
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9')
            kept[std::size_t(i--)] = '0';
        if (i >= 0)
            ++kept[std::size_t(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    std::string intPart = kept.substr(0, kept.size() - 1);
    while (intPart.size() > 1 && intPart.front() == '0')
        intPart.erase(intPart.begin());
    const std::string out = intPart + "." + kept.substr(kept.size() - 1);
    const bool negative = value < 0 && out != "0.0";
    return QString::fromLatin1((negative ? "-" : "") + out);
}

QString withLeadingZero(const QString& text)
{
    return text.startsWith(QLatin1Char('.')) ? QStringLiteral("0") + text : text;
}

QString longestFittingHead(const QString& text, const std::function<bool(const QString&)>& fits)
{
    const qsizetype n = text.size();
    const auto splitsPair = [&](qsizetype k) {
        return k > 0 && k < n && text[k - 1].isHighSurrogate() && text[k].isLowSurrogate();
    };
    // Whether the head of k units fits, a head that would split a pair judged by the head before
    // the pair: so the answer turns from yes to no once as k grows. A lone high surrogate may
    // measure wider than its pair (it is another glyph): the head ending on one is tried as it
    // is at the end.
    const auto fitsUpTo = [&](qsizetype k) { return fits(text.left(splitsPair(k) ? k - 1 : k)); };

    // fitsUpTo holds for lo (for 0 by definition) and not for hi. Heads of 1, 2, 4, ... units
    // first, so a long text is never measured much beyond what fits of it; then halving.
    qsizetype lo = 0, hi = n + 1;
    for (qsizetype probe = 1; probe <= n; probe = std::min(probe * 2, n)) {
        if (!fitsUpTo(probe)) {
            hi = probe;
            break;
        }
        lo = probe;
        if (probe == n)
            break;
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (fitsUpTo(mid))
            lo = mid;
        else
            hi = mid;
    }
    if (splitsPair(lo) && !fits(text.left(lo)))
        --lo;
    return text.left(lo);
}

}  // namespace reporttext
