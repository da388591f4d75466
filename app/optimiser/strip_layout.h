#pragma once
// The strip layout routine: lays pieces out on one rectangle of stock by a fixed five-stage
// plan and reports how much of the rectangle the pieces cover.
//
// The layout is a guillotine layout of up to five strips. Each stage cuts one strip off the
// free rectangle: the strip runs along one side of it and is as high as its first piece.
// Further pieces follow along the strip; above each of them a column of pieces is stacked.
// What is left beside the strip is the free rectangle of the next stage. The plan gives each
// stage a choice c (1..4): c = 1, 2 keep the direction of the previous strip, c = 3, 4 turn it;
// c = 1, 3 lay the types X along the strip (kind 1), c = 2, 4 Y along it (kind 2).
//
// All lengths are tenths of a millimetre (32-bit); piece areas are summed in single precision.
// The routine makes no choices beyond its fixed rules; the optimisers try all 1024 plans.
//
// This is the plain routine, step for step. The plan search (plan_search.h) computes the same
// layouts much faster and is tested against it.

#include "layout_file.h"

#include <array>
#include <cstdint>
#include <vector>

// The code list holds at most this many codes, stage ends included; a layout that needs more
// reports a count above it.
constexpr int kLayoutCodeLimit = 3000;

// The layout workspace shared by the six steps and the optimisers. Types are numbered 1..n in
// the order the optimiser sorted them; element 0 is not used.
struct LayoutWorkspace {
    std::vector<int32_t> TypeX;       // X side, tenths of a mm, piece margin included
    std::vector<int32_t> TypeY;       // Y side; a circle has TypeY = TypeX
    std::vector<int16_t> TypeShape;   // 0 bar piece, 1 rectangle, 2 circle
    std::vector<int16_t> TypeAvail;   // pieces this layout may still place (< 0: withdrawn)
    std::array<int16_t, kLayoutCodeLimit + 2> LayoutCodes{};   // PlacementCodes 1..count
    int32_t LayoutCodeCount = 0;      // codes written; above kLayoutCodeLimit: overflowed
    int32_t PieceNumberBase = kPieceNumberBase;

    // Makes room for types 1..n (all zero).
    void resize(int n);
};

// What one placed piece adds to the placed total: a bar piece its length in mm (TypeX / 10),
// a rectangle or a circle TypeX × TypeY / 100 mm² (margins included, a circle as its square),
// any other shape nothing. The term is formed in double precision and added to the
// single-precision total, which is rounded back to single precision after every piece.
inline double pieceAreaTerm(int16_t shape, int32_t x, int32_t y)
{
    if (shape == 0)
        return x / 10.0;
    if (shape == 1 || shape == 2)
        return double(int64_t(x) * int64_t(y)) / 100.0;
    return 0.0;
}

inline void addPlaced(float& placed, double term)
{
    placed = float(double(placed) + term);
}

// The whole layout: runs the five stages of the plan (c1..c5) on a stock of stockX by stockY.
// The caller sets placed = 0, stripEnd = 0, LayoutCodeCount = 0 and TypeAvail before the call.
// fixedDirection is the optimiser's fixed-direction flag ("1": pieces keep their X side along
// the stock's X side). On return placed is the placed area (mm²) or length (mm), stripEnd the
// largest empty strip end L × H, (leftA, leftB) the free rectangle after stage 5 in the frame
// of stage 5, and LayoutCodes/LayoutCodeCount the layout (a count above 3000: overflow).
void VOKTORIxEXEC(LayoutWorkspace& ws, int32_t& leftA, int32_t& leftB, float& placed,
                  float& stripEnd, bool fixedDirection, int16_t c1, int16_t c2, int16_t c3,
                  int16_t c4, int16_t c5, int32_t stockX, int32_t stockY, int16_t n);

// Stage 1: the first strip, headed by the first available type or by nothing.
void VOKTORIxUCASE(LayoutWorkspace& ws, int16_t c, int32_t A, int32_t B, bool fixedDirection,
                   int16_t sigma, int16_t kappa, int16_t n, float& placed, float& stripEnd,
                   int32_t& leftA, int32_t& leftB);

// Stages 2 to 5: headed by the first available type that fits.
void VOKTORIxVCASE(LayoutWorkspace& ws, int16_t c, int32_t A, int32_t B, bool fixedDirection,
                   int16_t sigma, int16_t kappa, int16_t n, float& placed, float& stripEnd,
                   int32_t& leftA, int32_t& leftB);

// Fills one strip of kind K and height H along its free length L, from type t on.
void VOKTORIxSUB(LayoutWorkspace& ws, float& placed, int16_t t, int32_t& L, int32_t H,
                 int16_t K, bool fixedDirection, int16_t n);

// Fills the column of width CW and free height CH above a strip piece of type t (kind 1).
void VOKTORIxDDXY(LayoutWorkspace& ws, float& placed, int16_t t, int16_t n, int32_t CW,
                  int32_t& CH, bool fixedDirection);

// The same for a strip of kind 2.
void VOKTORIxDDYX(LayoutWorkspace& ws, float& placed, int16_t t, int16_t n, int32_t CW,
                  int32_t& CH, bool fixedDirection);
