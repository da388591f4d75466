#pragma once
// The exchange sort of the cut lists' choice lists (plate thicknesses, bar sections). For k
// from the first entry to the last and l from k + 1 to the last, entries k and l are exchanged
// when entry l belongs before entry k. One comparison never exchanges equal entries, but the
// sort as a whole may reorder them (by value, "6", "6.0", "5" becomes "5", "6.0", "6"); the
// lists have always come out in the order these exact loops leave, so that order is kept.

#include <QString>
#include <QStringList>
#include <functional>

namespace choicesort {

// Whether entry l (`later`) belongs before entry k (`earlier`); true exchanges them.
using BelongsBefore = std::function<bool(const QString& later, const QString& earlier)>;

void exchangeSort(QStringList& list, const BelongsBefore& belongsBefore);

// Ascending by numeric value, read leniently (numtext::readNumber: "2*30" is 2, a text that
// does not begin with a number is 0).
void sortByNumber(QStringList& list);

}  // namespace choicesort
