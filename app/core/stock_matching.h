#pragma once
// Stock matching and piece classification: whether two stock descriptions name the same thing
// and whether a piece can be cut at all.
//
// Texts: a stock kind is Grade + "[" + MaterialName + "]"; a stock size is
// name + "[" + X + "*" + Y + "]" (plates) or name + "[" + X + "]" (bars); a section-size text is
// the plate thickness a, the bar diameter b, a + "*" + b (pipes, flat strips) or "*" (sections).
// Numbers are read from texts with the lenient reading (numtext::readNumber).
// Arrays are indexed from 1; element 0 is unused.

#include <QString>
#include <cstdint>
#include <vector>

// Loose key comparison: both texts trimmed (NoSpc), made half-width, upper case and stripped of
// every blank; equal texts match. Otherwise two texts made only of digits, ".", "+" and "-"
// match when their numbers are equal ("1.0" and "1", "" and "0", "+" and "-").
bool SameKey(const QString& a, const QString& b);

// The two numbers of a stock-size text ("SS400[1219*2438]" -> 1219, 2438; "棒[5500]" -> 5500, 0;
// "6*38" -> 6, 38; "6" -> 6, 0). A "*" before the first "[" belongs to the stock name: the pair
// is read after the "[" ("A*B[10*20]" -> 10, 20).
void ParseSizePair(const QString& text, float& X, float& Y);

// The section-size text of a stock-type row by its type text: "①板" a, "②棒" b,
// "③パイプ" and "④帯板" a + "*" + b, "⑤型鋼" shape, each trimmed with NoSpc; any other type "".
QString BuildSectionSizeText(const QString& type, const QString& a, const QString& b, const QString& shape);

// The registered remnants of the current project whose grade SameKey-matches the grade of the
// stock kind (its text before the first "[", the whole text when it has none), in table order:
// X, Y and section-size text, elements 1 ... n. No candidates unless RemnantOption and
// remnantUse are both exactly 1.
void ListRemnantsForKey(int16_t remnantUse, const QString& stockKind, std::vector<float>& X,
                        std::vector<float>& Y, std::vector<QString>& sections);

// The fit class of one piece, written into cls: 1 within the exclusion size, 0 fits a remnant
// of its section or a stock size, -1 was compared and fits none, 2 nothing to compare with.
// ModelKind 0 uses the plate rules (turning allowed when direction is "自由"), 1 the bar rules
// (only lengths count); any other ModelKind gives 0. A size equal to its limit fits. Stock
// sizes 1 ... 20 with an empty text are skipped; arrays shorter than their index range are
// read as far as they go. pieceMargin is not used.
void ClassifyPiece(int16_t& cls, float X, float Y, const QString& section, const std::vector<QString>& stockSizes,
                   const std::vector<float>& stockX, const std::vector<float>& stockY, float stockTrim,
                   const std::vector<float>& remnantX, const std::vector<float>& remnantY,
                   const std::vector<QString>& remnantSections, float remnantTrim, float pieceMargin,
                   const QString& direction, float exclusionX, float exclusionY);

// The text before the first "*" (the whole text without one) and after it ("" without one).
QString LeftOfStar(const QString& text);
QString RightOfStar(const QString& text);
