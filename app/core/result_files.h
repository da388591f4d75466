#pragma once
// The names of a run's result files in a model folder, as the readers take them: the index
// METDxPRM.OUT, and for each cutting section n the piece file METDxN<n>.OUT, the layout file
// METSxN<n>.OUT and the older layout file METHxN<n>.OUT (n in decimal digits, as the run
// writes it: no sign, no leading zero). Letter case counts. Every place that tells a result
// file from another file (the model list, the model's tests, the run, the save) asks here, so
// a name such as "old-METHxN12.OUT" or "METSxN01.OUT", which no reader opens, is nowhere a
// result file.

#include <QString>

namespace resultfiles {

// True for the index or a section file of a run.
bool isResultFileName(const QString& name);

// True for a section file of a run (not the index).
bool isSectionFileName(const QString& name);

}  // namespace resultfiles
