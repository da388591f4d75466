#pragma once
// PrintBarResult: the result report of a bar-cutting model (bars, pipes, strips and sections,
// also the bar members of a window-frame model), drawn into the preview's print document. A
// cover, the list pages (job header, cutting conditions, the remnant and standard bars
// needed), the list of pieces left uncut for want of remnants, the list of pieces excluded
// from cutting, then every cutting pattern of every section drawn as a block, two blocks a
// page: the stock bar at one scale for the whole document with an upright label per piece,
// and the table of the pattern's pieces with its weight, used length, yield and bar count.
//
// The passes, the files read and the failure boxes are those of the plate report
// (plate_result_report.h); only the texts differ.

#include "result_report.h"

#include <QString>
#include <cstdint>

struct PreviewHost;

void PrintBarResult(PreviewHost& host, int16_t& pages);

// Plugs the report into the preview's printouts (print kind 0 of a bar model).
void registerBarResultReport();

// The failure boxes: the explanation is the title, the text says the report cannot print.
namespace barreport {
inline const QString kNoPiecesTitle = QStringLiteral("切り棒データが入力されていません");
inline const QString kNoPiecesText = resultreport::kCannotPrintText;
inline const QString kNothingCutTitle = QStringLiteral("棒が一本も取れませんでした");
inline const QString kNothingCutText = resultreport::kCannotPrintStopText;
inline const QString kBadFileTitle = resultreport::kBadFileTitle;
inline const QString kBadFileText = resultreport::kCannotPrintText;
}  // namespace barreport

// The totals of one pattern, computed in single precision step by step as printed:
// yield = Int(sumLen / SL × 1000) / 10 (percent of the whole bar), the weight of the pieces
// and the used length from the floored yield, each floored to three decimals.
struct BarTotals {
    float yield = 0;
    float weight = 0;        // kg
    float usedLength = 0;    // m
    QString weightText;      // "14.805"
    QString lengthText;      // "5.994"
    QString yieldText;       // "99.9"
};
BarTotals barTotals(float sumLen, float SL, float unitWeight);

// The usable length of a stock bar: its length less the trim, rounded to a whole number with
// halves to even, in 32 bits (stock may be longer than 32767 mm).
int32_t usableLength(float SL, float trim);
