// Number reading and the exchange of two texts (numbers are exchanged by the template in
// dovalib.h).

#include "dovalib.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <utility>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// White space of the C locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The C locale, so that the decimal point is "." whatever LC_NUMERIC the program runs under.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

double Val2(std::string_view text)
{
    // Find the number first with its exact grammar, then convert only those bytes: strtod alone
    // would also read hexadecimal, "inf" and "nan".
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
        number += text[i];
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
            number += text[i];
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            number.append(text.substr(i, j - i));
        }
    }
    const locale_t locale = cLocale();
    if (locale == locale_t{})
        return 0.0;
    return strtod_l(number.c_str(), nullptr, locale);
}

void Swap(std::string& a, std::string& b)
{
    std::swap(a, b);
}
