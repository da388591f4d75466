#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>
#include <sys/resource.h>

#include "marlo_cut_csv.h"
#include "test_support.h"

using testsupport::sjis;

namespace marlocsv {
void PrintTo(const Record& r, std::ostream* os)
{
    *os << '{' << r.mark.toStdString() << ", " << r.thickness << ", " << r.x << ", " << r.y << ", " << r.count << '}';
}
}  // namespace marlocsv

namespace {

// The largest resident size the process has had so far, in bytes.
long long peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (long long)usage.ru_maxrss * 1024;
}

QStringList itemsOf(const char* utf8)
{
    QStringList out;
    for (const QString& item : marlocsv::items(QString::fromUtf8(utf8)))
        out << item;
    return out;
}

TEST(MarloCutCsv, ItemsEndAtCommasAndLineEndsWhateverTheLines)
{
    struct Case { const char* text; QStringList items; };
    const Case cases[] = {
        {"a,b,c\r\nd,e", {"a", "b", "c", "d", "e"}},
        {"\"Q,7\",3.2\n", {"Q,7", "3.2"}},
        {"  a  ,\tb\t,c", {"a", "b", "c"}},            // blanks around an item go
        {"a,,b", {"a", "", "b"}},                       // an empty item between two commas
        {"a,\r\nb", {"a", "b"}},                        // a comma ending a line opens no item
        {"a\r\n\r\n\r\nb\rc\n", {"a", "b", "c"}},       // empty lines give nothing; CR, LF alone end lines
        {"\"x\"yz,w", {"x", "w"}},                      // after the closing quote up to the comma is dropped
        {"\"  a \",b", {"  a ", "b"}},                  // quoted blanks stay
        {"\"open,rest", {"open,rest"}},                 // no closing quote: the rest of the file
        {"品番,板厚", {"品番", "板厚"}},
        {"", {}},
        {" \r\n ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemsOf(c.text), c.items) << c.text;
}

TEST(MarloCutCsv, EveryFiveItemsMakeARecordTakenWhenSizesAndCountArePositive)
{
    // The fixture of the import: a title line, records across a line end, a record with Y 0.
    const QByteArray file = sjis("品番,板厚,幅,長さ,数量\r\n"
                                 "P-10,6,300,150,4\r\n"
                                 "\"Q,7\",3.2,1219.5,600,2\r\n"
                                 "R8,9,250,0,1\r\n"
                                 "S9,0.25,40,30,1,T10,16,500,400\r\n"
                                 "12\r\n");
    const marlocsv::Contents c = marlocsv::read(file);
    using R = marlocsv::Record;
    EXPECT_EQ(c.taken, (std::vector<R>{{"P-10", 6, 300, 150, 4},
                                       {"Q,7", 3.2f, 1219.5f, 600, 2},
                                       {"S9", 0.25f, 40, 30, 1},
                                       {"T10", 16, 500, 400, 12}}));
    EXPECT_EQ(c.records, 6);
    EXPECT_EQ(c.leftoverItems, 0);
}

TEST(MarloCutCsv, NumberItemsAndTheirLimits)
{
    struct Case { const char* line; marlocsv::Record expected; bool taken; };
    const Case cases[] = {
        {"A,0,10,20,1", {"A", 0, 10, 20, 1}, true},                    // thickness 0 is taken
        {" ,1,10,20,1", {"", 1, 10, 20, 1}, true},                     // so is an empty mark
        {"A,x,10,20,1", {"A", 0, 10, 20, 1}, true},                    // not a number: 0
        {"A,2,12mm,20,1", {"A", 2, 12, 20, 1}, true},                  // the leading number
        {"A,2,10,20,2.5", {"A", 2, 10, 20, 2}, true},                  // count rounded half to even
        {"A,2,10,20,3.5", {"A", 2, 10, 20, 4}, true},
        {"A,2,10,20,40000", {"A", 2, 10, 20, 40000}, true},            // 32-bit count
        {"A,2,10,20,3000000000", {"A", 2, 10, 20, 0}, false},          // beyond 32 bits: 0
        {"A,2,1E39,20,1", {"A", 2, 0, 20, 1}, false},                  // beyond a single: 0
        {"A,1E39,10,20,1", {"A", 0, 10, 20, 1}, true},
        {"A,2,-10,20,1", {"A", 2, -10, 20, 1}, false},
        {"A,2,10,20,0", {"A", 2, 10, 20, 0}, false},
        {"A,2,10,20,-1", {"A", 2, 10, 20, -1}, false},
    };
    for (const Case& c : cases) {
        const marlocsv::Contents got = marlocsv::read(sjis(c.line));
        EXPECT_EQ(got.records, 1) << c.line;
        ASSERT_EQ(got.taken.size(), c.taken ? 1u : 0u) << c.line;
        if (c.taken) {
            EXPECT_EQ(got.taken[0], c.expected) << c.line;
        }
    }
}

TEST(MarloCutCsv, ATrailingRecordOfFewerThanFiveItemsIsNotTaken)
{
    // The items of the last record would otherwise keep the values of the record before and
    // make a piece the file does not hold.
    const marlocsv::Contents c = marlocsv::read("A,1,10,20,3\r\nB,2,30,40\r\n");
    ASSERT_EQ(c.taken.size(), 1u);
    EXPECT_EQ(c.taken[0].mark, "A");
    EXPECT_EQ(c.records, 1);
    EXPECT_EQ(c.leftoverItems, 4);
}

TEST(MarloCutCsv, AHugeFileCostsLittleMoreThanItsText)
{
    // A wrong file of millions of short items (none taken: Y is 0) is read item by item: the
    // memory stays within a few times the file's size, where one string per item of the whole
    // file took sixteen times its size and a file of a few gigabytes exhausted the machine.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine, which hides the measure";
#endif
    const QByteArray file = QByteArray("PIECE-0001,12,300,0,1\r\n").repeated(1000000);
    const long long before = peakBytes();
    const marlocsv::Contents c = marlocsv::read(file);
    const long long grown = peakBytes() - before;
    EXPECT_EQ(c.records, 1000000);
    EXPECT_TRUE(c.taken.empty());
    EXPECT_LT(grown, 6 * file.size()) << grown / 1000000 << " MB for a file of " << file.size() / 1000000 << " MB";
}

}  // namespace
