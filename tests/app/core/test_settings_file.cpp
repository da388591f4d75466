#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

#include "app_state.h"
#include "file_limit.h"
#include "program_folder.h"
#include "settings_file.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = appfolders::programFolder();
        data = home.path() + "/projects/";
        QDir().mkpath(data + "A.ITA/M1.MDL");
        QDir().mkpath(data + "B.ITA");
        QDir().mkpath(data + "M1.MDL");  // a model-named folder outside any project
    }
    QString ini() const { return program + "VOKT.INI"; }
    testsupport::ProgramFolder home;
    QString program;
    QString data;
};

TEST_F(SettingsFileTest, ReadsTheCurrentPlaceBack)
{
    struct Case {
        const char* name;
        QByteArray file;  // "%D" stands for the data folder
        QString dataPath;  // "" = the default DATA folder
        QString project;
        QString model;
        QString lastImport;  // "" = the data path
    };
    const Case cases[] = {
        {"four lines", "\"%D\"\r\n\"A.ITA\"\r\n\"M1.MDL\"\r\n\"/imports/\"\r\n", "%D", "A.ITA", "M1.MDL", "/imports/"},
        {"three lines", "\"%D\"\r\n\"A.ITA\"\r\n\"M1.MDL\"\r\n", "%D", "A.ITA", "M1.MDL", ""},
        {"empty fourth line", "\"%D\"\r\n\"A.ITA\"\r\n\"\"\r\n\"\"\r\n", "%D", "A.ITA", "", ""},
        {"project folder gone", "\"%D\"\r\n\"GONE.ITA\"\r\n\"M1.MDL\"\r\n", "%D", "", "", ""},
        {"model not in the project", "\"%D\"\r\n\"B.ITA\"\r\n\"M1.MDL\"\r\n", "%D", "B.ITA", "", ""},
        {"parent folder as project", "\"%D\"\r\n\"..\"\r\n\"projects\"\r\n", "%D", "", "", ""},
        {"path as model", "\"%D\"\r\n\"A.ITA\"\r\n\"../A.ITA/M1.MDL\"\r\n", "%D", "A.ITA", "", ""},
        {"backslash in the project", "\"%D\"\r\n\"x\\\\A.ITA\"\r\n\"\"\r\n", "%D", "", "", ""},
        {"empty data path", "\"\"\r\n\"A.ITA\"\r\n", "", "", "", ""},
        {"blank data path", "\"  \"\r\n\"A.ITA\"\r\n\"M1.MDL\"\r\n", "", "", "", ""},
        {"data path gone", "\"/no/such/folder/\"\r\n\"A.ITA\"\r\n", "", "", "", ""},
        {"data path without slash", "\"%E\"\r\n\"A.ITA\"\r\n", "%D", "A.ITA", "", ""},
        {"one line", "\"%D\"\r\n", "%D", "", "", ""},
        {"damaged import folder", "\"%D\"\r\n\"A.ITA\"\r\n\"M1.MDL\"\r\n\"/imp\x80rts/\"\r\n", "%D", "A.ITA", "M1.MDL", ""},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.file;
        bytes.replace("%D", data.toUtf8());
        bytes.replace("%E", data.chopped(1).toUtf8());
        ASSERT_TRUE(writeFile(ini(), bytes));
        resetApplicationState();
        ReadWriteIni(0);
        const ApplicationState& s = appState();
        const QString dataPath = c.dataPath.isEmpty() ? program + "DATA/" : data;
        EXPECT_EQ(s.DataPath, dataPath) << c.name;
        EXPECT_EQ(s.ProjectName, c.project) << c.name;
        EXPECT_EQ(s.ModelName, c.model) << c.name;
        EXPECT_EQ(s.LastImportFolder, c.lastImport.isEmpty() ? dataPath : c.lastImport) << c.name;
    }
}

// A damaged import folder is not carried on: the next change of place is stored.
TEST_F(SettingsFileTest, ADamagedImportFolderDoesNotStopTheNextWrite)
{
    ASSERT_TRUE(writeFile(ini(), ("\"" + data + "\"\r\n\"A.ITA\"\r\n\"\"\r\n").toUtf8() + "\"/imp\x80rts/\"\r\n"));
    ReadWriteIni(0);
    appState().ModelName = "M1.MDL";
    QString why;
    ReadWriteIni(1, &why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(readFile(ini()), ("\"" + data + "\"\r\n\"A.ITA\"\r\n\"M1.MDL\"\r\n\"" + data + "\"\r\n").toUtf8());
}

// A write that fails (a read-only VOKT.INI, judged by its mode so it holds for root too; a full
// disk, here a file-size limit) keeps the old file and says why. Until a write succeeds, reads
// go by the places that write meant to store, not by the older file: the forms that read the
// file back never switch to the model it still names. They still drop a folder that has gone.
TEST_F(SettingsFileTest, AFailedWriteIsReportedAndReadsKeepThePlacesChosen)
{
    struct Case {
        const char* name;
        std::function<void()> fail;     // makes the next write fail
        std::function<void()> undo;     // lets writes succeed again
        QString reason;                 // the end of the reason ("VOKT.INI" and this)
    };
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"read-only file", [&] { QFile::setPermissions(ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); },
         [&] { QFile::setPermissions(ini(), QFile::ReadOwner | QFile::WriteOwner); }, " にアクセスする権限がありません。"},
        {"full disk", [&] { limit = std::make_unique<FileSizeLimit>(8); }, [&] { limit.reset(); },
         " はファイルの大きさの上限を超えます。"},
    };
    QDir().mkpath(data + "A.ITA/M2.MDL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetApplicationState();
        ApplicationState& s = appState();
        s.DataPath = data;
        s.ProjectName = "A.ITA";
        s.ModelName = "M1.MDL";
        s.LastImportFolder = "/imports/";
        QString why;
        ReadWriteIni(1, &why);
        ASSERT_EQ(why, "");
        const QByteArray old = readFile(ini());

        c.fail();
        s.ModelName = "M2.MDL";
        s.LastImportFolder = "/picked/";
        ReadWriteIni(1, &why);
        c.undo();
        EXPECT_EQ(why, ini() + c.reason);
        EXPECT_EQ(readFile(ini()), old);
        EXPECT_TRUE(settingsfile::writeFailureText(why).contains("VOKT.INI"));

        // A form that loads reads the places chosen; one changed in passing and not stored
        // (a folder clicked in the data path tree, then キャンセル) goes back to them.
        s.ModelName.clear();
        s.DataPath = data + "B.ITA/";
        ReadWriteIni(0);
        EXPECT_EQ(s.DataPath, data);
        EXPECT_EQ(s.ProjectName, "A.ITA");
        EXPECT_EQ(s.ModelName, "M2.MDL");
        EXPECT_EQ(s.LastImportFolder, "/picked/");

        // A model whose folder went is dropped, as a read of the file drops it.
        QDir().rename(data + "A.ITA/M2.MDL", data + "A.ITA/M2.away");
        ReadWriteIni(0);
        EXPECT_EQ(s.ModelName, "");
        QDir().rename(data + "A.ITA/M2.away", data + "A.ITA/M2.MDL");

        // Once a write succeeds the file is what reads go by again.
        s.ModelName = "M2.MDL";
        ReadWriteIni(1, &why);
        EXPECT_EQ(why, "");
        ASSERT_TRUE(writeFile(ini(), ("\"" + data + "\"\r\n\"A.ITA\"\r\n\"M1.MDL\"\r\n").toUtf8()));
        ReadWriteIni(0);
        EXPECT_EQ(s.ModelName, "M1.MDL");
    }
}

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults)
{
    appState().ProjectName = "A.ITA";
    appState().ModelName = "M1.MDL";
    appState().LastImportFolder = "/old/";
    ReadWriteIni(0);
    EXPECT_EQ(appState().DataPath, program + "DATA/");
    EXPECT_EQ(appState().ProjectName, "");
    EXPECT_EQ(appState().ModelName, "");
    EXPECT_EQ(appState().LastImportFolder, program + "DATA/");
}

TEST_F(SettingsFileTest, ThreeLineFileKeepsTheLastImportFolder)
{
    ASSERT_TRUE(writeFile(ini(), ("\"" + data + "\"\r\n\"A.ITA\"\r\n\"\"\r\n").toUtf8()));
    appState().LastImportFolder = "/picked/";
    ReadWriteIni(0);
    EXPECT_EQ(appState().LastImportFolder, "/picked/");
}

TEST_F(SettingsFileTest, WritesFourQuotedLines)
{
    ApplicationState& s = appState();
    s.DataPath = "/data/";
    s.ProjectName = QString::fromUtf8("工事.ITA");
    s.ModelName = "";
    s.LastImportFolder = "/data/";
    ReadWriteIni(1);
    EXPECT_EQ(readFile(ini()), sjis("\"/data/\"\r\n\"工事.ITA\"\r\n\"\"\r\n\"/data/\"\r\n"));
}

TEST_F(SettingsFileTest, CsvInfoOfTheProject)
{
    appState().DataPath = data;
    appState().ProjectName = "A.ITA";
    int16_t choice = 1;
    QString path = "/members/list,2.csv";
    ReadWriteCsvInfo(1, choice, path);
    EXPECT_EQ(readFile(data + "A.ITA/CSVInf.txt"), QByteArray(" 1 \r\n/members/list,2.csv\r\n"));

    int16_t c = 0;
    QString p;
    ReadWriteCsvInfo(0, c, p);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(p, path);

    // A project without the file leaves the values alone.
    appState().ProjectName = "B.ITA";
    c = 5;
    p = "keep";
    ReadWriteCsvInfo(0, c, p);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(p, "keep");
}

TEST_F(SettingsFileTest, CsvInfoWithoutAProjectFolderDoesNothing)
{
    appState().DataPath = data;
    for (const char* project : {"GONE.ITA", "", ".."}) {
        appState().ProjectName = project;
        int16_t choice = 1;
        QString path = "x.csv";
        ReadWriteCsvInfo(1, choice, path);
        EXPECT_FALSE(QFile::exists(data + project + "/CSVInf.txt")) << project;
        EXPECT_FALSE(QFile::exists(data + "CSVInf.txt")) << project;
    }
}

}  // namespace
