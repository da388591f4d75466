#include "marlo_cut_csv.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "cp932.h"
#include "number_text.h"

namespace marlocsv {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// A single item; out of the single range reads 0, as a read that failed must not leave a
// value behind.
float singleOf(const QString& item)
{
    const double v = numtext::readNumber(item);
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max()) ? float(v) : 0.0f;
}

int32_t countOf(const QString& item)
{
    const double v = numtext::roundHalfEven(numtext::readNumber(item));
    return v >= double(std::numeric_limits<int32_t>::min()) && v <= double(std::numeric_limits<int32_t>::max())
               ? int32_t(v)
               : 0;
}

// Walks the items of a text one at a time, so that reading a file costs no more than its
// text: a file of millions of short items must not become millions of strings at once.
class ItemReader {
public:
    explicit ItemReader(const QString& text) : m_text(text) {}

    // The next item; false at the end of the text.
    bool next(QString& item)
    {
        const QString& text = m_text;
        const qsizetype n = text.size();
        qsizetype i = m_pos;
        while (i < n && (isBlank(text[i]) || isLineEnd(text[i])))
            ++i;
        if (i >= n) {
            m_pos = n;
            return false;
        }
        if (text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            while (i < n && text[i] != QLatin1Char(',') && !isLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(',') && !isLineEnd(text[i]))
                ++i;
            qsizetype end = i;
            while (end > start && isBlank(text[end - 1]))
                --end;
            item = text.mid(start, end - start);
        }
        if (i < n && text[i] == QLatin1Char(','))
            ++i;
        m_pos = i;
        return true;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

}  // namespace

std::vector<QString> items(const QString& text)
{
    std::vector<QString> out;
    ItemReader reader(text);
    QString item;
    while (reader.next(item))
        out.push_back(item);
    return out;
}

Contents read(const QByteArray& bytes)
{
    const QString text = cp932::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ItemReader reader(text);
    Contents c;
    QString item[5];
    for (;;) {
        int filled = 0;
        while (filled < 5 && reader.next(item[filled]))
            ++filled;
        if (filled < 5) {
            c.leftoverItems = filled;
            break;
        }
        Record r;
        r.mark = item[0];
        r.thickness = singleOf(item[1]);
        r.x = singleOf(item[2]);
        r.y = singleOf(item[3]);
        r.count = countOf(item[4]);
        ++c.records;
        if (r.x > 0 && r.y > 0 && r.count > 0)
            c.taken.push_back(r);
    }
    return c;
}

}  // namespace marlocsv
