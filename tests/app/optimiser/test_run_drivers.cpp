// The run drivers end to end: fixture model folders made by the project's own writers are run
// without any window, and every result file is compared byte for byte with what the patterns
// worked out by hand give.
#include "app_state.h"
#include "atomic_file.h"
#include "comma_table_rows.h"
#include "cp932.h"
#include "cut_list_file.h"
#include "file_limit.h"
#include "cutting_conditions_file.h"
#include "layout_file.h"
#include "model_title_file.h"
#include "program_folder.h"
#include "recording_optimiser_observer.h"
#include "result_param_file.h"
#include "result_piece_file.h"
#include "run_drivers.h"
#include "stock_tables.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

using testsupport::readFile;

namespace {

using Rows = std::vector<std::vector<QString>>;

CutPieceRecord piece(const QString& mark, const QString& section, int16_t shape, float X, float Y, int16_t count,
                     int16_t fitClass, int16_t row)
{
    CutPieceRecord r;
    r.setMark(mark);
    r.setSectionSizeText(section);
    r.Shape = shape;
    r.X = X;
    r.Y = Y;
    r.Count = count;
    r.FitClass = fitClass;
    r.RowNumber = row;
    return r;
}

// A pattern of pass 0 with the plan (1, 1, 1, 1, 1), the first plan tried: every fixture is
// made so that it is accepted and never replaced.
LayoutRecord pattern(int16_t remnantPass, float yield, int16_t stockIndex, int16_t repeat,
                     const std::vector<int16_t>& codes)
{
    LayoutRecord r;
    for (auto& stage : r.StripPlan)
        stage[0] = 1;
    r.Yield[0] = yield;
    r.StockIndex = stockIndex;
    r.RepeatCount = repeat;
    r.Placement[0][0] = int16_t(codes.size());
    for (size_t c = 0; c < codes.size(); ++c)
        r.Placement[c + 1][0] = codes[c];
    r.RemnantPass = remnantPass;
    return r;
}

QByteArray layoutBytes(const std::vector<LayoutRecord>& records, const std::vector<int16_t>& usedPerEntry)
{
    LayoutFileWriter w;
    LayoutHeader h;
    for (const LayoutRecord& r : records) {
        w.append(r);
        h.SheetTotal = int16_t(h.SheetTotal + r.RepeatCount);
    }
    h.LayoutCount = int16_t(records.size());
    h.SheetsUsed = {0};
    h.SheetsUsed.insert(h.SheetsUsed.end(), usedPerEntry.begin(), usedPerEntry.end());
    w.setHeader(h);
    return w.bytes();
}

QByteArray pieceBytes(const std::vector<CutPieceRecord>& records)
{
    std::vector<CutPieceRecord> indexed(1);
    indexed.insert(indexed.end(), records.begin(), records.end());
    return resultpiecefile::encode(int16_t(records.size()), indexed);
}

QByteArray listBytes(const std::vector<CutPieceRecord>& records)
{
    std::vector<CutPieceRecord> indexed(1);
    indexed.insert(indexed.end(), records.begin(), records.end());
    return cutlistfile::encode(int16_t(records.size()), indexed);
}

QByteArray lines(const QStringList& text)
{
    return QByteArray::fromStdString(cp932::encode(text.join("\r\n") + "\r\n").bytes);
}

class RunDrivers : public ::testing::Test {
protected:
    void SetUp() override { home.useProject("P.ITA", "M.MDL"); }
    QString model() const { return home.path() + "/DATA/P.ITA/M.MDL/"; }
    QString work() const { return appState().WorkFolder; }

    void stockTypes(const Rows& rows)
    {
        CommaTable t = commaTable(StockTypeTable::FieldCount, rows);
        ReadWriteStockTypes(1, t);
    }
    void remnants(const Rows& rows)
    {
        CommaTable t = commaTable(RemnantTable::FieldCount, rows);
        ReadWriteRemnants(1, t);
    }
    void cutList(const std::vector<CutPieceRecord>& records)
    {
        std::vector<CutPieceRecord> indexed(1);
        indexed.insert(indexed.end(), records.begin(), records.end());
        int16_t n = int16_t(records.size());
        ReadWriteCutList(1, n, indexed);
    }

    // Runs the driver of the model kind without any window.
    bool run(int16_t modelKind, const CuttingConditions& conditions)
    {
        appState().ModelKind = modelKind;
        SectionRunContext context;
        context.conditions = conditions;
        context.observer = &observer;
        context.threads = 3;
        return modelKind == 0 ? CntxVOKTxEXEC1(context) : CntxVOKTxEXEC2(context);
    }

    std::map<QString, QByteArray> modelFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(model()).entryList(QDir::Files, QDir::Name))
            files[name] = readFile(model() + name);
        return files;
    }

    void expectFiles(const std::map<QString, QByteArray>& expected)
    {
        const auto files = modelFiles();
        for (const auto& [name, bytes] : expected) {
            ASSERT_TRUE(files.count(name)) << name.toStdString();
            EXPECT_TRUE(files.at(name) == bytes) << name.toStdString() << "\n"
                                                 << cp932::decode(files.at(name).left(2000).toStdString()).toStdString();
        }
        for (const auto& [name, bytes] : files)
            EXPECT_TRUE(expected.count(name)) << "unexpected " << name.toStdString();
    }

    // The cut list a run wrote back: the FitClass of each record, the same in WORK/ and in the
    // model folder.
    void expectClassifiedList(const std::vector<int16_t>& fitClasses)
    {
        std::vector<CutPieceRecord> records;
        int16_t k = 0;
        ReadWriteCutList(0, k, records);
        ASSERT_EQ(size_t(k), fitClasses.size());
        for (int r = 1; r <= k; ++r)
            EXPECT_EQ(records[size_t(r)].FitClass, fitClasses[size_t(r - 1)]);
        EXPECT_EQ(readFile(model() + "KIRIxITAv3.DAT"), readFile(work() + "KIRIxITAv3.DAT"));
    }

    testsupport::ProgramFolder home;
    RecordingOptimiserObserver observer;
};

// ---------------------------------------------------------------------------------------------

TEST_F(RunDrivers, PlateModelWithRemnantAndStandardSections)
{
    stockTypes({{"SS400", "鋼板", "①板", "9", "", "70.65"},
                {"SS400", "鋼板", "①板", "12", "", "94.2"},
                {"SUS304", "ステンレス板", "①板", "9", "", "71.37"}});
    // Z2 is another grade, Z3 a size no piece has; Z4's grade differs only in case.
    remnants({{"Z1", "SS400", "9", "500", "400", "2"},
              {"Z2", "SUS304", "9", "1000", "1000", "5"},
              {"Z3", "SS400", "16", "800", "800", "1"},
              {"Z4", "ss400", "9", "300", "200", "1"}});
    const QByteArray registered = readFile(home.path() + "/DATA/P.ITA/Zanzaiv3.DAT");
    // Slot 3 is empty: it is dropped, the others keep their row numbers.
    cutList({piece("A", "9", 1, 500, 400, 6, 9, 1), piece("B", "9", 1, 300, 200, 1, 9, 2),
             piece("", "9", 1, 10, 10, 1, 9, 3), piece("C", "12", 1, 1000, 800, 2, 9, 4),
             piece("D", "9", 1, 50, 50, 1, 9, 5), piece("E", "9", 1, 3000, 3000, 1, 9, 6),
             piece("F", "25", 1, 100, 100, 1, 9, 7)});
    CuttingConditions c;
    c.StockKind = "SS400[鋼板]";
    c.StockSizes[1] = "SS400[1000*800]";
    c.Direction = "固定";
    c.ExclusionX = 60;
    c.ExclusionY = 60;
    c.RemnantUse = 1;

    ASSERT_TRUE(run(0, c));
    EXPECT_TRUE(observer.warnings.isEmpty()) << observer.warnings.join("\n").toStdString();

    // Classified: cut, cut, cut, within the exclusion size, too large, cut (no section of 25).
    const std::vector<CutPieceRecord> classified = {
        piece("A", "9", 1, 500, 400, 6, 0, 1),  piece("B", "9", 1, 300, 200, 1, 0, 2),
        piece("C", "12", 1, 1000, 800, 2, 0, 4), piece("D", "9", 1, 50, 50, 1, 1, 5),
        piece("E", "9", 1, 3000, 3000, 1, 2, 6), piece("F", "25", 1, 100, 100, 1, 0, 7)};
    EXPECT_EQ(readFile(work() + "KIRIxITAv3.DAT"), listBytes(classified));

    expectFiles({
        {"KIRIxITAv3.DAT", listBytes(classified)},
        // Remnant section 9: A fills Z1, whose 2 sheets are used up; A no longer fits Z4 and is
        // withdrawn (4 left for the standard pass); B fills Z4. The piece file keeps A's
        // required 6.
        {"METDxN1.OUT", pieceBytes({classified[0], classified[1]})},
        {"METSxN1.OUT", layoutBytes({pattern(1, 100, 1, 2, {1, 0, 0, 0, 0, 0}),
                                     pattern(1, 100, 2, 1, {2, 0, 0, 0, 0, 0})},
                                    {2, 1})},
        // Standard section 9: the 4 A left fill one 1000 by 800 sheet in two strips.
        {"METDxN2.OUT", pieceBytes({classified[0]})},
        {"METSxN2.OUT", layoutBytes({pattern(0, 100, 1, 1, {1, 1, 0, 1, 1, 0, 0, 0, 0})}, {1})},
        // Standard section 12: C fills a sheet, twice.
        {"METDxN3.OUT", pieceBytes({classified[2]})},
        {"METSxN3.OUT", layoutBytes({pattern(0, 100, 1, 2, {1, 0, 0, 0, 0, 0})}, {2})},
        {"METDxPRM.OUT", lines({" 3 ", "9", " 70.65 ", "9", " 70.65 ", "12", " 94.2 ",
                                " 2 ", " 500 ", " 400 ", " 2 ", "Z1[500*400]", " 300 ", " 200 ", " 1 ", "Z4[300*200]",
                                " 1 ", " 1000 ", " 800 ", " 32767 ", "SS400[1000*800]",
                                " 1 ", " 1000 ", " 800 ", " 32767 ", "SS400[1000*800]",
                                " 6 ", " 0 ", " 0 ", " 0 ", " 1 ", " 1 ", " 1 "})},
    });
    // The registration is never changed.
    EXPECT_EQ(readFile(home.path() + "/DATA/P.ITA/Zanzaiv3.DAT"), registered);
    EXPECT_TRUE(observer.progressTexts.contains("残材チェック中．．．"));
    EXPECT_FALSE(observer.progressShown);
}

TEST_F(RunDrivers, BarModelWhosePatternsRepeat)
{
    stockTypes({{"SS400", "丸鋼", "②棒", "", "25", "3.85"}, {"SS400", "丸鋼", "②棒", "", "32", "6.31"}});
    cutList({piece("P1", "25", 0, 2000, 0, 10, 0, 1), piece("P2", "25", 0, 1500, 0, 3, 0, 2)});
    // Files of an earlier run, of section 2 (taken up again, without pieces) and of section 3
    // (beyond this run): none is left.
    for (const char* name : {"METSxN2.OUT", "METDxN2.OUT", "METHxN2.OUT", "METSxN3.OUT"})
        testsupport::writeFile(model() + name, QByteArray(100, '\x11'));
    CuttingConditions c;
    c.StockKind = "SS400[丸鋼]";
    c.StockSizes[1] = "丸鋼[5500]";
    c.StockSizes[2] = "丸鋼[6000]";
    c.Direction = "自由";   // bars never turn

    ASSERT_TRUE(run(1, c));
    EXPECT_TRUE(observer.warnings.isEmpty());
    const std::vector<CutPieceRecord> classified = {piece("P1", "25", 0, 2000, 0, 10, 0, 1),
                                                    piece("P2", "25", 0, 1500, 0, 3, 0, 2)};
    // 2000, 2000, 1500 fill a 5500 bar: 3 bars (P2 runs out), 4 P1 left; three P1 fill a 6000
    // bar once; the last P1 is best on a 5500 bar.
    expectFiles({
        {"KIRIxITAv3.DAT", listBytes(classified)},
        {"METDxN1.OUT", pieceBytes(classified)},
        {"METSxN1.OUT", layoutBytes({pattern(0, 100, 1, 3, {1, 1, 2, 0, 0, 0, 0, 0}),
                                     pattern(0, 100, 2, 1, {1, 1, 1, 0, 0, 0, 0, 0}),
                                     pattern(0, 2000.0f / 5500.0f * 100.0f, 1, 1, {1, 0, 0, 0, 0, 0})},
                                    {4, 1})},
        {"METDxPRM.OUT", lines({" 2 ", "25", " 3.85 ", "32", " 6.31 ",
                                " 2 ", " 5500 ", " 0 ", " 32767 ", "丸鋼[5500]", " 6000 ", " 0 ", " 32767 ", "丸鋼[6000]",
                                " 2 ", " 5500 ", " 0 ", " 32767 ", "丸鋼[5500]", " 6000 ", " 0 ", " 32767 ", "丸鋼[6000]",
                                " 2 ", " 0 ", " 0 "})},
    });
}

TEST_F(RunDrivers, BarModelCutFromRemnantsFirst)
{
    stockTypes({{"SS400", "丸鋼", "②棒", "", "25", "3.85"}});
    // Bar remnants: Y reads as 0, so the label holds the length only, as registered.
    remnants({{"R1", "SS400", "25", "3000", "0", "2"}, {"R2", "SS400", "25", "1200.50", "", "1"}});
    cutList({piece("P1", "25", 0, 1400, 0, 5, 9, 1)});
    appState().RemnantOption = 1;
    CuttingConditions c;
    c.StockKind = "SS400[丸鋼]";
    c.StockSizes[1] = "丸鋼[5000]";
    c.RemnantUse = 1;

    ASSERT_TRUE(run(1, c));
    EXPECT_TRUE(observer.warnings.isEmpty());
    const std::vector<CutPieceRecord> classified = {piece("P1", "25", 0, 1400, 0, 5, 0, 1)};
    // Two pieces on R1, on both of its bars (capped by the bars on hand); the last piece fits
    // no remnant left and goes to the standard pass.
    expectFiles({
        {"KIRIxITAv3.DAT", listBytes(classified)},
        {"METDxN1.OUT", pieceBytes(classified)},
        {"METSxN1.OUT", layoutBytes({pattern(1, 2800.0f / 3000.0f * 100.0f, 1, 2, {1, 1, 0, 0, 0, 0, 0})}, {2, 0})},
        {"METDxN2.OUT", pieceBytes(classified)},
        {"METSxN2.OUT", layoutBytes({pattern(0, 1400.0f / 5000.0f * 100.0f, 1, 1, {1, 0, 0, 0, 0, 0})}, {1})},
        {"METDxPRM.OUT", lines({" 2 ", "25", " 3.85 ", "25", " 3.85 ",
                                " 2 ", " 3000 ", " 0 ", " 2 ", "R1[3000]", " 1200.5 ", " 0 ", " 1 ", "R2[1200.50]",
                                " 1 ", " 5000 ", " 0 ", " 32767 ", "丸鋼[5000]",
                                " 1 ", " 0 "})},
    });
}

TEST_F(RunDrivers, PiecesThatFitNoSheetOnceTheMarginIsAdded)
{
    stockTypes({{"SS400", "鋼板", "①板", "9", "", "70.65"}});
    cutList({piece("S", "9", 1, 50, 50, 1, 0, 1), piece("L", "9", 1, 998, 100, 2, 0, 2)});
    testsupport::writeFile(model() + "METSxN1.OUT", QByteArray(100, '\x11'));
    CuttingConditions c;
    c.StockKind = "SS400[鋼板]";
    c.StockSizes[1] = "SS400[1000*1000]";
    c.PieceMargin = 5;
    c.Direction = "自由";

    // Nothing is cut: the pass says so for its section, the run for the model, and no result
    // file is left (the earlier layout file included).
    EXPECT_FALSE(run(0, c));
    EXPECT_EQ(observer.warnings,
              (QStringList{"板取り 実行エラー: 定板と切り板があいません。",
                           "板取り実行失敗: 定板種類「SS400[鋼板]」の部材を１つも切断できなかったため、計算結果はありません。\n"
                           "部材の断面サイズに合う定板がないか、定板に割り付けられる部材がありません。"}));
    expectFiles({
        {"KIRIxITAv3.DAT", listBytes({piece("S", "9", 1, 50, 50, 1, 0, 1), piece("L", "9", 1, 998, 100, 2, 0, 2)})},
    });

    // In a batch the boxes are not shown; the files are the same.
    observer.warnings.clear();
    appState().BatchRunning = -1;
    EXPECT_FALSE(run(0, c));
    EXPECT_TRUE(observer.warnings.isEmpty());
    EXPECT_EQ(modelFiles().size(), 1u);
}

TEST_F(RunDrivers, CodeLimitEndsThePassButNotTheRun)
{
    stockTypes({{"SS400", "鋼板", "①板", "12", "", "94.2"},
                {"SS400", "鋼板", "①板", "9", "", "70.65"},
                {"SS400", "鋼板", "①板", "16", "", "125.6"}});
    // A tall head and tiny pieces in columns beside it: far more than 3000 codes on one sheet.
    cutList({piece("Tiny", "9", 1, 4, 4, 30000, 0, 1), piece("Tall", "9", 1, 4, 990, 1, 0, 2),
             piece("Other", "12", 1, 1000, 1000, 3, 0, 3)});
    for (const char* name : {"METSxN3.OUT", "METDxN3.OUT", "METHxN3.OUT"})
        testsupport::writeFile(model() + name, QByteArray(100, '\x11'));
    CuttingConditions c;
    c.StockKind = "SS400[鋼板]";
    c.StockSizes[1] = "SS400[1000*1000]";
    c.Direction = "固定";

    ASSERT_TRUE(run(0, c));
    EXPECT_EQ(observer.warnings, QStringList{"板取り実行失敗: 一枚の定板から切り取れる板枚数が限度（３０００）を超えました。"});
    const std::vector<CutPieceRecord> classified = {piece("Tiny", "9", 1, 4, 4, 30000, 0, 1),
                                                    piece("Tall", "9", 1, 4, 990, 1, 0, 2),
                                                    piece("Other", "12", 1, 1000, 1000, 3, 0, 3)};
    // Section 1 cuts Other; section 2 keeps its piece file and a layout file of a zero header;
    // the files section 3 had from an earlier run are gone; all three sections are listed.
    expectFiles({
        {"KIRIxITAv3.DAT", listBytes(classified)},
        {"METDxN1.OUT", pieceBytes({classified[2]})},
        {"METSxN1.OUT", layoutBytes({pattern(0, 100, 1, 3, {1, 0, 0, 0, 0, 0})}, {3})},
        {"METDxN2.OUT", pieceBytes({classified[1], classified[0]})},
        {"METSxN2.OUT", QByteArray(kLayoutRecordSize, '\0')},
        {"METDxPRM.OUT", lines({" 3 ", "12", " 94.2 ", "9", " 70.65 ", "16", " 125.6 ",
                                " 1 ", " 1000 ", " 1000 ", " 32767 ", "SS400[1000*1000]",
                                " 1 ", " 1000 ", " 1000 ", " 32767 ", "SS400[1000*1000]",
                                " 1 ", " 1000 ", " 1000 ", " 32767 ", "SS400[1000*1000]",
                                " 3 ", " 30000 ", " 1 ", " 0 "})},
    });
}

TEST_F(RunDrivers, CodeLimitAfterWrittenPatternsKeepsThemInTheLayoutAndTheRemainingCounts)
{
    stockTypes({{"SS400", "鋼板", "①板", "9", "", "70.65"}});
    // Two whole sheets are cut first; the next sheet passes the code limit.
    cutList({piece("Whole", "9", 1, 1000, 1000, 2, 0, 1), piece("Tiny", "9", 1, 4, 4, 30000, 0, 2),
             piece("Tall", "9", 1, 4, 990, 1, 0, 3)});
    CuttingConditions c;
    c.StockKind = "SS400[鋼板]";
    c.StockSizes[1] = "SS400[1000*1000]";
    c.Direction = "固定";

    ASSERT_TRUE(run(0, c));
    EXPECT_EQ(observer.warnings, QStringList{"板取り実行失敗: 一枚の定板から切り取れる板枚数が限度（３０００）を超えました。"});
    LayoutFile f;
    f.parse(readFile(model() + "METSxN1.OUT"), 10000);
    EXPECT_EQ(f.header.LayoutCount, 1);
    EXPECT_EQ(f.header.SheetTotal, 2);
    EXPECT_EQ(f.header.SheetsUsed, (std::vector<int16_t>{0, 2}));
    ASSERT_EQ(f.records.size(), 1u);
    EXPECT_EQ(f.records[0].RepeatCount, 2);
    // The whole sheets are cut: nothing of them remains; the rest does.
    EXPECT_EQ(readFile(model() + "METDxPRM.OUT"),
              lines({" 1 ", "9", " 70.65 ", " 1 ", " 1000 ", " 1000 ", " 32767 ", "SS400[1000*1000]",
                     " 3 ", " 0 ", " 30000 ", " 1 "}));
}

TEST_F(RunDrivers, SectionTablesOfEdgeModels)
{
    struct Case {
        const char* name;
        std::vector<CutPieceRecord> pieces;
        std::vector<QString> sizes;   // stock sizes 1, 2, ...
        int16_t remnantOption;
        QStringList prm;
        std::vector<int16_t> fitClasses;
        QString remnantCount = "2";
    };
    const Case cases[] = {
        {"remnants fully serve the list: no standard section",
         {piece("A", "9", 1, 500, 400, 1, 0, 1)}, {"SS400[1000*1000]"}, 1,
         {" 1 ", "9", " 70.65 ", " 1 ", " 500 ", " 400 ", " 2 ", "Z1[500*400]", " 1 ", " 0 "}, {0}},
        {"remnant option off: only the standard section",
         {piece("A", "9", 1, 500, 400, 1, 0, 1)}, {"SS400[1000*1000]"}, 0,
         {" 1 ", "9", " 70.65 ", " 1 ", " 1000 ", " 1000 ", " 32767 ", "SS400[1000*1000]", " 1 ", " 0 "}, {0}},
        {"a registered count beyond 16 bits is clamped",
         {piece("A", "9", 1, 500, 400, 1, 0, 1)}, {"SS400[1000*1000]"}, 1,
         {" 1 ", "9", " 70.65 ", " 1 ", " 500 ", " 400 ", " 32767 ", "Z1[500*400]", " 1 ", " 0 "}, {0}, "40000"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        appfolders::emptyFolder(model());
        stockTypes({{"SS400", "鋼板", "①板", "9", "", "70.65"}});
        remnants({{"Z1", "SS400", "9", "500", "400", tc.remnantCount}});
        cutList(tc.pieces);
        appState().RemnantOption = tc.remnantOption;
        CuttingConditions c;
        c.StockKind = "SS400[鋼板]";
        for (size_t j = 0; j < tc.sizes.size(); ++j)
            c.StockSizes[j + 1] = tc.sizes[j];
        c.RemnantUse = 1;
        ASSERT_TRUE(run(0, c));
        EXPECT_EQ(readFile(model() + "METDxPRM.OUT"), lines(tc.prm));
        expectClassifiedList(tc.fitClasses);
    }
}

// A run that cuts no piece at all fails: it names the stock kind and says why (not in a batch),
// and leaves no result file, none of an earlier run either, so the model reads as not run. The
// cut list is classified and written back all the same.
TEST_F(RunDrivers, ARunThatCutsNothingSaysWhyAndLeavesNoResult)
{
    const Rows plates = {{"SS400", "鋼板", "①板", "9", "", "70.65"}};
    const Rows bars = {{"SS400", "丸鋼", "②棒", "", "25", "3.85"}};
    struct Case {
        const char* name;
        int16_t kind;
        Rows types;
        std::vector<CutPieceRecord> pieces;
        const char* stockKind;
        std::vector<QString> sizes;   // stock sizes 1, 2, ...
        int16_t remnantUse;           // the remnants: plates Z1 of section 9, bars R1 of section 25
        float exclusion;
        const char* why;
        std::vector<int16_t> fitClasses;
    };
    const Case cases[] = {
        {"the grade has no stock type", 1, bars, {piece("1：上枠", "*", 0, 1000, 0, 2, 9, 1)}, "アルミ[A101-SC]",
         {"A101-SC[6000]"}, 0, 0, "定板種別定義に、材質名「アルミ」の材料がありません。", {0}},
        {"an empty cut list", 0, plates, {}, "SS400[鋼板]", {"SS400[1000*1000]"}, 0, 0, "切断する部材がありません。", {}},
        {"pieces of count 0", 0, plates, {piece("A", "9", 1, 100, 100, 0, 9, 1)}, "SS400[鋼板]", {"SS400[1000*1000]"}, 0,
         0, "切断する部材がありません。", {0}},
        {"no stock size: the sections are opened and dropped", 0, plates, {piece("A", "9", 1, 100, 100, 2, 9, 1)},
         "SS400[鋼板]", {}, 0, 0, "定板指定がありません。", {3}},
        {"a first stock size that is empty offers none", 0, plates, {piece("A", "9", 1, 100, 100, 2, 9, 1)},
         "SS400[鋼板]", {"", "SS400[1000*1000]"}, 0, 0, "定板指定がありません。", {0}},
        {"no stock size and no remnant of the pieces' section", 0, plates, {piece("A", "12", 1, 100, 100, 2, 9, 1)},
         "SS400[鋼板]", {}, 1, 0, "定板指定がなく、使用できる残材もありません。", {3}},
        {"every piece within the exclusion size", 0, plates, {piece("A", "9", 1, 50, 50, 2, 9, 1)}, "SS400[鋼板]",
         {"SS400[1000*1000]"}, 0, 60, "切断する部材は、すべて除外寸法内です。", {1}},
        {"pieces longer than every stock", 1, bars, {piece("P", "25", 0, 7000, 0, 1, 9, 1)}, "SS400[丸鋼]",
         {"丸鋼[5500]"}, 0, 0, "部材の寸法に合う定尺がありません。", {2}},
        {"pieces longer than every stock and remnant", 1, bars, {piece("P", "25", 0, 7000, 0, 1, 9, 1)}, "SS400[丸鋼]",
         {"丸鋼[5500]"}, 1, 0, "部材の寸法に合う定尺・残材がありません。", {2}},
        {"no section of the pieces' size", 1, bars, {piece("P", "32", 0, 1000, 0, 1, 9, 1)}, "SS400[丸鋼]",
         {"丸鋼[5500]"}, 0, 0, "部材の断面サイズに合う定尺がないか、定尺に割り付けられる部材がありません。", {0}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        stockTypes(tc.types);
        remnants({{"Z1", "SS400", "9", "500", "400", "2"}, {"R1", "SS400", "25", "3000", "0", "1"}});
        appState().RemnantOption = 1;
        CuttingConditions c;
        c.StockKind = QString::fromUtf8(tc.stockKind);
        for (size_t j = 0; j < tc.sizes.size(); ++j)
            c.StockSizes[j + 1] = tc.sizes[j];
        c.RemnantUse = tc.remnantUse;
        c.ExclusionX = tc.exclusion;
        c.ExclusionY = tc.exclusion;
        c.Direction = "固定";
        for (const int16_t batch : {0, -1}) {
            appfolders::emptyFolder(model());
            for (const char* old : {"METDxPRM.OUT", "METDxN1.OUT", "METSxN1.OUT", "METHxN2.OUT"})
                testsupport::writeFile(model() + old, "old");
            cutList(tc.pieces);
            observer.warnings.clear();
            appState().BatchRunning = batch;
            EXPECT_FALSE(run(tc.kind, c));
            if (batch == 0) {
                EXPECT_EQ(observer.warnings,
                          QStringList{(tc.kind == 0 ? QStringLiteral("板取り実行失敗: ") : QStringLiteral("棒取り実行失敗: "))
                                      + "定板種類「" + QString::fromUtf8(tc.stockKind)
                                      + "」の部材を１つも切断できなかったため、計算結果はありません。\n"
                                      + QString::fromUtf8(tc.why)});
            } else {
                EXPECT_TRUE(observer.warnings.isEmpty());
            }
            EXPECT_EQ(modelFiles().size(), 1u);
            expectClassifiedList(tc.fitClasses);
        }
    }
}

TEST_F(RunDrivers, RefusedRunsLeaveTheModelAsItWas)
{
    struct Case {
        const char* name;
        int records;          // cut records of section 9, 10 by 10 each
        int remnantRows;      // registered remnants of section 9
        bool unreadableList;
        QString warning;
    };
    const Case cases[] = {
        {"6001 cut records", 6001, 0, false, "板取り実行失敗: 切断データの件数（6001件）が限度（６０００件）を超えています。"},
        {"3001 remnants in one section", 1, 3001, false,
         "板取り実行失敗: 残材の断面サイズ 9 の登録が限度（３０００件）を超えています。"},
        {"a cut list that cannot be read", 0, 0, true, "板取り実行失敗: 切断データを読み込めませんでした。"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        appfolders::emptyFolder(model());
        appfolders::emptyFolder(work());
        observer.warnings.clear();
        stockTypes({{"SS400", "鋼板", "①板", "9", "", "70.65"}});
        Rows rows;
        for (int i = 1; i <= tc.remnantRows; ++i)
            rows.push_back({QString("Z%1").arg(i), "SS400", "9", "500", "400", "1"});
        remnants(rows);
        std::vector<CutPieceRecord> pieces;
        for (int r = 1; r <= tc.records; ++r)
            pieces.push_back(piece("A", "9", 1, 10, 10, 1, 7, int16_t(r)));
        if (tc.unreadableList)
            QDir().mkpath(work() + "KIRIxITAv3.DAT");
        else
            cutList(pieces);
        const QByteArray list = readFile(work() + "KIRIxITAv3.DAT");
        testsupport::writeFile(model() + "METDxPRM.OUT", "old");
        CuttingConditions c;
        c.StockKind = "SS400[鋼板]";
        c.StockSizes[1] = "SS400[1000*1000]";
        c.RemnantUse = 1;
        EXPECT_FALSE(run(0, c));
        ASSERT_EQ(observer.warnings.size(), 1);
        EXPECT_TRUE(observer.warnings[0].startsWith(tc.warning)) << observer.warnings[0].toStdString();
        EXPECT_EQ(readFile(work() + "KIRIxITAv3.DAT"), list);
        EXPECT_EQ(modelFiles().size(), 1u);
        EXPECT_EQ(readFile(model() + "METDxPRM.OUT"), QByteArray("old"));
    }
}

// The result files in the model folder each time it is synced.
std::vector<QStringList>& syncedResults()
{
    static std::vector<QStringList> synced;
    return synced;
}
QString syncedModel;

bool recordSync(const QByteArray& folder)
{
    if (QFile::decodeName(folder) == syncedModel)
        syncedResults().push_back(QDir(syncedModel).entryList({"MET*"}, QDir::Files, QDir::Name));
    return true;
}

// The earlier result stays while the run can still be refused (here: its cut list cannot be
// written into the model folder). Once the run goes on, the earlier result is removed and the
// removal synced before the first section file of the run is written; METDxPRM.OUT comes last.
TEST_F(RunDrivers, TheEarlierResultGoesAndIsSyncedBeforeTheFirstSectionFile)
{
    stockTypes({{"SS400", "丸鋼", "②棒", "", "25", "3.85"}});
    cutList({piece("P", "25", 0, 1000, 0, 5, 0, 1)});
    const QStringList old = {"METDxN1.OUT", "METDxN4.OUT", "METDxPRM.OUT", "METHxN3.OUT", "METSxN1.OUT", "METSxN2.OUT"};
    for (const QString& name : old)
        testsupport::writeFile(model() + name, "old");
    testsupport::writeFile(model() + "old-METHxN12.OUT", "mine");   // no result file: it stays
    CuttingConditions c;
    c.StockKind = "SS400[丸鋼]";
    c.StockSizes[1] = "丸鋼[5000]";

    QDir().mkpath(model() + "KIRIxITAv3.DAT");
    EXPECT_FALSE(run(1, c));
    ASSERT_EQ(observer.warnings.size(), 1);
    EXPECT_TRUE(observer.warnings[0].startsWith("棒取り実行失敗: 結果ファイルを書き込めませんでした。\n" + model() + "KIRIxITAv3.DAT"));
    EXPECT_EQ(QDir(model()).entryList({"MET*"}, QDir::Files, QDir::Name), old);
    QDir().rmdir(model() + "KIRIxITAv3.DAT");

    syncedModel = QDir::cleanPath(model());
    syncedResults().clear();
    atomicfile::setFolderSyncForTests(recordSync);
    const bool ran = run(1, c);
    atomicfile::setFolderSyncForTests(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(syncedResults(), (std::vector<QStringList>{old,   // the cut list copied
                                                         {},
                                                         {"METDxN1.OUT"},
                                                         {"METDxN1.OUT", "METSxN1.OUT"},
                                                         {"METDxN1.OUT", "METDxPRM.OUT", "METSxN1.OUT"}}));
    EXPECT_EQ(testsupport::readFile(model() + "old-METHxN12.OUT"), "mine");
}

// A section whose result file cannot be written (a file-size limit, as on a full disk) fails
// the run, for plates and bars: the message says so, no METDxPRM.OUT claims a result, and the
// result files of the earlier run are gone too, so the model reads as not run.
TEST_F(RunDrivers, AResultFileThatCannotBeWrittenFailsTheRun)
{
    struct Case { int16_t kind; const char* title; Rows types; CutPieceRecord piece; const char* kindText; const char* size; };
    const Case cases[] = {
        {0, "板取り実行失敗", {{"SS400", "鋼板", "①板", "9", "", "70.65"}}, piece("A", "9", 1, 100, 100, 5, 0, 1),
         "SS400[鋼板]", "鋼板[1000*1000]"},
        {1, "棒取り実行失敗", {{"SS400", "丸鋼", "②棒", "", "25", "3.85"}}, piece("P", "25", 0, 1000, 0, 5, 0, 1),
         "SS400[丸鋼]", "丸鋼[5000]"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.title);
        appfolders::emptyFolder(model());
        observer.warnings.clear();
        stockTypes(tc.types);
        cutList({tc.piece});
        for (const char* old : {"METDxPRM.OUT", "METDxN1.OUT", "METSxN1.OUT", "METSxN2.OUT", "METHxN3.OUT"})
            testsupport::writeFile(model() + old, "old");
        CuttingConditions c;
        c.StockKind = QString::fromUtf8(tc.kindText);
        c.StockSizes[1] = QString::fromUtf8(tc.size);
        {
            FileSizeLimit limit(20000);   // the sorted pieces fit, a layout file of two records does not
            EXPECT_FALSE(run(tc.kind, c));
        }
        ASSERT_EQ(observer.warnings.size(), 1);
        EXPECT_EQ(observer.warnings[0], QString::fromUtf8(tc.title) + ": 結果ファイルを書き込めませんでした。\n" + model()
                                            + "METSxN1.OUT\n" + model() + "METSxN1.OUT はファイルの大きさの上限を超えます。");
        std::map<QString, QByteArray> left = modelFiles();
        EXPECT_EQ(left.size(), 1u);
        EXPECT_TRUE(left.count("KIRIxITAv3.DAT"));
    }
}

// A section whose sheets would pass the 16-bit counts of the layout header is refused like the
// other limits: a message, no files of the section, its pieces still to be cut; the run goes on
// with the next section.
// Here the first size is used up (32767 sheets stand for an unlimited supply) and the second
// would take the total past 32767.
TEST_F(RunDrivers, ASectionOfMoreThan32767SheetsIsRefused)
{
    struct Case { int16_t kind; const char* warning; Rows types; std::vector<CutPieceRecord> pieces; const char* kindText; const char* size; const char* size2; };
    const Case cases[] = {
        {0, "板取り実行失敗: 定板の断面サイズ 9 は使用枚数が限度（３２７６７枚）を超えるため、切断しません。",
         {{"SS400", "鋼板", "①板", "9", "", "70.65"}, {"SS400", "鋼板", "①板", "12", "", "94.2"}},
         {piece("A", "9", 1, 1000, 1000, 32767, 0, 1), piece("B", "9", 1, 1000, 1000, 10, 0, 2),
          piece("C", "12", 1, 1000, 1000, 1, 0, 3)},
         "SS400[鋼板]", "鋼板[1000*1000]", "鋼板[1000*1001]"},
        {1, "棒取り実行失敗: 定尺の断面サイズ 25 は使用本数が限度（３２７６７本）を超えるため、切断しません。",
         {{"SS400", "丸鋼", "②棒", "", "25", "3.85"}, {"SS400", "丸鋼", "②棒", "", "32", "6.31"}},
         {piece("A", "25", 0, 1000, 0, 32767, 0, 1), piece("B", "25", 0, 1000, 0, 10, 0, 2),
          piece("C", "32", 0, 1000, 0, 1, 0, 3)},
         "SS400[丸鋼]", "丸鋼[1000]", "丸鋼[1001]"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.warning);
        appfolders::emptyFolder(model());
        observer.warnings.clear();
        stockTypes(tc.types);
        cutList(tc.pieces);
        CuttingConditions c;
        c.StockKind = QString::fromUtf8(tc.kindText);
        c.StockSizes[1] = QString::fromUtf8(tc.size);
        c.StockSizes[2] = QString::fromUtf8(tc.size2);
        EXPECT_TRUE(run(tc.kind, c));
        ASSERT_EQ(observer.warnings.size(), 1);
        EXPECT_EQ(observer.warnings[0], QString::fromUtf8(tc.warning));
        std::map<QString, QByteArray> left = modelFiles();
        EXPECT_EQ(left.size(), 4u);
        EXPECT_TRUE(left.count("METDxPRM.OUT"));
        EXPECT_TRUE(left.count("METSxN2.OUT"));
        int16_t n = 0, k = 0;
        std::vector<CuttingSection> sections;
        std::vector<int16_t> remaining;
        ReadWriteResultParams(0, n, sections, k, remaining);
        EXPECT_EQ(n, 2);
        ASSERT_EQ(k, 3);
        EXPECT_EQ(remaining[1], 32767);
        EXPECT_EQ(remaining[2], 10);
        EXPECT_EQ(remaining[3], 0);
    }
}

// Running out of memory in the middle of a pass (here thrown where the pass lets events run)
// fails the run with a message; nothing it wrote reads as a result.
TEST_F(RunDrivers, RunningOutOfMemoryFailsTheRun)
{
    struct Throwing : RecordingOptimiserObserver {
        int throwAt = 0;
        void letEventsRun() override
        {
            RecordingOptimiserObserver::letEventsRun();
            if (eventsLetRun == throwAt)
                throw std::bad_alloc();
        }
    };
    stockTypes({{"SS400", "鋼板", "①板", "9", "", "70.65"}, {"SS400", "鋼板", "①板", "12", "", "94.2"}});
    cutList({piece("A", "9", 1, 300, 200, 5, 0, 1), piece("B", "12", 1, 300, 200, 5, 0, 2)});
    CuttingConditions c;
    c.StockKind = "SS400[鋼板]";
    c.StockSizes[1] = "鋼板[1000*1000]";
    // A whole run lets events run more often than that; the third time is in the first section.
    ASSERT_TRUE(run(0, c));
    ASSERT_GT(observer.eventsLetRun, 4);
    testsupport::writeFile(model() + "METSxN3.OUT", "old");

    Throwing throwing;
    throwing.throwAt = 3;
    appState().ModelKind = 0;
    SectionRunContext context;
    context.conditions = c;
    context.observer = &throwing;
    context.threads = 3;
    EXPECT_FALSE(CntxVOKTxEXEC1(context));
    EXPECT_EQ(throwing.warnings, QStringList{"板取り実行失敗: メモリが足りないため、計算を中止しました。"});
    std::map<QString, QByteArray> left = modelFiles();
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.count("KIRIxITAv3.DAT"));
}

TEST_F(RunDrivers, PreparedModelRunsByItsTitleAndConditions)
{
    stockTypes({{"SS400", "丸鋼", "②棒", "", "25", "3.85"}});
    cutList({piece("P", "25", 0, 1000, 0, 5, 0, 1)});
    QString title = "T", company = "C";
    int16_t kind = 1;
    ReadWriteTitleFile(1, kind, title, company);
    CuttingConditions c;
    c.StockKind = "SS400[丸鋼]";
    c.StockSizes[1] = "丸鋼[5000]";
    ReadWriteCuttingConditions(1, c);
    appState().ModelKind = 0;
    ASSERT_TRUE(runPreparedModel(&observer, 2));
    EXPECT_EQ(appState().ModelKind, 1);
    EXPECT_EQ(readFile(model() + "METSxN1.OUT"),
              layoutBytes({pattern(0, 100, 1, 1, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0})}, {1}));
}

}  // namespace
