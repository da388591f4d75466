/*
 * Lays out plate sheets section by section: SectionPass runs the pass, and the override here turns
 * one section's piece types into cutting patterns until nothing more is placed or a stop, a limit
 * or a failure ends the loop. Each turn searches twice over the shared quantities q and one layout
 * buffer. The pieces of the first search leave q before the second starts, so the leftover
 * rectangle is offered only what is still uncut. The repeat count is worked out from what then
 * remains, and cutPattern receives the finished pattern.
 */
#include "plate_sections.h"

#include "layout_file.h"
#include "optimiser_observer.h"
#include "plan_search.h"
#include "section_pass.h"
#include "strip_layout.h"
#include "trim_text.h"

#include <algorithm>
#include <cmath>

namespace {

using Label = OptimiserObserver::Label;

// Start value of the minimum in layOutSheets, and the sign that no type set a limit. A real repeat
// count cannot equal it: q is an int16_t and has already lost at least one piece of the type, so
// the quotient is at most 32766.
constexpr int32_t kNoRepeat = 32767;

// One call of the plate pass: two layout passes per sheet (the whole sheet, then the
// rectangle the best plan left free), ties broken by the strip end and leftover keys.
class PlatePass : public SectionPass {
public:
    PlatePass(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N, int16_t first,
              int16_t last, std::vector<CuttingSection>& sections, const SectionRunContext& context,
              OptimiserObserver& observer)
        : SectionPass(Material::Plates, passFlag, cutRecords, N, first, last, sections, context, observer)
    {
    }

private:
    SectionEnd layOutSheets(int i, Types& types) override;
};

PlatePass::SectionEnd PlatePass::layOutSheets(int i, Types& types)
{
    const int n = types.n;
    CuttingSection& section = m_sections[i];
    const int m = section.entryCount();
    int32_t layoutCount = 0, sheetTotal = 0;
    std::vector<int32_t> used(m + 1, 0);
    // Lives outside the sheet loop, so a first pass that accepts nothing leaves the previous
    // sheet's entry here; acceptedFirst keeps the leftover pass from searching in that case.
    int16_t kStar = 0;
    LayoutRecord buffer;

    // Once per section is enough: the sizes stay the same from sheet to sheet, and each search is
    // given the current q.
    m_search.setTypes(n, types.X, types.Y, types.shape);
    std::vector<int16_t>& q = types.q;
    // Both copies must be taken before the first sheet changes q; refuseSheetCount needs the state
    // the section started with.
    const std::vector<int16_t> initialQ = q;
    const CuttingSection before = section;
    const QString label6 = QStringLiteral("【板厚 = ") + NoSpc(section.Name) + QStringLiteral(" (mm)】");

    for (;;) {
        bool acceptedFirst = false;
        int32_t leftX = 0, leftY = 0;
        for (int p = 0; p <= 1; ++p) {
            buffer.RemnantPass = m_passFlag;
            buffer.clearPass(p);
            m_ob.letEventsRun();
            // Stopping here drops a half-built sheet: the buffer reaches cutPattern only after
            // both passes.
            if (m_ob.stopRequested())
                return endPass(i);
            const QString sheetText = m_kindWord + QStringLiteral("  ") + QString::number(sheetTotal + 1)
                                      + QStringLiteral(" 枚目（第") + QString::number(p + 1)
                                      + QStringLiteral("段回目）を検討中");
            const float step = 438.0f / float(m * 1024);
            showSheetStatus(label6, q, n, sheetText);

            std::vector<SearchEntry> entries;
            if (p == 0) {
                for (int k = 1; k <= m; ++k) {
                    const StockEntry& e = section.entry(k);
                    SearchEntry s;
                    s.k = int16_t(k);
                    s.skip = e.Count <= 0;
                    if (!s.skip) {
                        s.W = tenthsOf(e.X - m_trim);
                        s.H = tenthsOf(e.Y - m_trim);
                        // The yield is measured against the untrimmed sheet, while the search
                        // fills the trimmed rectangle, so trim counts as waste.
                        s.area = e.X * e.Y;
                        s.skip = s.W == 0 || s.H == 0;
                    }
                    entries.push_back(s);
                }
            } else if (kStar >= 1 && kStar <= m) {
                SearchEntry s;
                s.k = kStar;
                s.W = leftX;
                s.H = leftY;
                // Tenths times tenths, divided by 100, gives mm²: 12000 × 6000 becomes 720000. The
                // product is taken in 64 bits because 60000 × 40000 would overflow int32_t.
                s.area = float(double(int64_t(leftX) * int64_t(leftY)) / 100.0);
                s.skip = section.entry(kStar).Count <= 0 || !acceptedFirst || leftX == 0 || leftY == 0;
                entries.push_back(s);
            }
            const auto labels = entryLabels(section, used, sheetText, step);
            const PassSearchResult found = m_search.search(q, entries, m_fixed, AcceptRule::PlateTies, *labels);
            if (m_stats)
                m_stats->layouts += found.planCounter;
            if (found.status == PassSearchResult::Status::CodeLimit)
                return endPassAtCodeLimit(i, layoutCount, sheetTotal, used);
            if (found.status != PassSearchResult::Status::Finished)
                return endPass(i);
            if (found.accepted) {
                kStar = found.kStar;
                const SearchEntry& e = *std::find_if(entries.begin(), entries.end(),
                                                     [&](const SearchEntry& s) { return s.k == kStar; });
                // The codes of the accepted plan, laid out once more.
                const auto& c = found.plan;
                // Must run before q is lowered below: the search returns only the outcome, and
                // laying the plan out again gives the same outcome only from the same quantities.
                const PlanSearch::PlanLayout layout = m_search.layOut(q, c, e.W, e.H, m_fixed);
                if (!layoutAgrees(layout.outcome, found.outcome, i))
                    return SectionEnd::EndPass;
                const int32_t la = layout.outcome.leftA, lb = layout.outcome.leftB;
                buffer.Placement[0][p] = int16_t(layout.codes.size());
                for (size_t k = 0; k < layout.codes.size(); ++k)
                    buffer.Placement[k + 1][p] = layout.codes[k];
                // Each choice of 3 or 4 swaps the axes of the frame, so only the parity counts.
                // Plan 1,3,2,4,1 swaps twice and leftX is la; plan 3,1,1,1,1 swaps once and leftX
                // is lb.
                int sigma = 1;
                for (int16_t choice : c)
                    if (choice == 3 || choice == 4)
                        sigma = -sigma;
                leftX = sigma == 1 ? la : lb;
                leftY = sigma == 1 ? lb : la;
                if (p == 0)
                    acceptedFirst = true;
            }
            // A pass that accepted no plan keeps a plan of zeros.
            for (int s = 0; s < 5; ++s)
                buffer.StripPlan[s][p] = found.accepted ? found.plan[s] : 0;
            buffer.Yield[p] = found.bestYield;
            buffer.StockIndex = kStar;
            // Takes this pass's pieces off q right away. Stage-end codes stand for no piece and
            // are passed over.
            for (int c = 1; c <= buffer.Placement[0][p]; ++c) {
                const PlacementCode code = PlacementCode::decode(buffer.Placement[c][p], kPieceNumberBase);
                if (!code.stageEnd)
                    --q[code.type];
            }
        }

        if (m_stats)
            ++m_stats->sheets;
        // The pattern's pieces, and how many further sheets it can be repeated on.
        std::vector<int32_t> usedType(n + 1, 0);
        for (int p = 0; p <= 1; ++p)
            for (int c = 1; c <= buffer.Placement[0][p]; ++c) {
                const PlacementCode code = PlacementCode::decode(buffer.Placement[c][p], kPieceNumberBase);
                if (!code.stageEnd)
                    ++usedType[code.type];
            }
        const int32_t onHand = (kStar >= 1 && kStar <= m) ? section.entry(kStar).Count : 0;
        // A remnant entry without sheets on hand leaves rep at kNoRepeat, which ends the section
        // below just as an empty pattern does.
        const bool repeatable = !m_remnant || onHand > 0;
        int32_t rep = kNoRepeat;
        if (repeatable) {
            for (int t = 1; t <= n; ++t) {
                if (usedType[t] == 0)
                    continue;
                // q has already paid for the sheet just laid out, so this counts further sheets
                // only. With 7 pieces left and 3 per sheet, r is 2; if 2 remnant sheets are on
                // hand, one is this sheet and r drops to 1.
                int32_t r = int32_t(std::floor(double(q[t]) / double(usedType[t])));
                if (m_remnant && r >= onHand)
                    r = onHand - 1;
                rep = std::min(rep, r);
            }
        }
        if (rep == kNoRepeat)
            return placedNothing(i, layoutCount, sheetTotal, used);
        // Checked before the repeats are taken off q and before the pattern is handed on. kStar is
        // at least 1 here, since some piece was placed.
        if (!sheetsFit(sheetTotal, used[kStar], rep + 1))
            return refuseSheetCount(i, types, initialQ, before);
        // Cannot go below zero, as rep is at most the quotient of every type used: 7 left, 3 per
        // sheet and 2 repeats leave 1.
        if (repeatable)
            for (int t = 1; t <= n; ++t)
                q[t] = int16_t(q[t] - usedType[t] * rep);
        // From here rep is the total number of sheets, the first included.
        ++rep;
        if (!cutPattern(i, buffer, kStar, rep, types, layoutCount, sheetTotal, used))
            return endSection(i, layoutCount, sheetTotal, used);
    }
}

}  // namespace

void RunPlateSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                      int16_t firstSection, int16_t lastSection,
                      std::vector<CuttingSection>& sections, int16_t& result,
                      const SectionRunContext& context)
{
    // Stands in when the context has no observer; declared before the pass, so it outlives the
    // reference the pass is given.
    OptimiserObserver silent;
    OptimiserObserver& observer = context.observer ? *context.observer : silent;
    PlatePass pass(passFlag, cutRecords, N, firstSection, lastSection, sections, context, observer);
    result = pass.run() ? 0 : -1;
}
