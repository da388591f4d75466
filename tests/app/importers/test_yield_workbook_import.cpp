#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <map>
#include <sys/stat.h>

#include "../core/file_limit.h"
#include "../core/recording_core_observer.h"
#include "atomic_file.h"
#include "cp932.h"
#include "folder_lists.h"
#include "yield_fixture.h"
#include "yield_workbook_import.h"

using namespace yieldfixture;
using testsupport::readFile;
using testsupport::writeFile;
using yieldimport::Outcome;

namespace {

const QString kImportTitle = "VOKT For Windows";
const QString kConversionTitle = "ＶＯＫＴ For Windows";

class YieldImport : public ::testing::Test {
protected:
    Outcome import(const QString& workbook, const QString& name, int timeoutMs = 0)
    {
        WorkbookConversion conversion(observer);
        if (timeoutMs > 0)
            conversion.setTimeout(timeoutMs);
        return yieldimport::ImportYieldWorkbookFiles(workbook, name, conversion, observer, home.table());
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : observer.messages)
            texts << m.text;
        return texts;
    }
    QString model(const QString& project, const QString& name, const char* file) const
    {
        return home.data(project + ".ITA/" + name + ".MDL/") + file;
    }

    YieldHome home;
    RecordingCoreObserver observer;
};

TEST_F(YieldImport, AnAluminiumWorkbookBecomesAProjectWithAModelPerProductThatGotPieces)
{
    aluminiumWorkbook(home.office);
    writeFile(home.work("Tmp3.csv"), "no sheet of the import");
    ASSERT_EQ(import("  " + home.workbook() + " ", "  山田様 "), Outcome::Done);

    // The quantity 0.4 rounds to a count of 0: no piece, but said.
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].text, "取り込みが終了しました\r\n\r\n次の部材は取り込みませんでした。\r\n　A101-SC：数量が0.5以下の部材 1件");
    EXPECT_EQ(observer.messages[0].title, kImportTitle);
    EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::None);

    EXPECT_EQ(QDir(home.data("山田様.ITA")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"A101-BK.MDL", "A101-SC.MDL", "A102-SC.MDL", "A105-SC.MDL", "A107-SC.MDL", "A114-BK.MDL"}));
    EXPECT_EQ(readFile(model("山田様", "A101-SC", "TITLEv3.DAT")), titleFile("A101-SC"));
    EXPECT_EQ(readFile(model("山田様", "A101-SC", "KANRIv3.DAT")), conditionsFile("アルミ[A101-SC]", {"A101-SC[6000]"}));
    EXPECT_EQ(readFile(model("山田様", "A101-SC", "KIRIxITAv3.DAT")), cutList({record("1：山田邸：上枠", "*", 1200, 2, 1)}));
    EXPECT_EQ(readFile(model("山田様", "A102-SC", "KIRIxITAv3.DAT")), cutList({record("1：山田邸：下枠", "*", 800.5, 4, 1)}));
    EXPECT_EQ(readFile(model("山田様", "A105-SC", "KIRIxITAv3.DAT")), cutList({record("1：山田邸：上框", "*", 500, 2, 1)}));
    EXPECT_EQ(readFile(model("山田様", "A107-SC", "KIRIxITAv3.DAT")), cutList({record("1：山田邸：額縁横", "*", 300, 1, 1)}));
    EXPECT_EQ(readFile(model("山田様", "A101-BK", "TITLEv3.DAT")), titleFile("A101-BK"));
    EXPECT_EQ(readFile(model("山田様", "A101-BK", "KIRIxITAv3.DAT")), cutList({record("5：鈴木邸：上枠", "*", 1500, 1, 1)}));
    EXPECT_EQ(readFile(model("山田様", "A114-BK", "KANRIv3.DAT")), conditionsFile("アルミ[A114-BK]", {"A114-BK[6000]"}));
    EXPECT_EQ(readFile(model("山田様", "A114-BK", "KIRIxITAv3.DAT")), cutList({record("5：鈴木邸：補強材", "*", 600, 2, 1)}));

    // The converted sheets stay in WORK/, beside what is no sheet of the import; the state is
    // not touched.
    EXPECT_TRUE(readFile(home.work("Tmp1.csv")).startsWith(sjis("ＡＬ歩留表\r\n")));
    EXPECT_TRUE(readFile(home.work("Tmp2.csv")).startsWith(sjis("ＡＬ歩留表（ﾌﾞﾗｯｸ）\r\n")));
    EXPECT_EQ(readFile(home.work("Tmp3.csv")), "no sheet of the import");
    EXPECT_TRUE(appState().ProjectName.isEmpty());
    EXPECT_EQ(home.conversions(), 1);   // an aluminium pair needs no sheet order

    // The progress bar: 10, 30, 50, 80, then a step per product row up to 100, hidden at the end.
    QStringList expected{"show", "draw 10", "draw 30", "draw 50", "draw 80"};
    for (int p = 1; p <= 28; ++p)
        expected << QString("draw %1").arg(std::min(80 + p, 100));
    expected << "draw 100" << "message" << "hide";
    EXPECT_EQ(observer.calls, expected);
}

TEST_F(YieldImport, AWoodWorkbookBecomesAProjectOfWoodModels)
{
    woodWorkbook(home.office);
    ASSERT_EQ(import(home.workbook("B.XLS"), "和室改修"), Outcome::Done);
    EXPECT_EQ(messages(), QStringList{"取り込みが終了しました"});
    EXPECT_EQ(QDir(home.data("和室改修.ITA")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"中桟材.MDL", "敷居材.MDL", "縦框材.MDL"}));
    EXPECT_EQ(readFile(model("和室改修", "縦框材", "TITLEv3.DAT")), titleFile("縦框材"));
    // Line 4 is the first data line; the short line 5 gives nothing (its fields are empty).
    EXPECT_EQ(readFile(model("和室改修", "縦框材", "KIRIxITAv3.DAT")), cutList({record("W1：和室：縦框左", "30*105", 900, 2, 1)}));
    EXPECT_EQ(readFile(model("和室改修", "中桟材", "KIRIxITAv3.DAT")), cutList({record("W1：和室：下桟", "45*105", 450, 1, 1)}));
    EXPECT_EQ(readFile(model("和室改修", "敷居材", "KIRIxITAv3.DAT")), cutList({record("W1：和室：敷居", "105*105", 1820, 1, 1)}));
    EXPECT_EQ(readFile(model("和室改修", "敷居材", "KANRIv3.DAT")),
              conditionsFile("集成材[敷居材]", {"敷居材[3000]", "敷居材[3650]", "敷居材[4000]", "敷居材[6000]"}));
}

TEST_F(YieldImport, AWorkbookWithoutAKnownSheetMakesAnEmptyProject)
{
    home.office.sheet("Sheet1", sheet({csvLine({{2, "物件NO"}, {12, "100"}, {13, "1"}})}));
    ASSERT_EQ(import(home.workbook(), "空"), Outcome::Done);
    EXPECT_EQ(messages(), QStringList{"取り込みが終了しました"});
    EXPECT_EQ(home.dataTree(), QStringList{"空.ITA"});
}

TEST_F(YieldImport, RefusalsLeaveNothingNewUnderTheDataPath)
{
    const char* M1 = "指定したエクセルファイルが見つかりませんでした\r\n再度、指定してください";
    const char* M2 = "物件名は、必ず入力してください";
    const char* M3 = "既に、指定の物件名が登録されています\r\n物件名を変更してください";
    const char* M4 = "物件名の登録時にエラーが発生しました\r\n物件名に特殊文字を使用している場合は変更してください";
    aluminiumWorkbook(home.office);
    const QString workbook = home.workbook();
    writeFile(home.file("in/book.xlsx"), "x");
    QDir().mkpath(home.data("P.ITA"));
    QDir().mkpath(home.data("q.ita"));
    writeFile(home.data("F.ITA"), "a file");
    const QStringList before = home.dataTree();

    struct Case {
        QString workbook;
        QString name;
        const char* message;
        int conversions;   // the conversion runs before the name is looked at
    };
    const Case cases[] = {
        {"", "X", M1, 0},
        {home.file("in/none.xls"), "X", M1, 0},
        {home.file("in/book.xlsx"), "X", M1, 0},
        {home.file("in"), "X", M1, 0},
        {workbook, " 　", M2, 1},
        {workbook, "P", M3, 1},
        {workbook, "F", M3, 1},
        {workbook, "../x", M4, 1},
        {workbook, "a/b", M4, 1},
        {workbook, "..", M4, 1},
        {workbook, "a:b", M4, 1},
        {workbook, "Q", M4, 1},   // q.ita exists: a name differing only in case is not made beside it
        {workbook, "p", M4, 1},
        {workbook, ".vokt-tmp-ab", M4, 1},   // the form of the project being built
    };
    for (const Case& c : cases) {
        observer = RecordingCoreObserver();
        const int conversionsBefore = home.conversions();
        EXPECT_EQ(import(c.workbook, c.name), Outcome::Refused) << c.name.toStdString();
        ASSERT_EQ(observer.messages.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(observer.messages[0].text, QString::fromUtf8(c.message)) << c.name.toStdString();
        EXPECT_EQ(observer.messages[0].title, kImportTitle);
        EXPECT_EQ(observer.calls.last(), "hide");
        EXPECT_EQ(home.conversions() - conversionsBefore, c.conversions) << c.name.toStdString();
        EXPECT_EQ(home.dataTree(), before) << c.name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home.file("x.ITA")));
}

TEST_F(YieldImport, WithoutAUsableLibreOfficeOneBoxSaysSoAndNothingIsMade)
{
    aluminiumWorkbook(home.office);
    struct Case {
        const char* version;   // nullptr: no soffice at all
        const char* text;
    };
    const Case cases[] = {
        {nullptr, "LibreOfficeが使用できません。\r\nlibreoffice-calc をインストールしてから、もう一度実行してください。"},
        {"LibreOffice 7.1.8.1 10(Build:1)", "LibreOfficeのバージョンが7.2より古いため、データを作成できません。"},
    };
    for (const Case& c : cases) {
        observer = RecordingCoreObserver();
        if (c.version)
            home.office.install(c.version);
        else
            home.office.onlyOnPath(false);
        EXPECT_EQ(import(home.workbook(), "X"), Outcome::Refused);
        ASSERT_EQ(observer.messages.size(), 1u);
        EXPECT_EQ(observer.messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(observer.messages[0].title, kConversionTitle);
        EXPECT_EQ(observer.messages[0].icon, CoreObserver::Icon::Warning);
        EXPECT_EQ(observer.calls.last(), "hide");
        EXPECT_TRUE(home.dataTree().isEmpty());
    }
    EXPECT_EQ(home.conversions(), 0);
}

TEST_F(YieldImport, AConversionThatHangsIsEndedAndReported)
{
    home.office.install("LibreOffice 7.4.7.2 40(Build:2)", fakeoffice::Behaviour::Hang);
    EXPECT_EQ(import(home.workbook(), "X", 300), Outcome::Refused);
    EXPECT_EQ(messages(), QStringList{"歩留解析表を変換できませんでした。\r\nLibreOfficeが1秒たっても終了しませんでした。"});
    EXPECT_EQ(observer.messages[0].title, kConversionTitle);
    for (const qint64 pid : home.office.hangingPids())
        EXPECT_TRUE(fakeoffice::processGone(pid)) << pid;
    EXPECT_TRUE(home.dataTree().isEmpty());
}

TEST_F(YieldImport, ABrokenProductTableRefusesBeforeAnythingIsMade)
{
    aluminiumWorkbook(home.office);
    const QByteArray shipped = readFile(home.table());
    QByteArray duplicate = shipped;
    duplicate.replace("A102-SC,6000", "A101-SC,6000");
    QByteArray short27 = shipped;
    short27.replace("A114-BK,6000\r\n", "");
    enum class Kind { Bytes, None, Folder };
    struct Case {
        Kind kind;
        QByteArray table;
        const char* problem;   // after the path for a file that cannot be read
    };
    const Case cases[] = {
        {Kind::Bytes, duplicate, "製品名「A101-SC」が重複しています。"},
        {Kind::Bytes, short27, "アルミ製品が27行あります（28行必要です）。"},
        {Kind::None, {}, " が見つかりません。"},
        {Kind::Folder, {}, " はフォルダです。"},
    };
    for (const Case& c : cases) {
        observer = RecordingCoreObserver();
        QFile::remove(home.table());
        QDir().rmdir(home.table());
        if (c.kind == Kind::Bytes)
            home.tableFile(c.table);
        else if (c.kind == Kind::Folder)
            QDir().mkpath(home.table());
        EXPECT_EQ(import(home.workbook(), "X"), Outcome::Refused);
        ASSERT_EQ(observer.messages.size(), 1u);
        const QString text = observer.messages[0].text;
        const QString lead = "歩留解析表の製品テーブル（" + home.table() + "）が正しくありません。\r\n";
        if (c.kind == Kind::Bytes) {
            EXPECT_TRUE(text.startsWith(lead) && text.contains(QString::fromUtf8(c.problem))) << text.toStdString();
        } else {
            EXPECT_EQ(text, lead + home.table() + QString::fromUtf8(c.problem));
            EXPECT_FALSE(testsupport::hasLatinWord(text, {home.table()})) << text.toStdString();
        }
        EXPECT_TRUE(home.dataTree().isEmpty());
    }
    QDir().rmdir(home.table());
    EXPECT_EQ(home.conversions(), 0);
}

TEST_F(YieldImport, AWorkFolderThatCannotBeEmptiedEndsTheImport)
{
    aluminiumWorkbook(home.office);
    // A Tmp2.csv that cannot be deleted (a folder with something in it) must not be read as
    // this workbook's black sheet.
    writeFile(home.work("Tmp2.csv/x"), "stale");
    EXPECT_EQ(import(home.workbook(), "X"), Outcome::Refused);
    EXPECT_EQ(messages(), QStringList{"作業フォルダを準備できませんでした。\r\n" + home.work("Tmp2.csv") + " を削除できません。"});
    EXPECT_EQ(home.conversions(), 0);
    EXPECT_TRUE(home.dataTree().isEmpty());
}

TEST_F(YieldImport, ModelsNotWrittenAndPiecesNotTakenAreListedAfterTheClosingMessage)
{
    // A105-SC gets 4 × 1502 pairs (6000 kept, 8 beyond), A101-SC a quantity that does not fit
    // the record; a file limit then lets the big cut list of A105-SC fail.
    std::vector<QByteArray> lines{csvLine({{2, "物件NO"}}), csvLine({})};
    for (int i = 1; i <= 1502; ++i)
        lines.push_back(csvLine({{2, "1"}, {12, "100"}, {13, "40000"}, {19, "100"}, {20, "1"}, {40, "10"}, {41, "1"},
                                 {47, "20"}, {48, "1"}, {54, "30"}, {55, "1"}, {61, "40"}, {62, "1"}}));
    home.office.sheet("ＡＬ歩留表ｽﾃﾝｶﾗｰ）", sheet(lines));
    const QString workbook = home.workbook();
    Outcome outcome;
    {
        FileSizeLimit limit(200 * 1024);
        outcome = import(workbook, "X");
    }
    ASSERT_EQ(outcome, Outcome::Done);
    ASSERT_EQ(observer.messages.size(), 1u);
    const QString text = observer.messages[0].text;
    EXPECT_TRUE(text.startsWith("取り込みが終了しました\r\n\r\n次の製品のモデルを作成できませんでした。\r\n　A105-SC：")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n\r\n次の部材は取り込みませんでした。\r\n"
                              "　A101-SC：数量が32767を超える部材 1502件\r\n"
                              "　A105-SC：6000件を超えた部材 8件"))
        << text.toStdString();
    // Nothing of the failed model is left; the others are whole.
    EXPECT_EQ(home.dataTree(), (QStringList{"X.ITA", "X.ITA/A102-SC.MDL", "X.ITA/A102-SC.MDL/KANRIv3.DAT",
                                            "X.ITA/A102-SC.MDL/KIRIxITAv3.DAT", "X.ITA/A102-SC.MDL/TITLEv3.DAT"}));
    EXPECT_EQ(readFile(model("X", "A102-SC", "KIRIxITAv3.DAT")).size(), 80 * 1503);
}

// Every entry below a folder: folders as "name/", files with their bytes.
std::map<QString, QByteArray> tree(const QString& folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = path.mid(folder.size());
        if (QFileInfo(path).isDir())
            entries[name + "/"] = QByteArray();
        else
            entries[name] = readFile(path);
    }
    return entries;
}

// The entries of the data path that are not temporaries.
QStringList projectsIn(const QString& dataPath)
{
    QStringList names;
    for (const QString& name : QDir(dataPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (!atomicfile::isTemporaryName(name))
            names << name;
    return names;
}

// Both aluminium sheets with many rows that give every product pieces: an import that writes
// 26 models of some thousand pieces, long enough to be killed part-way.
void bigAluminiumWorkbook(fakeoffice::FakeOffice& office, int rows)
{
    const char* headers[] = {"物件NO", "物件ＮＯ"};
    const char* sheets[] = {"ＡＬ歩留表ｽﾃﾝｶﾗｰ）", "ＡＬ歩留表（ﾌﾞﾗｯｸ）"};
    for (int s = 0; s < 2; ++s) {
        std::vector<QByteArray> lines{csvLine({{2, headers[s]}}), csvLine({})};
        for (int i = 1; i <= rows; ++i) {
            QList<QByteArray> cells(164);
            cells[1] = QByteArray::number(i);
            cells[2] = sjis("邸");
            for (const yieldimport::ColumnEntry& e : yieldimport::aluminiumColumnMap()) {
                cells[e.lengthField - 1] = QByteArray::number(1000 + i);
                cells[e.lengthField] = "1";
            }
            lines.push_back(cells.join(','));
        }
        office.sheet(sheets[s], sheet(lines));
    }
}

// An import in a program of its own (yield_import_process); its exit status, -1 when it did
// not end normally.
int importInAProcess(const QString& workbook, const QString& name)
{
    QProcess process;
    process.start(YIELD_IMPORT_PROCESS, {workbook, name});
    if (!process.waitForFinished(120000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The import is killed at moments spread over the time a whole one takes: the data path then
// holds no project or the whole one (and temporaries, which no list shows), and the same import
// goes through afterwards.
TEST_F(YieldImport, AKilledImportLeavesNoProjectOrAWholeOneAndTheSameImportThenWorks)
{
    bigAluminiumWorkbook(home.office, 600);
    const QString workbook = home.workbook();
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(importInAProcess(workbook, "K"), 0);
    const qint64 whole = clock.elapsed();
    const std::map<QString, QByteArray> project = tree(home.data("K.ITA"));
    ASSERT_EQ(QDir(home.data("K.ITA")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 26);
    ASSERT_TRUE(QDir(home.data("K.ITA")).removeRecursively());

    int partWay = 0;   // kills that left a temporary: the ones that came while the project was built
    for (int round = 1; round <= 20; ++round) {
        const QStringList before = QDir(home.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        SCOPED_TRACE(QString("round %1 of 20, killed after %2 of %3 ms").arg(round).arg(whole * round / 21).arg(whole).toStdString());
        QProcess killed;
        killed.start(YIELD_IMPORT_PROCESS, {workbook, "K"});
        ASSERT_TRUE(killed.waitForStarted());
        QThread::msleep(unsigned(whole * round / 21));
        killed.kill();
        killed.waitForFinished();

        const QStringList left = projectsIn(home.data());
        if (!left.isEmpty()) {
            EXPECT_EQ(left, QStringList{"K.ITA"});
            // A kill right after the rename may leave the marker of the temporary name, which
            // no list or copy takes and which names another folder.
            std::map<QString, QByteArray> found = tree(home.data("K.ITA"));
            found.erase("/.vokt-temporary");
            EXPECT_EQ(found, project);
            ASSERT_TRUE(QDir(home.data("K.ITA")).removeRecursively());
        }
        partWay += QDir(home.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != before ? 1 : 0;
        EXPECT_TRUE(folderlists::projectRows(home.data()).empty());

        EXPECT_EQ(importInAProcess(workbook, "K"), 0) << partWay << " kills so far left a temporary";
        EXPECT_EQ(tree(home.data("K.ITA")), project);
        ASSERT_TRUE(QDir(home.data("K.ITA")).removeRecursively());
    }
    RecordProperty("KillsThatLeftATemporary", partWay);
}

// The temporary folders of killed imports go once stale, with everything in them; a fresh one
// may belong to an import still running and stays. Neither is a project. A folder of the user's
// of the same form stays, whatever its age.
TEST_F(YieldImport, TheTemporaryOfAKilledImportGoesOnceStaleButNoFolderOfTheUsers)
{
    aluminiumWorkbook(home.office);
    const QString workbook = home.workbook();
    // Imports killed right after their first model got its name.
    const auto killedImport = [&] {
        const QStringList before = QDir(home.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QProcess killed;
        killed.setProcessEnvironment(testsupport::killAfterRenames(1, ".MDL"));
        killed.start(YIELD_IMPORT_PROCESS, {workbook, "K"});
        killed.waitForFinished(120000);
        QStringList left = QDir(home.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : before)
            left.removeAll(name);
        return killed.exitStatus() == QProcess::CrashExit && left.size() == 1 ? left.first() : QString();
    };
    const QString stale = killedImport();
    const QString fresh = killedImport();
    ASSERT_TRUE(stale.startsWith(".vokt-tmp-")) << stale.toStdString();
    ASSERT_TRUE(fresh.startsWith(".vokt-tmp-")) << fresh.toStdString();
    ASSERT_TRUE(QFileInfo(home.data(stale + "/A101-SC.MDL/TITLEv3.DAT")).isFile());
    ASSERT_TRUE(testsupport::makeOld(home.data(stale)));
    writeFile(home.data(".vokt-tmp-mydata/A101-SC.MDL/TITLEv3.DAT"), "mine");
    ASSERT_TRUE(testsupport::makeOld(home.data(".vokt-tmp-mydata")));

    ASSERT_EQ(import(workbook, "山田様"), Outcome::Done);
    QStringList expected{fresh, ".vokt-tmp-mydata", "山田様.ITA"};
    expected.sort();
    EXPECT_EQ(QDir(home.data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    EXPECT_EQ(readFile(home.data(".vokt-tmp-mydata/A101-SC.MDL/TITLEv3.DAT")), "mine");
    const std::vector<folderlists::ListRow> rows = folderlists::projectRows(home.data());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].folder, "山田様.ITA");
}

// A project of the name made by someone else while the models were written is not replaced:
// the import says the name is taken and leaves nothing of its own.
TEST_F(YieldImport, AProjectOfTheNameMadeMeanwhileIsNotReplaced)
{
    class Meanwhile : public RecordingCoreObserver {
    public:
        void drawProgress(double percent, const QString& text) override
        {
            RecordingCoreObserver::drawProgress(percent, text);
            if (percent == 81)
                testsupport::writeFile(project + "/mine.txt", "mine");
        }
        QString project;
    };
    aluminiumWorkbook(home.office);
    Meanwhile meanwhile;
    meanwhile.project = home.data("X.ITA");
    WorkbookConversion conversion(meanwhile);
    EXPECT_EQ(yieldimport::ImportYieldWorkbookFiles(home.workbook(), "X", conversion, meanwhile, home.table()), Outcome::Refused);
    ASSERT_EQ(meanwhile.messages.size(), 1u);
    EXPECT_EQ(meanwhile.messages[0].text, "既に、指定の物件名が登録されています\r\n物件名を変更してください");
    EXPECT_EQ(meanwhile.calls.last(), "hide");
    EXPECT_EQ(home.dataTree(), (QStringList{"X.ITA", "X.ITA/mine.txt"}));
}

// When the project cannot be made or named for a reason other than its name, the box gives
// the system's reason with the path, not the advice about special characters.
TEST_F(YieldImport, AProjectThatCannotBeMadeOrNamedIsReportedWithTheReason)
{
    // Removes the project being built when the models are written.
    class Vanishing : public RecordingCoreObserver {
    public:
        void drawProgress(double percent, const QString& text) override
        {
            RecordingCoreObserver::drawProgress(percent, text);
            if (percent == 81)
                for (const QString& name : QDir(dataPath).entryList({".vokt-tmp-*"}, QDir::Dirs | QDir::Hidden))
                    QDir(dataPath + name).removeRecursively();
        }
        QString dataPath;
    };
    aluminiumWorkbook(home.office);
    struct Case {
        const char* what;
        QString dataPath;
        QString reason;
    };
    const Case cases[] = {
        {"a data path that has gone", home.file("gone/"), home.file("gone/") + " が見つかりません。"},
        {"a project gone before its rename", home.data(), home.data("X.ITA") + " が見つかりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        appState().DataPath = c.dataPath;
        Vanishing vanishing;
        vanishing.dataPath = c.dataPath;
        WorkbookConversion conversion(vanishing);
        EXPECT_EQ(yieldimport::ImportYieldWorkbookFiles(home.workbook(), "X", conversion, vanishing, home.table()), Outcome::Refused);
        ASSERT_EQ(vanishing.messages.size(), 1u);
        EXPECT_EQ(vanishing.messages[0].text, "物件名の登録時にエラーが発生しました\r\n" + c.reason);
        EXPECT_EQ(vanishing.messages[0].title, kImportTitle);
        EXPECT_EQ(vanishing.calls.last(), "hide");
        EXPECT_TRUE(home.dataTree().isEmpty());
    }
}

TEST(YieldModel, AProjectFolderThatHasGoneIsNamedInJapanese)
{
    testsupport::TempDir dir;
    const QString project = dir.path() + "/GONE.ITA/";
    QString error;
    EXPECT_FALSE(yieldimport::WriteYieldModel(project, true, {"N", "6000", "*"}, {}, &error));
    EXPECT_EQ(error, project + " が見つかりません。");
    EXPECT_FALSE(QFileInfo::exists(project));
}

TEST(YieldSheet, FindsTheDataRowsAfterTheHeaderWhereverItIs)
{
    YieldModeTable table;
    table.YieldProductTable.resize(29);
    for (int p = 1; p <= 28; ++p)
        table.YieldProductTable[size_t(p)] = {QString("P%1").arg(p), "6000", "*"};
    table.MemberSuffixList.resize(21);
    for (int s = 1; s <= 20; ++s)
        table.MemberSuffixList[size_t(s)] = QString("：s%1").arg(s);
    testsupport::TempDir dir;
    CsvFileNames csv = yieldCsvFileNames(dir.path() + "/");
    const QByteArray piece = csvLine({{2, "k"}, {12, "100"}, {13, "1"}});
    const QByteArray other = csvLine({{2, "x"}, {12, "7"}, {13, "1"}});

    struct Case {
        const char* what;
        std::vector<QByteArray> lines;
        yieldimport::SheetPass (*pass)(const CsvFileNames&);
        std::vector<float> lengths;   // of product row 1 (or 15 for the second sheet)
    };
    std::vector<QByteArray> noHeader(10, other);
    noHeader.push_back(piece);
    const QByteArray header = csvLine({{2, "物件NO"}});
    const Case cases[] = {
        {"header on line 3", {other, other, header, other, piece}, yieldimport::aluminiumFirstPass, {100}},
        {"no header in ten lines", noHeader, yieldimport::aluminiumFirstPass, {100}},
        {"full-width NO on the black sheet", {csvLine({{2, "ＮＯ物件"}}), other, piece}, yieldimport::aluminiumSecondPass, {100}},
        {"half-width NO does not head the black sheet", {header, other, piece}, yieldimport::aluminiumSecondPass, {}},
        {"an empty key ends the rows", {header, other, piece, csvLine({{3, "y"}}), piece}, yieldimport::aluminiumFirstPass, {100}},
        {"a blank key does not", {header, other, piece, csvLine({{2, " "}, {12, "5"}, {13, "1"}})}, yieldimport::aluminiumFirstPass, {100, 5}},
    };
    for (const Case& c : cases) {
        const yieldimport::SheetPass pass = c.pass(csv);
        writeFile(pass.file, crlf(c.lines));
        yieldimport::PieceStore store(28);
        yieldimport::ReadYieldSheet(pass, table, store);
        const auto& pieces = store.pieces[size_t(1 + pass.productOffset)];
        std::vector<float> lengths;
        for (const CutPieceRecord& r : pieces)
            lengths.push_back(r.X);
        EXPECT_EQ(lengths, c.lengths) << c.what;
        QFile::remove(pass.file);
    }

    // The wood sheet has no skipped line: with the header on line 3, line 4 is data.
    YieldModeTable wood;
    wood.YieldProductTable.assign(8, {"W", "1000,2000", "30*105"});
    wood.MemberSuffixList.assign(35, "：w");
    writeFile(csv[1], crlf({csvLine({}), csvLine({}), csvLine({{5, "物件NO"}}), csvLine({{5, "a"}, {10, "10"}, {11, "1"}})}));
    yieldimport::PieceStore store(7);
    yieldimport::ReadYieldSheet(yieldimport::woodPass(csv), wood, store);
    ASSERT_EQ(store.pieces[1].size(), 1u);
    EXPECT_EQ(store.pieces[1][0].X, 10);

    // A missing sheet gives no rows.
    yieldimport::PieceStore none(28);
    yieldimport::ReadYieldSheet(yieldimport::aluminiumSecondPass(csv), table, none);
    for (const auto& p : none.pieces)
        EXPECT_TRUE(p.empty());
}

// An aluminium table whose 28 rows are the same product, every member suffix "：上枠".
YieldModeTable sameProductInEveryRow()
{
    YieldModeTable table;
    table.YieldProductTable.assign(29, {"P", "6000", "*"});
    table.MemberSuffixList.assign(21, "：上枠");
    return table;
}

// A count is the quantity rounded half to even; one that rounds to 0 makes no piece (no cut
// list holds a count of 0) and is counted for the closing message.
TEST(YieldSheet, AQuantityThatRoundsToZeroGivesNoPieceButIsCounted)
{
    const YieldModeTable table = sameProductInEveryRow();
    testsupport::TempDir dir;
    const CsvFileNames csv = yieldCsvFileNames(dir.path() + "/");
    struct Case {
        const char* quantity;
        int count;   // 0: no piece
    };
    const Case cases[] = {{"0.4", 0}, {"0.5", 0}, {"0.51", 1}, {"1.5", 2}, {"2.5", 2}, {"\"1,000.4\"", 1000}};
    std::vector<QByteArray> lines{csvLine({{2, "物件NO"}}), csvLine({})};
    for (const Case& c : cases)
        lines.push_back(csvLine({{2, "1"}, {12, "100"}, {13, c.quantity}}));
    writeFile(csv[1], crlf(lines));
    yieldimport::PieceStore store(28);
    yieldimport::ReadYieldSheet(yieldimport::aluminiumFirstPass(csv), table, store);
    std::vector<int> expected, counts, rows;
    for (const Case& c : cases)
        if (c.count > 0)
            expected.push_back(c.count);
    for (const CutPieceRecord& piece : store.pieces[1]) {
        counts.push_back(piece.Count);
        rows.push_back(piece.RowNumber);
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(store.countZero[1], int(std::size(cases) - expected.size()));
}

TEST(YieldSheet, KeepsSixThousandPiecesAProductAndCutsMarksAt32Bytes)
{
    const YieldModeTable table = sameProductInEveryRow();
    testsupport::TempDir dir;
    const CsvFileNames csv = yieldCsvFileNames(dir.path() + "/");
    std::vector<QByteArray> lines{csvLine({{2, "物件NO"}}), csvLine({})};
    lines.push_back(csvLine({{2, "1"}, {3, "あいうえおかきくけこさしすせそ"}, {12, "10"}, {13, "1"}}));
    for (int i = 2; i <= 6001; ++i)
        lines.push_back(csvLine({{2, "1"}, {12, QByteArray::number(i).constData()}, {13, "1"}}));
    writeFile(csv[1], crlf(lines));
    yieldimport::PieceStore store(28);
    yieldimport::ReadYieldSheet(yieldimport::aluminiumFirstPass(csv), table, store);
    ASSERT_EQ(store.pieces[1].size(), 6000u);
    EXPECT_EQ(store.beyondLimit[1], 1);
    EXPECT_EQ(store.pieces[1][5999].RowNumber, 6000);
    EXPECT_EQ(store.pieces[1][5999].X, 6000);
    // "1：" (3 bytes) + 15 kana (30 bytes) + "：上枠": the 15th kana would be split at byte 32.
    const CutPieceRecord::TextField mark = store.pieces[1][0].Mark;
    EXPECT_EQ(QByteArray(mark.data(), 32), sjis("1：あいうえおかきくけこさしすせ") + " ");
}

// A quantity that gives no piece (0.5 or less, above 32767) is told as such also after the
// 6000th piece of its product: it never counts against the limit.
TEST(YieldSheet, AQuantityThatGivesNoPieceNeverCountsAgainstTheLimit)
{
    const YieldModeTable table = sameProductInEveryRow();
    testsupport::TempDir dir;
    const CsvFileNames csv = yieldCsvFileNames(dir.path() + "/");
    std::vector<QByteArray> lines{csvLine({{2, "物件NO"}}), csvLine({})};
    for (int i = 1; i <= 6000; ++i)
        lines.push_back(csvLine({{2, "1"}, {12, "100"}, {13, "1"}}));
    for (const char* quantity : {"0.5", "40000", "1", "0.4"})
        lines.push_back(csvLine({{2, "1"}, {12, "100"}, {13, quantity}}));
    writeFile(csv[1], crlf(lines));
    yieldimport::PieceStore store(28);
    yieldimport::ReadYieldSheet(yieldimport::aluminiumFirstPass(csv), table, store);
    EXPECT_EQ(store.pieces[1].size(), 6000u);
    EXPECT_EQ(store.beyondLimit[1], 1);
    EXPECT_EQ(store.countZero[1], 2);
    EXPECT_EQ(store.countTooLarge[1], 1);
}

TEST(YieldModel, AModelFolderThatExistsIsLeftAloneAndNothingElseStays)
{
    testsupport::TempDir dir;
    const QString project = dir.path() + "/P.ITA/";
    writeFile(project + "N.MDL/KIRIxITAv3.DAT", "keep");
    CutPieceRecord piece;
    piece.setMark("m");
    piece.Count = 1;
    QString error;
    EXPECT_FALSE(yieldimport::WriteYieldModel(project, true, {"N", "6000", "*"}, {piece}, &error));
    EXPECT_EQ(error, project + "N.MDL は既にあります。");
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"N.MDL"});
    EXPECT_EQ(readFile(project + "N.MDL/KIRIxITAv3.DAT"), QByteArray("keep"));

    EXPECT_TRUE(yieldimport::WriteYieldModel(project, true, {"M", "6000", "*"}, {piece}, &error)) << error.toStdString();
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"M.MDL", "N.MDL"}));
    // The model folder gets the usual permissions, not the private ones of a temporary folder.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(QFileInfo(project + "M.MDL").permission(QFile::ReadGroup), (mask & 040) == 0);
}

}  // namespace
