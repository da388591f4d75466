#pragma once
// Seeded plate-pass instances and a harness that runs one in a model folder of its own: the
// tests run the reference and the product on the same instance and compare what they leave;
// the benchmark times them.

#include "cut_piece_record.h"
#include "cutting_conditions_file.h"
#include "plate_sections.h"
#include "result_param_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

struct PlateInstance {
    int16_t passFlag = 0;                    // 1 remnant pass, 0 standard pass
    CuttingConditions conditions;
    std::vector<CutPieceRecord> cut{1};      // 1..N
    std::vector<CuttingSection> sections{1}; // 1..n
    int16_t first = 1, last = 0;
    bool batch = false;
    std::vector<int> staleSections;          // sections with result files of an earlier run

    int16_t N() const { return int16_t(cut.size() - 1); }
};

// What a run leaves: every file of the model folder, the cut records' counts, the entries'
// counts, and the warnings shown.
struct PlateRunOutput {
    std::map<QString, QByteArray> files;
    std::vector<int16_t> counts;
    std::vector<std::vector<int16_t>> entryCounts;
    QStringList warnings;
    int eventsLetRun = 0;
    double longestEventGapMs = 0;
    SectionRunStats stats;

    bool operator==(const PlateRunOutput& o) const
    {
        return files == o.files && counts == o.counts && entryCounts == o.entryCounts
               && warnings == o.warnings;
    }
};

enum class PlateImplementation { Reference, Product };

// Runs the instance in root (a project P.ITA with model M.MDL under root/DATA, the work folder
// root/WORK), from a cleared state.
PlateRunOutput runPlateInstance(const PlateInstance& instance, const QString& root,
                                PlateImplementation implementation, int threads = 0);

// The test corpus: instance number seed, mixing free and fixed direction, margins, trims,
// circles, remnant passes with withdrawals, counts that repeat patterns, sheets that place
// nothing, the code limit, exclusion sizes and stale files of earlier runs.
PlateInstance corpusInstance(uint32_t seed);

// A benchmark case: n piece types of one thickness at m standard stock sizes (trim 5, margin
// 2, free direction, count 1 each) unless the variant says otherwise.
enum class BenchVariant { Standard, Remnants, FewTypesLargeCounts, NearCodeLimit };
PlateInstance benchInstance(BenchVariant variant, int n, int m, uint32_t seed);

// A cut record for an instance.
CutPieceRecord pieceRecord(const QString& mark, const QString& section, int16_t shape, float X,
                           float Y, int16_t count, int16_t row);
