#pragma once
// The plate section optimiser: cuts the pieces of a plate model from the stock of one pass of a
// run (remnant sections or standard-size sections).
//
// For every section of the pass it gathers the pieces that still have to be cut and fit the
// section's stock, numbers them largest area first, writes them as the section's sorted piece
// file (METDxN<i>.OUT) and lays out one sheet after the other: the first layout pass tries the
// 1024 strip plans on every stock entry with sheets on hand and keeps the best; the leftover
// pass tries them again on the rectangle the best plan left free. The pattern is then repeated
// on as many further sheets as the remaining quantities (and, for remnants, the sheets on hand)
// allow, and written as one record of the section's layout file (METSxN<i>.OUT); the header is
// written last. Cut records' counts become the quantities still to be cut, stock entries'
// counts go down by the sheets used.

#include "cut_piece_record.h"
#include "cutting_conditions_file.h"
#include "result_param_file.h"

#include <QString>
#include <cstdint>
#include <vector>

class OptimiserObserver;

// What the run window hands the passes besides the arrays: its cutting conditions, where it
// shows progress, and how many worker threads the plan search may use (0: all hardware
// threads); the benchmark also collects counts.
struct SectionRunStats {
    int64_t layouts = 0;   // plans laid out, counted as the plain search tries them
    int64_t sheets = 0;    // sheets searched (patterns and sheets that placed nothing)
};

struct SectionRunContext {
    CuttingConditions conditions;
    OptimiserObserver* observer = nullptr;
    int threads = 0;
    SectionRunStats* stats = nullptr;   // counted into when given
};

// The fit test of a piece (X, Y in mm) against the entries of a section with sheets on hand:
// 1 the piece lies within the exclusion size, 0 it fits some entry (trimmed), −1 entries with
// sheets exist but it fits none, 2 no entry has sheets. Plates (ModelKind 0) may turn when the
// direction is "自由"; bars (ModelKind 1) compare lengths only. margin is not used.
void CheckPieceFitsStock(int16_t& result, const CuttingSection& section, float X, float Y,
                         float trim, float margin, const QString& direction, float exclusionX,
                         float exclusionY);

// The plate pass over sections first..last (1-based in sections). passFlag 1: remnant pass,
// 0: standard pass. cutRecords 1..N are read and their Count rewritten; the sections' entry
// counts are decreased. Writes the result files of each section into the model folder
// (DataPath + ProjectName + "/" + ModelName + "/"). The result is set to 0, or to -1 when the
// pass failed (a result file could not be written, a laid-out plan disagreed with the search;
// the message has been shown): the run must not read as complete then.
void RunPlateSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                      int16_t firstSection, int16_t lastSection,
                      std::vector<CuttingSection>& sections, int16_t& result,
                      const SectionRunContext& context);

// Sizes as the optimiser works with them: mm × 10 in single precision, rounded to the nearest
// integer with halves to even; the margin (mm) added to such a length the same way.
int32_t tenthsOf(float mm);
int32_t withMargin(int32_t tenths, float marginMm);
