#pragma once
// The bar pass written plainly, step by step: every plan of every stock length laid out one
// after the other with the plain strip layout routine on a stock one millimetre wide, the
// strictly-better acceptance applied plan by plan, no shared work, no threads. The product's
// RunBarSections must leave byte-identical files and the same counts.

#include "bar_sections.h"

void referenceRunBarSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                             int16_t firstSection, int16_t lastSection,
                             std::vector<CuttingSection>& sections, int16_t& result,
                             const SectionRunContext& context);
