/*
 * Plans the cutting of bars, section by section, as a specialisation of the shared section pass.
 * RunBarSections builds a BarPass and runs it; the pass supplies only the layout loop. Each turn
 * of that loop searches the best plan for the quantities still open, lays it out again to get its
 * placement codes, counts the pieces per type, works out how often the pattern repeats and passes
 * it to cutPattern. The open quantities, the bars used and the running totals carry over from turn
 * to turn, so the order of these steps matters.
 */
#include "bar_sections.h"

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

// Start value for the minimum below: quantities are int16_t, so no quotient of them can be larger.
constexpr int32_t kNoRepeat = 32767;
// A bar piece lies on a stock one millimetre wide.
constexpr int32_t kBarWidth = 10;

// One call of the bar pass.
class BarPass : public SectionPass {
public:
    BarPass(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N, int16_t first,
            int16_t last, std::vector<CuttingSection>& sections, const SectionRunContext& context,
            OptimiserObserver& observer)
        : SectionPass(Material::Bars, passFlag, cutRecords, N, first, last, sections, context, observer)
    {
    }

private:
    SectionEnd layOutSheets(int i, Types& types) override;
};

// The loop has no exit condition of its own: it ends through one of the returns. types.q is
// reduced in place, so the caller sees the quantities left open.
BarPass::SectionEnd BarPass::layOutSheets(int i, Types& types)
{
    const int n = types.n;
    CuttingSection& section = m_sections[i];
    const int m = section.entryCount();
    int32_t layoutCount = 0, sheetTotal = 0;
    std::vector<int32_t> used(m + 1, 0);
    int16_t kStar = 0;
    // Only pass 0 of a record is used: the pass-1 fields stay 0.
    LayoutRecord buffer;
    buffer.RemnantPass = m_passFlag;

    m_search.setTypes(n, types.X, types.Y, types.shape);
    std::vector<int16_t>& q = types.q;
    // These copies must be taken before the loop changes anything; refuseSheetCount receives them
    // when the number of bars does not fit.
    const std::vector<int16_t> initialQ = q;
    const CuttingSection before = section;
    const QString label6 = QStringLiteral("【断面サイズ = ") + NoSpc(section.Name) + QStringLiteral(" 】");

    for (;;) {
        buffer.clearPass(0);
        // Events run before the test, so a stop requested by one of them takes effect before the
        // next search.
        m_ob.letEventsRun();
        if (m_ob.stopRequested())
            return endPass(i);
        const QString sheetText = m_kindWord + QStringLiteral("  ") + QString::number(sheetTotal + 1)
                                  + QStringLiteral(" 本目を検討中");
        // 438 is spread over 1024 plans for each of the m stock entries: with m = 2 a plan
        // advances by 438 / 2048, about 0.214.
        const float step = 438.0f / float(m * 1024);
        showSheetStatus(label6, q, n, sheetText);

        // Every stock length with bars on hand, trimmed; the yield is taken of the untrimmed
        // length.
        std::vector<SearchEntry> entries;
        for (int k = 1; k <= m; ++k) {
            const StockEntry& e = section.entry(k);
            SearchEntry s;
            // The search names its stock by this 1-based index, not by the position in the vector,
            // so the entry is later found again by k. Skipped stock is still added to the list.
            s.k = int16_t(k);
            s.skip = e.Count <= 0;
            if (!s.skip) {
                s.W = tenthsOf(e.X - m_trim);
                s.H = kBarWidth;
                s.area = e.X;
                s.skip = s.W == 0;
            }
            entries.push_back(s);
        }
        const auto labels = entryLabels(section, used, sheetText, step);
        const PassSearchResult found = m_search.search(q, entries, true, AcceptRule::StrictlyBetter, *labels);
        if (m_stats)
            m_stats->layouts += found.planCounter;
        // Tested before the general case below, which would otherwise end the pass without the
        // counts this ending needs.
        if (found.status == PassSearchResult::Status::CodeLimit)
            return endPassAtCodeLimit(i, layoutCount, sheetTotal, used);
        if (found.status != PassSearchResult::Status::Finished)
            return endPass(i);
        if (m_stats)
            ++m_stats->sheets;
        if (found.accepted) {
            kStar = found.kStar;
            const SearchEntry& e = *std::find_if(entries.begin(), entries.end(),
                                                 [&](const SearchEntry& s) { return s.k == kStar; });
            // The search result gives the plan but is not used for codes, so the plan is laid out
            // again. q must still be what the search saw, or the two outcomes would not agree.
            const PlanSearch::PlanLayout layout = m_search.layOut(q, found.plan, e.W, e.H, true);
            if (!layoutAgrees(layout.outcome, found.outcome, i))
                return SectionEnd::EndPass;
            buffer.Placement[0][0] = int16_t(layout.codes.size());
            for (size_t c = 0; c < layout.codes.size(); ++c)
                buffer.Placement[c + 1][0] = layout.codes[c];
        }
        // A bar on which no plan was accepted keeps a plan of zeros (it is never written).
        for (int s = 0; s < 5; ++s)
            buffer.StripPlan[s][0] = found.accepted ? found.plan[s] : 0;
        buffer.Yield[0] = found.bestYield;
        buffer.StockIndex = kStar;

        // The pattern's pieces. Unlike the plate pass the quantities are not reduced by the
        // first bar before the repetition: the repeat count includes it.
        std::vector<int32_t> usedType(n + 1, 0);
        bool anyUsed = false;
        for (int c = 1; c <= buffer.Placement[0][0]; ++c) {
            const PlacementCode code = PlacementCode::decode(buffer.Placement[c][0], kPieceNumberBase);
            if (!code.stageEnd) {
                ++usedType[code.type];
                anyUsed = true;
            }
        }
        // A pattern without pieces would put no limit on the repeat count and never reduce q, so
        // the loop could not come to an end.
        if (!anyUsed)
            return placedNothing(i, layoutCount, sheetTotal, used);
        const int32_t onHand = section.entry(kStar).Count;
        int32_t rep = kNoRepeat;
        // The scarcest type decides. With q of 10 and 7 and a pattern using 3 and 2, both
        // quotients are 3, so 3 bars are cut and 1 piece of each stays open. With only 2 remnants
        // on hand the count is 2, leaving 4 and 3.
        if (!m_remnant || onHand > 0) {
            for (int t = 1; t <= n; ++t) {
                if (usedType[t] == 0)
                    continue;
                int32_t r = int32_t(std::floor(double(q[t]) / double(usedType[t])));
                if (m_remnant && onHand < r)
                    r = onHand;
                rep = std::min(rep, r);
            }
        }
        // Checked before q is reduced, so a refused count has not yet been taken off the
        // quantities.
        if (!sheetsFit(sheetTotal, used[kStar], rep))
            return refuseSheetCount(i, types, initialQ, before);
        for (int t = 1; t <= n; ++t)
            q[t] = int16_t(q[t] - usedType[t] * rep);
        if (!cutPattern(i, buffer, kStar, rep, types, layoutCount, sheetTotal, used))
            return endSection(i, layoutCount, sheetTotal, used);
    }
}

}  // namespace

void RunBarSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                    int16_t firstSection, int16_t lastSection, std::vector<CuttingSection>& sections,
                    int16_t& result, const SectionRunContext& context)
{
    // Stands in when the context has no observer, so the pass needs no null test. Declared before
    // the pass, it outlives it.
    OptimiserObserver silent;
    OptimiserObserver& observer = context.observer ? *context.observer : silent;
    BarPass pass(passFlag, cutRecords, N, firstSection, lastSection, sections, context, observer);
    result = pass.run() ? 0 : -1;
}
