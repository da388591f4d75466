#pragma once
// The bar section optimiser: cuts the pieces of a bar model (bars, pipes, strips, sections and
// the bar members of window frames) from the stock lengths of one pass of a run.
//
// It is the one-dimensional twin of the plate pass: a piece is its length on a stock one
// millimetre wide, laid out by the same strip layout routine and plan search with pieces that
// never turn. Per bar the 1024 plans are tried on every stock length with bars on hand and only
// a strictly better yield replaces the best plan (no tie-break, no leftover pass). The pattern
// is then repeated on as many bars as the remaining quantities (and, for remnants, the bars on
// hand) allow; the repeat count already counts the first bar. Sorted piece file, layout file,
// remnant withdrawal and the faults mended at the edges are the shared pass's, as for plates
// (section_pass.h).

#include "cut_piece_record.h"
#include "section_run.h"

#include <cstdint>
#include <vector>

// The bar pass over sections first..last (1-based in sections), with the arguments of
// RunPlateSections. passFlag 1: remnant pass, 0: standard pass. The result is set to 0, or
// to -1 when the pass failed (as RunPlateSections).
void RunBarSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                    int16_t firstSection, int16_t lastSection, std::vector<CuttingSection>& sections,
                    int16_t& result, const SectionRunContext& context);
