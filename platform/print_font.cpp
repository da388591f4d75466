/*
 * Measures and lays out text in font design units, and converts to twips only at the end by
 * dividing by the units per em and multiplying by the size. The constructor fixes the vertical
 * metrics once. width() and layout() add up the same cached glyph advances, which keeps measured
 * and drawn text in step.
 */
#include "print_font.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QtEndian>
#include <cmath>

// The two hashes are caches that const methods fill, hence mutable. The initial metrics stay in
// force when no valid font is found: a size of 200 then gives a line height of 216, while every
// width is 0.
struct PrintFont::Data {
    QRawFont base;                       // at a pixel size of one em in font units
    double unitsPerEm = 1000;
    double ascentUnits = 880;
    double descentUnits = 200;
    mutable QHash<quint32, double> advances;
    mutable QHash<qint64, QRawFont> sized;
};

namespace {

int readS16(const QByteArray& table, int offset)
{
    return qFromBigEndian<qint16>(table.constData() + offset);
}

int readU16(const QByteArray& table, int offset)
{
    return qFromBigEndian<quint16>(table.constData() + offset);
}

}  // namespace

const PrintFont& PrintFont::instance()
{
    static const PrintFont font(QStringLiteral("IPAGothic"));
    return font;
}

PrintFont::PrintFont(const QString& family) : d(std::make_unique<Data>())
{
    QFont font(family);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    d->base = QRawFont::fromFont(font);
    if (!d->base.isValid())
        return;
    d->unitsPerEm = d->base.unitsPerEm() > 0 ? d->base.unitsPerEm() : 1000;
    // With one pixel per font unit, the advances read from this font are already in font units.
    d->base.setPixelSize(d->unitsPerEm);

    // The Windows ascent and descent of the OS/2 table (offsets 74 and 76), else those of hhea.
    const QByteArray os2 = d->base.fontTable("OS/2");
    const QByteArray hhea = d->base.fontTable("hhea");
    // 78 bytes are needed to read both two-byte values, and a sum of 0 counts as no metrics.
    if (os2.size() >= 78 && readU16(os2, 74) + readU16(os2, 76) > 0) {
        d->ascentUnits = readU16(os2, 74);
        d->descentUnits = readU16(os2, 76);
    } else if (hhea.size() >= 8) {
        d->ascentUnits = readS16(hhea, 4);
        // hhea stores the descent as a signed value, negative below the baseline, so the sign is
        // turned.
        d->descentUnits = -readS16(hhea, 6);
    } else {
        d->ascentUnits = d->base.ascent();
        d->descentUnits = d->base.descent();
    }
}

PrintFont::~PrintFont() = default;

QString PrintFont::familyName() const
{
    return d->base.familyName();
}

double PrintFont::ascent(double sizeTwips) const
{
    return d->ascentUnits / d->unitsPerEm * sizeTwips;
}

double PrintFont::lineHeight(double sizeTwips) const
{
    return (d->ascentUnits + d->descentUnits) / d->unitsPerEm * sizeTwips;
}

double PrintFont::advanceUnits(quint32 glyph) const
{
    auto it = d->advances.constFind(glyph);
    if (it != d->advances.constEnd())
        return *it;
    const QList<QPointF> adv = d->base.advancesForGlyphIndexes(QList<quint32>{glyph},
                                                                QRawFont::UseDesignMetrics);
    const double units = adv.isEmpty() ? 0.0 : adv.first().x();
    d->advances.insert(glyph, units);
    return units;
}

double PrintFont::width(const QString& line, double sizeTwips) const
{
    if (!d->base.isValid() || line.isEmpty())
        return 0;
    double units = 0;
    for (quint32 g : d->base.glyphIndexesForString(line))
        units += advanceUnits(g);
    return units / d->unitsPerEm * sizeTwips;
}

PrintFont::Line PrintFont::layout(const QString& line, double sizeTwips) const
{
    Line out;
    if (!d->base.isValid() || line.isEmpty())
        return out;
    out.glyphs = d->base.glyphIndexesForString(line);
    out.positions.reserve(out.glyphs.size());
    double units = 0;
    for (quint32 g : out.glyphs) {
        // The position is taken before the glyph's own advance is added. At 1000 units per em and
        // size 200, advances of 500 and 1000 place glyphs at 0 and 100, and width() returns 300.
        out.positions.append(QPointF(units / d->unitsPerEm * sizeTwips, 0));
        units += advanceUnits(g);
    }
    return out;
}

QRawFont PrintFont::rawFont(double sizeTwips) const
{
    // Whole thousandths of a twip make a stable key; sizes that round to the same thousandth share
    // one font.
    const qint64 key = std::llround(sizeTwips * 1000);
    auto it = d->sized.constFind(key);
    if (it != d->sized.constEnd())
        return *it;
    QRawFont font = d->base;
    // A size of 0 or less gets pixel size 1. Only the copy is resized, so the base keeps its one
    // pixel per unit.
    if (font.isValid())
        font.setPixelSize(sizeTwips > 0 ? sizeTwips : 1);
    d->sized.insert(key, font);
    return font;
}
