/*
 * Lays out pieces on rectangles for 1024 plans, each made of five choices from 1 to 4, and picks
 * the plan and rectangle with the best yield. Tasks share their first choices, and pool workers
 * run a Layouter per task, each writing its own range of outcomes. The calling thread judges those
 * outcomes in entry and plan order, so thread timing does not decide the winner. setTypes comes
 * first, and one job must end before the next begins, because the workers share the tree, q and
 * outcomes.
 */
#include "plan_search.h"

#include "optimiser_observer.h"
#include "worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlans = 1024;

// ---------------------------------------------------------------------------------------------
// The fit tree: a complete binary tree over the types 1..n whose nodes keep, over the types of
// their range that had pieces at the start of the pass, the smallest X, Y, shorter side and
// longer side. A piece fits a free rectangle (P across the strip or column, Q the other way)
// in its natural orientation when X ≤ bound and Y ≤ bound, and in some orientation when its
// shorter side ≤ the shorter bound and its longer side ≤ the longer one; a node whose minima
// fail the test holds no type that fits, and the search passes over its whole range. Pieces
// used up during a layout are told apart at the leaves.

struct NodeMin {
    // The minima may come from different types: 100 × 900 and 900 × 100 give x = y = 100, which
    // passes for a 200 × 200 space that neither fits. An inner node that passes is only a hint; a
    // leaf's test is exact.
    int32_t x, y, lo, hi;
};

enum class Fit { Natural, AnyOrientation };

class FitTree {
public:
    void build(int n, const int32_t* X, const int32_t* Y, const int16_t* q)
    {
        m_n = n;
        m_size = 1;
        // Type t sits at leaf m_size + t - 1: with n = 5 the size is 8 and type 3 is node 10.
        // max(n, 1) keeps a root when there are no types.
        while (m_size < std::max(n, 1))
            m_size <<= 1;
        const NodeMin none{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
        m_nodes.assign(2 * m_size, none);
        for (int t = 1; t <= n; ++t) {
            if (q[t] <= 0)
                continue;
            m_nodes[m_size + t - 1] = {X[t], Y[t], std::min(X[t], Y[t]), std::max(X[t], Y[t])};
        }
        for (int v = m_size - 1; v >= 1; --v) {
            const NodeMin& a = m_nodes[2 * v];
            const NodeMin& b = m_nodes[2 * v + 1];
            m_nodes[v] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.lo, b.lo),
                          std::min(a.hi, b.hi)};
        }
    }

    // The first type t ≥ s with avail[t] > 0 that fits: natural: X ≤ P and Y ≤ Q; any
    // orientation: shorter side ≤ P and longer side ≤ Q (P ≤ Q). 0 when there is none.
    template <Fit F>
    int find(int s, int32_t P, int32_t Q, const int16_t* avail) const
    {
        if (s > m_n || !passes<F>(1, P, Q))
            return 0;
        int v = m_size + s - 1;
        for (;;) {
            if (passes<F>(v, P, Q)) {
                const int t = descend<F>(v, P, Q, avail);
                if (t)
                    return t;
            }
            // Climb until v is a left child; its sibling covers the types that follow. With m_size
            // = 8, node 11 (type 4) climbs to 5 and 2, and the search goes on at node 3, types 5
            // to 8. Climbing past the root gives 0.
            while (v & 1)
                v >>= 1;
            if (v == 0)
                return 0;
            ++v;
        }
    }

private:
    template <Fit F>
    bool passes(int v, int32_t P, int32_t Q) const
    {
        const NodeMin& m = m_nodes[v];
        if constexpr (F == Fit::Natural)
            return m.x <= P && m.y <= Q;
        else
            return m.lo <= P && m.hi <= Q;
    }

    // Returns the lowest fitting type under v that still has pieces, or 0; v must have passed
    // already. It recurses only when both children pass, since the left one may yield nothing.
    template <Fit F>
    int descend(int v, int32_t P, int32_t Q, const int16_t* avail) const
    {
        while (v < m_size) {
            const int left = 2 * v;
            if (passes<F>(left, P, Q)) {
                if (passes<F>(left + 1, P, Q)) {
                    const int t = descend<F>(left, P, Q, avail);
                    if (t)
                        return t;
                    v = left + 1;
                } else {
                    v = left;
                }
            } else {
                v = left + 1;
                if (!passes<F>(v, P, Q))
                    return 0;
            }
        }
        // The tree is not updated as pieces are used, so avail decides here; that lets all workers
        // share one tree.
        const int t = v - m_size + 1;
        return avail[t] > 0 ? t : 0;
    }

    int m_n = 0;
    int m_size = 1;
    std::vector<NodeMin> m_nodes;
};

// ---------------------------------------------------------------------------------------------
// Per-worker layout state; avail is TypeAvail and returns to q after every task.

struct Worker {
    std::vector<int16_t> avail;
    // Codes start at index 1, and append may write one past the limit before it reports failure,
    // hence two extra elements.
    std::array<int16_t, kLayoutCodeLimit + 2> codes{};
    int32_t count = 0;
    float placed = 0;
    float stripEnd = 0;
    // The job avail was copied for; when it differs from Impl::job, runTask copies q again.
    uint64_t job = 0;
    LayoutWorkspace plain;   // for the plain fallback
};

struct Types {
    int n = 0;
    std::vector<int32_t> X, Y;
    std::vector<int16_t> shape;
    std::vector<double> term;   // what one piece adds to the placed total
};

// One task: the plans below a prefix of choices on one rectangle, depth first.
template <bool Fixed>
class Layouter {
public:
    Layouter(const Types& types, const FitTree& tree, Worker& worker, int firstAvail,
             int32_t W, int32_t H, PlanOutcome* out)
        : m_X(types.X.data()), m_Y(types.Y.data()), m_term(types.term.data()), m_tree(tree),
          m_w(worker), m_avail(worker.avail.data()), m_firstAvail(firstAvail), m_W(W), m_H(H),
          m_out(out)
    {
    }

    // Turns the prefix into the plans it stands for, first choice most significant: {2, 3} gives
    // (1 × 4 + 2) × 64 = 384 and a span of 64, so the task owns plans 384 to 447.
    void run(const int* prefix, int prefixLength, std::vector<int16_t>* codes = nullptr)
    {
        m_codesOut = codes;
        m_prefix = prefix;
        m_prefixLength = prefixLength;
        m_taskFirst = 0;
        for (int i = 0; i < prefixLength; ++i)
            m_taskFirst = m_taskFirst * 4 + (prefix[i] - 1);
        m_taskSpan = 1 << (2 * (5 - prefixLength));
        m_taskFirst *= m_taskSpan;
        m_w.count = 0;
        m_w.placed = 0;
        m_w.stripEnd = 0;
        node(1, 0, 0, 0, 1);
    }

private:
    // Runs stage s for each open choice, then goes one stage deeper. index is the base-4 number of
    // the choices before s; la and lb are the space left, and sigma is 1 while la runs parallel to
    // W, -1 while it runs parallel to H.
    void node(int s, int index, int32_t la, int32_t lb, int sigma)
    {
        int cFirst = 1, cLast = 4;
        if (s <= m_prefixLength)
            cFirst = cLast = m_prefix[s - 1];
        for (int c = cFirst; c <= cLast; ++c) {
            int32_t A, B;
            int sg;
            if (s == 1) {
                if (c <= 2) {
                    A = m_W;
                    B = m_H;
                    sg = 1;
                } else {
                    A = m_H;
                    B = m_W;
                    sg = -1;
                }
            } else if (c <= 2) {
                A = la;
                B = lb;
                sg = sigma;
            } else {
                A = lb;
                B = la;
                sg = -sigma;
            }
            // Saved so that the next choice starts from the same state. placed is restored from
            // its copy, as subtracting floats could leave a rounding difference.
            const int32_t count0 = m_w.count;
            const float placed0 = m_w.placed;
            const float stripEnd0 = m_w.stripEnd;
            int32_t na, nb;
            const bool ok = stage(s == 1, c, A, B, sg, na, nb) && append(0);
            const int child = index * 4 + (c - 1);
            // Plans under this child: 256 at stage 1, one at stage 5. Child 2 of stage 1 covers
            // 512 to 767.
            const int span = 1 << (2 * (5 - s));
            if (!ok) {
                // Deeper plans would begin with the same overlong codes, so the whole subtree gets
                // a count above the limit, which search reports as CodeLimit.
                fill(child * span, span, PlanOutcome{0, 0, 0, 0, kLayoutCodeLimit + 1});
            } else if (s == 1 && m_w.count == 1) {
                // Stage 1 placed nothing: stages 2 to 5 do not run.
                fill(child * span, span, PlanOutcome{m_w.placed, m_w.stripEnd, na, nb, 1});
                keepCodes();
            } else if (s == 5) {
                m_out[child] = PlanOutcome{m_w.placed, m_w.stripEnd, na, nb, m_w.count};
                keepCodes();
            } else {
                node(s + 1, child, na, nb, sg);
            }
            undo(count0);
            m_w.placed = placed0;
            m_w.stripEnd = stripEnd0;
        }
    }

    // Gives the plans below a node one outcome, as far as they belong to this task (a node
    // above the task's prefix covers the plans of other tasks too).
    void fill(int first, int span, const PlanOutcome& outcome)
    {
        const int from = std::max(first, m_taskFirst);
        const int to = std::min(first + span, m_taskFirst + m_taskSpan);
        if (from < to)
            std::fill(m_out + from, m_out + to, outcome);
    }

    // A single-plan layout hands its codes out.
    void keepCodes()
    {
        if (m_codesOut)
            m_codesOut->assign(m_w.codes.begin() + 1, m_w.codes.begin() + 1 + m_w.count);
    }

    // Gives back the pieces coded after count0. The sign marks a turned piece and the offset a
    // column piece, so -(kPieceNumberBase + 7) returns one piece of type 7.
    void undo(int32_t count0)
    {
        for (int32_t i = m_w.count; i > count0; --i) {
            int t = m_w.codes[i];
            if (t == 0)
                continue;
            if (t < 0)
                t = -t;
            if (t > kPieceNumberBase)
                t -= kPieceNumberBase;
            ++m_avail[t];
        }
        m_w.count = count0;
    }

    // Stores the code even when it reports an overrun, so that undo can return the piece. Callers
    // must take the piece off avail first and stop at once on false, as there is room for only one
    // extra code.
    bool append(int code)
    {
        m_w.codes[++m_w.count] = int16_t(code);
        return m_w.count <= kLayoutCodeLimit;
    }

    void add(int t) { addPlaced(m_w.placed, m_term[t]); }

    int findStrip(int from, int32_t L, int32_t H, bool kind1) const
    {
        if constexpr (Fixed)
            return m_tree.find<Fit::Natural>(from, kind1 ? L : H, kind1 ? H : L, m_avail);
        else
            return m_tree.find<Fit::AnyOrientation>(from, std::min(L, H), std::max(L, H), m_avail);
    }

    // Lays one strip in the A × B space: a head piece in natural orientation sets the strip's
    // width, then strip() fills the remaining length. Without a fitting head it returns true and
    // leaves the space unchanged; false means only that the codes overran. Otherwise lb loses the
    // strip width.
    bool stage(bool first, int c, int32_t A, int32_t B, int sigma, int32_t& la, int32_t& lb)
    {
        la = A;
        lb = B;
        if (!first && (A == 0 || B == 0))
            return true;
        const bool kind1 = (c == 1 || c == 3);
        // A fixed direction keeps X parallel to W. At stage 1, choices 1 (X along W) and 4 (Y
        // along H) pass, while 2 and 3 place nothing.
        if (Fixed && sigma != (kind1 ? 1 : -1))
            return true;
        int t;
        // Stage 1 tries only the first available type; if it does not fit this way, no later type
        // is tried and the plan stays empty.
        if (first) {
            t = m_firstAvail;
            if (t == 0)
                return true;
            if (!(kind1 ? (A >= m_X[t] && B >= m_Y[t]) : (A >= m_Y[t] && B >= m_X[t])))
                return true;
        } else {
            t = m_tree.find<Fit::Natural>(1, kind1 ? A : B, kind1 ? B : A, m_avail);
            if (t == 0)
                return true;
        }
        const int32_t along = kind1 ? m_X[t] : m_Y[t];
        const int32_t across = kind1 ? m_Y[t] : m_X[t];
        lb = B - across;
        --m_avail[t];
        if (!append(t))
            return false;
        add(t);
        int32_t L = A - along;
        if (!strip(t, L, across, kind1))
            return false;
        // strip() has reduced L to the unused length. The product is taken in 64 bits because it
        // can exceed the 32-bit range.
        const float P = float(int64_t(L) * int64_t(across));
        if (P > m_w.stripEnd)
            m_w.stripEnd = P;
        return true;
    }

    // Fills the length L with pieces, each followed by a column in the width it leaves free. L
    // never grows and H is constant, so a type passed over cannot fit later in this strip and the
    // cursor never goes back; type j itself may be found again.
    bool strip(int t, int32_t& L, int32_t H, bool kind1)
    {
        int cursor = t;
        for (;;) {
            const int j = findStrip(cursor, L, H, kind1);
            if (j == 0)
                return true;
            cursor = j;
            const int32_t x = m_X[j], y = m_Y[j];
            const int32_t along = kind1 ? x : y;
            const int32_t across = kind1 ? y : x;
            bool turned = false;
            if constexpr (!Fixed) {
                const bool natFits = L >= along && H >= across;
                const bool turnFits = L >= across && H >= along;
                // The longer side is preferred across the strip, to use less length: with kind1, a
                // 600 × 400 piece takes 400 of L if H is at least 600, otherwise 600. findStrip
                // has shown that one orientation fits, so the fallback needs no test.
                const bool preferTurned = kind1 ? (x > y) : !(x > y);
                turned = (preferTurned ? turnFits : natFits) ? preferTurned : !preferTurned;
            }
            const int32_t placedAlong = turned ? across : along;
            const int32_t placedAcross = turned ? along : across;
            --m_avail[j];
            L -= placedAlong;
            if (!append(turned ? -j : j))
                return false;
            add(j);
            if (!column(j, placedAlong, H - placedAcross, kind1))
                return false;
        }
    }

    // Stacks pieces in a space CW along the strip and CH across it, beginning with type t itself.
    // Only CH shrinks; width left beside a narrower piece is not used again.
    bool column(int t, int32_t CW, int32_t CH, bool kind1)
    {
        if (CH == 0)
            return true;
        int from = t;
        for (;;) {
            int j;
            if constexpr (Fixed)
                j = m_tree.find<Fit::Natural>(from, kind1 ? CW : CH, kind1 ? CH : CW, m_avail);
            else
                j = m_tree.find<Fit::AnyOrientation>(from, std::min(CW, CH), std::max(CW, CH),
                                                     m_avail);
            if (j == 0)
                return true;
            const int32_t natW = kind1 ? m_X[j] : m_Y[j];
            const int32_t natH = kind1 ? m_Y[j] : m_X[j];
            // Stays on one type until its pieces or the height run out. When turning is allowed,
            // the longer side goes along CW if it fits: with CW = 300, CH = 500, natW = 200 and
            // natH = 300, two turned pieces take 200 each and the last 100 fits neither way.
            while (m_avail[j] > 0) {
                const bool natFits = natW <= CW && natH <= CH;
                bool turned;
                if constexpr (Fixed) {
                    if (!natFits)
                        break;
                    turned = false;
                } else {
                    const bool turnFits = natH <= CW && natW <= CH;
                    const bool preferTurned = natH > natW;
                    if (preferTurned ? turnFits : natFits)
                        turned = preferTurned;
                    else if (preferTurned ? natFits : turnFits)
                        turned = !preferTurned;
                    else
                        break;
                }
                --m_avail[j];
                CH -= turned ? natW : natH;
                const int code = kPieceNumberBase + j;
                if (!append(turned ? -code : code))
                    return false;
                add(j);
            }
            from = j + 1;
        }
    }

    const int32_t* m_X;
    const int32_t* m_Y;
    const double* m_term;
    const FitTree& m_tree;
    Worker& m_w;
    int16_t* m_avail;
    int m_firstAvail;
    int32_t m_W, m_H;
    PlanOutcome* m_out;
    const int* m_prefix = nullptr;
    int m_prefixLength = 0;
    int m_taskFirst = 0;   // the plans of this task
    int m_taskSpan = 0;
    std::vector<int16_t>* m_codesOut = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PlanSearch::Impl {
    explicit Impl(int threads) : pool(threads), workers(threads) {}

    WorkerPool pool;
    std::vector<Worker> workers;
    Worker caller;   // single layouts on the calling thread
    Types types;
    FitTree tree;

    // The current job.
    uint64_t job = 0;
    // Points at the caller's vector, which must stay alive and unchanged until the job ends.
    const std::vector<int16_t>* q = nullptr;
    bool fixedDirection = false;
    bool plainFallback = false;
    int firstAvail = 0;
    std::vector<SearchEntry> computed;     // entries that are laid out
    int prefixLength = 2;                  // choices fixed per task: 16 or 64 tasks per entry
    std::vector<PlanOutcome> outcomes;     // computed.size() × 1024
    std::unique_ptr<std::atomic<bool>[]> entryStopped;
    size_t entryStoppedSize = 0;
    std::atomic<bool> cancelled{false};

    int tasksPerEntry() const { return 1 << (2 * prefixLength); }

    void prepare(const std::vector<int16_t>& availability, bool fixed);
    void startJob();
    void runTask(int task, int worker);
    // A task that threw (out of memory) fails the search on the calling thread.
    void rethrowFailure() const
    {
        if (const std::exception_ptr failure = pool.failure())
            std::rethrow_exception(failure);
    }
};

namespace {

// Whatever way a search or evaluation is left (a stop, an exception from a worker or from the
// listener), no worker may still run on the job's data afterwards.
class JobEnd {
public:
    explicit JobEnd(PlanSearch::Impl& d) : m_d(d) {}
    ~JobEnd()
    {
        m_d.cancelled.store(true);
        m_d.pool.finish();
    }
    JobEnd(const JobEnd&) = delete;
    JobEnd& operator=(const JobEnd&) = delete;

private:
    PlanSearch::Impl& m_d;
};

}  // namespace

// Sets up what the workers read, so no job may be running. availability needs n + 1 elements, as
// types count from 1.
void PlanSearch::Impl::prepare(const std::vector<int16_t>& availability, bool fixed)
{
    ++job;
    q = &availability;
    fixedDirection = fixed;
    tree.build(types.n, types.X.data(), types.Y.data(), availability.data());
    firstAvail = 0;
    plainFallback = false;
    for (int t = 1; t <= types.n; ++t) {
        if (availability[t] <= 0)
            continue;
        if (firstAvail == 0)
            firstAvail = t;
        // One available type with a side below 1 moves the whole job to VOKTORIxEXEC. strip and
        // column skip types for good because space never grows, which a negative side would break.
        if (types.X[t] < 1 || types.Y[t] < 1)
            plainFallback = true;
    }
    cancelled.store(false);
}

// One entry gives 16 tasks on 4 threads (16 ≥ 16) but 64 on 8 threads (16 < 32). outcomes and the
// stop flags must be ready before pool.start, since workers use them at once.
void PlanSearch::Impl::startJob()
{
    const int entries = int(computed.size());
    // Enough tasks to keep every worker busy, few enough to share long prefixes.
    prefixLength = (entries * 16 >= 4 * pool.size()) ? 2 : 3;
    outcomes.resize(size_t(entries) * kPlans);
    if (entryStoppedSize < size_t(entries)) {
        entryStopped = std::make_unique<std::atomic<bool>[]>(entries);
        entryStoppedSize = entries;
    }
    for (int e = 0; e < entries; ++e)
        entryStopped[e].store(false);
    pool.start(entries * tasksPerEntry(), [this](int task, int worker) { runTask(task, worker); });
}

void PlanSearch::Impl::runTask(int task, int workerIndex)
{
    const int perEntry = tasksPerEntry();
    const int e = task / perEntry;
    // Relaxed reads suffice, since a flag seen late costs only spare work. A skipped task leaves
    // old values in its range of outcomes, so the reader must not go on to it.
    if (cancelled.load(std::memory_order_relaxed) || entryStopped[e].load(std::memory_order_relaxed))
        return;
    const int r = task % perEntry;
    const int span = kPlans / perEntry;
    const SearchEntry& entry = computed[e];
    PlanOutcome* out = outcomes.data() + size_t(e) * kPlans;
    Worker& w = workers[workerIndex];
    const int n = types.n;

    if (plainFallback) {
        LayoutWorkspace& ws = w.plain;
        if (int(ws.TypeX.size()) != n + 1) {
            ws.resize(n);
        }
        std::copy(types.X.begin(), types.X.end(), ws.TypeX.begin());
        std::copy(types.Y.begin(), types.Y.end(), ws.TypeY.begin());
        std::copy(types.shape.begin(), types.shape.end(), ws.TypeShape.begin());
        for (int plan = r * span; plan < (r + 1) * span; ++plan) {
            const auto c = PlanSearch::planChoices(plan);
            std::copy(q->begin(), q->begin() + n + 1, ws.TypeAvail.begin());
            ws.LayoutCodeCount = 0;
            PlanOutcome o;
            VOKTORIxEXEC(ws, o.leftA, o.leftB, o.placed, o.stripEnd, fixedDirection, c[0], c[1],
                         c[2], c[3], c[4], entry.W, entry.H, int16_t(n));
            o.codeCount = ws.LayoutCodeCount;
            out[plan] = o;
        }
        return;
    }

    if (w.job != job) {
        w.avail.assign(q->begin(), q->begin() + n + 1);
        w.job = job;
    }
    // Reads r as base-4 digits, last choice first. With prefixLength 3, r = 27 becomes {2, 3, 4},
    // and its 16 plans begin at 27 × 16 = 432.
    int prefix[3];
    int rest = r;
    for (int i = prefixLength - 1; i >= 0; --i) {
        prefix[i] = rest % 4 + 1;
        rest /= 4;
    }
    if (fixedDirection) {
        Layouter<true> layouter(types, tree, w, firstAvail, entry.W, entry.H, out);
        layouter.run(prefix, prefixLength);
    } else {
        Layouter<false> layouter(types, tree, w, firstAvail, entry.W, entry.H, out);
        layouter.run(prefix, prefixLength);
    }
}

PlanSearch::PlanSearch(int threads)
{
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    m_impl = std::make_unique<Impl>(threads);
}

PlanSearch::~PlanSearch() = default;

int PlanSearch::threadCount() const
{
    return m_impl->pool.size();
}

// Each vector needs n + 1 elements; element 0 is not a type. The term is worked out once here
// instead of at each placement. Must not be called while a job runs.
void PlanSearch::setTypes(int n, const std::vector<int32_t>& typeX,
                          const std::vector<int32_t>& typeY, const std::vector<int16_t>& typeShape)
{
    Types& t = m_impl->types;
    t.n = n;
    t.X.assign(typeX.begin(), typeX.begin() + n + 1);
    t.Y.assign(typeY.begin(), typeY.begin() + n + 1);
    t.shape.assign(typeShape.begin(), typeShape.begin() + n + 1);
    t.term.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        t.term[i] = pieceAreaTerm(t.shape[i], t.X[i], t.Y[i]);
}

// Reads the choices as base-4 digits, first choice highest: {2, 3, 4, 1, 1} gives 432. Plans with
// equal first choices are thus neighbours, which lets a task own one unbroken range.
int PlanSearch::planIndex(const std::array<int16_t, 5>& plan)
{
    int index = 0;
    for (int16_t c : plan)
        index = index * 4 + (c - 1);
    return index;
}

std::array<int16_t, 5> PlanSearch::planChoices(int index)
{
    std::array<int16_t, 5> plan{};
    for (int i = 4; i >= 0; --i) {
        plan[i] = int16_t(index % 4 + 1);
        index /= 4;
    }
    return plan;
}

// Lays out one plan on the calling thread with its own Worker. prepare replaces the shared job
// state, so this must not be called from a listener while search runs. On an overrun codeCount is
// above kLayoutCodeLimit, and codes is empty, or cut to the limit in the fallback.
PlanSearch::PlanLayout PlanSearch::layOut(const std::vector<int16_t>& q,
                                          const std::array<int16_t, 5>& plan, int32_t W, int32_t H,
                                          bool fixedDirection)
{
    Impl& d = *m_impl;
    d.prepare(q, fixedDirection);
    PlanLayout result;
    const int n = d.types.n;
    if (d.plainFallback) {
        LayoutWorkspace& ws = d.caller.plain;
        ws.resize(n);
        ws.TypeX = d.types.X;
        ws.TypeY = d.types.Y;
        ws.TypeShape = d.types.shape;
        std::copy(q.begin(), q.begin() + n + 1, ws.TypeAvail.begin());
        ws.LayoutCodeCount = 0;
        PlanOutcome& o = result.outcome;
        VOKTORIxEXEC(ws, o.leftA, o.leftB, o.placed, o.stripEnd, fixedDirection, plan[0], plan[1],
                     plan[2], plan[3], plan[4], W, H, int16_t(n));
        o.codeCount = ws.LayoutCodeCount;
        result.codes.assign(ws.LayoutCodes.begin() + 1,
                            ws.LayoutCodes.begin() + 1 + std::min(o.codeCount, kLayoutCodeLimit));
        return result;
    }
    Worker& w = d.caller;
    w.avail.assign(q.begin(), q.begin() + n + 1);
    w.job = d.job;
    std::vector<PlanOutcome> outcomes(kPlans);
    const int prefix[5] = {plan[0], plan[1], plan[2], plan[3], plan[4]};
    if (fixedDirection) {
        Layouter<true> layouter(d.types, d.tree, w, d.firstAvail, W, H, outcomes.data());
        layouter.run(prefix, 5, &result.codes);
    } else {
        Layouter<false> layouter(d.types, d.tree, w, d.firstAvail, W, H, outcomes.data());
        layouter.run(prefix, 5, &result.codes);
    }
    result.outcome = outcomes[size_t(planIndex(plan))];
    return result;
}

// Returns the outcomes of one rectangle in planIndex order. The entry's other values play no part,
// as no yield is worked out here.
std::vector<PlanOutcome> PlanSearch::evaluateAll(const std::vector<int16_t>& q, int32_t W,
                                                 int32_t H, bool fixedDirection)
{
    Impl& d = *m_impl;
    d.prepare(q, fixedDirection);
    d.computed.assign(1, SearchEntry{1, W, H, 1.0f, false});
    d.startJob();
    const JobEnd jobEnd(d);
    for (int task = 0; task < d.tasksPerEntry(); ++task) {
        while (!d.pool.waitFor(task, std::chrono::microseconds(kEventInterval))) {
        }
        d.rethrowFailure();
    }
    d.pool.finish();
    return std::vector<PlanOutcome>(d.outcomes.begin(), d.outcomes.begin() + kPlans);
}

// Judges the entries in order while workers compute ahead. best carries over, so a later rectangle
// must beat it or, under PlateTies, tie with it. A stop or a code overrun returns without
// entryFinished for the current entry.
PassSearchResult PlanSearch::search(const std::vector<int16_t>& q,
                                    const std::vector<SearchEntry>& entries, bool fixedDirection,
                                    AcceptRule rule, PassSearchListener& listener)
{
    Impl& d = *m_impl;
    d.prepare(q, fixedDirection);
    d.computed.clear();
    std::vector<int> computedIndex(entries.size(), -1);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].skip) {
            computedIndex[i] = int(d.computed.size());
            d.computed.push_back(entries[i]);
        }
    }
    d.startJob();

    PassSearchResult result;
    const JobEnd jobEnd(d);
    auto lastEvents = Clock::now();
    // Waits for a task only until the next letting of events is due, so the gap between two
    // is the interval and not the interval plus a wait.
    auto untilEvents = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(kEventInterval - (Clock::now() - lastEvents));
        // The floor of 500 µs avoids a zero or negative wait when events are already due.
        return std::max(left, std::chrono::microseconds(500));
    };
    // Returns false when the host asks to stop, which is checked only after events have run.
    // lastEvents is taken afterwards, so slow handlers do not make the next round due at once.
    auto pump = [&]() -> bool {
        const auto now = Clock::now();
        if (now - lastEvents >= kEventInterval) {
            listener.letEventsRun();
            lastEvents = Clock::now();
            if (listener.stopRequested())
                return false;
        }
        return true;
    };
    auto end = [&](PassSearchResult::Status status) {
        d.cancelled.store(true);
        d.pool.finish();
        result.status = status;
        return result;
    };

    const int perEntry = d.tasksPerEntry();
    const int span = kPlans / perEntry;
    float best = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!(best < 100.0f))
            break;
        const SearchEntry& entry = entries[i];
        listener.entryStarted(entry);
        float shown = 0;
        float stripEndKey = 0;
        double leftoverKey = 0;
        if (!entry.skip) {
            const int e = computedIndex[i];
            const PlanOutcome* out = d.outcomes.data() + size_t(e) * kPlans;
            bool entryDone = false;
            for (int r = 0; r < perEntry && !entryDone; ++r) {
                const int task = e * perEntry + r;
                // Waiting by task number keeps the order of plans fixed even when a later task is
                // done first.
                while (!d.pool.waitFor(task, untilEvents())) {
                    if (!pump())
                        return end(PassSearchResult::Status::Stopped);
                }
                d.rethrowFailure();
                // Needed even when the task was already done, or a run of finished tasks would
                // hold events back.
                if (!pump())
                    return end(PassSearchResult::Status::Stopped);
                for (int plan = r * span; plan < (r + 1) * span; ++plan) {
                    ++result.planCounter;
                    if ((plan & 15) == 15)
                        listener.progress(result.planCounter);
                    const PlanOutcome& o = out[plan];
                    // An overrun counts only when reached in order; one that lies after an early
                    // end of its entry is never seen.
                    if (o.codeCount > kLayoutCodeLimit)
                        return end(PassSearchResult::Status::CodeLimit);
                    const float yield = o.placed / entry.area * 100.0f;
                    if (yield > shown)
                        shown = yield;
                    const double leftArea = double(o.leftA) * double(o.leftB);
                    bool accept = false;
                    // Under PlateTies, yields within 0.01 points count as equal and the keys
                    // decide. A tie replaces only the key that won, and best takes the new yield
                    // even if lower: 84.995 may follow 85.000. The keys restart at 0 for each
                    // entry but best does not, so a tie with an earlier entry is accepted once the
                    // strip end or leftover area is above 0.
                    if (yield > best) {
                        accept = true;
                        stripEndKey = o.stripEnd;
                        leftoverKey = leftArea;
                    } else if (rule == AcceptRule::PlateTies && std::fabs(yield - best) <= 0.01f
                               && !(yield <= 0 && best <= 0)) {
                        if (o.stripEnd > stripEndKey) {
                            accept = true;
                            stripEndKey = o.stripEnd;
                        } else if (leftArea > leftoverKey) {
                            accept = true;
                            leftoverKey = leftArea;
                        } else if (float(leftArea) > stripEndKey) {
                            accept = true;
                            stripEndKey = float(leftArea);
                        }
                    }
                    if (accept) {
                        best = yield;
                        result.accepted = true;
                        result.bestYield = yield;
                        result.plan = planChoices(plan);
                        result.kStar = entry.k;
                        result.outcome = o;
                        // From 99 percent the rest of this entry is given up, and the flag lets
                        // workers skip its waiting tasks. Later entries still run while best is
                        // below 100.
                        if (yield >= 99.0f) {
                            d.entryStopped[e].store(true);
                            entryDone = true;
                            break;
                        }
                    }
                }
            }
        }
        listener.entryFinished(entry, shown);
    }
    // Finished does not mean that a plan was found: without a yield above 0 none is accepted.
    return end(PassSearchResult::Status::Finished);
}
