/*
 * Narrows two indexes from the ends of a text and copies what lies between.
 */
#include "trim_text.h"

namespace {

bool isTrimmed(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0000 || u == 0x0008 || u == 0x0009 || u == 0x0020 || u == 0x3000;
}

}  // namespace

QString NoSpc(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    // A text of blanks only leaves begin at end.
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}
