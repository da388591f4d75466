// A run killed part-way, in a program of its own (run_process), right after each rename into
// the data path in turn: a model then reads as not run (no METDxPRM.OUT: 結果確認 is not
// offered, the model lists of results leave the model out, the report shows no page) or holds
// one whole run, the earlier one or the new one, byte for byte. The model folder holds a whole
// run of other input with more sections than the new run has, so a mix of the two would show.
#include <gtest/gtest.h>

#include "comma_table_rows.h"
#include "folder_lists.h"
#include "model_files.h"
#include "run_report_fixture.h"
#include "stock_tables.h"
#include "work_folder.h"

#include <QDir>
#include <QProcess>
#include <map>

using namespace reportfixture;

namespace {

using Files = std::map<QString, QByteArray>;

// What a model folder held after a kill.
enum class Left { NotRun, Earlier, New };

struct ModelInput {
    const char* folder;
    int16_t kind;   // 0 plates, 1 bars
    CuttingConditions conditions;
    std::vector<CutPieceRecord> earlier, now;   // the input of the earlier run and of the new one
};

// Plates of three thicknesses, the new input of two of them; bars of two sizes, the new input
// of one.
ModelInput plateModel()
{
    ModelInput m{"M1.MDL", 0, {}, {}, {}};
    m.conditions.StockKind = "SS400[鋼板]";
    m.conditions.StockSizes[1] = "SS400[1219*2438]";
    m.conditions.Direction = "自由";
    m.earlier = {piece("A1", "9", 1, 600, 400, 8, 0, 1), piece("A2", "12", 1, 500, 500, 6, 0, 2),
                 piece("A3", "16", 1, 800, 300, 5, 0, 3)};
    m.now = {piece("B1", "9", 1, 700, 350, 9, 0, 1), piece("B2", "12", 1, 450, 300, 7, 0, 2)};
    return m;
}

ModelInput barModel()
{
    ModelInput m{"M2.MDL", 1, {}, {}, {}};
    m.conditions.StockKind = "S45C[丸鋼]";
    m.conditions.StockSizes[1] = "丸鋼[5500]";
    m.conditions.StockSizes[2] = "丸鋼[6000]";
    m.conditions.Direction = "自由";
    m.earlier = {piece("P1", "25", 0, 2000, 0, 10, 0, 1), piece("P2", "32", 0, 1500, 0, 6, 0, 2)};
    m.now = {piece("Q1", "25", 0, 1700, 0, 8, 0, 1), piece("Q2", "25", 0, 900, 0, 5, 0, 2)};
    return m;
}

class KilledRun : public RunReportFixture {
protected:
    void SetUp() override
    {
        RunReportFixture::SetUp();
        ApplicationState& s = appState();
        s.ProjectName = QStringLiteral("工事A.ITA");
        CommaTable types = commaTable(StockTypeTable::FieldCount, {{"SS400", "鋼板", "①板", "9", "", "70.65"},
                                                                   {"SS400", "鋼板", "①板", "12", "", "94.2"},
                                                                   {"SS400", "鋼板", "①板", "16", "", "125.6"},
                                                                   {"S45C", "丸鋼", "②棒", "", "25", "3.85"},
                                                                   {"S45C", "丸鋼", "②棒", "", "32", "6.31"}});
        ReadWriteStockTypes(1, types);
    }

    QString project() const { return home.path() + QStringLiteral("/DATA/工事A.ITA/"); }
    QString folderOf(const ModelInput& m) const { return project() + QString::fromLatin1(m.folder) + "/"; }

    // The model current and named by VOKT.INI, as the model list leaves it.
    void makeCurrent(const ModelInput& m)
    {
        appState().ProjectName = QStringLiteral("工事A.ITA");
        appState().ModelName = QString::fromLatin1(m.folder);
        ReadWriteIni(1);
    }

    // The model's input saved into its folder, as the model screens save it.
    void saveInput(const ModelInput& m, const std::vector<CutPieceRecord>& pieces)
    {
        makeCurrent(m);
        QDir().mkpath(folderOf(m));
        appfolders::emptyFolder(appState().WorkFolder);
        int16_t kind = m.kind;
        QString title = QStringLiteral("中断テスト"), company = QStringLiteral("株式会社テスト");
        ReadWriteTitleFile(1, kind, title, company);
        CuttingConditions c = m.conditions;
        ReadWriteCuttingConditions(1, c);
        writeCutList(pieces);
        ASSERT_TRUE(modelfiles::copyFiles(appState().WorkFolder, folderOf(m)));
    }

    static Files filesOf(const QString& folder)
    {
        Files files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files[name] = testsupport::readFile(folder + name);
        return files;
    }
    // METDxPRM.OUT and the section files.
    static Files resultFiles(const QString& folder)
    {
        Files files;
        for (const auto& [name, bytes] : filesOf(folder))
            if (name == QLatin1String(resultparamfile::FileName) || name.startsWith(QLatin1String("METDxN"))
                || name.startsWith(QLatin1String("METSxN")) || name.startsWith(QLatin1String("METHxN")))
                files[name] = bytes;
        return files;
    }
    static void restore(const QString& folder, const Files& files)
    {
        appfolders::emptyFolder(folder);
        for (const auto& [name, bytes] : files)
            testsupport::writeFile(folder + name, bytes);
    }

    // A single run (what "run") or the batch ("batch") in a program of its own, ended with
    // SIGKILL right after its renames-th rename whose new name holds match (renames 0: never);
    // true when it was killed, otherwise it must have completed.
    static bool runInAProcess(const char* what, int renames, const QString& match)
    {
        QProcess process;
        process.setProcessEnvironment(renames > 0 ? testsupport::killAfterRenames(renames, match)
                                                  : QProcessEnvironment::systemEnvironment());
        process.start(QStringLiteral(RUN_PROCESS), {QString::fromLatin1(what)});
        EXPECT_TRUE(process.waitForFinished(300000));
        if (process.exitStatus() == QProcess::CrashExit)
            return true;
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return false;
    }

    // Runs the earlier input to the end, saves the new input, and runs that to the end too:
    // earlier and whole are the result files of the two runs; the model folder is left as the
    // user left it before the new run (the new input, the earlier result).
    void prepare(const ModelInput& m, Files& before, Files& earlier, Files& whole)
    {
        saveInput(m, m.earlier);
        ASSERT_FALSE(runInAProcess("run", 0, QString()));
        earlier = resultFiles(folderOf(m));
        saveInput(m, m.now);
        before = filesOf(folderOf(m));
        ASSERT_FALSE(runInAProcess("run", 0, QString()));
        whole = resultFiles(folderOf(m));
        ASSERT_TRUE(whole.count(QLatin1String(resultparamfile::FileName)));
        ASSERT_TRUE(earlier.count(QLatin1String(resultparamfile::FileName)));
        // The earlier run has sections the new one has no files of.
        ASSERT_GT(earlier.size(), whole.size());
        restore(folderOf(m), before);
    }

    // What the model reads as: no result at all (wherever a person looks), or one of the two
    // runs whole.
    Left expectNotRunOrWhole(const ModelInput& m, const Files& earlier, const Files& whole)
    {
        const Files left = resultFiles(folderOf(m));
        if (left == whole)
            return Left::New;
        if (left == earlier)
            return Left::Earlier;
        EXPECT_FALSE(left.count(QLatin1String(resultparamfile::FileName))) << "a result mixing two runs";
        makeCurrent(m);
        EXPECT_FALSE(HasResultFiles());
        EXPECT_EQ(folderlists::findResultFile(folderOf(m)).toStdString(), "");
        for (const folderlists::ListRow& row : folderlists::modelRows(project(), 3))
            EXPECT_NE(row.folder.toStdString(), m.folder);
        // The report, as the preview would build it on the model picked: no page.
        EXPECT_TRUE(LoadModelIntoWork());
        ReadWriteCuttingConditions(0, conditions);
        observer.messages.clear();
        build(m.kind == 0 ? 2 : 3);
        EXPECT_EQ(doc.PageCount(), 0);
        return Left::NotRun;
    }

    static QString named(Left left)
    {
        return left == Left::NotRun ? QStringLiteral("not run") : left == Left::Earlier ? QStringLiteral("earlier") : QStringLiteral("new");
    }
};

// A single run of a plate and of a bar model, killed right after each rename into the model
// folder in turn, up to a run that is not killed: the cut list, each section's piece file (the
// first of them is the second rename) and layout file, METDxPRM.OUT.
TEST_F(KilledRun, AKilledRunReadsAsNotRunOrAsOneWholeRun)
{
    for (const ModelInput& m : {plateModel(), barModel()}) {
        SCOPED_TRACE(m.folder);
        Files before, earlier, whole;
        prepare(m, before, earlier, whole);
        ASSERT_FALSE(HasFatalFailure());
        QStringList seen;
        bool sectionFilesWithoutResult = false;   // a kill came while the sections were written
        for (int renames = 1;; ++renames) {
            restore(folderOf(m), before);
            makeCurrent(m);
            const bool killed = runInAProcess("run", renames, QString::fromLatin1(m.folder) + "/");
            SCOPED_TRACE(QString("killed after rename %1").arg(renames).toStdString());
            const Left left = expectNotRunOrWhole(m, earlier, whole);
            seen << named(left);
            sectionFilesWithoutResult = sectionFilesWithoutResult || (left == Left::NotRun && !resultFiles(folderOf(m)).empty());
            if (!killed) {
                EXPECT_EQ(left, Left::New);
                break;
            }
            ASSERT_LT(renames, 40);
        }
        EXPECT_TRUE(sectionFilesWithoutResult) << seen.join(", ").toStdString();
        RecordProperty(m.folder, seen.join(", ").toStdString());
    }
}

// 全モデル一括解析 of a plate and a bar model, killed right after each rename into the data path
// in turn: every model reads as not run or holds one whole run, and the batch that is not
// killed leaves both with their new run.
TEST_F(KilledRun, AKilledBatchLeavesEveryModelNotRunOrWhole)
{
    const ModelInput models[] = {plateModel(), barModel()};
    Files before[2], earlier[2], whole[2];
    for (int i = 0; i < 2; ++i)
        prepare(models[i], before[i], earlier[i], whole[i]);
    ASSERT_FALSE(HasFatalFailure());
    QStringList seen;
    for (int renames = 1;; ++renames) {
        for (int i = 0; i < 2; ++i)
            restore(folderOf(models[i]), before[i]);
        makeCurrent(models[0]);
        const bool killed = runInAProcess("batch", renames, QStringLiteral("/DATA/"));
        SCOPED_TRACE(QString("killed after rename %1").arg(renames).toStdString());
        QStringList state;
        Left left[2];
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(models[i].folder);
            left[i] = expectNotRunOrWhole(models[i], earlier[i], whole[i]);
            state << named(left[i]);
        }
        seen << state.join("/");
        if (!killed) {
            EXPECT_EQ(left[0], Left::New);
            EXPECT_EQ(left[1], Left::New);
            break;
        }
        ASSERT_LT(renames, 60);
    }
    EXPECT_TRUE(seen.contains("new/not run")) << seen.join(", ").toStdString();
    RecordProperty("Kills", seen.join(", ").toStdString());
}

}  // namespace
