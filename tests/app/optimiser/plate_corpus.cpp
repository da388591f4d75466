/*
 * Builds cutting problems from a seed, for plates and for bars, and runs one through the reference
 * or the product code. Two generators draw varied cases and two build larger ones of uniform kind;
 * they share the random source, the stock tables and pieceRecord. In each instance, element 0 of
 * the cut list and of the sections is a placeholder, so numbering starts at 1. The runner sets the
 * application state, empties the folders, writes the input files, makes one call on copies of the
 * data, then reads back the model folder, counts and warnings. That state is shared, so runs in
 * one process must follow one another.
 */
#include "plate_corpus.h"

#include "app_state.h"
#include "atomic_file.h"
#include "cut_list_file.h"
#include "recording_optimiser_observer.h"
#include "reference_bar_sections.h"
#include "reference_plate_sections.h"

#include <QDir>
#include <QFile>
#include <random>

namespace {

// Must name the same folder that runPlateInstance describes through DataPath, ProjectName and
// ModelName; if one changes without the other, the input is written and the results are read in a
// different place from where the state points.
QString modelFolderOf(const QString& root)
{
    return root + "/DATA/P.ITA/M.MDL/";
}

StockEntry stockEntry(float X, float Y, int16_t count, const QString& label)
{
    StockEntry e;
    e.X = X;
    e.Y = Y;
    e.Count = count;
    e.Label = label;
    return e;
}

// QString::number keeps six significant digits by default, enough for the sizes drawn here: 2438
// gives "2438" and 612.35 gives "612.35".
QString sizeText(float v)
{
    return QString::number(double(v));
}

// Every size gets a count of 32767, the largest an int16_t holds, where remnant entries get 1 to
// 3. A 1219 by 2438 sheet is labelled "SS400[1219*2438]".
CuttingSection standardSection(const QString& name, const std::vector<std::pair<float, float>>& sizes)
{
    CuttingSection s;
    s.Name = name;
    s.UnitWeight = 7.85f;
    for (const auto& [x, y] : sizes)
        s.addEntry(stockEntry(x, y, 32767, "SS400[" + sizeText(x) + "*" + sizeText(y) + "]"));
    return s;
}

// The order matters: the benchmark takes the first m sizes and starts again after the twentieth,
// and the corpus picks by position. Reordering or adding sizes changes the instances that existing
// seeds produce.
const std::vector<std::pair<float, float>> kStandardSizes = {
    {1219, 2438}, {1524, 3048}, {1000, 2000}, {914, 1829},  {1250, 2500}, {1500, 3000},
    {600, 900},   {1500, 1500}, {2000, 4000}, {1219, 3048}, {1524, 6096}, {1000, 1000},
    {800, 1600},  {1800, 3600}, {2438, 4877}, {900, 1800},  {1200, 2400}, {1100, 2200},
    {1300, 2600}, {1600, 3200},
};

// Takes the raw engine output modulo the range instead of a standard distribution, whose results
// may differ between libraries. Each draw moves the engine on, so a draw added, removed or moved
// in a generator changes everything drawn after it for the same seed.
class Random {
public:
    explicit Random(uint32_t seed) : m_rng(seed) {}
    // Both ends are included: range(3, 14) takes the remainder by 12, which is 0 to 11, and adds
    // 3. hi must not be below lo; at lo - 1 the divisor would be 0.
    int range(int lo, int hi) { return lo + int(m_rng() % uint32_t(hi - lo + 1)); }
    bool chance(int percent) { return range(1, 100) <= percent; }
    // The vector must not be empty. The result is a reference into it, so with a temporary list,
    // as for the trims, the value has to be copied in the same statement.
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[size_t(range(0, int(v.size()) - 1))]; }
    // A length in mm, now and then with a second decimal that lands on a half tenth.
    float length(int lo, int hi)
    {
        // hi bounds only the whole millimetres. The two additions below are independent and can
        // add up to 0.95, so length(20, 90) can return 90.95.
        float v = float(range(lo, hi));
        if (chance(20))
            v += float(range(1, 9)) / 10.0f;
        if (chance(10))
            v += 0.05f;
        return v;
    }

private:
    std::mt19937 m_rng;
};

}  // namespace

// Fields not set here keep the defaults of CutPieceRecord. Callers pass the piece's position in
// the cut list as row.
CutPieceRecord pieceRecord(const QString& mark, const QString& section, int16_t shape, float X,
                           float Y, int16_t count, int16_t row)
{
    CutPieceRecord r;
    r.setMark(mark);
    r.setSectionSizeText(section);
    r.Shape = shape;
    r.X = X;
    // Shape 2 has one dimension, so the Y passed in is ignored: X 300 with Y 500 is stored as 300
    // by 300.
    r.Y = shape == 2 ? X : Y;
    r.Count = count;
    r.FitClass = 0;
    r.RowNumber = row;
    return r;
}

// Leaves the instance untouched, so the same one can be given to both implementations and the two
// outputs compared. The application state stays set to this run's project afterwards.
PlateRunOutput runPlateInstance(const PlateInstance& in, const QString& root,
                                PlateImplementation implementation, int threads)
{
    ApplicationState& s = appState();
    s.DataPath = root + "/DATA/";
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    s.WorkFolder = root + "/WORK/";
    s.ModelKind = in.modelKind;
    s.BatchRunning = in.batch ? -1 : 0;
    s.PieceNumberBase = 0;
    const QString folder = modelFolderOf(root);
    QDir().mkpath(folder);
    QDir().mkpath(s.WorkFolder);
    // Has to come before the cut list and the stale files are written. All files found in the
    // model folder at the end go into the output, so a leftover from a previous run would count as
    // a result of this one.
    appfolders::emptyFolder(folder);
    appfolders::emptyFolder(s.WorkFolder);

    int16_t N = in.N();
    // A copy, because the run may change the piece counts, and those are reported below. The
    // sections are copied for the same reason.
    std::vector<CutPieceRecord> cut = in.cut;
    ReadWriteCutList(1, N, cut);
    // Each kind of file gets its own fill byte, so an old file that survives the run shows up in
    // the compared output. A section number listed twice just writes the same bytes again, and
    // numbers beyond the last section are allowed.
    for (int section : in.staleSections) {
        atomicfile::write(folder + "METSxN" + QString::number(section) + ".OUT",
                          QByteArray(2 * 12038, '\x11'));
        atomicfile::write(folder + "METHxN" + QString::number(section) + ".OUT",
                          QByteArray(12038, '\x22'));
        atomicfile::write(folder + "METDxN" + QString::number(section) + ".OUT",
                          QByteArray(160, '\x33'));
    }

    RecordingOptimiserObserver observer;
    SectionRunContext context;
    context.conditions = in.conditions;
    context.observer = &observer;
    context.threads = threads;
    PlateRunOutput out;
    // The run writes its statistics straight into the output, so out must be declared before the
    // call and outlive it.
    context.stats = &out.stats;
    std::vector<CuttingSection> sections = in.sections;
    int16_t result = -1;
    const bool reference = implementation == PlateImplementation::Reference;
    // The four calls take the same arguments; only modelKind and the implementation choose between
    // them. A model kind other than 1 is treated as plates.
    if (in.modelKind == 1 && reference)
        referenceRunBarSections(in.passFlag, cut, N, in.first, in.last, sections, result, context);
    else if (in.modelKind == 1)
        RunBarSections(in.passFlag, cut, N, in.first, in.last, sections, result, context);
    else if (reference)
        referenceRunPlateSections(in.passFlag, cut, N, in.first, in.last, sections, result, context);
    else
        RunPlateSections(in.passFlag, cut, N, in.first, in.last, sections, result, context);

    // Takes in the input cut list and any surviving stale files as well as new results. The work
    // folder is not collected.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile f(folder + name);
        f.open(QIODevice::ReadOnly);
        out.files[name] = f.readAll();
    }
    // Starts at 1 to skip the placeholder, so counts[0] belongs to piece 1. The section loop below
    // shifts in the same way.
    for (size_t j = 1; j < cut.size(); ++j)
        out.counts.push_back(cut[j].Count);
    for (size_t i = 1; i < sections.size(); ++i) {
        std::vector<int16_t> counts;
        for (int k = 1; k <= sections[i].entryCount(); ++k)
            counts.push_back(sections[i].entry(k).Count);
        out.entryCounts.push_back(counts);
    }
    out.warnings = observer.warnings;
    // The event figures and the statistics depend on timing or implementation, and the equality
    // operator of PlateRunOutput leaves them out.
    out.eventsLetRun = observer.eventsLetRun;
    out.longestEventGapMs = observer.longestEventGapMs;
    return out;
}

// The remainder of the seed by 8 chooses a scenario, so eight consecutive seeds cover them all.
// Scenarios 0 and 3 add nothing to the random mix; the others force a direction, a remnant pass,
// high counts or a special piece list.
PlateInstance corpusInstance(uint32_t seed)
{
    // Unsigned arithmetic wraps at 32 bits, so any seed is valid. The multiplier puts neighbouring
    // seeds far apart in the engine's seed space.
    Random r(seed * 2654435761u + 12345u);
    PlateInstance in;
    const int scenario = int(seed % 8);
    CuttingConditions& c = in.conditions;
    c.StockKind = "SS400[鋼板]";
    c.StockTrim = r.pick(std::vector<float>{0, 5, 10, 2.5f});
    c.RemnantTrim = r.pick(std::vector<float>{0, 5, 3});
    c.PieceMargin = r.pick(std::vector<float>{0, 2, 0.25f, 3, 1.5f});
    // The conditions short-circuit: scenario 1 is fixed without using a draw, while most others
    // use one here. Changing the order of the terms would shift all later draws.
    c.Direction = (scenario == 1 || (scenario == 7 && r.chance(50)) || r.chance(20)) ? "固定" : "自由";
    if (r.chance(25)) {
        c.ExclusionX = 40;
        c.ExclusionY = float(r.range(30, 60));
    }
    in.batch = scenario == 7 || r.chance(10);
    in.passFlag = (scenario == 2 || scenario == 7) ? 1 : 0;

    // Sections take the first sectionCount names in order, so no two sections share a name and
    // names[i] belongs to sections[i + 1].
    const std::vector<QString> names = {"6", "9", "12", "16"};
    const int sectionCount = r.range(1, 3);
    for (int i = 0; i < sectionCount; ++i) {
        const QString name = names[size_t(i)];
        if (in.passFlag == 1) {
            CuttingSection s;
            s.Name = name;
            const int m = r.range(1, 4);
            for (int k = 0; k < m; ++k) {
                const float x = r.length(300, 1500), y = r.length(300, 1500);
                s.addEntry(stockEntry(x, y, int16_t(r.range(1, 3)),
                                      "R" + QString::number(k) + "[" + sizeText(x) + "*" + sizeText(y) + "]"));
            }
            // m is at least 1, so entry 1 exists.
            if (r.chance(15))
                s.entry(1).Count = 0;   // an entry already used up
            in.sections.push_back(s);
        } else {
            std::vector<std::pair<float, float>> sizes;
            const int m = r.range(1, 4);
            // The same size can be picked twice, so a section may hold duplicate stock entries.
            for (int k = 0; k < m; ++k)
                sizes.push_back(r.pick(kStandardSizes));
            in.sections.push_back(standardSection(name, sizes));
        }
    }
    in.first = 1;
    in.last = int16_t(sectionCount);

    const int pieces = r.range(3, 14);
    int16_t row = 0;
    // Raises row before adding, so mark, row number and index agree: the first piece is "P1", row
    // 1, at cut[1]. The scenarios below must add their pieces through this too, or the numbering
    // breaks.
    auto add = [&](const QString& section, int16_t shape, float X, float Y, int16_t count) {
        ++row;
        in.cut.push_back(pieceRecord("P" + QString::number(row), section, shape, X, Y, count, row));
    };
    for (int p = 0; p < pieces; ++p) {
        QString section = names[size_t(r.range(0, sectionCount - 1))];
        if (r.chance(10))
            section = "25";   // a thickness no section has
        if (r.chance(5))
            section = " " + section + " ";   // matched loosely
        const int16_t shape = r.chance(20) ? 2 : 1;
        const int hi = in.passFlag == 1 ? 700 : 900;
        // Pieces can reach just over 900 mm, or 700 in a remnant pass, while stock may be as small
        // as 600 by 900 or 300 by 300, so some pieces fit no sheet.
        float X = r.length(20, hi), Y = r.length(20, hi);
        if (r.chance(10))
            Y = X;   // square
        if (r.chance(4))
            X = 0;   // no area
        int16_t count = int16_t(scenario == 4 ? r.range(5, 40) : r.range(1, 6));
        if (r.chance(10))
            count = 0;
        add(section, shape, X, Y, count);
    }
    if (scenario == 5) {
        // Enough tiny pieces to pass 3000 codes on one sheet, in some section.
        const int i = r.range(0, sectionCount - 1);
        // 30000 is ten times the 3000 codes and still fits the int16_t count.
        add(names[size_t(i)], 1, 4, 4, 30000);
        in.staleSections = {1, 2, 3};
    }
    if (scenario == 6) {
        // A piece that fits its stock without the margin but not with it: when it is the
        // largest left, no plan can place anything.
        in.passFlag = 0;
        // Keeps only the placeholder and then adds a single section "6". Pieces already drawn for
        // other names stay in the list without a section to match.
        in.sections.resize(1);
        in.sections.push_back(standardSection("6", {{1000, 1000}}));
        in.last = 1;
        c.StockTrim = 0;
        c.PieceMargin = 5;
        if (r.chance(60))
            add("6", 1, 900, 900, int16_t(r.range(1, 3)));
        // On the 1000 sheet 998 fits, but 998 plus the margin of 5 is 1003. The optional 900 by
        // 900 pieces above are larger in area, so they can be placed before this one blocks the
        // rest.
        add("6", 1, 998, 100, 1);
        for (int p = 0; p < 3; ++p)
            add("6", 1, r.length(20, 90), r.length(20, 90), int16_t(r.range(1, 4)));
    }
    if (r.chance(25))
        in.staleSections.push_back(int(in.last));
    return in;
}

// Section "9" is the only one and all pieces belong to it. Row numbers are int16_t, so n must not
// exceed 32767.
PlateInstance benchInstance(BenchVariant variant, int n, int m, uint32_t seed)
{
    Random r(seed);
    PlateInstance in;
    CuttingConditions& c = in.conditions;
    c.StockKind = "SS400[鋼板]";
    c.StockTrim = 5;
    c.RemnantTrim = 5;
    c.PieceMargin = 2;
    c.Direction = "自由";
    in.passFlag = variant == BenchVariant::Remnants ? 1 : 0;
    if (variant == BenchVariant::Remnants) {
        CuttingSection s;
        s.Name = "9";
        for (int k = 0; k < m; ++k) {
            const float x = float(r.range(300, 2000)), y = float(r.range(300, 2000));
            s.addEntry(stockEntry(x, y, int16_t(r.range(1, 3)),
                                  "R" + QString::number(k) + "[" + sizeText(x) + "*" + sizeText(y) + "]"));
        }
        in.sections.push_back(s);
    } else {
        std::vector<std::pair<float, float>> sizes;
        for (int k = 0; k < m; ++k)
            sizes.push_back(kStandardSizes[size_t(k) % kStandardSizes.size()]);
        in.sections.push_back(standardSection("9", sizes));
    }
    in.last = 1;
    for (int t = 1; t <= n; ++t) {
        float X, Y;
        int16_t count = 1;
        switch (variant) {
        case BenchVariant::FewTypesLargeCounts:
            X = float(r.range(100, 700));
            Y = float(r.range(100, 700));
            count = int16_t(r.range(200, 2000));
            break;
        case BenchVariant::NearCodeLimit:
            X = float(r.range(26, 34));
            Y = float(r.range(26, 34));
            // Shares about 2900 pieces between the types, just under the 3000 codes: n = 100 gives
            // 29 each, n = 7 gives 414 each and 2898 in all. Above 2900 types the division gives
            // 0.
            count = int16_t(2900 / n);
            break;
        case BenchVariant::Remnants:
            X = float(r.range(50, 600));
            Y = float(r.range(50, 600));
            count = int16_t(r.range(1, 3));
            break;
        default:
            X = float(r.range(50, 1000));
            Y = float(r.range(50, 1000));
            break;
        }
        in.cut.push_back(pieceRecord("B" + QString::number(t), "9", 1, X, Y, count, int16_t(t)));
    }
    return in;
}

// ---------------------------------------------------------------------------------------------
// Bars.

namespace {

// Used by position like the sheet sizes: the benchmark goes through it in order and wraps after
// twenty lengths, so its order is part of what a seed means.
const std::vector<float> kStockLengths = {5500, 6000, 4000, 3000, 7000, 8000, 5000, 9000, 10000, 12000,
                                          3500, 4500, 6500, 7500, 2500, 11000, 2000, 8500, 9500, 5800};

// Bars reuse the sheet types with Y left at 0; only X counts as the length, and the label shows
// that alone, as in "丸棒[5500]".
CuttingSection barSection(const QString& name, const std::vector<float>& lengths)
{
    CuttingSection s;
    s.Name = name;
    s.UnitWeight = 3.85f;
    for (float x : lengths)
        s.addEntry(stockEntry(x, 0, 32767, "丸棒[" + sizeText(x) + "]"));
    return s;
}

}  // namespace

// Follows the plate corpus with the same eight scenarios, but has its own seed formula, so a seed
// gives unrelated draws in the two. modelKind 1 is what sends the instance to the bar code in
// runPlateInstance.
PlateInstance barCorpusInstance(uint32_t seed)
{
    Random r(seed * 2246822519u + 977u);
    PlateInstance in;
    in.modelKind = 1;
    const int scenario = int(seed % 8);
    CuttingConditions& c = in.conditions;
    c.StockKind = "SS400[丸棒]";
    c.StockTrim = r.pick(std::vector<float>{0, 5, 10, 2.5f});
    c.RemnantTrim = r.pick(std::vector<float>{0, 5, 3});
    c.PieceMargin = r.pick(std::vector<float>{0, 2, 0.25f, 3, 1.5f, 5});
    // Bars never turn, whatever the conditions say.
    c.Direction = r.chance(50) ? "自由" : "固定";
    if (r.chance(20))
        c.ExclusionX = float(r.range(30, 80));
    in.batch = scenario == 7 || r.chance(10);
    in.passFlag = (scenario == 2 || scenario == 7) ? 1 : 0;

    const std::vector<QString> names = {"25", "2.3*25", "*", "6*38"};
    const int sectionCount = r.range(1, 3);
    for (int i = 0; i < sectionCount; ++i) {
        const QString name = names[size_t(i)];
        if (in.passFlag == 1) {
            CuttingSection s;
            s.Name = name;
            const int m = r.range(1, 5);
            for (int k = 0; k < m; ++k) {
                const float x = r.length(300, 3000);
                s.addEntry(stockEntry(x, 0, int16_t(r.range(1, 3)), "R" + QString::number(k) + "[" + sizeText(x) + "]"));
            }
            if (r.chance(15))
                s.entry(1).Count = 0;   // a length already used up
            in.sections.push_back(s);
        } else {
            std::vector<float> lengths;
            const int m = r.range(1, 4);
            for (int k = 0; k < m; ++k)
                lengths.push_back(r.pick(kStockLengths));
            in.sections.push_back(barSection(name, lengths));
        }
    }
    in.first = 1;
    in.last = int16_t(sectionCount);

    const int pieces = r.range(3, 16);
    int16_t row = 0;
    auto add = [&](const QString& section, int16_t shape, float X, float Y, int16_t count) {
        ++row;
        in.cut.push_back(pieceRecord("B" + QString::number(row), section, shape, X, Y, count, row));
    };
    std::vector<float> lengthsSoFar;
    for (int p = 0; p < pieces; ++p) {
        QString section = names[size_t(r.range(0, sectionCount - 1))];
        if (r.chance(10))
            section = "32";   // a size no section has
        if (r.chance(5))
            section = " " + section + " ";   // matched loosely
        // Bar lists hold shape 0; member imports store 1.
        const int16_t shape = r.chance(20) ? 1 : 0;
        const int hi = in.passFlag == 1 ? 1500 : 3000;
        // Always drawn, even when one of the cases below replaces it.
        float X = r.length(20, hi);
        if (!lengthsSoFar.empty() && r.chance(20))
            X = r.pick(lengthsSoFar);   // equal lengths: the exchange sort decides their order
        if (r.chance(4))
            X = 0;   // no length
        // The longest stock bar is 12000 and remnants stay below 3001, so 20000 fits nowhere.
        if (r.chance(3))
            X = 20000;   // longer than every bar
        // Records the final value, so the 0 and 20000 cases can be repeated by later pieces too.
        lengthsSoFar.push_back(X);
        // About one piece in twenty carries a Y from 1 to 20, although the stock entries have Y 0.
        const float Y = r.chance(5) ? float(r.range(1, 20)) : 0.0f;
        int16_t count = int16_t(scenario == 4 ? r.range(5, 60) : r.range(1, 6));
        if (r.chance(10))
            count = 0;
        add(section, shape, X, Y, count);
    }
    if (scenario == 5) {
        // Enough short pieces to pass 3000 codes on one bar, in some section.
        const int i = r.range(0, sectionCount - 1);
        c.ExclusionX = 0;
        c.PieceMargin = 0;
        // The section list has a placeholder in front, so names[i] goes with sections[i + 1]. The
        // 6000 bar is put ahead of the drawn lengths; with no margin, 1 mm pieces can pass 3000 on
        // it even after the largest trim of 10.
        auto& entries = in.sections[size_t(i) + 1].Entries;
        entries.insert(entries.begin() + 1, stockEntry(6000, 0, 32767, "丸棒[6000]"));
        add(names[size_t(i)], 0, 1, 0, 30000);
        in.staleSections = {1, 2, 3};
    }
    if (scenario == 6) {
        // A piece that fits its bar without the margin but not with it: when it is the
        // longest left, no plan can place anything.
        in.passFlag = 0;
        in.sections.resize(1);
        in.sections.push_back(barSection("25", {1000}));
        in.last = 1;
        c.StockTrim = 0;
        c.PieceMargin = 5;
        c.ExclusionX = 0;
        if (r.chance(60))
            add("25", 0, 900, 0, int16_t(r.range(1, 3)));
        // The bar is 1000 long: 998 fits alone, but with the margin of 5 it needs 1003. The pieces
        // added after it are at most 200.95 long, so this one is tried before them when the
        // longest goes first.
        add("25", 0, 998, 0, 1);
        for (int p = 0; p < 3; ++p)
            add("25", 0, r.length(20, 200), 0, int16_t(r.range(1, 4)));
    }
    if (r.chance(25))
        in.staleSections.push_back(int(in.last));
    return in;
}

// The bar counterpart of benchInstance: one section "25", with pieces of shape 0 and Y 0.
PlateInstance barBenchInstance(BenchVariant variant, int n, int m, uint32_t seed)
{
    Random r(seed);
    PlateInstance in;
    in.modelKind = 1;
    CuttingConditions& c = in.conditions;
    c.StockKind = "SS400[丸棒]";
    c.StockTrim = 5;
    c.RemnantTrim = 5;
    c.PieceMargin = 2;
    c.Direction = "固定";
    in.passFlag = variant == BenchVariant::Remnants ? 1 : 0;
    if (variant == BenchVariant::Remnants) {
        CuttingSection s;
        s.Name = "25";
        for (int k = 0; k < m; ++k) {
            const float x = float(r.range(1000, 6000));
            s.addEntry(stockEntry(x, 0, int16_t(r.range(1, 3)), "R" + QString::number(k) + "[" + sizeText(x) + "]"));
        }
        in.sections.push_back(s);
    } else {
        std::vector<float> lengths;
        for (int k = 0; k < m; ++k)
            lengths.push_back(kStockLengths[size_t(k) % kStockLengths.size()]);
        in.sections.push_back(barSection("25", lengths));
    }
    in.last = 1;
    for (int t = 1; t <= n; ++t) {
        float X;
        int16_t count = 1;
        switch (variant) {
        case BenchVariant::FewTypesLargeCounts:
            X = float(r.range(200, 2500));
            count = int16_t(r.range(200, 2000));
            break;
        case BenchVariant::Remnants:
            X = float(r.range(100, 1500));
            count = int16_t(r.range(1, 3));
            break;
        // NearCodeLimit has no case of its own for bars, so it lands here and gives the same
        // instance as Standard.
        default:
            X = float(r.range(100, 3000));
            break;
        }
        in.cut.push_back(pieceRecord("B" + QString::number(t), "25", 0, X, 0, count, int16_t(t)));
    }
    return in;
}
