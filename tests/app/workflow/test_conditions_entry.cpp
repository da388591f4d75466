/*
 * Tests the code behind the conditions form without opening the form: the choices it offers, its
 * number texts, the check, and the save and load. Tests that need an entry start from
 * plateEntry(), a complete plate entry built on the small tables below, and change a few fields of
 * it. ValidateConditions() returns the first problem or nothing, conditionsToSave() turns an entry
 * into the record to be stored, SaveConditions() writes the files and LoadConditionsEntry() builds
 * an entry from them again. All of it works on the folders and edition switches in appState(), so
 * the project has to be set before a path is used.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "app_state.h"
#include "comma_table_rows.h"
#include "conditions_entry.h"
#include "cut_list_file.h"
#include "file_limit.h"
#include "program_folder.h"
#include "stock_tables.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;
namespace cf = conditionsform;

namespace {

// The first two columns make the kind text, SS400 and 鉄板 giving SS400[鉄板]. The third column
// decides the model kind that is offered the row: ①板 goes to kind 0, while ②棒 and an empty cell go
// to kind 1.
const CommaTable StockTypes = commaTable(StockTypeTable::FieldCount, {
    {"SS400", "鉄板", "①板", "9", "", "70.65"},
    {"SS400", "丸棒", "②棒", "", "25", "3.85"},
    {"SS400", "鉄板", "①板", "12", "", "94.2"},  // the same key again: listed once
    {"SUS304", "鉄板", "①板", "3", "", "23.6"},
    {"SS400", "L", "", "", "", ""},              // no type: a bar kind
});

// A row becomes one entry such as 鉄板[1219*2438], and an empty last cell leaves a single number, as
// in 丸棒[5500]. The repeated last row stays an entry of its own, so a plate kind has three entries.
const CommaTable StockSizes = commaTable(StockSizeTable::FieldCount, {
    {"鉄板", "1219", "2438"},
    {"丸棒", "5500", ""},
    {"鉄 板", "1524", "3048"},  // matches 鉄板 loosely
    {"鉄板", "1219", "2438"},
});

// The grade is in small half-width letters on purpose: the plate kind SS400 and its full-width
// spelling must both find this row.
const CommaTable Remnants = commaTable(RemnantTable::FieldCount, {{"R1", "ss400", "9", "1000", "500", "1"}});

// Keeps order and duplicates, so comparing with the result checks both.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList l;
    for (const char* t : list)
        l << QString::fromUtf8(t);
    return l;
}

// GoogleTest builds a new fixture object for each test, so every test begins with its own program
// folder and P.ITA as its project.
class ConditionsEntryTest : public ::testing::Test {
protected:
    void SetUp() override { home.useProject("P.ITA"); }

    // A complete plate entry: stock kind SS400[鉄板] with its first size selected.
    ConditionsEntry plateEntry() const
    {
        ConditionsEntry e;
        // An index into cuttingKinds(): 0 is 板取り here, and -1 stands for nothing chosen.
        e.cuttingKind = 0;
        e.stockKind = QString::fromUtf8("SS400[鉄板]");
        // The sizes follow from the stock kind, so the kind has to be set before this line.
        e.sizeEntries = cf::stockSizeEntries(e.stockKind, 0, StockSizes);
        // One flag per entry of sizeEntries, in the same order. StockSizes yields three entries
        // for 鉄板, hence three flags.
        e.sizeSelected = {true, false, false};
        e.direction = QString::fromUtf8("自由");
        return e;
    }

    QString csvInfo() const { return appState().DataPath + "P.ITA/CSVInf.txt"; }
    QString conditionsFile() const { return appState().WorkFolder + "KANRIv3.DAT"; }

    testsupport::ProgramFolder home;
};

TEST_F(ConditionsEntryTest, ListsOfferWhatTheTablesHoldForTheModelsKind)
{
    EXPECT_EQ(cf::cuttingKinds(0), texts({"板取り"}));
    EXPECT_EQ(cf::cuttingKinds(1), texts({"棒取り", "棒取り（窓枠指定）"}));
    EXPECT_EQ(cf::stockKinds(0, StockTypes), texts({"SS400[鉄板]", "SUS304[鉄板]"}));
    // SS400[L] has an empty type cell and still appears, because a row without a type counts as a
    // bar kind.
    EXPECT_EQ(cf::stockKinds(1, StockTypes), texts({"SS400[丸棒]", "SS400[L]"}));

    // 鉄 板 is found in spite of its blank but keeps the spelling of its row. Unlike the stock
    // kinds, equal sizes are not merged.
    EXPECT_EQ(cf::stockSizeEntries(QString::fromUtf8("SS400[鉄板]"), 0, StockSizes),
              texts({"鉄板[1219*2438]", "鉄 板[1524*3048]", "鉄板[1219*2438]"}));
    EXPECT_EQ(cf::stockSizeEntries(QString::fromUtf8("SS400[丸棒]"), 1, StockSizes), texts({"丸棒[5500]"}));
    EXPECT_EQ(cf::stockSizeEntries("", 0, StockSizes), QStringList());
    // A kind cut off after its bracket has no shape to look for, so it gives an empty list, as no
    // kind does.
    EXPECT_EQ(cf::stockSizeEntries("A[", 0, StockSizes), QStringList());

    // The grade before the bracket is compared without regard to letter case or character width,
    // so ＳＳ４００ meets ss400.
    EXPECT_TRUE(cf::hasRemnants(QString::fromUtf8("ＳＳ４００[鉄板]"), Remnants));
    EXPECT_FALSE(cf::hasRemnants(QString::fromUtf8("SUS304[鉄板]"), Remnants));

    EXPECT_EQ(cf::trimLabels(0)[0], QString::fromUtf8("定板の縁取り寸法"));
    EXPECT_EQ(cf::trimLabels(1)[3], QString::fromUtf8("棒取り除外寸法"));
}

TEST_F(ConditionsEntryTest, EachStoredSizeSelectsOneEntryByExactText)
{
    const QStringList entries = texts({"A[1*2]", "B[3*4]", "A[1*2]", "A[1*2]", "C[5*6]"});
    // Element 0 is not a stored size; "a[1*2]" differs in case; "X" is no longer listed.
    const std::vector<QString> stored{"C[5*6]", "A[1*2]", "X", "a[1*2]", "A[1*2]", "C[5*6]"};
    // Each stored text uses up one entry. The first A[1*2] takes index 0, the second takes index
    // 2, and index 3 stays free because no third one is stored. X and a[1*2] take nothing, and the
    // C[5*6] at the end takes index 4.
    EXPECT_EQ(cf::storedSizeSelection(entries, stored), (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(ConditionsEntryTest, NumberBoxesShowAndReadTheirValues)
{
    struct Case {
        float value;
        const char* text;
        const char* aligned;
    };
    // The aligned text is ten characters wide with blanks in front: 2.5 has three characters and
    // so gets seven blanks. The values are exactly representable as float, so they can be compared
    // for equality after the way back through text.
    const Case cases[] = {
        {5, "5", "         5"},
        {2.5f, "2.5", "       2.5"},
        {0.5f, "0.5", "       0.5"},
        {0, "0", "         0"},
        {1234567, "1234567", "   1234567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf::numberText(c.value), c.text);
        EXPECT_EQ(cf::alignedNumber(cf::numberText(c.value)), c.aligned);
        EXPECT_EQ(cf::numberValue(c.aligned), c.value);
    }
    // The blanks at both ends go first, leaving twelve digits. The leading 1 and 2 are then
    // dropped to keep ten.
    EXPECT_EQ(cf::alignedNumber("  123456789012 "), "3456789012");  // longer: the last ten
    // Reading stops at the first character that does not belong to a number, and a text with no
    // digits reads as 0.
    EXPECT_EQ(cf::numberValue("12.5mm"), 12.5f);
    EXPECT_EQ(cf::numberValue("."), 0.0f);
    EXPECT_EQ(cf::numberValue(""), 0.0f);
    // Backspace arrives as a character too, so a box that refused it could not be corrected. The
    // message prints the code because a control character would be invisible.
    for (const char c : std::string("0129.\b"))
        EXPECT_TRUE(cf::numberBoxAccepts(QChar(c))) << int(c);
    for (const char c : std::string("-eE+a \x03\x16"))
        EXPECT_FALSE(cf::numberBoxAccepts(QChar(c))) << int(c);
}

TEST_F(ConditionsEntryTest, TheCheckReportsTheFirstGapWithTheCaptionAsTitle)
{
    writeFile(home.file("list.csv"), "x");
    QDir().mkpath(home.file("folder.csv"));
    // The order matters: the value is the index into the expected array below, where element 0 is
    // an empty place for Ok.
    enum class Want { Ok, NoCuttingKind, NoStockKind, NoSize, BadPath, NoFile };
    struct Case {
        const char* what;
        std::function<void(ConditionsEntry&)> change;
        Want want;
    };
    // Some cases leave two gaps at once to fix the order of the check: cutting kind before stock
    // kind, stock kind before size, size before CSV path. With cuttingKind -1 and no stock kind,
    // for example, the cutting kind is reported.
    const Case cases[] = {
        {"complete", [](ConditionsEntry&) {}, Want::Ok},
        {"no cutting kind", [](ConditionsEntry& e) { e.cuttingKind = -1; e.stockKind.clear(); }, Want::NoCuttingKind},
        {"no stock kind", [](ConditionsEntry& e) { e.stockKind.clear(); e.sizeSelected = {false, false, false}; }, Want::NoStockKind},
        {"no size", [](ConditionsEntry& e) { e.sizeSelected = {false, false, false}; }, Want::NoSize},
        {"remnants used: no stock needed",
         [](ConditionsEntry& e) { e.stockKind.clear(); e.sizeSelected.clear(); e.useRemnants = true; }, Want::Ok},
        {"empty path", [](ConditionsEntry& e) { e.csvRead = true; e.csvPathText = " \u3000"; }, Want::BadPath},
        {"path of no file", [&](ConditionsEntry& e) { e.csvRead = true; e.csvPathText = home.file("none.csv"); }, Want::NoFile},
        {"a pattern is no file", [&](ConditionsEntry& e) { e.csvRead = true; e.csvPathText = home.file("*.csv"); }, Want::NoFile},
        {"a folder is no file", [&](ConditionsEntry& e) { e.csvRead = true; e.csvPathText = home.file("folder.csv"); }, Want::NoFile},
        {"trimmed path of a file", [&](ConditionsEntry& e) { e.csvRead = true; e.csvPathText = " " + home.file("list.csv") + "\t"; }, Want::Ok},
        {"not read: not checked", [&](ConditionsEntry& e) { e.csvPathText = home.file("none.csv"); }, Want::Ok},
        {"size checked before path", [](ConditionsEntry& e) { e.sizeSelected = {}; e.csvRead = true; }, Want::NoSize},
        {"window frames: the hidden choice is not checked",
         [&](ConditionsEntry& e) { e.cuttingKind = 1; e.csvRead = true; e.csvPathText = ""; }, Want::Ok},
    };
    const QString caption = QString::fromUtf8("【作業管理データ】 <<工事A[M1]>> ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh entry per case, so the changes of one case do not reach the next.
        ConditionsEntry e = plateEntry();
        c.change(e);
        const std::optional<ConditionsProblem> p = ValidateConditions(e, caption);
        if (c.want == Want::Ok) {
            // The message is evaluated only when the expectation fails, which is when p holds a
            // problem, so reading p->text here is valid.
            EXPECT_FALSE(p.has_value()) << p->text.toStdString();
            continue;
        }
        // Must stop the test on failure, since the lines below read through p.
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->title, caption);
        struct Expected {
            const char* text;
            ConditionsControl control;
        };
        const Expected expected[] = {
            {},
            {"板取種類が未入力です", ConditionsControl::CuttingKind},
            {"定板種類が未入力です", ConditionsControl::StockKind},
            {"定板指定が未入力です", ConditionsControl::StockSizes},
            {"ﾌｧｲﾙ名またはドライブ名が不正です。", ConditionsControl::CsvPath},
            {"ＣＳＶファイルが存在しません", ConditionsControl::CsvPath},
        };
        EXPECT_EQ(p->text, QString::fromUtf8(expected[int(c.want)].text));
        EXPECT_EQ(p->control, expected[int(c.want)].control);
    }
    // Text CP932 cannot hold is refused in the box it was typed in, header items first (named
    // by their captions), the CSV path whether or not it is read.
    {
        ConditionsEntry e = plateEntry();
        // Leaves a second gap on purpose: the character in the header item has to be reported
        // before the missing cutting kind.
        e.cuttingKind = -1;
        e.headerTexts[2] = QString::fromUtf8("5〜8");
        e.csvPathText = QString::fromUtf8("/home/jürgen/list.csv");
        std::optional<ConditionsProblem> p = ValidateConditions(e, caption, {"a", "b", QString::fromUtf8(" 作業番号 ")});
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->text, QString::fromUtf8("作業番号に使用できない文字「〜」が含まれています！！！"));
        EXPECT_EQ(p->control, ConditionsControl::HeaderItem);
        EXPECT_EQ(p->headerItem, 2);
        // Without captions the item is named by its number counted from one, so index 2 becomes
        // 項目3. With captions the blanks around the caption are removed, as the message above
        // shows.
        EXPECT_EQ(ValidateConditions(e, caption)->text, QString::fromUtf8("項目3に使用できない文字「〜」が含まれています！！！"));
        e.headerTexts[2] = "5-8";
        e.cuttingKind = 0;
        // csvRead is still false here, yet the path is refused, because its text is stored even
        // when the file is not read.
        p = ValidateConditions(e, caption);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->text, QString::fromUtf8("ＣＳＶファイル名に使用できない文字「ü」が含まれています！！！"));
        EXPECT_EQ(p->control, ConditionsControl::CsvPath);
    }

    // Remnants count only with the remnant edition switch.
    appState().RemnantOption = 0;
    ConditionsEntry e = plateEntry();
    e.stockKind.clear();
    // The same choice excused a missing stock kind in the table above. With the switch at 0 it no
    // longer does.
    e.useRemnants = true;
    ASSERT_TRUE(ValidateConditions(e, caption).has_value());
    EXPECT_EQ(ValidateConditions(e, caption)->text, QString::fromUtf8("定板種類が未入力です"));
}

TEST_F(ConditionsEntryTest, ANewPlateModelIsSavedLineForLineAndReadBack)
{
    ConditionsEntry e = plateEntry();
    e.headerTexts = {"H1", "H2", "H3", "H4", "H5", "H6"};
    e.sizeSelected = {true, true, false};
    // Padded and plain texts are mixed: the file must hold bare numbers however they were typed.
    e.stockTrimText = cf::alignedNumber("5");
    e.pieceMarginText = "2.5";
    e.exclusionXText = "100";
    e.exclusionYText = "  50  ";
    e.remnantsAvailable = true;
    e.remnantTrimText = "3";
    ASSERT_FALSE(ValidateConditions(e, "c").has_value());
    ASSERT_TRUE(SaveConditions(e));

    QByteArray expected = "VER5\r\nH1\r\nH2\r\nH3\r\nH4\r\nH5\r\nH6\r\n 0 \r\n" + sjis("SS400[鉄板]\r\n")
        + sjis("鉄板[1219*2438]\r\n鉄 板[1524*3048]\r\n");
    for (int i = 3; i <= 20; ++i)
        expected += "\r\n";
    // Two numbers share a line, and the digits of the second start after fifteen characters: 2 +
    // 13 here, 4 + 11 in the line with 100 and 50.
    expected += " 5" + QByteArray(13, ' ') + "2.5 \r\n";
    expected += sjis("自由\r\n");
    expected += " 100" + QByteArray(11, ' ') + "50 \r\n";
    expected += " 1 \r\n 1 \r\n";  // the CSV and remnant blocks follow
    expected += " 0 \r\n\r\n";     // not read, no path
    expected += " 0 \r\n 3 \r\n";  // remnants not used, trim 3
    EXPECT_EQ(readFile(conditionsFile()), expected);
    // The CSV choice is also kept per project, in a file of its own that loading consults.
    EXPECT_EQ(readFile(csvInfo()), " 0 \r\n\r\n");

    ConditionsEntry loaded = LoadConditionsEntry(0, cf::stockKinds(0, StockTypes), StockSizes, Remnants);
    ConditionsEntry want = e;
    // These three were typed without full padding and come back ten wide. The remnant trim comes
    // back as plain 3, so it needs no change here.
    want.pieceMarginText = cf::alignedNumber("2.5");
    want.exclusionXText = cf::alignedNumber("100");
    want.exclusionYText = cf::alignedNumber("50");
    EXPECT_EQ(loaded, want);
}

TEST_F(ConditionsEntryTest, SavingTakesTwentySizesAndTheCsvChoiceOnlyWithAFile)
{
    writeFile(home.file("list.csv"), "x");
    ConditionsEntry e = plateEntry();
    e.sizeEntries.clear();
    for (int i = 1; i <= 25; ++i)
        e.sizeEntries << QStringLiteral("P[%1*1]").arg(i);
    e.sizeSelected.assign(25, true);
    e.sizeSelected[0] = false;
    CuttingConditions c = conditionsToSave(e);
    // Element 0 is not a size, so twenty sizes make 21 elements. Of the 25 entries the first is
    // not selected: 2 to 21 are stored and 22 to 25 are left out.
    ASSERT_EQ(c.StockSizes.size(), 21u);
    EXPECT_EQ(c.StockSizes[1], "P[2*1]");
    EXPECT_EQ(c.StockSizes[20], "P[21*1]");

    struct Case {
        const char* what;
        int cuttingKind;
        bool read;
        QString path;
        int16_t choice;
        QString savedPath;
    };
    const QString file = home.file("list.csv");
    // For cutting kind 0 the path is kept only if it names an existing file, and without one the
    // choice falls back to 0. Cutting kind 1 stores both fields as they are, even for a missing
    // file.
    const Case cases[] = {
        {"read, file found", 0, true, " " + file + " ", 1, file},
        {"not read, file found: path kept", 0, false, file, 0, file},
        {"file missing: saved empty", 0, true, home.file("none.csv"), 0, ""},
        {"a pattern is taken literally", 0, true, home.file("*.csv"), 0, ""},
        {"window frames keep the hidden choice", 1, true, home.file("none.csv"), 1, home.file("none.csv")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ConditionsEntry x = plateEntry();
        x.cuttingKind = k.cuttingKind;
        x.csvRead = k.read;
        x.csvPathText = k.path;
        const CuttingConditions s = conditionsToSave(x);
        EXPECT_EQ(s.CsvReadChoice, k.choice);
        EXPECT_EQ(s.CsvPath, k.savedPath);
    }

    appState().RemnantOption = 0;
    appState().CsvModelOption = 0;
    e.useRemnants = true;
    e.remnantTrimText = "4";
    e.csvRead = true;
    e.csvPathText = file;
    // With both edition switches at 0 the remnant and CSV fields are stored as 0 or empty,
    // although the entry sets all of them and the file exists.
    c = conditionsToSave(e);
    EXPECT_EQ(c.RemnantUse, 0);
    EXPECT_EQ(c.RemnantTrim, 0.0f);
    EXPECT_EQ(c.CsvReadChoice, 0);
    EXPECT_EQ(c.CsvPath, "");
}

TEST_F(ConditionsEntryTest, LoadingFollowsTheProjectSettingUnlessAListExists)
{
    writeFile(csvInfo(), " 1 \r\n/data/m.csv\r\n");
    struct Case {
        const char* what;
        int16_t modelKind;
        int16_t cuttingKind;
        const char* existing;  // cut list present in WORK/, or nullptr
        bool read;
    };
    // An existing list turns reading off, but the path stays. Which list counts depends on the
    // cutting kind: a frame model ignores the pieces file and looks for the frames file.
    const Case cases[] = {
        {"no list", 0, 0, nullptr, true},
        {"plate list", 0, 0, cutlistfile::PiecesName, false},
        {"bar list", 1, 0, cutlistfile::PiecesName, false},
        {"frame model looks at the frames", 1, 1, cutlistfile::PiecesName, true},
        {"frame list", 1, 1, cutlistfile::FramesName, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The list written by the case before would otherwise still be there and switch reading
        // off.
        QDir(appState().WorkFolder).removeRecursively();
        QDir().mkpath(appState().WorkFolder);
        CuttingConditions c;
        c.CuttingKind = k.cuttingKind;
        c.StockKind = QString::fromUtf8("SUS304[鉄板]");  // no remnants of its grade
        c.Direction = QString::fromUtf8("固定");
        c.RemnantUse = 1;
        // The 1 makes this call write c, so that the load below finds it.
        ReadWriteCuttingConditions(1, c);
        if (k.existing)
            writeFile(appState().WorkFolder + k.existing, cutlistfile::encode(0, {}));

        const ConditionsEntry e =
            LoadConditionsEntry(k.modelKind, cf::stockKinds(k.modelKind, StockTypes), StockSizes, Remnants);
        EXPECT_EQ(e.csvRead, k.read);
        EXPECT_EQ(e.csvPathText, "/data/m.csv");
        EXPECT_EQ(e.cuttingKind, k.cuttingKind);
        // The stored use of remnants is 1, but the table has none for SUS304, so loading drops it.
        EXPECT_FALSE(e.useRemnants);
        EXPECT_EQ(e.direction, QString::fromUtf8("固定"));
        // A stored kind missing from the list offered is not taken over, and a bar model offers no
        // SUS304[鉄板].
        EXPECT_EQ(e.stockKind, k.modelKind == 0 ? QString::fromUtf8("SUS304[鉄板]") : QString());
    }
}

TEST_F(ConditionsEntryTest, AFailedSaveSaysWhyAndKeepsTheOldFile)
{
    ASSERT_TRUE(SaveConditions(plateEntry()));
    const QByteArray before = readFile(conditionsFile());
    ConditionsEntry e = plateEntry();
    e.headerTexts[0] = "changed";
    QString error;
    // Starts as true so that false can only come from the call.
    bool saved = true;
    {
        // Fifty bytes are fewer than the file needs, so the write fails partway. The block ends
        // the limit before the results are examined.
        FileSizeLimit limit(50);
        saved = SaveConditions(e, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(conditionsFile()), before);
}

}  // namespace
