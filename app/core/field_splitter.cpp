#include "field_splitter.h"

namespace {

QString trimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QChar(' '))
        ++b;
    while (e > b && text[e - 1] == QChar(' '))
        --e;
    return text.mid(b, e - b);
}

}  // namespace

QString NextToken(QString& line, const QString& separator, bool trim, bool quotes)
{
    QString search = separator;
    qsizetype advance = separator.size();
    if (separator.startsWith(QChar('\\'))) {
        search = separator.mid(1);
        advance = 0;
    }

    // Positions are 1-based as in the routine's description; 0 means "none".
    qsizetype closing = 0;
    if (quotes && line.startsWith(QChar('"')))
        closing = line.indexOf(QChar('"'), 1) + 1;

    QString field;
    for (;;) {
        const qsizetype p = search.isEmpty() ? 0 : line.indexOf(search) + 1;
        if (p == 0) {
            field += line;
            line.clear();
            break;
        }
        field += line.left(p - 1);
        line = line.mid(p - 1 + advance);
        if (p >= closing)
            break;
        // The separator lay inside the quotes: keep it and go on after it.
        closing -= p;
        field += search;
    }
    return trim ? trimBlanks(field) : field;
}
