#pragma once
// The plate section optimiser: cuts the pieces of a plate model from the stock of one pass of a
// run (remnant sections or standard-size sections).
//
// For every section of the pass it gathers the pieces that still have to be cut and fit the
// section's stock, numbers them largest area first, writes them as the section's sorted piece
// file (METDxN<i>.OUT) and lays out one sheet after the other: the first layout pass tries the
// 1024 strip plans on every stock entry with sheets on hand and keeps the best; the leftover
// pass tries them again on the rectangle the best plan left free. The pattern is then repeated
// on as many further sheets as the remaining quantities (and, for remnants, the sheets on hand)
// allow, and written as one record of the section's layout file (METSxN<i>.OUT); the header is
// written last. Cut records' counts become the quantities still to be cut, stock entries'
// counts go down by the sheets used.

#include "cut_piece_record.h"
#include "section_run.h"

#include <cstdint>
#include <vector>

// The plate pass over sections first..last (1-based in sections). passFlag 1: remnant pass,
// 0: standard pass. cutRecords 1..N are read and their Count rewritten; the sections' entry
// counts are decreased. Writes the result files of each section into the model folder
// (DataPath + ProjectName + "/" + ModelName + "/"). The result is set to 0, or to -1 when the
// pass failed (a result file could not be written, a laid-out plan disagreed with the search;
// the message has been shown): the run must not read as complete then.
void RunPlateSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                      int16_t firstSection, int16_t lastSection,
                      std::vector<CuttingSection>& sections, int16_t& result,
                      const SectionRunContext& context);
