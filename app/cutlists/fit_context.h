#pragma once
// FitContext: what a cut-list editor needs to classify its pieces against its model (the fit
// that colours a row's number): the model's stock sizes and trims, its cutting direction and
// exclusion size, and the project's remnants of the model's grade. Read once when the editor
// loads and kept unchanged while it is open.

#include <QString>
#include <cstdint>
#include <vector>

#include "cutting_conditions_file.h"

struct FitContext {
    QString StockKind;                                            // Grade + "[" + MaterialName + "]"
    std::vector<QString> StockSizes = std::vector<QString>(21);   // 1 ... 20
    std::vector<float> SizeX = std::vector<float>(21);            // ParseSizePair of StockSizes
    std::vector<float> SizeY = std::vector<float>(21);
    float StockTrim = 0;
    float PieceMargin = 0;
    QString Direction;
    float ExclusionX = 0;
    float ExclusionY = 0;
    float RemnantTrim = 0;
    std::vector<float> RemnantX = std::vector<float>(1);          // 1 ... n (ListRemnantsForKey)
    std::vector<float> RemnantY = std::vector<float>(1);
    std::vector<QString> RemnantSections = std::vector<QString>(1);
};

// The context of a model with these cutting conditions; the remnants come from the current
// project's registrations when RemnantOption and the conditions' remnant use are both 1.
FitContext loadFitContext(const CuttingConditions& conditions);

// ClassifyPiece of a piece with the context: 1 within the exclusion size, 0 fits a remnant or a
// stock size, -1 fits none, 2 nothing to compare with.
int16_t classifyPiece(const FitContext& context, float X, float Y, const QString& section);
