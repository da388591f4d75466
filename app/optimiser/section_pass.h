#pragma once
// What the plate and the bar pass share: one call works through the sections first..last of a
// pass; for each section it removes the section's older result files, gathers the pieces that
// still have to be cut and fit the section's stock, numbers them largest first, writes them as
// the section's sorted piece file (METDxN<i>.OUT) and hands them to the material's sheet loop,
// which lays out one sheet (or bar) after the other with the plan search and writes the
// section's layout file (METSxN<i>.OUT) with its header last.
//
// The two materials differ in their texts, in how a piece becomes a type (a bar piece is its
// length on a stock one millimetre wide) and in the sheet loop; everything else is here.
//
// A pass that ends early (the code limit, a stop request, a file that cannot be written)
// keeps the layout file of the section it was laying out with a zero header, and removes the
// files of the sections it did not reach, so an earlier run's layouts are never taken for
// this run's. At the code limit, patterns the section has already written were cut and
// counted: that section's header is written for them instead.
//
// A pass fails (run() is false, and the run must fail too) when a result file cannot be
// written or a laid-out plan does not give what the search found for it; the message is shown
// (not in a batch). A section whose sheets would pass the 16-bit counts of the layout header
// (32767) is refused with a message, as other limits are: its pieces stay to be cut.
//
// File writes run beside the calling thread, which lets events run meanwhile (see
// sectionpass::whileEventsRun).

#include "cut_piece_record.h"
#include "layout_file.h"
#include "optimiser_observer.h"
#include "plan_search.h"
#include "section_run.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sectionpass {

// "##0.0": at least one integer digit and one decimal, halves rounded away from zero.
QString formatPercent(float value);

// Deletes METDxN<i>.OUT, METHxN<i>.OUT and METSxN<i>.OUT of a model folder.
void removeSectionFiles(const QString& modelFolder, int section);

// Deletes every result file of a model folder (resultfiles::isResultFileName: METDxPRM.OUT and
// the METDxN, METHxN and METSxN files of every section), so the model reads as not run.
void removeResultFiles(const QString& modelFolder);

// Runs work (a file write) on a thread of its own while the calling thread lets the observer's
// events run every kEventInterval: syncing a file to a busy disk can take a second, and the run
// window must not stop answering meanwhile. An exception of work is thrown again here.
bool whileEventsRun(OptimiserObserver& observer, const std::function<bool()>& work);

}  // namespace sectionpass

class SectionPass {
public:
    enum class Material { Plates, Bars };

    SectionPass(Material material, int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                int16_t first, int16_t last, std::vector<CuttingSection>& sections,
                const SectionRunContext& context, OptimiserObserver& observer);
    virtual ~SectionPass() = default;
    SectionPass(const SectionPass&) = delete;
    SectionPass& operator=(const SectionPass&) = delete;

    // False when the pass failed (see above).
    bool run();

protected:
    enum class SectionEnd { Next, EndPass };

    // The piece types of one section, 1..n (element 0 unused), in the optimiser's order, the
    // piece margin included.
    struct Types {
        int n = 0;
        std::vector<int32_t> X, Y;
        std::vector<int16_t> shape, q;
        std::vector<int> cutIndex;   // the type's record in the cut records
    };

    // The sheets (or bars) of section i: its types are gathered, its piece file is written and
    // the layout writer holds a zero header.
    virtual SectionEnd layOutSheets(int i, Types& types) = 0;

    // The pattern in record is cut on rep sheets (or bars) of entry kStar of section i; the
    // pieces it takes are already off the types' quantities. It is written to the layout file,
    // the cut records get the quantities still to be cut, the entry's stock goes down by rep
    // and, in the remnant pass, types that no longer fit are withdrawn. False when the section
    // is done: no piece is left to cut or no entry has stock.
    bool cutPattern(int i, LayoutRecord& record, int16_t kStar, int32_t rep, Types& types,
                    int32_t& layoutCount, int32_t& sheetTotal, std::vector<int32_t>& used);
    // A sheet (or bar) of section i placed nothing. The remnant pass ends the section; the
    // standard pass says so, and the section ends with the patterns already written (they were
    // cut and counted; what is left stays to be cut), or without any file when there are none.
    SectionEnd placedNothing(int i, int32_t layoutCount, int32_t sheetTotal, const std::vector<int32_t>& used);
    // The section ends: the header (layout count, sheet total, entries and their use 1..m) is
    // written with the patterns.
    SectionEnd endSection(int i, int32_t layoutCount, int32_t sheetTotal, const std::vector<int32_t>& used);
    // The pass ends early while section i is laid out (see above).
    SectionEnd endPass(int sectionReached);
    // The pass fails while section i is laid out: the message is shown and the pass ends.
    SectionEnd failPass(int sectionReached, const QString& text);
    // The laid-out plan must give what the search found for it (same placed area, strip end,
    // leftover and codes); otherwise the pass fails instead of writing a layout it never judged.
    bool layoutAgrees(const PlanOutcome& laidOut, const PlanOutcome& found, int i);
    // Whether one more pattern on rep sheets of entry k keeps the header's counts within 16
    // bits; when it does not, the section is refused: the message is shown, its files are
    // removed and its pieces and stock are as they were before the section (initialQ, before).
    bool sheetsFit(int32_t sheetTotal, int32_t usedOfEntry, int32_t rep) const;
    SectionEnd refuseSheetCount(int i, const Types& types, const std::vector<int16_t>& initialQ,
                                const CuttingSection& before);
    // A plan of section i passed the code limit: the message is shown and the pass ends; the
    // patterns already written keep their header.
    SectionEnd endPassAtCodeLimit(int i, int32_t layoutCount, int32_t sheetTotal,
                                  const std::vector<int32_t>& used);

    // Every type's cut record gets |q| as the quantity still to be cut.
    void storeQuantities(const Types& types);
    // Remnant pass: a type whose piece no longer fits an entry with stock on hand is withdrawn
    // (q = −|q|): it is never placed again in this section.
    void withdrawUnfit(const CuttingSection& section, Types& types);

    // Before a sheet (or bar) is searched: the section label, the quantity still to cut, and the
    // progress panel with the sheet text; then events are let run.
    void showSheetStatus(const QString& sectionLabel, const std::vector<int16_t>& q, int n,
                         const QString& sheetText);

    // The labels of the stock entries and the progress while the search reduces.
    class EntryLabels;
    std::unique_ptr<PassSearchListener> entryLabels(const CuttingSection& section,
                                                    const std::vector<int32_t>& used,
                                                    const QString& sheetText, float step);

    void warn(const QString& text, const QString& title);
    bool batch() const;

    const Material m_material;
    const int16_t m_passFlag;
    const bool m_remnant;
    std::vector<CutPieceRecord>& m_cut;
    const int16_t m_N;
    const int16_t m_first, m_last;
    std::vector<CuttingSection>& m_sections;
    const CuttingConditions& m_cond;
    OptimiserObserver& m_ob;
    SectionRunStats* m_stats;
    PlanSearch m_search;

    // Set at the start of the call.
    float m_trim = 0;
    QString m_kindWord;        // 残材, or 定板 / 定尺
    QString m_unit;            // 枚 / 本
    QString m_failureTitle;    // 板取り実行失敗 / 棒取り実行失敗
    bool m_fixed = false;
    QString m_folder;
    LayoutFileWriter m_layout;   // the layout file of the section being laid out

private:
    void setHeader(int i, int32_t layoutCount, int32_t sheetTotal, const std::vector<int32_t>& used);
    bool gather(int i, Types& types);
    bool writeFile(const QString& path, bool ok, const QString& error);
    bool writeLayout(const QString& path, QString* error);
    void removeFrom(int section);

    int16_t m_fileCount = 0;
    std::vector<CutPieceRecord> m_fileRecords;
    bool m_failed = false;
};
