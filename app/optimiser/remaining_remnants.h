#pragma once
// The remnants a model's last run leaves: the project's registered remnants with each count
// lowered by the sheets or bars of it that the section layouts use. Only the list is computed;
// the registration itself is never written.
//
// A remnant entry of a section (any entry whose count before the run is not the unlimited
// 32767) carries the label the run gave it: Code + "[" + X + "*" + Y + "]", or Code + "[" + X
// + "]" when Y reads as 0, with the texts as registered. Its use is taken off the first row
// whose code and sizes give the same label; when no row does (the registration was changed
// after the run), off the first row with the same code; when no row has the code, nowhere.
// Each entry is counted separately, so two entries of one row both lower it.

#include <QString>
#include <cstdint>
#include <vector>

#include "result_param_file.h"
#include "stock_tables.h"

// The label the run gives the stock entry of remnant row `row`.
QString remnantEntryLabel(const CommaTable& remnants, int row);

// Takes the use off the counts (field 6): sections 1..n, used[i][k] the sheets used of entry k
// of section i. used[i] may be missing or shorter or longer than the section's entries; a
// missing value counts as 0. A lowered count is written as its plain number ("3", "-1", "2.5").
void subtractRemnantUse(CommaTable& remnants, const std::vector<CuttingSection>& sections, int n,
                        const std::vector<std::vector<int16_t>>& used);

// The list for the current model: the project's Zanzaiv3.DAT with the use of the model's last
// run taken off, from METDxPRM.OUT and the header of each section's layout file (METSxN<i>.OUT,
// or METHxN<i>.OUT when that one is missing). Without METDxPRM.OUT the registered counts stay.
// Sets PieceNumberBase to that of the last layout header read.
CommaTable ListRemainingRemnants();
