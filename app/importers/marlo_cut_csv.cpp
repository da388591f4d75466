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

}  // namespace

std::vector<QString> items(const QString& text)
{
    std::vector<QString> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && (isBlank(text[i]) || isLineEnd(text[i])))
            ++i;
        if (i >= n)
            break;
        QString item;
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
        out.push_back(item);
    }
    return out;
}

Contents read(const QByteArray& bytes)
{
    const std::vector<QString> all = items(cp932::decode(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    Contents c;
    std::size_t k = 0;
    for (; k + 5 <= all.size(); k += 5) {
        Record r;
        r.mark = all[k];
        r.thickness = singleOf(all[k + 1]);
        r.x = singleOf(all[k + 2]);
        r.y = singleOf(all[k + 3]);
        r.count = countOf(all[k + 4]);
        ++c.records;
        if (r.x > 0 && r.y > 0 && r.count > 0)
            c.taken.push_back(r);
    }
    c.leftoverItems = int(all.size() - k);
    return c;
}

}  // namespace marlocsv
