#pragma once
// PrintPlateResult: the result report of a plate-cutting model, drawn into the preview's print
// document. A cover, the list pages (job header, cutting conditions, the remnant and standard
// plates needed), the list of pieces left uncut for want of remnants, the list of pieces
// excluded from cutting, then one drawn layout page for every cutting pattern of every section.
//
// The preview calls it twice with one page count: pages <= 0 is the counting pass (nothing is
// drawn, no document is started; at the end pages holds the number of pages after the cover),
// pages > 0 the drawing pass (the document is drawn with "Page:" n "/" pages on every page after
// the cover). Both passes load every file again and reach the same page breaks. When the report
// cannot print, it shows its failure box and leaves pages unchanged, so the counting pass shows
// it once and no drawing pass follows. A damaged result file is refused before any page.
//
// Files: the title, cut list and conditions of WORK/ (the conditions as the preview read them),
// PARAM1.TBL, VOKT.INI (the model is taken afresh through ReadWriteIni, which keeps the one
// chosen when the file could not be written), and the model folder's METDxPRM.OUT with each
// section's piece file METDxN<i>.OUT and layout file METSxN<i>.OUT (or the older METHxN<i>.OUT
// when that one is missing).

#include "result_report.h"

#include <QString>
#include <cstdint>

struct PreviewHost;

void PrintPlateResult(PreviewHost& host, int16_t& pages);

// Plugs the report into the preview's printouts (print kind 0 of a plate model).
void registerPlateResultReport();

// The failure boxes: the explanation is the title, the text says the report cannot print.
namespace platereport {
inline const QString kNoPiecesTitle = QStringLiteral("切り板データが入力されていません");
inline const QString kNoPiecesText = resultreport::kCannotPrintText;
inline const QString kNothingCutTitle = QStringLiteral("板が一枚も取れませんでした");
inline const QString kNothingCutText = resultreport::kCannotPrintStopText;
// A result file whose indexes point outside what the run wrote (a damaged or foreign file).
inline const QString kBadFileTitle = resultreport::kBadFileTitle;
inline const QString kBadFileText = resultreport::kCannotPrintText;

// The smallest font size the fitting of labels and table rows goes down to (points).
inline constexpr float kMinimumFontSize = resultreport::kMinimumFontSize;
}  // namespace platereport

// The totals of one layout page, computed in single precision step by step as printed:
// yield = Int(usedArea / (SX × SY) × 1000) / 10 (percent of the whole plate), weight and area
// from the floored yield, each floored to three decimals.
struct PlateTotals {
    float yield = 0;
    float weight = 0;
    float area = 0;
    QString weightText;   // "196.201"
    QString areaText;     // "2.499"
    QString yieldText;    // "84.1"
};
PlateTotals plateTotals(float usedArea, float SX, float SY, float unitWeight);
