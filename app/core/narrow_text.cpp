/*
 * Narrows text one UTF-16 unit at a time. Full-width ASCII is shifted by arithmetic, other units
 * are looked up in a table built on first use, and a unit found in neither is copied. The result
 * can be longer than the input, because a voiced sound becomes two characters.
 */
#include "narrow_text.h"

#include <QHash>

namespace {

// Half-width katakana U+FF66 ... U+FF9D in order, with the full-width character of each.
const char16_t* const PlainKatakana =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
constexpr char16_t FirstHalfWidthKatakana = 0xFF66;
constexpr char16_t VoicedMark = 0xFF9E;       // ﾞ
constexpr char16_t SemiVoicedMark = 0xFF9F;   // ﾟ

const QHash<char16_t, QString>& table()
{
    static const QHash<char16_t, QString> map = [] {
        QHash<char16_t, QString> m;
        const std::u16string_view plain(PlainKatakana);
        // The position gives the code: ア has index 11 and becomes U+FF66 + 11 = U+FF71. A
        // character inserted or moved in the string would shift those after it.
        for (size_t i = 0; i < plain.size(); ++i)
            m.insert(plain[i], QString(QChar(char16_t(FirstHalfWidthKatakana + i))));
        // Reads entries already inserted, so the plain katakana must come first; a base not yet
        // present would give an empty text and leave only the mark.
        auto half = [&](char16_t full) { return m.value(full); };
        // Voiced sounds: the base character and the voiced mark.
        const std::u16string_view voiced = u"ガギグゲゴザジズゼゾダヂヅデドバビブベボ";
        const std::u16string_view voicedBase = u"カキクケコサシスセソタチツテトハヒフヘホ";
        for (size_t i = 0; i < voiced.size(); ++i)
            m.insert(voiced[i], half(voicedBase[i]) + QChar(VoicedMark));
        const std::u16string_view semi = u"パピプペポ";
        const std::u16string_view semiBase = u"ハヒフヘホ";
        for (size_t i = 0; i < semi.size(); ++i)
            m.insert(semi[i], half(semiBase[i]) + QChar(SemiVoicedMark));
        m.insert(u'ヴ', half(u'ウ') + QChar(VoicedMark));
        // Punctuation with a half-width form.
        m.insert(u'。', QString(QChar(0xFF61)));
        m.insert(u'「', QString(QChar(0xFF62)));
        m.insert(u'」', QString(QChar(0xFF63)));
        m.insert(u'、', QString(QChar(0xFF64)));
        m.insert(u'・', QString(QChar(0xFF65)));
        m.insert(u'゛', QString(QChar(VoicedMark)));
        m.insert(u'゜', QString(QChar(SemiVoicedMark)));
        m.insert(u'\u3000', QStringLiteral(" "));
        return m;
    }();
    return map;
}

}  // namespace

QString narrowText(const QString& text)
{
    const QHash<char16_t, QString>& map = table();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            // For example Ａ, U+FF21, becomes 0xFF21 - 0xFF01 + 0x21 = 0x41, "A".
            out += QChar(char16_t(u - 0xFF01 + 0x21));
            continue;
        }
        const auto it = map.constFind(u);
        if (it != map.constEnd())
            out += *it;
        else
            out += c;
    }
    return out;
}
