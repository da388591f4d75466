/*
 * Checks how model folders are judged, loaded into WORK/, saved back and listed, and then the
 * batch analysis that works through them. The folder tests take no argument: they look at the
 * model named in appState(), so ModelName has to be set before each call. The batch tests pass
 * their own run callback in place of an analysis; it notes the state it finds and writes a small
 * result file. After the batch they check that the current model, the ini entry and WORK/ are back
 * as they were.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app_state.h"
#include "batch_analysis.h"
#include "file_limit.h"
#include "model_files.h"
#include "settings_file.h"
#include "test_support.h"
#include "workflow_fixture.h"

using testsupport::readFile;
using testsupport::writeFile;
using namespace workflowfixture;

namespace {

class ModelFiles : public ::testing::Test {
protected:
    ProjectHome home;
};

TEST_F(ModelFiles, FolderTestsOfTheCurrentModel)
{
    struct Case { QStringList files; QStringList folders; bool conditions, complete, results; };
    // Conditions need KANRIv3.DAT; completeness needs a cut list beside it, either KIRIxITAv3.DAT
    // or KIRIxBOUv3.DAT; results need METDxPRM.OUT and at least one section file. A section number
    // with a leading zero does not count: METSxN3.OUT is a result, METSxN01.OUT is not.
    const Case cases[] = {
        {{}, {}, false, false, false},
        {{"KANRIv3.DAT"}, {}, true, false, false},
        {{"KANRIv3.DAT", "KIRIxITAv3.DAT"}, {}, true, true, false},
        {{"KANRIv3.DAT", "KIRIxBOUv3.DAT"}, {}, true, true, false},   // the older bar list counts
        {{"KIRIxITAv3.DAT"}, {}, false, false, false},
        {{"kanriv3.dat", "KIRIxITAv3.DAT"}, {}, false, false, false},   // names compare exactly
        {{"METDxPRM.OUT", "METDxN1.OUT"}, {}, false, false, true},
        // Names that no reader opens are no result.
        {{"METDxPRM.OUT", "old-METHxN12.OUT", "METSxN01.OUT"}, {}, false, false, false},
        {{"METDxPRM.OUT", "METSxN3.OUT"}, {}, false, false, true},
        {{"METDxPRM.OUT", "metsxn1.out", ".METSxN1.OUT"}, {"METDxN1.OUT"}, false, false, false},
        // Section files without METDxPRM.OUT, which a run writes last: a run that did not finish.
        {{"METDxN1.OUT", "METSxN1.OUT"}, {}, false, false, false},
        {{"metdxprm.out", "METSxN1.OUT"}, {"METDxPRM.OUT"}, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A folder for each case keeps files of one case out of the next, and its number tells
        // which case failed: M3.MDL is the fourth row.
        const QString name = QString("M%1.MDL").arg(n++);
        QDir().mkpath(home.model(name));
        for (const QString& f : c.files)
            writeFile(home.model(name) + f, "x");
        // These folders bear the names of data files, to show that a folder is not taken for a
        // file.
        for (const QString& d : c.folders)
            QDir().mkpath(home.model(name) + d);
        appState().ModelName = name;
        EXPECT_EQ(HasConditionsFile(), c.conditions) << name.toStdString();
        EXPECT_EQ(IsInputComplete(), c.complete) << name.toStdString();
        EXPECT_EQ(HasResultFiles(), c.results) << name.toStdString();
    }
    // Without a model the project folder itself is never looked at.
    writeFile(home.project() + "KANRIv3.DAT", "x");
    writeFile(home.project() + "KIRIxITAv3.DAT", "x");
    writeFile(home.project() + "METDxN1.OUT", "x");
    appState().ModelName.clear();
    EXPECT_FALSE(HasConditionsFile());
    EXPECT_FALSE(IsInputComplete());
    EXPECT_FALSE(HasResultFiles());
}

// A model folder that holds only the temporary of a killed write holds no data: saving into
// it asks nothing.
TEST_F(ModelFiles, HoldsFilesPassesOverTheTemporariesOfKilledWrites)
{
    QDir().mkpath(home.model("A.MDL"));
    EXPECT_FALSE(modelfiles::holdsFiles(home.model("A.MDL")));
    writeFile(home.model("A.MDL") + ".vokt-tmp-a1B2c3", "killed");
    EXPECT_FALSE(modelfiles::holdsFiles(home.model("A.MDL")));
    // Other hidden files still count as data; being hidden is not what excuses the temporary.
    writeFile(home.model("A.MDL") + ".hidden", "x");
    EXPECT_TRUE(modelfiles::holdsFiles(home.model("A.MDL")));
}

TEST_F(ModelFiles, LoadModelIntoWorkReplacesTheWorkingCopy)
{
    home.makeModel("A.MDL", Title | Conditions | Results);
    QDir().mkpath(home.model("A.MDL") + "sub");
    writeFile(home.model("A.MDL") + "sub/inner.dat", "not copied");
    // Leftovers of an earlier model, one as a file and one in a subfolder: a load has to clear
    // both, or they would be mixed into the model being loaded.
    writeFile(home.file("WORK/KIRIxITAv3.DAT"), "stale");
    writeFile(home.file("WORK/old/x.dat"), "stale");
    appState().ModelName = "A.MDL";

    QString why;
    ASSERT_TRUE(LoadModelIntoWork(&why)) << why.toStdString();
    EXPECT_EQ(home.work(), ProjectHome::contents(home.model("A.MDL")));
    // KIRIxITAv3.DAT is missing here because model A has no cut list; the stale one must not
    // survive.
    EXPECT_EQ(home.work().keys(), QStringList({"KANRIv3.DAT", "METDxPRM.OUT", "METSxN1.OUT", "TITLEv3.DAT"}));
    EXPECT_FALSE(QFileInfo::exists(home.file("WORK/old")));

    // A model folder that has gone leaves WORK/ empty and says so.
    appState().ModelName = "GONE.MDL";
    EXPECT_FALSE(LoadModelIntoWork(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(home.workIsEmpty());
}

TEST_F(ModelFiles, SavingTheWorkingCopyWritesTheTitleFirstAndKeepsWorkOnFailure)
{
    home.makeModel("A.MDL", Conditions);
    appState().ModelName = "A.MDL";
    ASSERT_TRUE(LoadModelIntoWork());
    QString why;
    ASSERT_TRUE(SaveWorkingCopy(1, "タイトル", "会社", &why)) << why.toStdString();
    // The number is written with a blank on each side, the texts in CP932, and each line ends in
    // CRLF.
    EXPECT_EQ(readFile(home.model("A.MDL") + "TITLEv3.DAT"), testsupport::sjis(" 1 \r\nタイトル\r\n会社\r\n"));
    EXPECT_EQ(home.work(), ProjectHome::contents(home.model("A.MDL")));

    // A folder in the model where a file should go: the copy fails, WORK/ stays whole.
    writeFile(home.file("WORK/KIRIxITAv3.DAT"), "pieces");
    // A folder cannot be overwritten by a file, which makes this one copy fail without touching
    // permissions.
    QDir().mkpath(home.model("A.MDL") + "KIRIxITAv3.DAT");
    const auto before = home.work();
    EXPECT_FALSE(SaveWorkingCopy(0, "T2", "C2", &why));
    EXPECT_FALSE(why.isEmpty());
    // Only the names are compared for the whole of WORK/, since TITLEv3.DAT may already carry the
    // new title when the copy fails.
    EXPECT_EQ(home.work().keys(), before.keys());
    EXPECT_EQ(home.work().value("KIRIxITAv3.DAT"), QByteArray("pieces"));
}

TEST_F(ModelFiles, ModelFoldersAreTheProjectsMdlFoldersSorted)
{
    for (const char* f : {"C.MDL", "A.MDL", "b.mdl", "X.ITA", "M.MDLX"})
        QDir().mkpath(home.project() + f);
    writeFile(home.project() + "PLAIN.MDL", "a plain file is not a model");
    // The extension matches in either case, yet the sort is case-sensitive, so b.mdl comes after
    // C.MDL.
    EXPECT_EQ(batchanalysis::modelFolders(), QStringList({"A.MDL", "C.MDL", "b.mdl"}));
}

// ---- the batch ------------------------------------------------------------------------------

class Batch : public ModelFiles {
protected:
    void SetUp() override
    {
        ModelFiles::SetUp();
        home.makeModel("A.MDL", Title | Conditions | CutList);
        home.makeModel("B.MDL", Title | Conditions);   // no cut list: never run
        home.makeModel("C.MDL", Title | Conditions | CutList | Results);
        // The current model is one the batch passes over. Had it been A or C, a batch that forgot
        // to restore it could go unnoticed.
        appState().ModelName = "B.MDL";
        ReadWriteIni(1);
        ASSERT_TRUE(LoadModelIntoWork());
        workBefore = home.work();
    }

    // What the run window would do: note the model, check WORK/, write a result. The run of a
    // model named in failing fails.
    bool run(const std::function<void()>& extra = {})
    {
        const ApplicationState& s = appState();
        // Noted before the failure check, so seen lists the models attempted, while outcome.ran
        // lists those whose run succeeded.
        seen << QString("%1 batch %2 ini %3 work %4")
                    .arg(s.ModelName)
                    .arg(s.BatchRunning)
                    .arg(home.ini().value(2))
                    .arg(home.work().keys().join(","));
        if (failing.contains(s.ModelName))
            return false;
        writeFile(currentModelFolder() + "METDxN1.OUT", "result of " + s.ModelName.toUtf8());
        if (extra)
            extra();
        return true;
    }

    // WORK/ as it was before the batch, with model B loaded.
    QMap<QString, QByteArray> workBefore;
    QStringList seen;
    QStringList failing;
};

TEST_F(Batch, RunsTheCompleteModelsAndRestoresTheCurrentOne)
{
    const auto outcome = batchanalysis::AnalyzeModels([this] { return run(); });
    const QString files = "KANRIv3.DAT,KIRIxITAv3.DAT,TITLEv3.DAT";
    // During each run the ini file and WORK/ already belong to the model being run, not to B.
    // BatchRunning is -1 for true, and the ini value keeps its quotes.
    EXPECT_EQ(seen, QStringList({"A.MDL batch -1 ini \"A.MDL\" work " + files,
                                 "C.MDL batch -1 ini \"C.MDL\" work " + files}));
    EXPECT_EQ(outcome.ran, QStringList({"A.MDL", "C.MDL"}));
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.restored);
    EXPECT_FALSE(QFileInfo::exists(home.model("B.MDL") + "METDxN1.OUT"));
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(appState().BatchRunning, 0);
    EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(Batch, AModelWhoseRunFailsIsNamedAndNotCountedRun)
{
    failing << "A.MDL";
    const auto outcome = batchanalysis::AnalyzeModels([this] { return run(); });
    // Both models were attempted: a failed run does not end the batch.
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(outcome.ran, QStringList({"C.MDL"}));
    EXPECT_EQ(outcome.failed, QStringList({"A.MDL"}));
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(Batch, AStopRequestEndsTheBatchAfterTheModelBeingRun)
{
    // The request arrives in the middle of A's run. A is finished and counted, and the flag takes
    // effect before C is started.
    const auto outcome = batchanalysis::AnalyzeModels([this] { return run([] { appState().AbortRequested = -1; }); });
    EXPECT_EQ(outcome.ran, QStringList({"A.MDL"}));
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(QFileInfo::exists(home.model("A.MDL") + "METDxN1.OUT"));
    // C was made with results, but those are METDxPRM.OUT and METSxN1.OUT, so METDxN1.OUT would
    // show that its run had taken place.
    EXPECT_FALSE(QFileInfo::exists(home.model("C.MDL") + "METDxN1.OUT"));
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(Batch, AModelThatCannotBeCopiedIsSkippedAndNamed)
{
    // A's cut list is too long to be written under the limit; the other copies pass.
    home.makeModel("A.MDL", Title | Conditions | CutList, 0, "T", 100);
    std::optional<batchanalysis::Outcome> outcome;
    {
        // The limit lasts for this block, so the outcome is declared outside it. Restoring B
        // happens under the limit too and succeeds because B's files are small.
        FileSizeLimit limit(4096);
        outcome = batchanalysis::AnalyzeModels([this] { return run(); });
    }
    EXPECT_EQ(outcome->ran, QStringList({"C.MDL"}));
    EXPECT_EQ(outcome->notCopied, QStringList({"A.MDL"}));
    EXPECT_FALSE(QFileInfo::exists(home.model("A.MDL") + "METDxN1.OUT"));
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(Batch, WithoutACurrentModelWorkIsLeftEmpty)
{
    appState().ModelName.clear();
    const auto outcome = batchanalysis::AnalyzeModels([this] { return run(); });
    EXPECT_EQ(outcome.ran.size(), 2);
    // With no model to go back to, an emptied WORK/ counts as restored; the files of C, the last
    // model run, must not stay there.
    EXPECT_TRUE(outcome.restored);
    EXPECT_EQ(appState().ModelName, "");
    EXPECT_TRUE(home.workIsEmpty());
}

}  // namespace
