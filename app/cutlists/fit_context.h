#pragma once
// FitContext: what a cut-list editor needs to classify its pieces against its model (the fit
// that colours a row's number): the model's stock sizes and trims, its cutting direction and
// exclusion size, and the project's remnants of the model's grade. Read once when the editor
// loads and kept unchanged while it is open. Beside it, how a list's grid row is read for its
// fit and the colour each fit class gives the row's number.

#include <QString>
#include <cstdint>
#include <vector>

#include "cell_editing.h"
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

// The cells of a cut-list row from which its fit is computed. Column 0 stands for "none".
struct FitColumns {
    int x = 0;               // X: the numeric value of this column
    int y = 0;               // Y: the numeric value of this column; 0 when there is none
    int shape = 0;           // when the numeric value of this column is circleShape, Y = X
    int circleShape = 2;
    int section = 0;         // section-size text: NoSpc of this column

    // The size columns: a commit of X or Y reclassifies the row. A commit of the section or the
    // shape leaves the row's colour as it is.
    bool isSizeColumn(int col) const { return col > 0 && (col == x || col == y); }
};

// The inputs of ClassifyPiece read from a row's cells.
struct FitInput {
    float X = 0;
    float Y = 0;
    QString section;
};
FitInput fitInputOfRow(const FitColumns& columns, const celledit::CellReader& cell, int row);

// The row-number colour of a fit class, as a Windows colour value (red in the low byte):
// -1 red, 0 the system's window-text colour, 1 blue, 2 green.
inline constexpr uint32_t WindowTextColour = 0x80000008u;
uint32_t rowNumberColour(int16_t fitClass);
