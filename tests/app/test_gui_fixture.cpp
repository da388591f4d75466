// The GUI tests' fixture: the program folder it builds, the services it answers with, and what
// its end leaves behind (no form, no stand-in, the program's own message boxes, no VOKT_HOME, a
// cleared state), so that a test never reaches into the next one run in the same process.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app_state.h"
#include "file_dialogs.h"
#include "form.h"
#include "gui_fixture.h"
#include "message_box.h"

namespace {

TEST(ProgramFolder, PointsTheStateAtItsFoldersWhileItLives)
{
    QString path;
    {
        const testsupport::ProgramFolder home(QStringLiteral("prog"));
        path = home.path();
        EXPECT_EQ(path, home.top() + "/prog");
        EXPECT_EQ(appfolders::programFolder(), path + "/");
        EXPECT_EQ(appState().TableFolder, path + "/TABLE/");
        EXPECT_EQ(appState().WorkFolder, path + "/WORK/");
        for (const char* folder : {"TABLE", "WORK", "DATA"})
            EXPECT_TRUE(QFileInfo(home.file(folder)).isDir()) << folder;

        home.useProject("P.ITA", "M.MDL");
        EXPECT_EQ(appState().DataPath, path + "/DATA/");
        EXPECT_EQ(appState().ProjectName, "P.ITA");
        EXPECT_EQ(appState().ModelName, "M.MDL");
        EXPECT_TRUE(QFileInfo(home.file("DATA/P.ITA/M.MDL")).isDir());
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("VOKT_HOME"));
    EXPECT_TRUE(appState().WorkFolder.isEmpty());
    EXPECT_TRUE(appState().ProjectName.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

class StandIn : public forms::Form {
public:
    StandIn() : Form(QStringLiteral("frmStandIn")) {}
};

TEST(GuiServices, AnswerForTheTestAndAreGoneWithTheFormsAtTheEnd)
{
    testsupport::GuiServices gui;
    gui.installServices();
    gui.registerStandIn(QStringLiteral("frmStandIn"), [] { return new StandIn; });
    ASSERT_TRUE(forms::show(QStringLiteral("frmStandIn")));

    gui.boxes.answer(msgbox::IdNo);
    EXPECT_EQ(msgbox::show(QStringLiteral("T"), QStringLiteral("?"), msgbox::Buttons::YesNo), msgbox::IdNo);
    EXPECT_EQ(gui.boxTexts(), QStringList{"?"});
    gui.dialogAnswer = QStringLiteral("/x.csv");
    filedialogs::Request request;
    request.title = QStringLiteral("open");
    EXPECT_EQ(filedialogs::getOpenFileName(request), std::optional<QString>("/x.csv"));
    ASSERT_EQ(gui.dialogs.size(), 1u);
    EXPECT_EQ(gui.dialogs[0].kind, filedialogs::Kind::Open);
    EXPECT_EQ(gui.dialogs[0].request.title, "open");

    gui.removeServices();
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(forms::isRegistered(QStringLiteral("frmStandIn")));
    EXPECT_NE(&msgbox::service(), &gui.boxes);
}

}  // namespace
