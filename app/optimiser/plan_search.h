#pragma once
// The plan search of one layout pass: tries the 1024 strip plans (c1..c5 = 1..4, c5 innermost)
// on each stock entry in turn and keeps the plan the acceptance rules keep, with exactly the
// result of laying the plans out one after the other with the plain strip layout routine.
//
// Why it is fast, and still exact:
// - The plans form a tree (one choice per stage). A depth-first walk runs each stage once per
//   prefix, 1364 stages per entry instead of 5120, and takes a stage back by walking back the
//   codes it wrote: only what a layout touched is reset. Areas are added in the same order as
//   in the plain routine, so the single-precision totals are the same bit for bit.
// - The plain routine scans the types one by one for the next piece that fits a strip, a
//   column or the head of a stage. Here the scan asks a tree over the types that keeps the
//   smallest sides of every range, so runs of types that cannot fit are passed over whole.
// - Stock entries and plan subtrees are laid out on worker threads; the calling thread takes
//   the outcomes in the exact order of the plain search and applies the acceptance rules, the
//   early stops (an accepted yield of 99 %, a best yield of 100 %) and the code-limit abort
//   where the plain search would. Work beyond a stop is dropped. Meanwhile it lets events run
//   every kEventInterval (10 ms). A worker task that throws (out of memory) ends the search:
//   the exception is thrown again on the calling thread, where the run fails.
//
// Pieces with a side below one tenth of a millimetre (only a negative margin makes them) are
// laid out plan by plan with the plain routine instead: the fast scans rely on every piece
// having a length.

#include "strip_layout.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The outcome of one plan on one rectangle.
struct PlanOutcome {
    float placed = 0;       // area (mm²) or length (mm) of the placed pieces
    float stripEnd = 0;     // largest empty strip end L × H
    int32_t leftA = 0;      // free rectangle after stage 5, in the frame of stage 5
    int32_t leftB = 0;
    int32_t codeCount = 0;  // codes written; above kLayoutCodeLimit the layout overflowed

    bool operator==(const PlanOutcome&) const = default;
};

// One stock entry as a layout pass offers it.
struct SearchEntry {
    int16_t k = 0;        // the entry's number in its section
    int32_t W = 0;        // the rectangle in tenths of a millimetre
    int32_t H = 0;
    float area = 0;       // the yield's denominator: mm² of the sheet (or leftover), mm of a bar
    bool skip = false;    // no sheets on hand, an empty rectangle, or no leftover pass
};

enum class AcceptRule {
    PlateTies,        // plates: better yield, or a tie broken by strip end and leftover keys
    StrictlyBetter,   // bars: better yield only
};

struct PassSearchResult {
    enum class Status { Finished, CodeLimit, Stopped };
    Status status = Status::Finished;
    bool accepted = false;              // some plan was accepted
    float bestYield = 0;
    std::array<int16_t, 5> plan{};      // c1..c5 of the accepted plan (zeros when none)
    int16_t kStar = 0;                  // its entry
    PlanOutcome outcome;                // its outcome
    int32_t planCounter = 0;            // plans the plain search would have tried
};

// What the search reports while it reduces, in the order of the plain search.
class PassSearchListener {
public:
    virtual ~PassSearchListener() = default;
    virtual void entryStarted(const SearchEntry& entry) { (void)entry; }
    virtual void entryFinished(const SearchEntry& entry, float shownMaximum)
    {
        (void)entry;
        (void)shownMaximum;
    }
    // After the plan counter reached a plan with c4 = c5 = 4.
    virtual void progress(int32_t planCounter) { (void)planCounter; }
    virtual void letEventsRun() {}
    virtual bool stopRequested() { return false; }
};

class PlanSearch {
public:
    // threads: worker threads; 0 takes the machine's hardware threads.
    explicit PlanSearch(int threads = 0);
    ~PlanSearch();
    PlanSearch(const PlanSearch&) = delete;
    PlanSearch& operator=(const PlanSearch&) = delete;

    int threadCount() const;

    // The piece types of a section, 1..n (element 0 unused), margins included; n < 10000.
    void setTypes(int n, const std::vector<int32_t>& typeX, const std::vector<int32_t>& typeY,
                  const std::vector<int16_t>& typeShape);

    // One layout pass: q (1..n) is TypeAvail at the start of every layout. The entries are
    // tried in the order given while the best yield is below 100.
    PassSearchResult search(const std::vector<int16_t>& q, const std::vector<SearchEntry>& entries,
                            bool fixedDirection, AcceptRule rule, PassSearchListener& listener);

    // The outcome of every plan (index ((((c1-1)*4 + c2-1)*4 + c3-1)*4 + c4-1)*4 + c5-1) on one
    // rectangle.
    std::vector<PlanOutcome> evaluateAll(const std::vector<int16_t>& q, int32_t W, int32_t H,
                                         bool fixedDirection);

    // One plan on one rectangle with its placement codes 1..count (none when it overflowed).
    struct PlanLayout {
        PlanOutcome outcome;
        std::vector<int16_t> codes;
    };
    PlanLayout layOut(const std::vector<int16_t>& q, const std::array<int16_t, 5>& plan, int32_t W,
                      int32_t H, bool fixedDirection);

    // Plan index and choices.
    static int planIndex(const std::array<int16_t, 5>& plan);
    static std::array<int16_t, 5> planChoices(int index);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
