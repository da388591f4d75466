#pragma once
// The one typeface of the printouts (IPAGothic, the program's stand-in for ＭＳ ゴシック) and its
// metrics in twips.
//
// The metrics come from the font file's design units and are scaled linearly by the size, with
// no hinting and no device involved: a text measures the same in the counting pass and the
// drawing pass, on screen, on a printer and in a PDF. The height of a line is the font's
// Windows ascent plus descent (what the desktop reported as a text height); the text box's top
// lies one ascent above the baseline. Text is laid out glyph by glyph at these advances, so a
// drawn text ends exactly where its measured width says.

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVector>
#include <memory>

class PrintFont {
public:
    // The shared instance (IPAGothic, or the desktop's default face when IPAGothic is missing).
    static const PrintFont& instance();

    // A font of a given family; for tests and tools.
    explicit PrintFont(const QString& family);
    ~PrintFont();

    QString familyName() const;

    // Metrics for a font size in twips (points × 20). Width and layout take one line of text.
    double ascent(double sizeTwips) const;
    double lineHeight(double sizeTwips) const;
    double width(const QString& line, double sizeTwips) const;

    // The glyphs of one line and their pen positions along the baseline (x from 0, y 0), in
    // twips at the given size; the raw font to draw them with at that size.
    struct Line {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    Line layout(const QString& line, double sizeTwips) const;
    QRawFont rawFont(double sizeTwips) const;

private:
    double advanceUnits(quint32 glyph) const;

    struct Data;
    std::unique_ptr<Data> d;
};
