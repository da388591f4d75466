#include <gtest/gtest.h>

#include "choice_sort.h"
#include "number_text.h"

namespace {

TEST(ChoiceSort, AscendingByNumberWithTheExchangeOrderOfEqualValues)
{
    struct Case {
        QStringList input;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{"9"}, {"9"}},
        {{"12", "9", "6"}, {"6", "9", "12"}},
        {{"10", "9.5", "1 00", "-1"}, {"-1", "9.5", "10", "1 00"}},   // "1 00" reads 100
        // Found as 6, 6.0, 5: the exchange of 6 with 5 moves 6 behind 6.0.
        {{"6", "6.0", "5"}, {"5", "6.0", "6"}},
        // Equal values that no exchange touches keep their order.
        {{"6.0", "6", "7"}, {"6.0", "6", "7"}},
        // A text that does not begin with a number reads 0; "2*30" reads 2.
        {{"2*30", "abc", "1"}, {"abc", "1", "2*30"}},
    };
    for (const Case& c : cases) {
        QStringList list = c.input;
        choicesort::sortByNumber(list);
        EXPECT_EQ(list, c.expected) << c.input.join(',').toStdString();
    }
}

TEST(ChoiceSort, ASecondPassOrdersEqualFirstNumbersByTheSecond)
{
    QStringList list{"2*30", "3*25", "2*20"};
    choicesort::sortByNumber(list);
    EXPECT_EQ(list, QStringList({"2*30", "2*20", "3*25"}));

    const auto second = [](const QString& s) { return numtext::readNumber(s.mid(s.indexOf('*') + 1)); };
    choicesort::exchangeSort(list, [&](const QString& later, const QString& earlier) {
        return numtext::readNumber(later) == numtext::readNumber(earlier) && second(later) < second(earlier);
    });
    EXPECT_EQ(list, QStringList({"2*20", "2*30", "3*25"}));
}

TEST(ChoiceSort, EachPairIsComparedOnceInLoopOrder)
{
    QStringList list{"a", "b", "c"};
    QStringList compared;
    choicesort::exchangeSort(list, [&](const QString& later, const QString& earlier) {
        compared << earlier + later;
        return true;   // exchange every pair
    });
    // (0, 1) makes b a c, (0, 2) makes c a b, (1, 2) makes c b a.
    EXPECT_EQ(compared, QStringList({"ab", "bc", "ab"}));
    EXPECT_EQ(list, QStringList({"c", "b", "a"}));
}

}  // namespace
