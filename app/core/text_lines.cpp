/*
 * Writes and reads CP932 text files one value or pair of values per line. The writer collects
 * encoded bytes in memory and notes characters that cannot be encoded; nothing reaches the disk
 * until commit, which refuses the whole file if there were any. The reader decodes and splits the
 * file at once, then hands out lines in order, each item call using up one whole line. Callers
 * must therefore read in the order they wrote.
 */
#include "text_lines.h"

#include "atomic_file.h"
#include "cp932.h"
#include "number_text.h"
#include "storable_text.h"

namespace {

// Print zones of the runtime are 14 characters wide.
constexpr int kZoneWidth = 14;

// A line break inside a value would shift all later lines for the reader, so each CR and LF
// becomes a blank.
QString oneLine(QString text)
{
    text.replace(QChar('\r'), QChar(' '));
    text.replace(QChar('\n'), QChar(' '));
    return text;
}

QString padToZone(const QString& item)
{
    // Rounds up to whole zones: 4 characters give (4 + 13) / 14 = 1 zone, so 14, and 15 give 2
    // zones, so 28. An item of exactly 14 gets no padding; the blank that ends each number text
    // then separates the pair.
    const qsizetype width = ((item.size() + kZoneWidth - 1) / kZoneWidth) * kZoneWidth;
    return item.leftJustified(std::max<qsizetype>(width, kZoneWidth), QChar(' '));
}

bool isBlank(QChar c) { return c == QChar(' ') || c == QChar('\t'); }

// The first number of a text: blanks skipped, optional sign, digits, optional point with
// digits, optional exponent. Anything else ends the number; no number gives 0. Sets end to
// the position after the number.
double leadingNumber(const QString& s, qsizetype& pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    QByteArray ascii;
    qsizetype p = pos;
    // Collects a run of digits and tells whether there was at least one, which is how "." or "-"
    // alone is known to be no number.
    auto digits = [&]() {
        const qsizetype start = p;
        while (p < s.size() && s[p] >= QChar('0') && s[p] <= QChar('9'))
            ascii += char(s[p++].unicode());
        return p > start;
    };
    if (p < s.size() && (s[p] == QChar('+') || s[p] == QChar('-')))
        ascii += char(s[p++].unicode());
    bool any = digits();
    if (p < s.size() && s[p] == QChar('.')) {
        ascii += '.';
        ++p;
        // digits() has to stand first: with any on the left, "1.5" would skip the call and lose
        // its fraction.
        any = digits() || any;
    }
    if (!any) {
        // A lone sign or point is still consumed, so the next read starts after it.
        pos = p;
        return 0.0;
    }
    if (p < s.size() && (s[p] == QChar('E') || s[p] == QChar('e') || s[p] == QChar('D') || s[p] == QChar('d'))) {
        // The exponent is tried on a separate position and taken over if digits follow. "1.5D2" is
        // passed on as "1.5e2", giving 150, while "12E" gives 12 and leaves the E unread.
        qsizetype q = p + 1;
        QByteArray exp = "e";
        if (q < s.size() && (s[q] == QChar('+') || s[q] == QChar('-')))
            exp += char(s[q++].unicode());
        const qsizetype start = q;
        while (q < s.size() && s[q] >= QChar('0') && s[q] <= QChar('9'))
            exp += char(s[q++].unicode());
        if (q > start) {
            ascii += exp;
            p = q;
        }
    }
    pos = p;
    return numtext::readNumber(QString::fromLatin1(ascii));
}

}  // namespace

QString numberItemText(int32_t value) { return numtext::strInt(value) + QChar(' '); }
QString numberItemText(float value) { return numtext::strSingle(value) + QChar(' '); }

void TextLineWriter::append(const QString& text, const QString& item)
{
    const cp932::Encoded e = cp932::encode(text);
    // The first line with a problem is remembered for the message, while m_unencodable gathers the
    // characters of all lines and makes commit refuse.
    if (!e.ok() && m_unencodable.isEmpty()) {
        m_firstItem = item;
        m_firstText = e.unencodable;
    }
    m_unencodable += e.unencodable;
    m_bytes.append(e.bytes.data(), qsizetype(e.bytes.size()));
    m_bytes.append("\r\n", 2);
}

void TextLineWriter::textLine(const QString& text, const QString& item) { append(oneLine(text), item); }

void TextLineWriter::quotedLine(const QString& text, const QString& item)
{
    // Quotes inside the text are not doubled; the reader strips just the outer pair, so a"b comes
    // back unchanged.
    append(QChar('"') + oneLine(text) + QChar('"'), item);
}

QString TextLineWriter::unencodableReason(const QString& path) const
{
    if (m_unencodable.isEmpty())
        return {};
    const QString shown = storabletext::unheldCharacters(m_firstText);
    const QString what = m_firstItem.isEmpty() ? QString() : m_firstItem + QStringLiteral(" の");
    return QStringLiteral("%1「%2」はファイルに保存できない文字です。（%3）").arg(what, shown, path);
}

void TextLineWriter::numberLine(int32_t value) { append(numberItemText(value)); }
void TextLineWriter::numberLine(float value) { append(numberItemText(value)); }

void TextLineWriter::numberPairLine(float first, float second)
{
    append(padToZone(numberItemText(first)) + numberItemText(second));
}

void TextLineWriter::numberPairLine(int32_t first, int32_t second)
{
    append(padToZone(numberItemText(first)) + numberItemText(second));
}

bool TextLineWriter::commit(const QString& path, QString* error) const
{
    // Refusing before the write leaves an existing file as it was.
    if (!m_unencodable.isEmpty()) {
        if (error)
            *error = unencodableReason(path);
        return false;
    }
    return atomicfile::write(path, m_bytes, error);
}

TextLineReader::TextLineReader(const QByteArray& bytes)
{
    const QString text = cp932::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR LF, a lone CR and a lone LF each end one line. "a\r\n\r\nb" gives "a", "" and "b"; a
        // break at the very end adds no empty line after it.
        if (c == QChar('\r') || c == QChar('\n')) {
            m_lines << text.mid(start, i - start);
            if (c == QChar('\r') && i + 1 < n && text[i + 1] == QChar('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        m_lines << text.mid(start);
}

bool TextLineReader::load(const QString& path, QString* error)
{
    QByteArray bytes;
    // A failed load also drops the lines and position of a file loaded before.
    if (!atomicfile::read(path, bytes, error)) {
        *this = TextLineReader();
        return false;
    }
    *this = TextLineReader(bytes);
    return true;
}

std::optional<QString> TextLineReader::wholeLine()
{
    // nullopt means the lines are used up; an empty line comes back as an empty text.
    if (atEnd())
        return std::nullopt;
    return m_lines[m_next++];
}

std::optional<QString> TextLineReader::textItem()
{
    auto line = wholeLine();
    if (!line)
        return std::nullopt;
    return textItemOf(*line);
}

std::optional<double> TextLineReader::numberItem()
{
    auto line = wholeLine();
    if (!line)
        return std::nullopt;
    return numberItemOf(*line);
}

std::optional<std::pair<double, double>> TextLineReader::numberPair()
{
    auto line = wholeLine();
    if (!line)
        return std::nullopt;
    return numberPairOf(*line);
}

QString TextLineReader::textItemOf(const QString& line)
{
    // Blanks outside the quotes go first, so those inside them are kept. Tabs are not stripped
    // here.
    qsizetype b = 0, e = line.size();
    while (b < e && line[b] == QChar(' '))
        ++b;
    while (e > b && line[e - 1] == QChar(' '))
        --e;
    QString item = line.mid(b, e - b);
    // The size test keeps a single quote character from being taken as both the opening and the
    // closing one.
    if (item.size() >= 2 && item.startsWith(QChar('"')) && item.endsWith(QChar('"')))
        item = item.mid(1, item.size() - 2);
    return item;
}

double TextLineReader::numberItemOf(const QString& line)
{
    qsizetype pos = 0;
    return leadingNumber(line, pos);
}

std::pair<double, double> TextLineReader::numberPairOf(const QString& line)
{
    qsizetype pos = 0;
    // For "12 , 34" the first call stops after 12, the loop and the comma test move past the
    // separator, and the second call skips the last blank itself. Pairs written by numberPairLine
    // have blanks alone between them. A missing second number reads as 0.
    const double first = leadingNumber(line, pos);
    // The separator: blanks, optionally one comma among them.
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos < line.size() && line[pos] == QChar(','))
        ++pos;
    const double second = leadingNumber(line, pos);
    return {first, second};
}
