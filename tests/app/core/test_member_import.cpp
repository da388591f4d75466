#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app_state.h"
#include "cut_list_file.h"
#include "file_limit.h"
#include "member_import.h"
#include "recording_core_observer.h"
#include "stock_tables.h"
#include "test_support.h"
#include "trim_text.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

// One row of the stock-type table: grade, material name, type, a, b.
struct TypeRow {
    const char* grade;
    const char* material;
    const char* type;
    const char* a;
    const char* b;
};

CommaTable stockTypes(const std::vector<TypeRow>& rows)
{
    CommaTable t(StockTypeTable::FieldCount);
    for (const TypeRow& r : rows) {
        const int row = t.addRow();
        t(StockTypeTable::Grade, row) = QString::fromUtf8(r.grade);
        t(StockTypeTable::MaterialName, row) = QString::fromUtf8(r.material);
        t(StockTypeTable::StockShapeType, row) = QString::fromUtf8(r.type);
        t(StockTypeTable::A, row) = QString::fromUtf8(r.a);
        t(StockTypeTable::B, row) = QString::fromUtf8(r.b);
    }
    return t;
}

// The bar row comes first and the plate rows last, so "the last row of the grade" would make
// every model of SS400 a plate model.
const CommaTable Types = stockTypes({
    {"SS400", "丸棒", "②棒", "", "25"},
    {"SS400", "丸棒", "②棒", "", " 25 "},   // the same size again: listed once
    {"SS400", "板材", "①板", "9", ""},
    {"SS400", "板材", "①板", "12", ""},
    {"STKR", "角パイプ", "③パイプ", "2.3", "25"},
    {"SS400", "チャンネル", "⑤型鋼", "", ""},
});

// What one piece of the cut list is expected to hold.
struct Piece {
    const char* mark;
    const char* size;
    float x;
    float y;
    int16_t count;
};

class MemberImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().WorkFolder = dir.path() + "/WORK/";
        QDir().mkpath(appState().WorkFolder);
    }

    QString csv(const char* utf8Lines)
    {
        const QString path = dir.file("members.csv");
        writeFile(path, sjis(utf8Lines));
        return path;
    }

    std::vector<CutPieceRecord> pieces()
    {
        int16_t count = 0;
        std::vector<CutPieceRecord> records(1);
        ReadWriteCutList(0, count, records);
        return records;
    }

    void expectPieces(const std::vector<Piece>& expected)
    {
        const std::vector<CutPieceRecord> records = pieces();
        ASSERT_EQ(records.size(), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            const CutPieceRecord& r = records[i + 1];
            const Piece& e = expected[i];
            SCOPED_TRACE(testing::Message() << "piece " << e.mark);
            EXPECT_EQ(NoSpc(r.mark()), QString::fromUtf8(e.mark));
            EXPECT_EQ(NoSpc(r.sectionSizeText()), QString::fromUtf8(e.size));
            EXPECT_EQ(r.Shape, 1);
            EXPECT_EQ(r.X, e.x);
            EXPECT_EQ(r.Y, e.y);
            EXPECT_EQ(r.Count, e.count);
            EXPECT_EQ(r.FitClass, 0);
            EXPECT_EQ(r.RowNumber, int16_t(i + 1));
        }
    }

    void writeOldList()
    {
        CutPieceRecord old;
        old.setMark("OLD");
        int16_t n = 1;
        std::vector<CutPieceRecord> records{CutPieceRecord{}, old};
        ReadWriteCutList(1, n, records);
    }

    QString listPath() const { return appState().WorkFolder + cutlistfile::PiecesName; }
    QString logPath() const { return appState().WorkFolder + "ERRLOG.txt"; }

    testsupport::TempDir dir;
    RecordingCoreObserver observer;
};

TEST(MemberListFields, LinesSplitAndFieldsReadAsSpreadsheetsWriteThem)
{
    struct Case {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {"", {}},
        {"1, 2 ,SS400", {"1", "2", "SS400"}},
        {"1,2,", {"1", "2", ""}},                       // an empty last cell
        {"\"a,b\",c", {"\"a,b\"", "c"}},                // quotes group a comma and stay
        {"\"x\",", {"\"x\"", ""}},
        {",", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(membercsv::splitFields(QString::fromUtf8(c.line)), c.fields) << c.line;

    EXPECT_EQ(membercsv::valueOf("\"101\""), "101");
    EXPECT_EQ(membercsv::valueOf("\" 3 \""), " 3 ");
    EXPECT_EQ(membercsv::valueOf("\"\""), "");
    EXPECT_EQ(membercsv::valueOf("\"open"), "\"open");   // no closing quote: as it stands
    EXPECT_EQ(membercsv::valueOf("\""), "\"");
    EXPECT_EQ(membercsv::valueOf("SS400"), "SS400");
}

TEST_F(MemberImportTest, PlateRowsAreMatchedAndTheRestLoggedOrDropped)
{
    const QString path = csv("部品番号,総数,材質,板厚,幅,長さ,材料名\r\n"
                             "1,2,SS400,9.0005,100,200,板材\r\n"     // within 0.001 of 9
                             "2,2.5,ＳＳ４００,12,50,60,板材\r\n"    // full-width grade; 2.5 -> 2
                             "3,3.5,ss 400,12,50,60,板材\r\n"       // 3.5 -> 4
                             "4,1,SS400,9.002,10,10,板材\r\n"       // no such thickness: logged
                             "5,1,SUS304,9,10,10,板材\r\n"          // another grade: dropped
                             "0,1,SS400,9,1,1,板材\r\n"             // part number 0: no data line
                             "X,1,SS400,9,1,1,板材\r\n"             // not a number: no data line
                             "6,1,SS400,9,1,1\r\n"                  // too short for 材料名
                             "7,40000,SS400,9,1,1,板材\r\n"         // count beyond 16 bits: logged
                             "8,-3,SS400,9,1,7,\"板,材\"\r\n"       // a quoted field keeps its comma
                             "9,1,SS400,\"7\",1,1,板材\r\n");      // quoted: logged with its quotes
    EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path));
    EXPECT_TRUE(observer.messages.empty());
    expectPieces({
        {"1", "9", 100, 200, 2},
        {"2", "12", 50, 60, 2},
        {"3", "12", 50, 60, 4},
        {"8", "9", 1, 7, -3},
    });
    EXPECT_EQ(readFile(logPath()), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n"
                                        "4,1,SS400,9.002,10,10\r\n"
                                        "7,40000,SS400,9,1,1\r\n"
                                        "9,1,SS400,\"7\",1,1\r\n"));
}

TEST_F(MemberImportTest, TheModelsMaterialChoosesTheStockTypeAmongThoseOfItsGrade)
{
    const QString path = csv("部品番号,総数,材質,板厚,幅,長さ,材料名\r\n"
                             "1,1,SS400,9,25,3000,-\r\n"
                             "2,1,STKR,2.3,25,4000,-\r\n");
    struct Case {
        const char* stockKind;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {"SS400[丸棒]", {{"1", "25", 3000, 0, 1}}},              // bar by 幅
        {"ss400[丸 棒]", {{"1", "25", 3000, 0, 1}}},            // both keys loosely
        {"SS400[板材]", {{"1", "9", 25, 3000, 1}}},             // plate by 板厚
        {"SS400[チャンネル]", {{"1", "*", 3000, 0, 1}}},        // section: no search
        {"SS400[不明]", {{"1", "*", 3000, 0, 1}}},              // no such material: the grade's last row
        {"STKR[角パイプ]", {{"2", "2.3*25", 4000, 0, 1}}},      // single-precision 2.3 matches
        {"SM490[板材]", {}},                                    // no stock type: nothing, no log
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stockKind);
        EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8(c.stockKind), Types, path));
        expectPieces(c.expected);
        EXPECT_FALSE(QFile::exists(logPath()));
    }
}

TEST_F(MemberImportTest, SizeListsOfAStockKind)
{
    struct Case {
        const char* stockKind;
        int16_t type;
        QStringList sizes;
    };
    const CommaTable types = stockTypes({
        {"A", "X", "??", "1", "2"},        // unknown type before any: type 0, size ""
        {"A", "X", "④帯板", " 6", "38 "},
        {"A", "X", "⑥", "7", "8"},         // unknown type: repeats the previous row
        {"A", "X", "④帯板", "6", "50"},
    });
    const Case cases[] = {
        {"A[X]", 4, {"", "6*38", "6*50"}},
        {"Ａ[x]", 4, {"", "6*38", "6*50"}},
        {"B[X]", 0, {}},
        {"A", 4, {"", "6*38", "6*50"}},  // no "[": the grade alone
    };
    for (const Case& c : cases) {
        const membercsv::ImportSizes s = membercsv::importSizesFor(QString::fromUtf8(c.stockKind), types);
        EXPECT_EQ(s.type, c.type) << c.stockKind;
        EXPECT_EQ(QStringList(s.sizes.begin(), s.sizes.end()), c.sizes) << c.stockKind;
    }
}

TEST_F(MemberImportTest, ASpreadsheetsEmptyLastCellsAndQuotedFieldsAreRead)
{
    // Spreadsheets end a row whose last cells are empty with commas, and may quote any field.
    const QString path = csv("\"部品番号\",\"総数\",\"材質\",\"板厚\",\"幅\",\"長さ\",\"材料名\"\r\n"
                             "1,2,SS400,9,100,200,\r\n"                                  // empty 材料名
                             "\"2\",\"3\",\"SS400\",\"12\",\"50\",\"60\",\"板材\"\r\n"          // all quoted
                             "\" 3 \",\"2.5\",\"ss 400\",\"9\",\"10\",\"20\",\r\n"           // quoted, empty 材料名
                             "\"4\",\"1\",\"SS400\",\"7\",\"1\",\"1\",\"\"\r\n"                // no such size: logged
                             "5,1,SS400,9,1,1\r\n"                                      // short of 材料名: dropped
                             "\"X\",1,SS400,9,1,1,\r\n"                                   // not a number: dropped
                             "6,1,\"SUS304\",9,1,1,\r\n"                                  // another grade: dropped
                             ",,,,,,\r\n");
    EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path));
    EXPECT_TRUE(observer.messages.empty());
    expectPieces({
        {"1", "9", 100, 200, 2},
        {"2", "12", 50, 60, 3},
        {"3", "9", 10, 20, 2},
    });
    // The log keeps the fields as they were split, quotes included.
    EXPECT_EQ(readFile(logPath()), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n"
                                        "\"4\",\"1\",\"SS400\",\"7\",\"1\",\"1\"\r\n"));
}

TEST_F(MemberImportTest, ColumnsAreFoundByTheirTitlesWhereverTheyStand)
{
    const QString path = csv("長さ,幅,板厚,材質,総数,部品番号\r\n"          // no 材料名 column
                             "200,100,9,SS400,1,11\r\n"
                             "\r\n"
                             "memo,部品番号,総数,材質,板厚,幅,長さ\r\n"      // the columns move
                             "x,12,1,SS400,12,100,200\r\n"
                             "x,13,1,SS400,12,長さ違い,300\r\n"             // moves 長さ to field 5 from here on
                             "x,14,1,SS400,12,100,200\r\n");
    EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path));
    // Row 13: 幅 and 長さ both stand in field 5 ("長さ違い", 0); row 14 reads 長さ from field 5.
    expectPieces({{"11", "9", 100, 200, 1}, {"12", "12", 100, 200, 1}, {"13", "12", 0, 0, 1}, {"14", "12", 100, 100, 1}});
}

TEST_F(MemberImportTest, TheErrorLogIsDeletedWhenNoRowIsRejected)
{
    writeFile(logPath(), "old log");
    EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types,
                                csv("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,1,1\r\n")));
    EXPECT_FALSE(QFile::exists(logPath()));
    expectPieces({{"1", "9", 1, 1, 1}});

    // No data line at all: an empty list, and still no log.
    writeFile(logPath(), "old log");
    EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, csv("部品番号,総数\r\n")));
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(readFile(listPath()), testsupport::hex("56 45 52 32 2E 30 00 00"));
}

TEST_F(MemberImportTest, ABadPathIsRefusedWithItsMessageAndChangesNothing)
{
    writeFile(dir.file("a.csv"), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,1,1\r\n"));
    QDir().mkpath(dir.file("folder.csv"));
    const QString paths[] = {"", "  \t", dir.file("missing.csv"), dir.file("folder.csv"), dir.file("*.csv"),
                             dir.file("?.csv")};
    writeOldList();
    writeFile(logPath(), "old log");
    const QByteArray before = readFile(listPath());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        observer = RecordingCoreObserver{};
        EXPECT_FALSE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path));
        ASSERT_EQ(observer.messages.size(), 1u);
        EXPECT_EQ(observer.messages[0].text, QString::fromUtf8("ﾌｧｲﾙ名またはドライブ名が不正です。"));
        EXPECT_EQ(observer.messages[0].title, QString::fromUtf8("ＶＯＫＴ For Windows"));
        EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::Critical);
        EXPECT_EQ(observer.calls, QStringList{"message"});  // no progress either
        EXPECT_EQ(readFile(listPath()), before);
        EXPECT_EQ(readFile(logPath()), "old log");
    }
}

TEST_F(MemberImportTest, ATrimmedPathAndAHiddenFileAreRead)
{
    const char* lines = "部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,1,1\r\n";
    writeFile(dir.file(".hidden.csv"), sjis(lines));
    writeFile(dir.file("b.csv"), sjis(lines));
    for (const QString& path : {dir.file(".hidden.csv"), "\u3000 " + dir.file("b.csv") + " \t"}) {
        QFile::remove(listPath());
        EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path));
        expectPieces({{"1", "9", 1, 1, 1}});
    }
    EXPECT_TRUE(observer.messages.empty());
}

TEST_F(MemberImportTest, ProgressIsDrawnPerDataLineOnlyWhenAskedFor)
{
    // 33 bytes of titles, then two data lines of 17 characters (19 bytes): the estimate is
    // 71 / 17 rounded, 4 lines, so each data line adds 25 %.
    const QString path = csv("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,10,10\r\n2,1,SS400,9,10,10\r\n");
    ASSERT_EQ(QFileInfo(path).size(), 71);
    EXPECT_TRUE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path));
    EXPECT_EQ(observer.calls, (QStringList{"show", "draw 0", "draw 25", "draw 50", "draw 100", "hide"}));
    for (const QString& text : observer.progressTexts)
        EXPECT_EQ(text, QString::fromUtf8("ＣＳＶファイル読み込み中．．．"));
    EXPECT_GE(observer.eventRuns, 3 + 2);  // once per line, and after each drawing

    RecordingCoreObserver quiet;
    EXPECT_TRUE(ImportMemberCsv(quiet, QString::fromUtf8("SS400[板材]"), Types, path, false));
    EXPECT_TRUE(quiet.calls.isEmpty());
    EXPECT_EQ(quiet.eventRuns, 3);  // events still run between lines
}

TEST_F(MemberImportTest, AFileSystemErrorIsReportedAndTheOldListStays)
{
    writeOldList();
    const QByteArray before = readFile(listPath());

    // The log cannot be written: a folder with something in it stands in its place.
    QDir().mkpath(logPath());
    writeFile(logPath() + "/x", "x");
    EXPECT_FALSE(ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types,
                                 csv("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,1,1\r\n2,1,SS400,7,1,1\r\n")));
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_TRUE(observer.messages[0].text.startsWith(QString::fromUtf8(membercsv::FileErrorText)));
    EXPECT_EQ(observer.messages[0].title, QString::fromUtf8("ＶＯＫＴ For Windows"));
    EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::Critical);
    EXPECT_EQ(observer.calls.last(), "message");  // after the progress panel was hidden
    EXPECT_EQ(readFile(listPath()), before);
    QDir(logPath()).removeRecursively();

    // The cut list cannot be written.
    observer = RecordingCoreObserver{};
    const QString path = csv("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,1,1\r\n2,1,SS400,9,1,1\r\n");
    bool done = true;
    {
        FileSizeLimit limit(100);
        done = ImportMemberCsv(observer, QString::fromUtf8("SS400[板材]"), Types, path);
    }
    EXPECT_FALSE(done);
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_TRUE(observer.messages[0].text.startsWith(QString::fromUtf8(membercsv::FileErrorText)));
    EXPECT_EQ(readFile(listPath()), before);
}

}  // namespace
