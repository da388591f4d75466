/*
 * Decides whether two stock texts mean the same thing and whether a piece fits a remnant or a
 * stock size. SameKey carries the text matching for both the remnant listing and the
 * classification. ListRemnantsForKey fills three parallel arrays in the layout that ClassifyPiece
 * walks, from element 1. ClassifyPiece takes the plate or bar rules from the application state,
 * not from its arguments, so the same sizes can be classed differently once the model kind
 * changes.
 */
#include "stock_matching.h"

#include "app_state.h"
#include "narrow_text.h"
#include "number_text.h"
#include "stock_tables.h"
#include "trim_text.h"

namespace {

QString keyOf(const QString& text)
{
    // Blanks inside the text go as well as those around it, so "ss 400" and "SS400" give the same
    // key.
    QString key = narrowText(NoSpc(text)).toUpper();
    key.remove(QChar(' '));
    return key;
}

bool isNumberText(const QString& text)
{
    // An empty text passes, which is what lets "" match "0" as a number.
    for (const QChar c : text) {
        if (!((c >= QChar('0') && c <= QChar('9')) || c == QChar('.') || c == QChar('+') || c == QChar('-')))
            return false;
    }
    return true;
}

float numberOf(const QString& text) { return float(numtext::readNumber(text)); }

template <typename T>
const T* at(const std::vector<T>& v, int i)
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return i >= 0 && size_t(i) < v.size() ? &v[size_t(i)] : nullptr;
}

// The limits one stock offers a piece, trim taken off, in single precision.
struct Limit {
    float x;
    float y;
};

bool fitsPlate(float X, float Y, Limit l, bool free)
{
    // With free direction a 2000 x 1000 piece fits limits of 1219 x 2438: 2000 exceeds 1219 as it
    // lies, but turned, 2000 <= 2438 and 1000 <= 1219.
    return (X <= l.x && Y <= l.y) || (free && X <= l.y && Y <= l.x);
}

// Both values are held against the bar's length; l.y plays no part.
bool fitsBar(float X, float Y, Limit l) { return X <= l.x && Y <= l.x; }

}  // namespace

bool SameKey(const QString& a, const QString& b)
{
    const QString ka = keyOf(a);
    const QString kb = keyOf(b);
    if (ka == kb)
        return true;
    if (isNumberText(ka) && isNumberText(kb))
        return numtext::readNumber(ka) == numtext::readNumber(kb);
    return false;
}

void ParseSizePair(const QString& text, float& X, float& Y)
{
    const qsizetype bracket = text.indexOf(QChar('['));
    // A "*" before the "[" is part of the stock name: look for the pair's "*" after the "[".
    const qsizetype star = text.indexOf(QChar('*'), bracket < 0 ? 0 : bracket);
    if (bracket >= 0 && star >= 0) {
        // In "SS400[1219*2438]" the bracket is at 5 and the star at 10, so four characters from 6
        // give 1219. The second part is "2438]"; the lenient reading has to cope with the closing
        // bracket.
        X = numberOf(text.mid(bracket + 1, star - bracket - 1));
        Y = numberOf(text.mid(star + 1));
    } else if (star >= 0) {
        X = numberOf(text.left(star));
        Y = numberOf(text.mid(star + 1));
    } else if (bracket >= 0) {
        X = numberOf(text.mid(bracket + 1));
        Y = 0;
    } else {
        X = numberOf(text);
        Y = 0;
    }
}

QString BuildSectionSizeText(const QString& type, const QString& a, const QString& b, const QString& shape)
{
    if (type == QString::fromUtf8("①板"))
        return NoSpc(a);
    if (type == QString::fromUtf8("②棒"))
        return NoSpc(b);
    if (type == QString::fromUtf8("③パイプ") || type == QString::fromUtf8("④帯板"))
        return NoSpc(a) + "*" + NoSpc(b);
    if (type == QString::fromUtf8("⑤型鋼"))
        return NoSpc(shape);
    return QString();
}

void ListRemnantsForKey(int16_t remnantUse, const QString& stockKind, std::vector<float>& X, std::vector<float>& Y,
                        std::vector<QString>& sections)
{
    // The arrays are reset to their unused element 0 before the options are tested, so a caller's
    // earlier candidates do not survive an early return.
    X.assign(1, 0.0f);
    Y.assign(1, 0.0f);
    sections.assign(1, QString());
    if (appState().RemnantOption != 1 || remnantUse != 1)
        return;

    CommaTable table(RemnantTable::FieldCount);
    ReadWriteRemnants(0, table);
    const qsizetype bracket = stockKind.indexOf(QChar('['));
    const QString grade = bracket < 0 ? stockKind : stockKind.left(bracket);
    for (int row = 1; row <= table.rows(); ++row) {
        if (!SameKey(table.value(RemnantTable::Grade, row), grade))
            continue;
        // All three arrays grow together, because ClassifyPiece pairs them by index.
        X.push_back(numberOf(table.value(RemnantTable::X, row)));
        Y.push_back(numberOf(table.value(RemnantTable::Y, row)));
        sections.push_back(table.value(RemnantTable::SectionSizeText, row));
    }
}

void ClassifyPiece(int16_t& cls, float X, float Y, const QString& section, const std::vector<QString>& stockSizes,
                   const std::vector<float>& stockX, const std::vector<float>& stockY, float stockTrim,
                   const std::vector<float>& remnantX, const std::vector<float>& remnantY,
                   const std::vector<QString>& remnantSections, float remnantTrim, float /*pieceMargin*/,
                   const QString& direction, float exclusionX, float exclusionY)
{
    const int16_t modelKind = appState().ModelKind;
    if (modelKind != 0 && modelKind != 1) {
        cls = 0;
        return;
    }
    const bool plate = modelKind == 0;
    const bool free = direction == QString::fromUtf8("自由");

    // Exclusion is tested before any stock, so a small piece gets class 1 even where it would fit.
    // Bars compare X alone.
    const bool excluded = plate ? (X <= exclusionX && Y <= exclusionY) || (free && X <= exclusionY && Y <= exclusionX)
                                : X <= exclusionX;
    if (excluded) {
        cls = 1;
        return;
    }
    auto fits = [&](Limit l) { return plate ? fitsPlate(X, Y, l, free) : fitsBar(X, Y, l); };

    // The class starts at 2, drops to -1 at the first candidate that can be compared, and becomes
    // 0 at the first fit, which ends the search.
    cls = 2;
    for (int i = 1;; ++i) {
        const QString* s = at(remnantSections, i);
        const float* rx = at(remnantX, i);
        const float* ry = at(remnantY, i);
        // The shortest of the three arrays ends the remnant search.
        if (!s || !rx || !ry)
            break;
        if (!SameKey(*s, section))
            continue;
        cls = -1;
        // The trim comes off once per axis: a remnant 500 long with a trim of 10 offers 490, and a
        // piece of exactly 490 still fits.
        if (fits({float(*rx - remnantTrim), float(*ry - remnantTrim)})) {
            cls = 0;
            return;
        }
    }
    for (int j = 1; j <= 20; ++j) {
        const QString* s = at(stockSizes, j);
        // An empty slot is passed over instead of ending the loop, so sizes after a gap still
        // count.
        if (!s || s->isEmpty())
            continue;
        const float* sx = at(stockX, j);
        const float* sy = at(stockY, j);
        cls = -1;
        // A named size without a number counts as 0. It has still been compared, so the class is
        // -1, not 2, if nothing fits.
        const float x = sx ? *sx : 0.0f;
        const float y = sy ? *sy : 0.0f;
        if (fits({float(x - stockTrim), float(y - stockTrim)})) {
            cls = 0;
            return;
        }
    }
}

QString LeftOfStar(const QString& text)
{
    // The first star splits: "6*38*9" gives "6" here and "38*9" in RightOfStar.
    const qsizetype star = text.indexOf(QChar('*'));
    return star < 0 ? text : text.left(star);
}

QString RightOfStar(const QString& text)
{
    const qsizetype star = text.indexOf(QChar('*'));
    return star < 0 ? QString() : text.mid(star + 1);
}
