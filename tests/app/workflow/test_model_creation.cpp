#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <functional>
#include <map>
#include <unistd.h>

#include "app_state.h"
#include "comma_table_rows.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "model_creation.h"
#include "model_title_file.h"
#include "program_folder.h"
#include "recording_core_observer.h"
#include "stock_tables.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;
namespace mc = modelcreation;

namespace {

// Plate rows of SUS304 and SS400 around a bar row of SS400; the repeated row adds nothing.
const CommaTable Types = commaTable(StockTypeTable::FieldCount, {
    {"SUS304", "板材", "①板", "9", "", "70.65"},
    {"SS400", "丸棒", "②棒", "", "25", "3.85"},
    {"SUS304", "板材", "①板", "9", "", "70.65"},
    {"SS400", "板材", "①板", "12", "", "94.2"},
});

const CommaTable Sizes = commaTable(StockSizeTable::FieldCount, {
    {"板材", "1219", "2438"},
    {"丸棒", "5500", ""},
    {"板 材", "1524", "3048"},
});

// Every file below a folder with its bytes, by relative path.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

// The observer of the model screen: records like RecordingCoreObserver, and runs a hook whenever
// events are let run (the test's ESC key).
class ScreenObserver : public RecordingCoreObserver {
public:
    void letEventsRun() override
    {
        RecordingCoreObserver::letEventsRun();
        if (onEvents)
            onEvents();
    }
    std::function<void()> onEvents;
};

class ModelCreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.useProject("P.ITA", "M.MDL");
        CommaTable types = Types;
        CommaTable sizes = Sizes;
        ReadWriteStockTypes(1, types);
        ReadWriteStockSizes(1, sizes);
        // The working copy of the model on the screen, with unsaved input.
        writeFile(work("TITLEv3.DAT"), " 0 \r\nmine\r\n\r\n");
        writeFile(work("KANRIv3.DAT"), "unsaved conditions");
        writeFile(work("KIRIxITAv3.DAT"), QByteArray("VER2.0\x02\x00", 8));
        writeFile(work("notes/extra.txt"), "kept too");
        // 9 mm plates of SUS304 and SS400, one 12 mm plate of SS400 that has no 12 in SUS304,
        // and a bar of SS400.
        writeFile(csvPath(), sjis("部品番号,総数,材質,板厚,幅,長さ,材料名\r\n"
                                  "1,2,SUS304,9,100,200,板材\r\n"
                                  "2,3,SS400,12,300,400,板材\r\n"
                                  "3,4,SS400,,25,1500,丸棒\r\n"
                                  "4,1,SUS304,12,50,60,板材\r\n"));
    }
    QString project() const { return home.path() + "/DATA/P.ITA/"; }
    QString work(const QString& name = QString()) const { return appState().WorkFolder + name; }
    QString csvPath() const { return home.file("members.csv"); }

    std::vector<CutPieceRecord> piecesOf(const QString& model)
    {
        const QString work = appState().WorkFolder;
        appState().WorkFolder = project() + model + "/";
        int16_t count = 0;
        std::vector<CutPieceRecord> records;
        ReadWriteCutList(0, count, records);
        appState().WorkFolder = work;
        records.resize(size_t(count) + 1);
        records.erase(records.begin());
        return records;
    }

    testsupport::ProgramFolder home;
};

TEST_F(ModelCreationTest, KeysComePlateRowsFirstEachOnceWithTheirSizes)
{
    const std::vector<mc::ModelKey> keys = mc::modelKeys(Types);
    const std::vector<mc::ModelKey> want{{QString::fromUtf8("SUS304[板材]"), 0},
                                         {QString::fromUtf8("SS400[板材]"), 0},
                                         {QString::fromUtf8("SS400[丸棒]"), 1}};
    EXPECT_EQ(keys, want);
    EXPECT_TRUE(mc::modelKeys(CommaTable(StockTypeTable::FieldCount)).empty());

    std::vector<QString> plate = mc::sizeList(keys[0], Sizes);
    ASSERT_EQ(plate.size(), 21u);
    EXPECT_EQ(plate[1], QString::fromUtf8("板材[1219*2438]"));
    EXPECT_EQ(plate[2], QString::fromUtf8("板 材[1524*3048]"));
    EXPECT_EQ(plate[3], "");
    EXPECT_EQ(mc::sizeList(keys[2], Sizes)[1], QString::fromUtf8("丸棒[5500]"));

    // 25 sizes of one material: the first 20.
    CommaTable many(StockSizeTable::FieldCount);
    for (int i = 1; i <= 25; ++i) {
        const int r = many.addRow();
        many(1, r) = QString::fromUtf8("板材");
        many(2, r) = QString::number(1000 + i);
        many(3, r) = "2000";
    }
    const std::vector<QString> first20 = mc::sizeList(keys[0], many);
    ASSERT_EQ(first20.size(), 21u);
    EXPECT_EQ(first20[1], QString::fromUtf8("板材[1001*2000]"));
    EXPECT_EQ(first20[20], QString::fromUtf8("板材[1020*2000]"));
}

TEST_F(ModelCreationTest, FolderNamesSkipEveryNameInUseAndOnlyMoveForward)
{
    QDir().mkpath(project() + "MAT1.MDL");
    QDir().mkpath(project() + "MAT3.MDL");
    writeFile(project() + "MAT5.MDL", "a file of that name");
    RecordingCoreObserver o;
    int counter = 0;
    EXPECT_EQ(mc::nextModelFolderName(project(), counter, o), "MAT2.MDL");
    EXPECT_EQ(mc::nextModelFolderName(project(), counter, o), "MAT4.MDL");
    EXPECT_EQ(mc::nextModelFolderName(project(), counter, o), "MAT6.MDL");
    EXPECT_EQ(o.eventRuns, 6);  // once per try
}

TEST_F(ModelCreationTest, ModelsAreMadeIntoFreeNamesAndTheWorkingCopyComesBackUnchanged)
{
    QDir().mkpath(project() + "MAT1.MDL");
    QDir().mkpath(project() + "MAT3.MDL");
    const auto before = snapshot(work());
    ScreenObserver o;
    const ModelCreationResult r = CreateModels(o, "  " + csvPath() + " ");

    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.models, QStringList({"MAT2.MDL", "MAT4.MDL", "MAT5.MDL"}));
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_TRUE(o.messages.empty());
    EXPECT_EQ(snapshot(work()), before);
    // Nothing of the set-aside copy stays beside WORK/.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"DATA", "TABLE", "WORK"}));

    // SUS304[板材]: plate model, its member of 9 mm; the 12 mm member has no stock type.
    const QString plateDir = project() + "MAT2.MDL/";
    EXPECT_EQ(readFile(plateDir + "TITLEv3.DAT"), " 0 \r\n" + sjis("板取り　材料＝SUS304[板材]\r\n") + "\r\n");
    CuttingConditions c;
    const QString workFolder = appState().WorkFolder;
    appState().WorkFolder = plateDir;
    ReadWriteCuttingConditions(0, c);
    appState().WorkFolder = workFolder;
    EXPECT_EQ(c.StockKind, QString::fromUtf8("SUS304[板材]"));
    EXPECT_EQ(c.StockSizes[1], QString::fromUtf8("板材[1219*2438]"));
    EXPECT_EQ(c.StockSizes[2], QString::fromUtf8("板 材[1524*3048]"));
    EXPECT_EQ(c.Direction, QString::fromUtf8("自由"));
    EXPECT_EQ(c.CsvReadChoice, 1);
    EXPECT_EQ(c.CsvPath, csvPath());
    EXPECT_EQ(c.RemnantUse, 0);
    std::vector<CutPieceRecord> p = piecesOf("MAT2.MDL");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].mark().trimmed(), "1");
    EXPECT_EQ(readFile(plateDir + "ERRLOG.txt"),
              sjis("部品番号,総数,材質,板厚,幅,長さ\r\n4,1,SUS304,12,50,60\r\n"));

    // SS400[板材] is cut as plates although SS400 has a bar type too: the bar member of the
    // grade has no plate size and is logged.
    p = piecesOf("MAT4.MDL");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].mark().trimmed(), "2");
    EXPECT_EQ(p[0].X, 300.0f);
    EXPECT_EQ(p[0].Y, 400.0f);
    EXPECT_EQ(readFile(project() + "MAT4.MDL/ERRLOG.txt"),
              sjis("部品番号,総数,材質,板厚,幅,長さ\r\n3,4,SS400,,25,1500\r\n"));

    // SS400[丸棒]: a bar model with "固定" and the bar member.
    const QString barDir = project() + "MAT5.MDL/";
    EXPECT_EQ(readFile(barDir + "TITLEv3.DAT"), " 1 \r\n" + sjis("棒取り　材料＝SS400[丸棒]\r\n") + "\r\n");
    appState().WorkFolder = barDir;
    ReadWriteCuttingConditions(0, c);
    appState().WorkFolder = workFolder;
    EXPECT_EQ(c.Direction, QString::fromUtf8("固定"));
    EXPECT_EQ(c.StockSizes[1], QString::fromUtf8("丸棒[5500]"));
    p = piecesOf("MAT5.MDL");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].X, 1500.0f);
    EXPECT_EQ(p[0].Count, 4);
    EXPECT_EQ(readFile(barDir + "ERRLOG.txt"), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n2,3,SS400,12,300,400\r\n"));

    // Progress: 0%, one step per model, 100% with the shorter text, then hidden.
    EXPECT_EQ(o.calls.first(), "show");
    EXPECT_EQ(o.calls.last(), "hide");
    EXPECT_TRUE(o.calls.contains("draw 0"));
    EXPECT_TRUE(o.calls.contains(QString("draw %1").arg(1.0 / 3.0 * 100.0)));
    EXPECT_EQ(o.progressTexts.first(), QString::fromUtf8(mc::ProgressText));
    EXPECT_EQ(o.progressTexts.last(), QString::fromUtf8(mc::DoneText));
}

// A creation killed part-way leaves its set-aside working copy beside WORK/: the next creation
// removes it once stale (a fresh one may belong to a creation still going), and in the project
// what killed saves left there. Nothing of the user's goes, whatever its name and age.
TEST_F(ModelCreationTest, OnlyTheProgramsOwnStaleLeftoversGo)
{
    // Creations that end while the first model is made, its copy set aside.
    const auto killedCreation = [this] {
        const QStringList left = testsupport::leftByAKilledChild(home.path(), [this] {
            ScreenObserver o;
            o.onEvents = [&o] {
                if (o.calls.contains(QString("draw %1").arg(1.0 / 3.0 * 100.0)))
                    ::_exit(0);
            };
            CreateModels(o, csvPath());
        });
        return left.size() == 1 ? left.first() : QString();
    };
    const QString staleAside = killedCreation();
    const QString freshAside = killedCreation();
    ASSERT_TRUE(staleAside.startsWith("WORK-aside-")) << staleAside.toStdString();
    ASSERT_TRUE(freshAside.startsWith("WORK-aside-")) << freshAside.toStdString();
    ASSERT_TRUE(testsupport::makeOld(home.file(staleAside)));
    const QString staleSave = testsupport::killedBuild(project(), ".vokt-tmp-");
    ASSERT_FALSE(staleSave.isEmpty());
    ASSERT_TRUE(testsupport::makeOld(project() + staleSave));
    // The user's: a project beside WORK/ (the data path may be the program folder) and models.
    const QStringList usersHere{"WORK-aside-01.ITA", "WORK-aside-backup", "WORK-kept-OLD000"};
    const QStringList usersInProject{"WORK-aside-AB.MDL", ".model-AB.MDL", ".vokt-tmp-mydata"};
    for (const QString& user : usersHere) {
        ASSERT_TRUE(writeFile(home.file(user + "/A.MDL/TITLEv3.DAT"), "mine"));
        ASSERT_TRUE(testsupport::makeOld(home.file(user)));
    }
    for (const QString& user : usersInProject) {
        ASSERT_TRUE(writeFile(project() + user + "/TITLEv3.DAT", "mine"));
        ASSERT_TRUE(testsupport::makeOld(project() + user));
    }

    const auto before = snapshot(work());
    ScreenObserver o;
    const ModelCreationResult r = CreateModels(o, csvPath());
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_EQ(snapshot(work()), before);
    QStringList expected = usersHere;
    expected << "DATA" << "TABLE" << "WORK" << freshAside;
    expected.sort();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(' ').toStdString(),
              expected.join(' ').toStdString());
    expected = usersInProject;
    expected << "M.MDL" << "MAT1.MDL" << "MAT2.MDL" << "MAT3.MDL";
    expected.sort();
    EXPECT_EQ(QDir(project()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(' ').toStdString(),
              expected.join(' ').toStdString());
    for (const QString& user : usersHere)
        EXPECT_EQ(readFile(home.file(user + "/A.MDL/TITLEv3.DAT")), "mine") << user.toStdString();
    for (const QString& user : usersInProject)
        EXPECT_EQ(readFile(project() + user + "/TITLEv3.DAT"), "mine") << user.toStdString();
}

// A working copy that could not be put back stays for the user, and no later creation takes
// it, also where it keeps its set-aside name.
TEST_F(ModelCreationTest, AWorkingCopyThatCouldNotBePutBackStaysForGood)
{
    // At the end a file stands in the place of WORK/: the copy cannot be put back. The first
    // time it becomes WORK-kept-…; the second time that name is taken too and it keeps its own.
    const auto before = snapshot(work());
    const QString workFolder = home.file("WORK");
    ScreenObserver o;
    QString takeKeptName;
    o.onEvents = [&] {
        if (o.progressTexts.last() == QString::fromUtf8(mc::DoneText) && QFileInfo(workFolder).isDir()) {
            QDir().rename(workFolder, workFolder + ".moved");
            writeFile(workFolder, "in the way");
            if (!takeKeptName.isEmpty())
                for (const QString& name : QDir(home.path()).entryList({"WORK-aside-*"}, QDir::Dirs))
                    QDir().mkpath(home.file("WORK-kept-" + name.right(6)));
        }
    };
    QStringList kept;
    for (const char* round : {"", "taken"}) {
        SCOPED_TRACE(round);
        takeKeptName = round;
        const ModelCreationResult r = CreateModels(o, csvPath());
        // The working copy as it was, for the next creation.
        QFile::remove(workFolder);
        QDir().rename(workFolder + ".moved", workFolder);
        for (const auto& [name, bytes] : before)
            ASSERT_TRUE(writeFile(work(name), bytes));
        ASSERT_FALSE(r.failures.isEmpty());
        const QString said = r.failures.last();
        const QString lead = "作業中のデータは " + home.path() + "/";
        ASSERT_TRUE(said.startsWith(lead) && said.endsWith(" に残っています。")) << said.toStdString();
        kept << said.mid(lead.size(), said.size() - lead.size() - QString(" に残っています。").size());
        EXPECT_EQ(snapshot(home.file(kept.last())), before) << kept.last().toStdString();
    }
    EXPECT_TRUE(kept[0].startsWith("WORK-kept-")) << kept[0].toStdString();
    EXPECT_TRUE(kept[1].startsWith("WORK-aside-")) << kept[1].toStdString();

    for (const QString& name : kept)
        ASSERT_TRUE(testsupport::makeOld(home.file(name)));
    o.onEvents = nullptr;
    const ModelCreationResult r = CreateModels(o, csvPath());
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    for (const QString& name : kept)
        EXPECT_EQ(snapshot(home.file(name)), before) << name.toStdString();
}

TEST_F(ModelCreationTest, AStopRequestEndsAfterTheModelBeingMade)
{
    const auto before = snapshot(work());
    ScreenObserver o;
    // ESC while the second model is made (its progress step is drawn first).
    o.onEvents = [&] {
        if (o.calls.contains(QString("draw %1").arg(2.0 / 3.0 * 100.0)))
            appState().AbortRequested = -1;
    };
    const ModelCreationResult r = CreateModels(o, csvPath());
    EXPECT_EQ(r.models, QStringList({"MAT1.MDL", "MAT2.MDL"}));
    EXPECT_TRUE(QFileInfo::exists(project() + "MAT2.MDL/KIRIxITAv3.DAT"));
    EXPECT_FALSE(QFileInfo::exists(project() + "MAT3.MDL"));
    EXPECT_EQ(snapshot(work()), before);
    EXPECT_EQ(o.progressTexts.last(), QString::fromUtf8(mc::DoneText));
}

TEST_F(ModelCreationTest, FailuresAreCollectedAndShownOnceAtTheEnd)
{
    const auto before = snapshot(work());
    ScreenObserver o;
    const ModelCreationResult r = CreateModels(o, home.file("missing.csv"));
    // Every model is still made, without a cut list (the working copy's list is not taken).
    EXPECT_EQ(r.models, QStringList({"MAT1.MDL", "MAT2.MDL", "MAT3.MDL"}));
    EXPECT_EQ(r.failures.size(), 3);
    for (const QString& model : r.models) {
        EXPECT_TRUE(QFileInfo::exists(project() + model + "/KANRIv3.DAT"));
        EXPECT_FALSE(QFileInfo::exists(project() + model + "/KIRIxITAv3.DAT"));
    }
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].title, QString::fromUtf8("ＶＯＫＴ For Windows"));
    EXPECT_TRUE(o.messages[0].text.startsWith(QString::fromUtf8(mc::FailuresText)));
    EXPECT_TRUE(o.messages[0].text.contains("MAT3.MDL: "));
    EXPECT_EQ(snapshot(work()), before);
}

// A member list picked from a folder whose name the conditions file cannot hold: refused at
// once, no model is made (each would have had no conditions).
TEST_F(ModelCreationTest, ACsvPathTheConditionsCannotHoldIsRefusedBeforeAnythingIsMade)
{
    const QString picked = home.file(QString::fromUtf8("jürgen/members.csv"));
    writeFile(picked, readFile(csvPath()));
    const auto before = snapshot(work());
    ScreenObserver o;
    const ModelCreationResult r = CreateModels(o, picked);
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(r.models.isEmpty());
    EXPECT_EQ(QDir(project()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"M.MDL"});
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].text, QString::fromUtf8("ＣＳＶファイル名に使用できない文字「ü」が含まれています！！！"));
    EXPECT_EQ(o.messages[0].title, QString::fromUtf8("ＶＯＫＴ For Windows"));
    EXPECT_EQ(snapshot(work()), before);
}

TEST_F(ModelCreationTest, WithoutAProjectFolderNothingStarts)
{
    const auto before = snapshot(work());
    appState().ProjectName = "GONE.ITA";
    ScreenObserver o;
    const ModelCreationResult r = CreateModels(o, csvPath());
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(r.models.isEmpty());
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_TRUE(o.messages[0].text.startsWith(QString::fromUtf8(mc::NotStartedText)));
    EXPECT_FALSE(o.calls.contains("show"));
    EXPECT_EQ(snapshot(work()), before);
}

}  // namespace
