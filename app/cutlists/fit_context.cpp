#include "fit_context.h"

#include "stock_matching.h"

FitContext loadFitContext(const CuttingConditions& conditions)
{
    FitContext c;
    c.StockKind = conditions.StockKind;
    for (int i = 1; i <= cuttingconditionsfile::StockSizeCount; ++i) {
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
