/*
 * Finds the characters CP932 cannot hold and words the refusal; an empty result means the text can
 * be stored.
 */
#include "storable_text.h"

#include <QList>

#include "cp932.h"

namespace storabletext {

QString unheldCharacters(const QString& text)
{
    const QString unheld = cp932::encode(text).unencodable;
    QString once;
    // Going by code points keeps characters outside the basic plane whole, where QChars would
    // split them.
    for (const uint c : unheld.toUcs4()) {
        const char32_t ch = char32_t(c);
        const QString one = QString::fromUcs4(&ch, 1);
        if (!once.contains(one))
            once += one;
    }
    return once;
}

QString refusal(const QString& what, const QString& text)
{
    const QString unheld = unheldCharacters(text);
    if (unheld.isEmpty())
        return {};
    return QStringLiteral("%1に使用できない文字「%2」が含まれています！！！").arg(what, unheld);
}

}  // namespace storabletext
