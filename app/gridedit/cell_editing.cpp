/*
 * Decides what typed keys and committed texts a grid cell accepts, and narrows cell numbers to
 * single precision. filterKey sorts characters into classes through keyClassOf, while storableText
 * uses canStore to strip what a file cannot hold. The functions keep no state between calls.
 */
#include "cell_editing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "cp932.h"
#include "number_text.h"
#include "trim_text.h"

namespace celledit {

const ColumnSpec& GridEditConfig::column(int col) const
{
    // An out-of-range column gets this shared default, which has no editor and admits no
    // characters. Being static, it outlives the returned reference.
    static const ColumnSpec none;
    return col >= 0 && col < int(columns.size()) ? columns[std::size_t(col)] : none;
}

bool isControlCharacter(char32_t ch) { return ch < 32 || ch == 127; }

char keyClassOf(char32_t ch)
{
    if (isControlCharacter(ch))
        return 0;
    if (ch >= U'0' && ch <= U'9')
        return '0';
    if (ch == U'-')
        return '-';
    if (ch == U'.')
        return '.';
    if (ch == U'E' || ch == U'e')
        return 'e';
    return 'a';
}

KeyVerdict filterKey(const QString& keyClasses, char32_t ch)
{
    if (ch == 8)
        return KeyVerdict::Pass;
    if (ch == 13)
        return KeyVerdict::Enter;
    // Backspace and Enter are control characters themselves, so they have to be handled before
    // this test.
    if (isControlCharacter(ch))
        return KeyVerdict::Drop;
    return keyClasses.contains(QLatin1Char(keyClassOf(ch))) ? KeyVerdict::Pass : KeyVerdict::Drop;
}

int choiceForKey(char32_t ch, int count)
{
    const double n = numtext::readNumber(QString::fromUcs4(&ch, 1));
    return n >= 1 && n <= count ? int(n) - 1 : -1;
}

bool canStore(const QString& text)
{
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isControlCharacter(c.unicode()); });
    return !control && cp932::canEncode(text);
}

QString storableText(const QString& editorText)
{
    if (canStore(editorText))
        return editorText;
    QString kept;
    // Going by code points keeps a surrogate pair together, so it is judged as one character.
    for (const uint ch : editorText.toUcs4()) {
        const char32_t c = char32_t(ch);
        const QString one = QString::fromUcs4(&c, 1);
        if (canStore(one))
            kept += one;
    }
    return kept;
}

bool commitChanges(const QString& cellText, const QString& editorText) { return NoSpc(cellText) != NoSpc(editorText); }

float singleOf(const QString& text)
{
    const double v = numtext::readNumber(text);
    // Converting a double outside the float range is undefined behaviour in C++, so such values
    // are replaced before the cast.
    if (v > double(FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (v < -double(FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return float(v);
}

bool fitsSingle(double value) { return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX); }

}  // namespace celledit
