/*
 * Gathers what a piece is compared with and runs the comparison. loadFitContext copies the
 * conditions once and derives sizes and remnants from them; fitInputOfRow reads a row's values,
 * classifyPiece passes them on with the context, and rowNumberColour turns the resulting class
 * into a colour.
 */
#include "fit_context.h"

#include "number_text.h"
#include "stock_matching.h"
#include "trim_text.h"

FitContext loadFitContext(const CuttingConditions& conditions)
{
    FitContext c;
    c.StockKind = conditions.StockKind;
    for (int i = 1; i <= cuttingconditionsfile::StockSizeCount; ++i) {
        // When the conditions hold fewer sizes, the remaining entries keep their empty text and
        // are parsed like the others, so the three size vectors stay parallel.
        if (std::size_t(i) < conditions.StockSizes.size())
            c.StockSizes[std::size_t(i)] = conditions.StockSizes[std::size_t(i)];
        ParseSizePair(c.StockSizes[std::size_t(i)], c.SizeX[std::size_t(i)], c.SizeY[std::size_t(i)]);
    }
    c.StockTrim = conditions.StockTrim;
    c.PieceMargin = conditions.PieceMargin;
    c.Direction = conditions.Direction;
    c.ExclusionX = conditions.ExclusionX;
    c.ExclusionY = conditions.ExclusionY;
    c.RemnantTrim = conditions.RemnantTrim;
    ListRemnantsForKey(conditions.RemnantUse, conditions.StockKind, c.RemnantX, c.RemnantY, c.RemnantSections);
    return c;
}

int16_t classifyPiece(const FitContext& c, float X, float Y, const QString& section)
{
    int16_t cls = 0;
    ClassifyPiece(cls, X, Y, section, c.StockSizes, c.SizeX, c.SizeY, c.StockTrim, c.RemnantX, c.RemnantY,
                  c.RemnantSections, c.RemnantTrim, c.PieceMargin, c.Direction, c.ExclusionX, c.ExclusionY);
    return cls;
}

FitInput fitInputOfRow(const FitColumns& columns, const celledit::CellReader& cell, int row)
{
    FitInput in;
    in.X = celledit::singleOf(cell(row, columns.x));
    if (columns.y > 0)
        in.Y = celledit::singleOf(cell(row, columns.y));
    // Has to follow the reading of Y, which it overrides: with circleShape 2, a row with shape 2,
    // X 300 and Y 50 is classified as 300 by 300.
    if (columns.shape > 0 && numtext::readNumber(cell(row, columns.shape)) == columns.circleShape)
        in.Y = in.X;
    in.section = NoSpc(cell(row, columns.section));
    return in;
}

uint32_t rowNumberColour(int16_t fitClass)
{
    switch (fitClass) {
    case -1: return 0x0000FFu;
    case 1: return 0xFF0000u;
    case 2: return 0x00FF00u;
    default: return WindowTextColour;
    }
}
