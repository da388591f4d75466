#pragma once
// DrawPlateGroup: the pieces of one strip group of a plate layout (the placement codes of one
// stage of one layout pass) drawn at the page's scale. Each piece is a box, or a circle for a
// circular type, with its number in the middle and "ﾀﾃ" (upright) or "ﾖｺ" (across) beside it;
// the group's first piece also draws the strip's boundary in red with an arrow outside the
// plate. The routine keeps the running strip position: offX/offY come back moved past the
// strip, where the next group starts.
//
// Positions inside the plate are millimetres from the plate's corner at the drawing origin;
// page positions are twips. The strip runs along x when o is +1 and along y when o is -1.
// A code ±t places type t next along the strip; ±(PieceNumberBase + t) stacks type t across
// the strip next to the previous piece; a negative code turns the piece (sides exchanged).
// PieceNumberBase is the application state's, set for the layout file being drawn.

#include <cstdint>
#include <vector>

class PrintDocument;

// codes: 1 ... n (element 0 unused). PX, PY: drawing sizes by type number (element 0 unused);
// PY 0 marks a circular type of diameter PX. types: SheetTypes 1 ... typeCount, a piece's
// number is its type's position there. A code whose type has no size is passed over.
void DrawPlateGroup(PrintDocument& prn, int16_t n, int16_t choice, float& offX, float& offY, int16_t o,
                    const std::vector<int16_t>& codes, const std::vector<float>& PX,
                    const std::vector<float>& PY, float SX, float SY, int16_t typeCount,
                    const std::vector<int16_t>& types, float scale, float ox, float oy);
