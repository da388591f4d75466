#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app_state.h"
#include "file_limit.h"
#include "test_support.h"
#include "work_folder.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class WorkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        ApplicationState& s = appState();
        s.WorkFolder = root.path() + "/WORK/";
        s.DataPath = root.path() + "/DATA/";
        QDir().mkpath(s.WorkFolder);
        QDir().mkpath(s.DataPath);
    }
    void TearDown() override { resetApplicationState(); }
    QString work(const QString& rel) const { return appState().WorkFolder + rel; }
    QString data(const QString& rel) const { return appState().DataPath + rel; }
    testsupport::TempDir root;
};

TEST_F(WorkFolder, DeleteTreeEmptiesOrRemovesATree)
{
    struct Case { const char* folder; bool removeRoot; bool rootStays; };
    const Case cases[] = {
        {"WORK/", false, true},                 // emptying WORK/ keeps the folder
        {"WORK", false, true},                  // without the trailing separator too
        {"DATA/P.ITA/M.MDL/", true, false},     // a model folder goes entirely
        {"DATA/P.ITA", true, false},            // a project three levels deep
    };
    for (const Case& c : cases) {
        const QString base = root.path() + "/" + c.folder;
        ASSERT_TRUE(writeFile(base + "/a.dat", "a"));
        ASSERT_TRUE(writeFile(base + "/.hidden", "h"));
        ASSERT_TRUE(writeFile(base + "/sub/b.dat", "b"));
        ASSERT_TRUE(writeFile(base + "/sub/.dot/deep/c.dat", "c"));
        QString error;
        EXPECT_TRUE(DeleteTree(base, c.removeRoot, &error)) << c.folder << error.toStdString();
        EXPECT_EQ(QFileInfo(base).isDir(), c.rootStays) << c.folder;
        if (c.rootStays) {
            EXPECT_TRUE(QDir(base).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
    }
    EXPECT_TRUE(DeleteTree(data("gone.ITA"), true));   // nothing there: nothing to do
}

TEST_F(WorkFolder, DeleteTreeNeverFollowsSymbolicLinks)
{
    testsupport::TempDir outside;
    ASSERT_TRUE(writeFile(outside.file("keep/precious.txt"), "mine"));
    ASSERT_TRUE(writeFile(work("x.dat"), "x"));
    ASSERT_TRUE(QFile::link(outside.file("keep"), work("link-to-folder")));
    ASSERT_TRUE(QFile::link(outside.file("keep/precious.txt"), work("link-to-file")));
    // A model folder that is itself a link to the outside is not entered either.
    ASSERT_TRUE(QDir().mkpath(data("P.ITA")));
    ASSERT_TRUE(QFile::link(outside.file("keep"), data("P.ITA/M.MDL")));

    EXPECT_TRUE(DeleteTree(appState().WorkFolder));
    EXPECT_TRUE(DeleteTree(data("P.ITA/M.MDL"), true));
    EXPECT_EQ(readFile(outside.file("keep/precious.txt")), "mine");
    EXPECT_FALSE(QFileInfo::exists(work("x.dat")));
    EXPECT_FALSE(QFileInfo(work("link-to-folder")).isSymLink());
    EXPECT_FALSE(QFileInfo(work("link-to-file")).isSymLink());
    EXPECT_FALSE(QFileInfo(data("P.ITA/M.MDL")).isSymLink());
}

TEST_F(WorkFolder, DeleteTreeRefusesFoldersItMustNotTouch)
{
    testsupport::TempDir outside;
    ASSERT_TRUE(writeFile(outside.file("file.txt"), "x"));
    ASSERT_TRUE(writeFile(outside.file("sub/inner.txt"), "y"));
    ASSERT_TRUE(QFile::link(outside.path(), data("Escape.ITA")));
    const QString refused[] = {
        "", "   ", "/", outside.path(), appState().DataPath,          // the data path itself
        data("../"), work("../DATA/.."), data("Escape.ITA/sub"),       // out through ".." or a link
    };
    for (const QString& path : refused) {
        QString error;
        EXPECT_FALSE(DeleteTree(path, true, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readFile(outside.file("file.txt")), "x");
    EXPECT_EQ(readFile(outside.file("sub/inner.txt")), "y");
    EXPECT_TRUE(QFileInfo(appState().DataPath).isDir());
}

TEST_F(WorkFolder, DeleteTreeReportsAFileItCannotDeleteAndKeepsTheFolders)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes files in read-only folders";
    ASSERT_TRUE(writeFile(work("sub/locked/a.dat"), "a"));
    QFile::setPermissions(work("sub/locked"), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(DeleteTree(appState().WorkFolder, false, &error));
    EXPECT_TRUE(error.contains("a.dat"));
    EXPECT_TRUE(QFileInfo(work("sub")).isDir());
    QFile::setPermissions(work("sub/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WorkFolder, SaveWorkToModelCopiesEveryPlainFile)
{
    ApplicationState& s = appState();
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    ASSERT_TRUE(QDir().mkpath(data("P.ITA/M.MDL")));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KANRIv3.DAT"), "old"));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/METDxPRM.OUT"), "result"));
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new"));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "title"));
    ASSERT_TRUE(writeFile(work("sub/ignored.dat"), "no"));
    EXPECT_EQ(currentModelFolder(), data("P.ITA/M.MDL/"));
    QString error;
    EXPECT_TRUE(SaveWorkToModel(&error)) << error.toStdString();
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KANRIv3.DAT")), "new");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/TITLEv3.DAT")), "title");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/METDxPRM.OUT")), "result");   // files of the model stay
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M.MDL/sub")));

    // The temporary of a write killed in WORK/ does not travel into the model.
    ASSERT_TRUE(writeFile(work(".vokt-tmp-Kil1ed"), "half"));
    EXPECT_TRUE(SaveWorkToModel(&error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M.MDL/.vokt-tmp-Kil1ed")));
}

TEST_F(WorkFolder, SaveWorkToModelReportsAFailure)
{
    ApplicationState& s = appState();
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new"));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "title"));
    QString error;
    EXPECT_FALSE(SaveWorkToModel(&error));   // no model open
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    EXPECT_FALSE(SaveWorkToModel(&error));   // the model folder is missing
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(error, data("P.ITA/M.MDL/") + " が見つかりません。");
    // A folder in the way of one file: that file fails, and no other is saved either.
    ASSERT_TRUE(QDir().mkpath(data("P.ITA/M.MDL/KANRIv3.DAT/inside")));
    EXPECT_FALSE(SaveWorkToModel(&error));
    EXPECT_EQ(error, data("P.ITA/M.MDL/KANRIv3.DAT") + " はフォルダです。");
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M.MDL/TITLEv3.DAT")));
    EXPECT_EQ(readFile(work("KANRIv3.DAT")), "new");   // WORK/ is left as it was
}

// A disk that fills up on the third file: the model folder keeps every old byte (no mix of new
// conditions and old cut list), and no temporary is left in it.
TEST_F(WorkFolder, AnInterruptedSaveLeavesTheModelFolderAsItWas)
{
    ApplicationState& s = appState();
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    const QByteArray oldList(4000, 'o');
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KANRIv3.DAT"), "old conditions"));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KIRIxITAv3.DAT"), oldList));
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new conditions"));
    ASSERT_TRUE(writeFile(work("KIRIxITAv3.DAT"), QByteArray(9000, 'n')));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "title"));
    QString error;
    {
        FileSizeLimit limit(5000);
        EXPECT_FALSE(SaveWorkToModel(&error));
    }
    EXPECT_EQ(error, data("P.ITA/M.MDL/KIRIxITAv3.DAT") + " はファイルの大きさの上限を超えます。");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KANRIv3.DAT")), "old conditions");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KIRIxITAv3.DAT")), oldList);
    EXPECT_EQ(QDir(data("P.ITA/M.MDL")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"KANRIv3.DAT", "KIRIxITAv3.DAT"}));
}

// A read-only model file: the save fails with the permission message (as root too) and the
// files stay as they were.
TEST_F(WorkFolder, SavingIntoReadOnlyModelFilesFails)
{
    ApplicationState& s = appState();
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KANRIv3.DAT"), "old"));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/TITLEv3.DAT"), "old title"));
    ASSERT_TRUE(QFile::setPermissions(data("P.ITA/M.MDL/KANRIv3.DAT"), QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new"));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "new title"));
    QString error;
    EXPECT_FALSE(SaveWorkToModel(&error));
    EXPECT_EQ(error, data("P.ITA/M.MDL/KANRIv3.DAT") + " にアクセスする権限がありません。");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KANRIv3.DAT")), "old");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/TITLEv3.DAT")), "old title");
    EXPECT_FALSE(QFile::permissions(data("P.ITA/M.MDL/KANRIv3.DAT")) & QFile::WriteOwner);
}

}  // namespace
