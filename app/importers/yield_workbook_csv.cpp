/*
 * Decodes a converted sheet, cuts it into lines and cuts a line into fields. Quotes are handled
 * only in the second step; the first can ignore them because a break inside a cell is a lone LF,
 * which ends no line.
 */
#include "yield_workbook_csv.h"

#include <QFile>

#include "cp932.h"

void SplitCsvLine(const QString& line, std::vector<QString>& fields, int32_t& count)
{
    count = 0;
    // The added comma closes the last field, so the loop needs no step after its end: "a,b" is
    // read as "a,b,".
    const QString s = line + QLatin1Char(',');
    QString current;
    bool quoted = false;
    for (const QChar c : s) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c != QLatin1Char(',')) {
            current += c;
        } else if (!quoted) {
            ++count;
            // Counting goes on past the end of the array, so count may exceed the highest index
            // and callers have to check both.
            if (size_t(count) < fields.size())
                fields[size_t(count)] = current;
            current.clear();
        }
    }
}

namespace yieldcsv {

bool readLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QString text = cp932::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return true;
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

}  // namespace yieldcsv
