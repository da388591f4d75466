/*
 * Checks the rules that match pieces with stock: loose comparison of keys, taking size texts apart
 * and building them, classifying a piece against stock sizes and remnants, and listing a grade's
 * remnants. ClassifyPiece takes many arguments, so the Model helper holds defaults for them and
 * each case changes a few. ClassifyPiece and ListRemnantsForKey also depend on the global
 * application state, which their tests reset before use.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app_state.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "test_support.h"

using testsupport::sjis;
using testsupport::writeFile;

namespace {

// Case, full or half width and spaces do not matter, and two texts that are both numbers compare
// by value, so "012" equals "12". An empty text equals "0". One trailing letter makes a text no
// number: "1.0" and "1.0t" differ.
TEST(SameKey, ComparesLooselyAndNumbersByValue)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"ss 400", "ＳＳ４００", true},
        {"1.0", "1", true},
        {"012", "12", true},
        {"ｶﾞ", "ガ", true},
        {"１２", "12.0", true},
        {"", "0", true},
        {"+", "-", true},
        {"", ".", true},
        {"\u3000SUS304 ", "sus304", true},
        {"SS400", "SS41", false},
        {"1.0", "1.0t", false},
        {"12", "12A", false},
        {"ガ", "カ", false},
        {"あ", "ア", false},  // hiragana is not made katakana
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameKey(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
        // Each pair is also tried the other way round, since the result must not depend on the
        // order.
        EXPECT_EQ(SameKey(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.same) << c.b << " / " << c.a;
    }
}

// The numbers are taken from inside the brackets, or from the whole text if there are none. A star
// before the bracket does not split, and a missing or unreadable number gives 0. Spaces inside a
// number are dropped: "1 219.5" gives 1219.5.
TEST(ParseSizePair, ReadsTheTwoNumbersOfASizeText)
{
    struct Case {
        const char* text;
        float x;
        float y;
    };
    const Case cases[] = {
        {"SS400[1219*2438]", 1219, 2438},
        {"軟鋼丸棒[5500]", 5500, 0},
        {"6*38", 6, 38},
        {"6", 6, 0},
        {"", 0, 0},
        {"鉄板", 0, 0},
        {"X[ 1 219.5*2 438]", 1219.5f, 2438},
        {"棒[&H10]", 16, 0},
        {"[1.5D1*2]", 15, 2},
        {"A*B[10*20]", 10, 20},  // a "*" in the stock name
        {"A*B[30]", 30, 0},
        {"PL[0.1*3]", 0.1f, 3},  // stored in single precision
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the zeros are written by the call and not left over.
        float x = -1, y = -1;
        ParseSizePair(QString::fromUtf8(c.text), x, y);
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
    }
}

// The type picks which of the three sizes are used: the first for plate, the second for bar, the
// first two joined by a star for pipe and flat bar, the third for section steel. An unknown type
// gives an empty text. The arguments carry spaces, one of them full width, to show that they are
// trimmed.
TEST(BuildSectionSizeText, JoinsTheSizesByStockType)
{
    struct Case {
        const char* type;
        const char* out;
    };
    const Case cases[] = {
        {"①板", "2.3"}, {"②棒", "25"}, {"③パイプ", "2.3*25"}, {"④帯板", "2.3*25"}, {"⑤型鋼", "H-100"},
        {"板", ""},     {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildSectionSizeText(QString::fromUtf8(c.type), " 2.3", "25 ", "\u3000H-100"), QString::fromUtf8(c.out))
            << c.type;
}

// Without a star the whole text is the left half and the right half is empty. Later stars stay in
// the right half.
TEST(StarHalves, SplitAtTheFirstStar)
{
    EXPECT_EQ(LeftOfStar("2.3*25"), "2.3");
    EXPECT_EQ(RightOfStar("2.3*25"), "25");
    EXPECT_EQ(LeftOfStar("9"), "9");
    EXPECT_EQ(RightOfStar("9"), "");
    EXPECT_EQ(LeftOfStar("*"), "");
    EXPECT_EQ(RightOfStar("a*b*c"), "b*c");
}

// Arguments of ClassifyPiece other than the piece, with defaults that a case changes.
struct Model {
    int16_t kind = 0;
    // 21 elements give usable entries 1 to 20; entry 0 is not filled by the cases.
    std::vector<QString> sizes = std::vector<QString>(21);
    std::vector<float> sizeX = std::vector<float>(21);
    std::vector<float> sizeY = std::vector<float>(21);
    float stockTrim = 0;
    // The remnant lists start with a filler element 0, so the first remnant added gets index 1.
    // The three lists must stay the same length.
    std::vector<float> remX{0};
    std::vector<float> remY{0};
    std::vector<QString> remSections{""};
    float remnantTrim = 0;
    QString direction = QString::fromUtf8("自由");
    float exX = 0;
    float exY = 0;

    // Fills the text and both numbers of entry j together, for example "S[1219*2438]" with 1219
    // and 2438. Returns the model itself, so a call can be followed by a field assignment that
    // changes the same object.
    Model& size(int j, float x, float y)
    {
        sizes[size_t(j)] = QString("S[%1*%2]").arg(x).arg(y);
        sizeX[size_t(j)] = x;
        sizeY[size_t(j)] = y;
        return *this;
    }
    Model& remnant(const QString& section, float x, float y)
    {
        remX.push_back(x);
        remY.push_back(y);
        remSections.push_back(section);
        return *this;
    }
    int16_t classify(float x, float y, const QString& section = "9")
    {
        // The kind of model reaches ClassifyPiece through the global state and not as an argument,
        // so it is set again before each call.
        appState().ModelKind = kind;
        // 99 is not among the expected classes, so a result that was never set fails the test.
        int16_t cls = 99;
        ClassifyPiece(cls, x, y, section, sizes, sizeX, sizeY, stockTrim, remX, remY, remSections, remnantTrim, 5,
                      direction, exX, exY);
        return cls;
    }
};

// The class is 1 for a piece within the exclusion size, 0 if it fits a stock size or a remnant, -1
// if there are candidates but none is large enough, and 2 if there are none. The trim comes off
// both sides: 1219*2438 less 10 leaves 1209*2428, and a piece of exactly that size still fits.
// Turning the piece is tried only when the direction is free.
TEST(ClassifyPiece, PlateRules)
{
    resetApplicationState();
    const QString fixed = QString::fromUtf8("固定");
    struct Case {
        const char* name;
        Model model;
        float x;
        float y;
        int16_t cls;
    };
    Model excl;
    excl.exX = 200;
    excl.exY = 300;
    Model exclFixed = excl;
    exclFixed.direction = fixed;
    Model trimmed;
    trimmed.size(3, 1219, 2438).stockTrim = 10;
    Model turnedFixed = trimmed;
    turnedFixed.direction = fixed;
    Model remnantOnly;
    // The section is given as a full-width digit and must still match the piece's "9". With a trim
    // of 5 the remnant takes pieces up to 795*595.
    remnantOnly.remnant(QString::fromUtf8("９"), 800, 600).remnantTrim = 5;
    Model otherSection;
    otherSection.remnant("12", 800, 600);
    Model small;
    small.size(20, 100, 100);

    const Case cases[] = {
        {"exclusion, free, turned", excl, 300, 200, 1},
        {"exclusion, fixed, turned", exclFixed, 300, 200, 2},
        {"exclusion exactly", exclFixed, 200, 300, 1},
        {"equal to the trimmed limit", trimmed, 1209, 2428, 0},
        {"just over the trimmed limit", trimmed, 1209.5f, 2428, -1},
        {"turned fits when free", trimmed, 2428, 1209, 0},
        {"turned does not fit when fixed", turnedFixed, 2428, 1209, -1},
        {"no sizes at all", Model{}, 10, 10, 2},
        {"remnant of the section fits", remnantOnly, 795, 595, 0},
        {"remnant of the section too small", remnantOnly, 796, 595, -1},
        {"remnant of another section", otherSection, 10, 10, 2},
        {"stock size too small", small, 101, 50, -1},
    };
    for (const Case& c : cases) {
        // classify is not const and the cases are, so each call works on a copy.
        Model m = c.model;
        EXPECT_EQ(m.classify(c.x, c.y), c.cls) << c.name;
    }
}

// For bars the length decides: 5500 less a trim of 10 takes a piece of 5490 but not 5491.
TEST(ClassifyPiece, BarRules)
{
    resetApplicationState();
    Model bars;
    bars.kind = 1;
    bars.direction = QString::fromUtf8("固定");
    bars.exX = 100;
    bars.exY = 0;
    bars.size(1, 5500, 0).stockTrim = 10;
    Model remnants = bars;
    // Clears just the texts; sizeX still holds 5500. That a piece of 2001 then fails shows that an
    // entry with a blank text is no candidate.
    remnants.sizes = std::vector<QString>(21);
    remnants.remnant("25", 2000, 0).remnantTrim = 0;

    struct Case {
        const char* name;
        Model model;
        float x;
        int16_t cls;
    };
    const Case cases[] = {
        {"within the exclusion length", bars, 100, 1},
        {"equal to the stock less trim", bars, 5490, 0},
        {"longer than the stock", bars, 5491, -1},
        {"remnant of the section", remnants, 2000, 0},
        {"remnant too short", remnants, 2001, -1},
    };
    for (const Case& c : cases) {
        Model m = c.model;
        EXPECT_EQ(m.classify(c.x, 0, "25"), c.cls) << c.name;
    }

    Model other = bars;
    other.kind = 2;
    // For model kind 2 the length is not tested: even 99999 gives 0.
    EXPECT_EQ(other.classify(99999, 0), 0);
}

// The arrays have different lengths, and the remnant has an X but no Y. The piece must still be
// found to fit the 100*100 stock size, without a read past the end of the shorter lists.
TEST(ClassifyPiece, ShortArraysAreReadAsFarAsTheyGo)
{
    resetApplicationState();
    std::vector<QString> sizes{"", "S[100*100]"};  // only entry 1
    std::vector<float> sx{0, 100}, sy{0, 100};
    std::vector<float> rx{0, 50}, ry{0};           // remnant Y missing
    std::vector<QString> rs{"", "9"};
    int16_t cls = 99;
    ClassifyPiece(cls, 90, 90, "9", sizes, sx, sy, 0, rx, ry, rs, 0, 0, "", 0, 0);
    EXPECT_EQ(cls, 0);
}

class ListRemnantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, as it would undo the paths set below.
        resetApplicationState();
        appState().DataPath = dir.path() + "/";
        appState().ProjectName = "P.ITA";
        ASSERT_TRUE(writeFile(dir.file("P.ITA/Zanzaiv3.DAT"), sjis("R1,SS400,9,800,600,2,\r\n"
                                                                   "R2,SUS304,9,500,500,1,\r\n"
                                                                   "R3,ｓｓ ４００,12,1000.5,0,0,\r\n")));
    }
    testsupport::TempDir dir;
};

// The grade is the part before "[" and is compared loosely, so R3 with its full-width grade is
// listed as well. A remnant appears once whatever its count, and element 0 of each list is a
// filler.
TEST_F(ListRemnantsTest, ListsTheRemnantsOfTheGrade)
{
    std::vector<float> x, y;
    std::vector<QString> s;
    ListRemnantsForKey(1, QString::fromUtf8("SS400[鉄板]"), x, y, s);
    EXPECT_EQ(x, (std::vector<float>{0, 800, 1000.5f}));
    EXPECT_EQ(y, (std::vector<float>{0, 600, 0}));
    EXPECT_EQ(s, (std::vector<QString>{"", "9", "12"}));

    // A stock kind without "[" is a grade alone.
    ListRemnantsForKey(1, "SUS304", x, y, s);
    EXPECT_EQ(s, (std::vector<QString>{"", "9"}));
}

TEST_F(ListRemnantsTest, NoCandidatesUnlessBothSwitchesAreOne)
{
    struct Case {
        int16_t option;
        int16_t use;
    };
    // A switch of -1 does not count as on; the value has to be 1.
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, -1}}) {
        appState().RemnantOption = c.option;
        // The lists start with two elements to show that old contents are cleared down to the
        // filler.
        std::vector<float> x{1, 2}, y{1, 2};
        std::vector<QString> s{"a", "b"};
        ListRemnantsForKey(c.use, "SS400[PL]", x, y, s);
        EXPECT_EQ(x.size(), 1u);
        EXPECT_EQ(y.size(), 1u);
        EXPECT_EQ(s, (std::vector<QString>{""}));
    }
    appState().RemnantOption = 1;
    appState().ProjectName = "NONE.ITA";  // no remnant file
    std::vector<float> x, y;
    std::vector<QString> s;
    ListRemnantsForKey(1, "SS400[PL]", x, y, s);
    EXPECT_EQ(x.size(), 1u);
}

}  // namespace
