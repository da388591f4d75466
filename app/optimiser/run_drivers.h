#pragma once
// The run drivers: turn a prepared model into its result files, without any window.
//
// A run reads the stock types (TABLE/DEF1.TBL), the project's remnants (Zanzaiv3.DAT) and the
// model's cut list (WORK/KIRIxITAv3.DAT); classifies every piece and writes the classified
// list back to WORK/ and into the model folder; opens one remnant section per section size
// found among the registered remnants of the stock kind's grade (when the remnant option and
// the model's remnant use are on, and some piece has that size) and runs the remnant pass; then,
// while pieces remain, opens one standard section per stock-type row of the grade, each
// offering the model's stock sizes, and runs the standard pass; and writes METDxPRM.OUT last,
// with the stock counts taken before each pass and the quantity of every cut record still to
// be cut. The remnant registration is never changed.
// Once the classified list is in the model folder, the earlier result (METDxPRM.OUT and every
// METDxN, METHxN and METSxN file) is removed and the folder synced, before the first section
// file is written: a run that does not finish (killed, a power loss) leaves the model reading as
// not run, and METDxPRM.OUT, written last, is there only with the whole result of this run.
//
// The application state names the model (DataPath, ProjectName, ModelName, WorkFolder,
// TableFolder) and supplies ModelKind, RemnantOption and BatchRunning; the context holds the
// model's cutting conditions and the observer that shows progress and messages (none while
// BatchRunning is set).
//
// Choices where the original leaves things open or would fail:
// - The grade of a stock kind without "[" is the whole text.
// - The standard pass runs when the stock-size list has a first entry: the sections offer the
//   sizes up to the first empty one, so a list whose first entry is empty offers none; its
//   sections are dropped and the pieces stay to be cut (the classification still compares
//   them with every non-empty size).
// - More than 6000 cut records, or a remnant section with more entries than a layout header
//   holds (3000), are refused with a message before anything is written. A registered remnant
//   count beyond 16 bits is clamped (to 32767).
// - A cut list that exists but cannot be read is refused with a message (writing it back would
//   lose it); a file that cannot be written ends the run with a message.
// In each of these cases the result is false and METDxPRM.OUT is left as it was.
// - A pass that fails (a section's result file cannot be written, a laid-out plan disagrees
//   with the search) or an exception on the way (out of memory, also in a worker thread) fails
//   the run: a message says so (not in a batch), no METDxPRM.OUT is written and every result
//   file of the model is removed, so the model reads as not run and no report shows a part of
//   a result as the whole.
// - A run that cuts no piece at all (no section was opened, because the grade has no stock
//   type or the model offers no stock; the pieces fit none of the sections; nothing is to be
//   cut) ends the same way: a message names the stock kind and the reason (not in a batch) and
//   no result file is left. A run that cut some pieces writes its result as usual.
// - The writes run beside the calling thread while events keep running (a slow disk never
//   freezes the run window).

#include "section_run.h"

class OptimiserObserver;

// The most cut records a run takes, and the most stock entries of a section.
inline constexpr int kMostCutRecords = 6000;
inline constexpr int kMostSectionEntries = 3000;

// The plate run (RunPlateSections) and the bar run (RunBarSections). True when every step was
// carried out and some piece was cut (the passes report their own limits and the run goes on
// after them); false when the run was refused, failed, cut nothing, or the observer asked the
// run to stop.
bool CntxVOKTxEXEC1(const SectionRunContext& context);
bool CntxVOKTxEXEC2(const SectionRunContext& context);

// The run of the model prepared in WorkFolder, as the run window does it without its window:
// ModelKind from TITLEv3.DAT and the cutting conditions from KANRIv3.DAT, then the plate run
// for ModelKind 0 and the bar run otherwise.
bool runPreparedModel(OptimiserObserver* observer, int threads = 0, SectionRunStats* stats = nullptr);
