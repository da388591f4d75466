// The plan search against the plain strip layout routine: every plan's outcome, and the plan a
// layout pass accepts, on seeded random instances, with several thread counts.
#include "plan_search.h"
#include "strip_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Parallel arrays with one slot per piece type, numbered 1 to n; element 0 is a filler, so each
// array has n + 1 elements.
struct Instance {
    int n = 0;
    std::vector<int32_t> X, Y;
    std::vector<int16_t> shape, q;
};

// Types sorted largest area first as the optimiser sorts them, with the mixes that matter:
// squares, long thin pieces, equal areas, used-up and withdrawn types, tiny pieces.
Instance randomInstance(std::mt19937& rng, int n)
{
    // Draws use rng() with a modulus, not the standard distributions, whose results may differ
    // between libraries. A seed therefore gives the same instances everywhere.
    Instance in;
    in.n = n;
    struct T {
        int32_t x, y;
        int16_t shape, q;
    };
    std::vector<T> types;
    const int style = int(rng() % 4);
    for (int i = 0; i < n; ++i) {
        T t;
        switch (style) {
        case 0:   // general
            t.x = 20 + int32_t(rng() % 3000);
            t.y = 20 + int32_t(rng() % 3000);
            break;
        case 1:   // few sizes, many repeats and squares
            t.x = 500 * (1 + int32_t(rng() % 4));
            t.y = rng() % 2 ? t.x : 500 * (1 + int32_t(rng() % 4));
            break;
        case 2:   // long and thin
            t.x = 100 + int32_t(rng() % 8000);
            t.y = 30 + int32_t(rng() % 200);
            if (rng() % 2)
                std::swap(t.x, t.y);
            break;
        default:   // small pieces
            t.x = 5 + int32_t(rng() % 300);
            t.y = 5 + int32_t(rng() % 300);
            break;
        }
        t.shape = int16_t(rng() % 5 == 0 ? 2 : 1);
        if (t.shape == 2)
            t.y = t.x;
        const int r = int(rng() % 10);
        // One type in ten is used up (0) and one in ten is withdrawn (-1 to -3). The conditional's
        // common type is unsigned, so a negative value wraps there and the cast to int16_t brings
        // it back.
        t.q = int16_t(r == 0 ? 0 : r == 1 ? -int(1 + rng() % 3) : 1 + rng() % (style == 3 ? 60 : 6));
        types.push_back(t);
    }
    if (rng() % 6 == 0)   // enough tiny pieces to pass the code limit on a large stock
        types.back() = T{20 + int32_t(rng() % 30), 20 + int32_t(rng() % 30), 1, 4000};
    // Equal areas put the larger y first: 100 by 400 comes before 400 by 100. The sort is stable,
    // so types of equal size keep the order in which they were drawn.
    std::stable_sort(types.begin(), types.end(), [](const T& a, const T& b) {
        const int64_t aa = int64_t(a.x) * a.y, ab = int64_t(b.x) * b.y;
        return aa != ab ? aa > ab : a.y > b.y;
    });
    in.X.assign(n + 1, 0);
    in.Y.assign(n + 1, 0);
    in.shape.assign(n + 1, 0);
    in.q.assign(n + 1, 0);
    for (int t = 1; t <= n; ++t) {
        in.X[t] = types[t - 1].x;
        in.Y[t] = types[t - 1].y;
        in.shape[t] = types[t - 1].shape;
        in.q[t] = types[t - 1].q;
    }
    return in;
}

PlanOutcome plainOutcome(LayoutWorkspace& ws, const Instance& in, int plan, int32_t W, int32_t H,
                         bool fixed, std::vector<int16_t>* codes = nullptr)
{
    // The workspace is shared between calls to save allocations. The type arrays and the code
    // count are set afresh for each plan, so no plan starts from what the previous one left.
    ws.resize(in.n);
    ws.TypeX = in.X;
    ws.TypeY = in.Y;
    ws.TypeShape = in.shape;
    ws.TypeAvail = in.q;
    ws.LayoutCodeCount = 0;
    const auto c = PlanSearch::planChoices(plan);
    PlanOutcome o;
    VOKTORIxEXEC(ws, o.leftA, o.leftB, o.placed, o.stripEnd, fixed, c[0], c[1], c[2], c[3], c[4],
                 W, H, int16_t(in.n));
    o.codeCount = ws.LayoutCodeCount;
    // Codes start at index 1. The count can pass the limit, so the copy is cut to kLayoutCodeLimit
    // entries.
    if (codes)
        codes->assign(ws.LayoutCodes.begin() + 1,
                      ws.LayoutCodes.begin() + 1 + std::min(o.codeCount, kLayoutCodeLimit));
    return o;
}

TEST(PlanSearch, PlanIndexAndChoices)
{
    // Five choices of 1 to 4 give 4^5 = 1024 plans, numbered 0 to 1023, and raising the last
    // choice by one moves to the next plan. The search order, and with it the outcome of ties,
    // depends on this numbering.
    EXPECT_EQ(PlanSearch::planIndex({1, 1, 1, 1, 1}), 0);
    EXPECT_EQ(PlanSearch::planIndex({1, 1, 1, 1, 2}), 1);
    EXPECT_EQ(PlanSearch::planIndex({4, 4, 4, 4, 4}), 1023);
    for (int i : {0, 1, 77, 512, 1023})
        EXPECT_EQ(PlanSearch::planIndex(PlanSearch::planChoices(i)), i);
}

TEST(PlanSearch, EveryPlanMatchesThePlainRoutine)
{
    std::mt19937 rng(7);
    LayoutWorkspace ws;
    for (int threads : {1, 3, 8}) {
        PlanSearch search(threads);
        for (int round = 0; round < 40; ++round) {
            const Instance in = randomInstance(rng, 1 + int(rng() % 120));
            // Sizes and shapes are set once per instance; the quantities are passed with each
            // evaluation.
            search.setTypes(in.n, in.X, in.Y, in.shape);
            const int32_t W = 1000 + int32_t(rng() % 30000), H = 1000 + int32_t(rng() % 20000);
            const bool fixed = rng() % 3 == 0;
            const auto fast = search.evaluateAll(in.q, W, H, fixed);
            for (int plan = 0; plan < 1024; ++plan) {
                const PlanOutcome plain = plainOutcome(ws, in, plan, W, H, fixed);
                // Past the limit only the fact of exceeding it has to agree; the remaining fields
                // of the outcome are not compared.
                if (plain.codeCount > kLayoutCodeLimit) {
                    ASSERT_GT(fast[plan].codeCount, kLayoutCodeLimit) << round << "/" << plan;
                    continue;
                }
                ASSERT_EQ(fast[plan], plain) << "threads " << threads << " round " << round
                                             << " plan " << plan;
            }
        }
    }
}

TEST(PlanSearch, SinglePlanLayoutGivesThePlainCodes)
{
    std::mt19937 rng(5);
    LayoutWorkspace ws;
    PlanSearch search(2);
    for (int round = 0; round < 300; ++round) {
        Instance in = randomInstance(rng, 1 + int(rng() % 80));
        if (round % 50 == 0)
            in.Y[1] = 0;   // the plain routine's case
        // Called after the side may have been set to 0, so both routines work on the same sizes.
        search.setTypes(in.n, in.X, in.Y, in.shape);
        const int32_t W = 1000 + int32_t(rng() % 30000), H = 1000 + int32_t(rng() % 20000);
        const bool fixed = rng() % 3 == 0;
        const int plan = int(rng() % 1024);
        std::vector<int16_t> codes;
        const PlanOutcome plain = plainOutcome(ws, in, plan, W, H, fixed, &codes);
        const PlanSearch::PlanLayout fast = search.layOut(in.q, PlanSearch::planChoices(plan), W, H, fixed);
        if (plain.codeCount > kLayoutCodeLimit) {
            EXPECT_GT(fast.outcome.codeCount, kLayoutCodeLimit);
            continue;
        }
        ASSERT_EQ(fast.outcome, plain) << round;
        ASSERT_EQ(fast.codes, codes) << round;
    }
}

TEST(PlanSearch, PiecesWithoutLengthUseThePlainRoutine)
{
    std::mt19937 rng(11);
    Instance in = randomInstance(rng, 30);
    in.X[5] = 0;   // a negative margin can make a side 0
    // The random quantity could be 0 or negative, which would leave the zero-length type out of
    // the layouts.
    in.q[5] = 3;
    PlanSearch search(2);
    search.setTypes(in.n, in.X, in.Y, in.shape);
    const auto fast = search.evaluateAll(in.q, 12000, 9000, false);
    LayoutWorkspace ws;
    // A step of 7 samples 147 of the 1024 plans. As 7 is odd, the sample still meets all four
    // values of the last choice.
    for (int plan = 0; plan < 1024; plan += 7)
        ASSERT_EQ(fast[plan], plainOutcome(ws, in, plan, 12000, 9000, false)) << plan;
}

// The acceptance of a layout pass, plan by plan as the plain search does it.
struct PlainPass {
    PassSearchResult result;
    // One value for each entry that was finished: the best yield of its plans, whether accepted or
    // not, and 0 for a skipped entry.
    std::vector<float> shown;
};

PlainPass plainPass(const Instance& in, const std::vector<SearchEntry>& entries, bool fixed,
                    AcceptRule rule)
{
    LayoutWorkspace ws;
    PlainPass out;
    float best = 0;
    for (const SearchEntry& e : entries) {
        // The best yield carries over from entry to entry, while the two tie keys below start
        // again at 0 for each. An equal yield on a later entry can therefore take over.
        if (!(best < 100))
            break;
        float shown = 0, seKey = 0;
        double loKey = 0;
        if (!e.skip) {
            for (int plan = 0; plan < 1024; ++plan) {
                ++out.result.planCounter;
                const PlanOutcome o = plainOutcome(ws, in, plan, e.W, e.H, fixed);
                // Returns at once: the plan is already counted, the entry gets no shown value, and
                // whatever was accepted earlier stays in the result.
                if (o.codeCount > kLayoutCodeLimit) {
                    out.result.status = PassSearchResult::Status::CodeLimit;
                    return out;
                }
                const float yield = o.placed / e.area * 100;
                if (yield > shown)
                    shown = yield;
                const double left = double(o.leftA) * o.leftB;
                bool accept = false;
                if (yield > best) {
                    accept = true;
                    seKey = o.stripEnd;
                    loKey = left;
                } else if (rule == AcceptRule::PlateTies && std::fabs(yield - best) <= 0.01f
                           && !(yield <= 0 && best <= 0)) {
                    // The order of these tests matters, and a tie renews only the key it won on.
                    // With a strip end of 18 and a leftover of 20 as keys, a plan with the same
                    // two values fails the first two tests, but wins the third because 20 > 18,
                    // which raises the strip-end key to 20.
                    if (o.stripEnd > seKey) {
                        accept = true;
                        seKey = o.stripEnd;
                    } else if (left > loKey) {
                        accept = true;
                        loKey = left;
                    } else if (float(left) > seKey) {
                        accept = true;
                        seKey = float(left);
                    }
                }
                if (accept) {
                    // A tie may lie up to 0.01 below the old best, so this value can fall
                    // slightly.
                    best = yield;
                    out.result.accepted = true;
                    out.result.bestYield = yield;
                    out.result.plan = PlanSearch::planChoices(plan);
                    out.result.kStar = e.k;
                    out.result.outcome = o;
                    // Ends only this entry's plans. At 99.5 the next entry is still searched,
                    // since the pass itself stops at 100.
                    if (yield >= 99)
                        break;
                }
            }
        }
        out.shown.push_back(shown);
    }
    return out;
}

struct RecordingListener : PassSearchListener {
    std::vector<float> shown;
    int started = 0;
    void entryStarted(const SearchEntry&) override { ++started; }
    void entryFinished(const SearchEntry&, float s) override { shown.push_back(s); }
};

TEST(PlanSearch, PassAcceptsThePlanThePlainSearchAccepts)
{
    std::mt19937 rng(99);
    PlanSearch search(6);
    int limits = 0, early = 0;
    for (int round = 0; round < 60; ++round) {
        const Instance in = randomInstance(rng, 1 + int(rng() % 60));
        search.setTypes(in.n, in.X, in.Y, in.shape);
        const bool fixed = rng() % 3 == 0;
        const AcceptRule rule = rng() % 4 == 0 ? AcceptRule::StrictlyBetter : AcceptRule::PlateTies;
        std::vector<SearchEntry> entries;
        const int m = 1 + int(rng() % 5);
        for (int k = 1; k <= m; ++k) {
            SearchEntry e;
            e.k = int16_t(k);
            e.W = 500 + int32_t(rng() % 25000);
            e.H = 500 + int32_t(rng() % 15000);
            if (rng() % 3 == 0)   // an entry of exactly the first piece: 100 %
                e.W = in.X[1], e.H = in.Y[1];
            // The factor 1.02 makes the area larger than the sheet, so even a full sheet yields
            // about 98 % and the stop at 99 is not reached.
            e.area = float(double(e.W) * e.H / 100.0) * (rng() % 2 ? 1.0f : 1.02f);
            e.skip = rng() % 6 == 0;
            entries.push_back(e);
        }
        const PlainPass plain = plainPass(in, entries, fixed, rule);
        RecordingListener listener;
        const PassSearchResult fast = search.search(in.q, entries, fixed, rule, listener);
        SCOPED_TRACE(round);
        ASSERT_EQ(fast.status, plain.result.status);
        // When the limit is hit, only the status is compared.
        if (fast.status == PassSearchResult::Status::CodeLimit) {
            ++limits;
            continue;
        }
        // A full pass tries 1024 plans for each entry, so a lower count means that some entry was
        // skipped or the search stopped before the end.
        early += plain.result.planCounter < 1024 * int(entries.size());
        EXPECT_EQ(fast.planCounter, plain.result.planCounter);
        EXPECT_EQ(fast.accepted, plain.result.accepted);
        EXPECT_EQ(fast.bestYield, plain.result.bestYield);
        EXPECT_EQ(fast.plan, plain.result.plan);
        EXPECT_EQ(fast.kStar, plain.result.kStar);
        EXPECT_EQ(fast.outcome, plain.result.outcome);
        // Comparing the whole vectors also checks that entries are reported in order and that none
        // is reported after the pass has ended.
        EXPECT_EQ(listener.shown, plain.shown);
    }
    // The corpus reaches both the code limit and the early stops.
    EXPECT_GT(limits, 0);
    // A new seed or one more rng() call shifts all later draws, so these counters tell whether the
    // rare paths are still reached.
    EXPECT_GT(early, 0);
}

}  // namespace
