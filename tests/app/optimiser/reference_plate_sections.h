#pragma once
// The plate pass written plainly, step by step: every plan of every stock entry laid out one
// after the other with the plain strip layout routine, the acceptance applied plan by plan, no
// shared work, no threads. The product's RunPlateSections must leave byte-identical files and
// the same counts; the tests and the benchmark run both on the same input.

#include "plate_sections.h"

void referenceRunPlateSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                               int16_t firstSection, int16_t lastSection,
                               std::vector<CuttingSection>& sections, int16_t& result,
                               const SectionRunContext& context);
