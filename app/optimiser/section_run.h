#pragma once
// What every section pass of a run stands on: the run's context (its cutting conditions, where
// it shows progress, how many worker threads the plan search may use), the fit test that
// decides which pieces a section takes, and the sizes in tenths of a millimetre the passes
// work with. The plate pass (plate_sections.h) and the bar pass (bar_sections.h) both run on
// the shared pass (section_pass.h), which uses these.

#include "cutting_conditions_file.h"
#include "result_param_file.h"

#include <QString>
#include <cstdint>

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

// Sizes as the optimiser works with them: mm × 10 in single precision, rounded to the nearest
// integer with halves to even; the margin (mm) added to such a length the same way.
int32_t tenthsOf(float mm);
int32_t withMargin(int32_t tenths, float marginMm);
