/*
 * Sorts choice texts in place by comparing each entry with all later ones; sortByNumber only
 * supplies the numeric comparison.
 */
#include "choice_sort.h"

#include <utility>

#include "number_text.h"

namespace choicesort {

void exchangeSort(QStringList& list, const BelongsBefore& belongsBefore)
{
    // Entry k is re-read after each exchange, so later comparisons use the new text.
    for (qsizetype k = 0; k < list.size(); ++k)
        for (qsizetype l = k + 1; l < list.size(); ++l)
            if (belongsBefore(list[l], list[k]))
                std::swap(list[k], list[l]);
}

void sortByNumber(QStringList& list)
{
    exchangeSort(list, [](const QString& later, const QString& earlier) {
        return numtext::readNumber(later) < numtext::readNumber(earlier);
    });
}

}  // namespace choicesort
