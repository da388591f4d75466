/*
 * Turns one strip's placement codes into drawn pieces: a code is split into stacking, turn and
 * type, the type gives the size, and the size moves the running positions. colX/colY advance along
 * the strip, sX/sY across it from the piece drawn last. Groups must be drawn in order, since
 * offX/offY carry the start of the strip from one call to the next. Positions stay in plate
 * millimetres and are scaled only for drawing, so page rounding does not build up from piece to
 * piece.
 */
#include "plate_group_drawing.h"

#include "app_state.h"
#include "drawing_primitives.h"
#include "print_document.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kAcross = QStringLiteral("ﾖｺ");
const QString kUpright = QStringLiteral("ﾀﾃ");
constexpr int32_t kRed = 255;

// The position of type t in SheetTypes (1-based), 0 when it is not there.
int positionOf(int t, int16_t typeCount, const std::vector<int16_t>& types)
{
    // Element 0 is unused, so the last index is size - 1; an empty vector gives -1 and the loop
    // does not run.
    const int last = std::min<int>(typeCount, int(types.size()) - 1);
    for (int k = 1; k <= last; ++k)
        if (types[size_t(k)] == t)
            return k;
    return 0;
}

}  // namespace

void DrawPlateGroup(PrintDocument& prn, int16_t n, int16_t choice, float& offX, float& offY, int16_t o,
                    const std::vector<int16_t>& codes, const std::vector<float>& PX,
                    const std::vector<float>& PY, float SX, float SY, int16_t typeCount,
                    const std::vector<int16_t>& types, float scale, float ox, float oy)
{
    // An empty group leaves the pen and offX/offY as they were, so the next group starts at the
    // same place.
    if (n <= 0)
        return;
    SetPen(prn, 0, 0.1);
    const int32_t base = appState().PieceNumberBase;
    float colX = offX, colY = offY;
    float sX = 0, sY = 0;   // StackBase: where the next stacked piece goes
    const int last = std::min<int>(n, int(codes.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const float ax = o == 1 ? 1.0f : 0.0f;
        const float ay = o == 1 ? 0.0f : 1.0f;

        int code = codes[size_t(i)];
        const bool stacked = std::abs(code) > base;
        float cx, cy;
        if (stacked) {
            // The base comes off the magnitude and the sign is put back, because the sign still
            // decides the turn below: with a base of 1000, -1003 becomes -3.
            code = (code < 0 ? -1 : 1) * (std::abs(code) - base);
            cx = sX;
            cy = sY;
        } else {
            cx = colX;
            cy = colY;
        }

        const int t = std::abs(code);
        if (t < 1 || t >= int(PX.size()) || t >= int(PY.size()))
            continue;   // a type the piece file does not hold has no size to draw
        float w = PX[size_t(t)];
        float h = PY[size_t(t)];
        // The zero height must be replaced before the exchanges below, or it could end up as the
        // width and leave the circle without a radius.
        const bool circular = h == 0;
        if (circular)
            h = w;

        // The two exchanges can cancel out: with o = 1 and choice 2 a 100 × 50 piece becomes 50 ×
        // 100, and a negative code turns it back to 100 × 50.
        if ((o == 1 && (choice == 2 || choice == 4)) || (o == -1 && (choice == 1 || choice == 3)))
            std::swap(w, h);
        if (code < 0)
            std::swap(w, h);

        QString mark = w > h ? kAcross : kUpright;
        const float x2 = cx + w;
        const float y2 = cy + h;
        // Edges are floored, not sizes, so neighbours that share an edge in millimetres also share
        // it on the page.
        const float X1 = std::floor(cx * scale), Y1 = std::floor(cy * scale);
        const float X2 = std::floor(x2 * scale), Y2 = std::floor(y2 * scale);

        if (!circular) {
            PrnLine(prn, ox + X1, oy + Y1, ox + X2, oy + Y2, 0, QStringLiteral("B"));
        } else {
            PrnCircle(prn, ox + (X1 + X2) / 2, oy + (Y1 + Y2) / 2, std::fabs(X2 - X1) / 2, 0);
            mark.clear();
        }

        if (i == 1) {
            // The strip's far side, from the first piece to the plate's edge.
            if (o == 1) {
                const float yb = oy + y2 * scale;
                PrnLine(prn, ox + cx * scale, yb, ox + SX * scale, yb, kRed);
                prn.setFontSize(9);
                PrnText(prn, ox + SX * scale, yb, QStringLiteral("←"), 0, 3, kRed);
            } else {
                const float xb = ox + x2 * scale;
                PrnLine(prn, xb, oy + cy * scale, xb, oy + SY * scale, kRed);
                prn.setFontSize(9);
                PrnText(prn, xb, oy + SY * scale, QStringLiteral("↑"), 0, 1, kRed);
            }
        }

        const QString num = QString::number(positionOf(t, typeCount, types));
        const float X = ox + (cx + x2) / 2 * scale;
        const float Y = oy + (cy + y2) / 2 * scale;
        if (mark == kUpright) {
            const double th = prn.TextHeight(QStringLiteral("ﾀ"));
            PrnText(prn, X, Y - th / 2, num, 0, 7, 0);
            PrnText(prn, X, Y, QStringLiteral("ﾀ"), 0, 4, 0);
            PrnText(prn, X, Y + th, QStringLiteral("ﾃ"), 0, 4, 0);
        } else if (mark == kAcross) {
            PrnText(prn, X - prn.TextWidth(QStringLiteral("ﾖ")) / 2, Y, num, 0, 5, 0);
            PrnText(prn, X, Y, kAcross, 0, 3, 0);
        } else {
            PrnText(prn, X - prn.TextWidth(QStringLiteral(" ")) / 2, Y - prn.TextHeight(QStringLiteral(" ")) / 2,
                    num, 0, 4, 0);
        }

        // Next to this piece across the strip; and along the strip unless it was stacked.
        sX = cx + ay * w;
        sY = cy + ax * h;
        // With o = 1, a 100 × 50 piece at (0, 0) puts the next stacked piece at (0, 50) and the
        // next unstacked one at (100, 0). Stacked pieces leave colX/colY alone, so the strip goes
        // on from 100 however many are stacked.
        if (!stacked) {
            colX = cx + ax * w;
            colY = cy + ay * h;
            // The first piece alone sets how far the next strip is moved: in that example offY
            // grows by 50, whatever sizes follow.
            if (i == 1) {
                if (o == 1)
                    offY = offY + h;
                else
                    offX = offX + w;
            }
        }
    }
}
