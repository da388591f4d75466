/*
 * Lays pieces out in up to five strips on one stock rectangle and records them as a list of codes.
 * VOKTORIxEXEC carries the free rectangle from stage to stage; runStage picks the piece that heads
 * a strip, VOKTORIxSUB fills the rest of the strip, and fillColumn stacks pieces above each one
 * placed there. All steps draw on the same TypeAvail counts and append to the same code list, so
 * the order of calls decides the layout. An overflow of that list is checked after each nested
 * step and ends the layout early.
 */
#include "strip_layout.h"

void LayoutWorkspace::resize(int n)
{
    // One element more than n lets types be indexed from 1. The available counts are cleared as
    // well, so they have to be filled in after this call.
    TypeX.assign(n + 1, 0);
    TypeY.assign(n + 1, 0);
    TypeShape.assign(n + 1, 0);
    TypeAvail.assign(n + 1, 0);
}

namespace {

// Appends a code; false when the list has overflowed (the code is then not stored).
bool appendCode(LayoutWorkspace& ws, int32_t code)
{
    // Counting before the test makes overflow lasting: the 3001st code leaves the count at 3001,
    // which overflowed() then reports to the callers.
    ++ws.LayoutCodeCount;
    if (ws.LayoutCodeCount > kLayoutCodeLimit)
        return false;
    ws.LayoutCodes[ws.LayoutCodeCount] = int16_t(code);
    return true;
}

bool overflowed(const LayoutWorkspace& ws)
{
    return ws.LayoutCodeCount > kLayoutCodeLimit;
}

void addArea(LayoutWorkspace& ws, float& placed, int t)
{
    addPlaced(placed, pieceAreaTerm(ws.TypeShape[t], ws.TypeX[t], ws.TypeY[t]));
}

// Kind 1 lays a type's X side along the strip, kind 2 its Y side.
int16_t kindOf(int16_t c)
{
    return (c == 1 || c == 3) ? 1 : 2;
}

int16_t kappaOf(int16_t c)
{
    return (c == 1 || c == 3) ? 1 : -1;
}

// One stage; first selects the rules of stage 1 (the head is the first available type, and
// only that one) over those of stages 2 to 5 (the head is the first available type that fits,
// and a stage on an empty rectangle does nothing).
void runStage(LayoutWorkspace& ws, bool first, int16_t c, int32_t A, int32_t B,
              bool fixedDirection, int16_t sigma, int16_t kappa, int16_t n, float& placed,
              float& stripEnd, int32_t& leftA, int32_t& leftB)
{
    // Set before the early returns, so a stage that places nothing hands its rectangle on whole,
    // in its own frame.
    leftA = A;
    leftB = B;
    if (!first && (leftA == 0 || leftB == 0))
        return;
    // sigma is 1 while A runs along the stock's X side and -1 while it runs along Y; kappa is 1
    // for X sides laid along the strip and -1 for Y sides. Only equal signs keep a piece unturned
    // on the stock: c1 = 1 (1, 1) and c1 = 4 (-1, -1) can place pieces, c1 = 2 and 3 cannot.
    if (fixedDirection && sigma != kappa)
        return;
    const int16_t K = kindOf(c);
    auto fitsNatural = [&](int t) {
        return K == 1 ? (A >= ws.TypeX[t] && B >= ws.TypeY[t])
                      : (A >= ws.TypeY[t] && B >= ws.TypeX[t]);
    };
    int16_t head = 0;
    for (int t = 1; t <= n; ++t) {
        if (ws.TypeAvail[t] <= 0)
            continue;
        if (first) {
            if (fitsNatural(t))
                head = int16_t(t);
            break;   // only the first available type may head stage 1
        }
        if (fitsNatural(t)) {
            head = int16_t(t);
            break;
        }
    }
    if (head == 0)
        return;
    const int32_t along = K == 1 ? ws.TypeX[head] : ws.TypeY[head];
    const int32_t across = K == 1 ? ws.TypeY[head] : ws.TypeX[head];
    leftA = A;
    // The strip takes the full length A, even if its pieces do not fill it; the next stage gets
    // only what lies beside it.
    leftB = B - across;
    if (!appendCode(ws, head))
        return;
    addArea(ws, placed, head);
    --ws.TypeAvail[head];
    int32_t L = A - along;
    const int32_t H = across;
    // Filling starts at the head's own type, so its remaining pieces come first and earlier types
    // are not tried in this strip. L comes back as the unused length.
    VOKTORIxSUB(ws, placed, head, L, H, K, fixedDirection, n);
    if (overflowed(ws))
        return;
    // The product needs 64 bits: 60000 × 40000 tenths is 2.4 billion, beyond the 32-bit range.
    const float P = float(int64_t(L) * int64_t(H));
    if (P > stripEnd)
        stripEnd = P;
}

// The column fill of both kinds. In a column the natural orientation puts the type's side
// that lies along the strip across the column (kind 1: X, kind 2: Y) and the other side upward.
void fillColumn(LayoutWorkspace& ws, float& placed, int16_t t, int16_t n, int32_t CW,
                int32_t& CH, bool fixedDirection, int16_t K)
{
    if (CH == 0)
        return;
    // Types are tried from t upward without going back, each one until it runs out or no longer
    // fits the remaining height.
    for (int tp = t; tp <= n; ++tp) {
        while (ws.TypeAvail[tp] > 0) {
            const int32_t natW = K == 1 ? ws.TypeX[tp] : ws.TypeY[tp];
            const int32_t natH = K == 1 ? ws.TypeY[tp] : ws.TypeX[tp];
            const bool natFits = natW <= CW && natH <= CH;
            const bool turnFits = natH <= CW && natW <= CH;
            bool turned;
            if (fixedDirection) {
                if (!natFits)
                    break;
                turned = false;
            } else {
                // Preferred: the orientation with the smaller height; equal sides: natural.
                const bool preferTurned = natH > natW;
                // Example: a type 300 wide and 500 high prefers to be turned, but in a column 400
                // wide and 600 high the turned width of 500 does not fit, so it is placed
                // naturally.
                if (preferTurned ? turnFits : natFits)
                    turned = preferTurned;
                else if (preferTurned ? natFits : turnFits)
                    turned = !preferTurned;
                else
                    break;
            }
            const int32_t height = turned ? natW : natH;
            --ws.TypeAvail[tp];
            CH -= height;
            // Column pieces carry PieceNumberBase on top of the type number, while strip pieces
            // are stored with the bare number. In both, a negative code means turned.
            const int32_t code = ws.PieceNumberBase + tp;
            if (!appendCode(ws, turned ? -code : code))
                return;
            addArea(ws, placed, tp);
        }
    }
}

}  // namespace

void VOKTORIxEXEC(LayoutWorkspace& ws, int32_t& leftA, int32_t& leftB, float& placed,
                  float& stripEnd, bool fixedDirection, int16_t c1, int16_t c2, int16_t c3,
                  int16_t c4, int16_t c5, int32_t stockX, int32_t stockY, int16_t n)
{
    int16_t sigma;
    int32_t A, B;
    if (c1 == 1 || c1 == 2) {
        A = stockX;
        B = stockY;
        sigma = 1;
    } else {
        A = stockY;
        B = stockX;
        sigma = -1;
    }
    VOKTORIxUCASE(ws, c1, A, B, fixedDirection, sigma, kappaOf(c1), n, placed, stripEnd, leftA,
                  leftB);
    if (overflowed(ws))
        return;
    // A zero closes each stage, including one that placed nothing, so a layout that runs to the
    // end holds five zeros.
    if (!appendCode(ws, 0))
        return;
    // The count must have started at 0 for this test: a count of 1 then means that the list holds
    // just the closing zero.
    if (ws.LayoutCodeCount == 1)
        return;   // stage 1 placed nothing: the layout is empty
    const int16_t later[4] = {c2, c3, c4, c5};
    for (int16_t c : later) {
        if (c == 1 || c == 2) {
            A = leftA;
            B = leftB;
        } else {
            // Turning the strip swaps the sides of the free rectangle, and sigma changes sign to
            // keep track of the stock's X side. After c1 = 1, a second choice of 3 gives sigma -1
            // against kappa 1 and is skipped under a fixed direction, while 4 gives -1 and -1 and
            // may place pieces.
            A = leftB;
            B = leftA;
            sigma = int16_t(-sigma);
        }
        VOKTORIxVCASE(ws, c, A, B, fixedDirection, sigma, kappaOf(c), n, placed, stripEnd,
                      leftA, leftB);
        if (overflowed(ws))
            return;
        if (!appendCode(ws, 0))
            return;
    }
}

void VOKTORIxUCASE(LayoutWorkspace& ws, int16_t c, int32_t A, int32_t B, bool fixedDirection,
                   int16_t sigma, int16_t kappa, int16_t n, float& placed, float& stripEnd,
                   int32_t& leftA, int32_t& leftB)
{
    runStage(ws, true, c, A, B, fixedDirection, sigma, kappa, n, placed, stripEnd, leftA, leftB);
}

void VOKTORIxVCASE(LayoutWorkspace& ws, int16_t c, int32_t A, int32_t B, bool fixedDirection,
                   int16_t sigma, int16_t kappa, int16_t n, float& placed, float& stripEnd,
                   int32_t& leftA, int32_t& leftB)
{
    runStage(ws, false, c, A, B, fixedDirection, sigma, kappa, n, placed, stripEnd, leftA, leftB);
}

void VOKTORIxSUB(LayoutWorkspace& ws, float& placed, int16_t t, int32_t& L, int32_t H,
                 int16_t K, bool fixedDirection, int16_t n)
{
    // The cursor stays on a type after placing it, so the type repeats until it runs out or stops
    // fitting. It never moves back, although L only shrinks and the column fill may use up later
    // types in between.
    int cursor = t;
    while (cursor <= n) {
        if (ws.TypeAvail[cursor] <= 0) {
            ++cursor;
            continue;
        }
        const int32_t x = ws.TypeX[cursor];
        const int32_t y = ws.TypeY[cursor];
        const int32_t along = K == 1 ? x : y;    // natural orientation
        const int32_t across = K == 1 ? y : x;
        const bool natFits = L >= along && H >= across;
        const bool turnFits = L >= across && H >= along;
        if (!natFits && !turnFits) {
            if (L == 0 || H == 0)
                break;   // the strip is full
            ++cursor;
            continue;
        }
        bool turned;
        if (fixedDirection) {
            if (!natFits) {
                ++cursor;
                continue;
            }
            turned = false;
        } else {
            // Preferred: the shorter side along the strip; equal sides: kind 1 natural,
            // kind 2 turned.
            const bool preferTurned = K == 1 ? (x > y) : !(x > y);
            // At least one orientation fits here, so the other needs no test when the preferred
            // one fails. For kind 2 with x = 300 and y = 500, turned is preferred and puts 300
            // along the strip.
            if (preferTurned ? turnFits : natFits)
                turned = preferTurned;
            else
                turned = !preferTurned;
        }
        const int32_t placedAlong = turned ? across : along;
        const int32_t placedAcross = turned ? along : across;
        --ws.TypeAvail[cursor];
        L -= placedAlong;
        const int32_t CW = placedAlong;
        // The column is exactly as wide as the piece below it and gets the height left above that
        // piece: a piece 250 across in a strip 400 high leaves 150.
        int32_t CH = H - placedAcross;
        if (!appendCode(ws, turned ? -cursor : cursor))
            return;
        addArea(ws, placed, cursor);
        if (K == 1)
            VOKTORIxDDXY(ws, placed, int16_t(cursor), n, CW, CH, fixedDirection);
        else
            VOKTORIxDDYX(ws, placed, int16_t(cursor), n, CW, CH, fixedDirection);
        if (overflowed(ws))
            return;
    }
}

void VOKTORIxDDXY(LayoutWorkspace& ws, float& placed, int16_t t, int16_t n, int32_t CW,
                  int32_t& CH, bool fixedDirection)
{
    fillColumn(ws, placed, t, n, CW, CH, fixedDirection, 1);
}

void VOKTORIxDDYX(LayoutWorkspace& ws, float& placed, int16_t t, int16_t n, int32_t CW,
                  int32_t& CH, bool fixedDirection)
{
    fillColumn(ws, placed, t, n, CW, CH, fixedDirection, 2);
}
