/*
 * Drives the dialog that saves the working copy in WORK/ into a model folder, by clicking its
 * buttons and menu items as a user would. SetUp() makes model B current, loads it into WORK/ and
 * adds a cut list that exists only there, so a save shows up as B taking on the contents of WORK/.
 * The tests queue answers for message boxes and choose what the model list hands back before they
 * trigger an action, then compare the folders, the model name in appState(), the value in the
 * settings file, the boxes shown and the windows left open.
 */
#include <gtest/gtest.h>

#include <QMenuBar>

#include "frm_ana1.h"
#include "project_workflow_fixture.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::writeFile;
using namespace workflowfixture;

namespace {

const QString ChangedQuestion = "データは変更されています。保存しますか？";

class SaveDialog : public ProjectWorkflow {
protected:
    void SetUp() override
    {
        // The base class has to run first, because it prepares the home folder that the models are
        // made in.
        ProjectWorkflow::SetUp();
        home.makeModel("B.MDL", Title | Conditions, 1, "タイトルB");
        home.makeModel("C.MDL", Title | Conditions | CutList, 0, "タイトルC");
        // Loading works on the current model, so B is made current before LoadModelIntoWork().
        makeCurrent("B.MDL");
        ASSERT_TRUE(LoadModelIntoWork());
        // The input of the list editor, not yet saved.
        writeFile(home.file("WORK/KIRIxITAv3.DAT"), "new pieces");
        // Taken while B still lacks the new cut list. A test that expects no save compares the
        // folder with this copy.
        modelB = ProjectHome::contents(home.model("B.MDL"));
        modelC = ProjectHome::contents(home.model("C.MDL"));
    }
    frmAna1* open()
    {
        forms::show("frmAna1");
        drain();
        // Gives null when the dialog is not open or is of another type, so callers check the
        // pointer before they use it.
        return dynamic_cast<frmAna1*>(forms::find("frmAna1"));
    }
    bool dialogThere() const { return forms::find("frmAna1") != nullptr; }
    bool menuShown() const
    {
        // A menu that exists but is hidden does not count as shown.
        forms::Form* menu = forms::find("frmMenu");
        return menu && menu->isVisible();
    }
    QMap<QString, QByteArray> modelB, modelC;
};

TEST_F(SaveDialog, ShowsTheModelBeingSaved)
{
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QString("【入力全データ保存】"));
    EXPECT_EQ(d->Label3(0)->text(), home.file("DATA/"));
    EXPECT_EQ(d->Label3(1)->text(), QString("P"));
    EXPECT_EQ(d->Label3(4)->text(), QString("B"));
    // B was made with kind 1, which the dialog shows as 棒取り. Without a title file the kind falls
    // back to 0 and 板取り, as the end of this test shows.
    EXPECT_EQ(d->Label3(5)->text(), QString("棒取り"));
    EXPECT_EQ(d->Label3(2)->text(), QString("タイトルB"));
    EXPECT_EQ(d->Label3(3)->text(), QString("C-B"));
    EXPECT_EQ(d->mnuFile->title(), QString("ファイル(&F)"));
    EXPECT_EQ(d->mniFile(1)->text(), QString("上書き保存(&S)"));
    EXPECT_EQ(d->mniFile(2)->text(), QString("別名で保存(&A)"));
    EXPECT_EQ(d->mniPrint->text(), QString("入力データ印刷"));
    // The height fits the buttons.
    EXPECT_NEAR(d->heightTwips(),
                twips::top(d->Command2(0)) + twips::height(d->Command2(0)) + 250 + d->nonClientHeightTwips(),
                2 * twips::perPixelY(d));
    // The panel is filled when the dialog opens, so it has to be closed before the title file is
    // taken away.
    forms::unload("frmAna1");
    drain();

    // Without a title file: 板取り and empty texts.
    QFile::remove(home.file("WORK/TITLEv3.DAT"));
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Label3(5)->text(), QString("板取り"));
    EXPECT_EQ(d->Label3(2)->text(), QString());
    EXPECT_EQ(d->Label3(3)->text(), QString());
}

TEST_F(SaveDialog, SaveAndOverwriteCopyWorkIntoTheModel)
{
    // Way 0 is the button and way 1 the menu item, and both must have the same effect.
    for (int way : {0, 1}) {
        // B is left with nothing but the title file of C. It can equal WORK/ afterwards only if
        // that file was overwritten and the others were copied.
        DeleteTree(home.model("B.MDL"));
        modelfiles::copyFiles(home.file("DATA/P.ITA/C.MDL"), home.model("B.MDL"), {"TITLEv3.DAT"});
        frmAna1* d = open();
        ASSERT_NE(d, nullptr);
        if (way == 0)
            d->Command2(0)->click();
        else
            d->mniFile(1)->trigger();
        drain();
        EXPECT_EQ(ProjectHome::contents(home.model("B.MDL")), home.work()) << way;
        EXPECT_TRUE(home.work().contains("KIRIxITAv3.DAT")) << way;   // WORK/ is kept
        EXPECT_FALSE(dialogThere()) << way;
        EXPECT_TRUE(menuShown()) << way;
        EXPECT_TRUE(boxes.shown.empty()) << way;
        // A menu left open would make the check of the next round pass by itself.
        forms::unload("frmMenu");
        drain();
    }
}

TEST_F(SaveDialog, CancelAsksOnlyAfterChanges)
{
    struct Case { int16_t changed; int answer; bool saved; bool byCloseBox; };
    // An answer of 0 means that no question is expected. Yes saves and No does not, and the close
    // box has to behave like the cancel button.
    const Case cases[] = {
        {0, 0, false, false},
        {-1, msgbox::IdNo, false, false},
        {-1, msgbox::IdYes, true, false},
        {-1, msgbox::IdNo, false, true},
        {-1, msgbox::IdYes, true, true},
    };
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.changed) + " " + std::to_string(c.answer) + " " +
                               std::to_string(c.byCloseBox);
        DeleteTree(home.model("B.MDL"));
        // An earlier case may have saved into B, so its first contents are written back.
        for (auto it = modelB.cbegin(); it != modelB.cend(); ++it)
            writeFile(home.model("B.MDL") + it.key(), it.value());
        appState().DataChanged = c.changed;
        frmAna1* d = open();
        ASSERT_NE(d, nullptr);
        boxes.shown.clear();
        // An answer is queued only where a question is due.
        if (c.answer)
            boxes.answer(c.answer);
        if (c.byCloseBox)
            d->close();
        else
            d->Command2(2)->click();
        drain();
        EXPECT_EQ(boxTexts(), c.changed ? QStringList{ChangedQuestion} : QStringList{}) << at;
        EXPECT_EQ(ProjectHome::contents(home.model("B.MDL")), c.saved ? home.work() : modelB) << at;
        EXPECT_TRUE(home.work().contains("KIRIxITAv3.DAT")) << at;
        EXPECT_FALSE(dialogThere()) << at;
        EXPECT_TRUE(menuShown()) << at;
        forms::unload("frmMenu");
        drain();
    }
}

TEST_F(SaveDialog, SaveAsCancelledInTheListRestoresTheModelShown)
{
    // The list hands back an empty name, which is what cancelling it means.
    modelList("");
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    d->mniFile(2)->trigger();
    drain();
    EXPECT_EQ(log, QStringList({"SelectProject PrintKind 0 ModelKind 0 Caller frmAna1"}));
    // The name in memory and the one in the settings file must both be B again, or a later save
    // would go to no model.
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
    EXPECT_TRUE(dialogThere());
    EXPECT_EQ(ProjectHome::contents(home.model("B.MDL")), modelB);
}

TEST_F(SaveDialog, SaveAsIntoAModelJustCreated)
{
    // A model screen open under the dialog would not be marked "New" by a list it did not open.
    modelList("N.MDL", true);
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    d->mniFile(2)->trigger();
    drain();
    // A model just created holds no files, so there is nothing to ask about overwriting.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ProjectHome::contents(home.model("N.MDL")), home.work());
    EXPECT_EQ(ProjectHome::contents(home.model("B.MDL")), modelB);
    EXPECT_EQ(appState().ModelName, "N.MDL");
    EXPECT_FALSE(dialogThere());
    EXPECT_TRUE(menuShown());
}

TEST_F(SaveDialog, SaveAsThroughTheRealModelList)
{
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    // The actions are registered before the menu item is triggered, because the list opens during
    // that trigger. Typing N creates the folder N.MDL.
    actOnModelList([](SelectProject* list) {
        list->Command2->click();
        list->Text->setText("N");
        list->Cmnd(0)->click();
    });
    d->mniFile(2)->trigger();
    drain();
    EXPECT_EQ(ProjectHome::contents(home.model("N.MDL")), home.work());
    EXPECT_EQ(appState().ModelName, "N.MDL");
    EXPECT_EQ(home.ini().value(2), "\"N.MDL\"");
    EXPECT_TRUE(menuShown());
}

TEST_F(SaveDialog, SaveAsOntoAnotherModelWithFilesAsksFirst)
{
    modelList("C.MDL");
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    boxes.answer(msgbox::IdNo);
    d->mniFile(2)->trigger();
    drain();
    ASSERT_EQ(boxTexts(), QStringList({"モデル<<C>>には既にデータが存在します。上書きしますか？"}));
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(ProjectHome::contents(home.model("C.MDL")), modelC);
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
    // After No the dialog stays, and the second attempt below starts from the same state.
    EXPECT_TRUE(dialogThere());

    boxes.answer(msgbox::IdYes);
    d->mniFile(2)->trigger();
    drain();
    EXPECT_EQ(ProjectHome::contents(home.model("C.MDL")), home.work());
    EXPECT_EQ(appState().ModelName, "C.MDL");
    EXPECT_FALSE(dialogThere());

    // Saving as the model shown asks nothing.
    forms::unload("frmMenu");
    // The save above made C the current model. B has to be current again for the case of saving a
    // model as itself.
    makeCurrent("B.MDL");
    modelList("B.MDL");
    boxes.shown.clear();
    d = open();
    ASSERT_NE(d, nullptr);
    d->mniFile(2)->trigger();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ProjectHome::contents(home.model("B.MDL")), home.work());
}

// The working copy of a model that was not run, saved as a model that was: that model reads as
// not run (結果確認 disabled), its earlier result gone with its earlier input. Saved as itself,
// a run model keeps its result.
TEST_F(SaveDialog, SaveAsOfAModelNotRunOntoARunModelLeavesItNotRun)
{
    // R starts with result files, while the copy in WORK/ comes from B and has none.
    home.makeModel("R.MDL", Title | Conditions | CutList | Results, 0, "タイトルR");
    makeCurrent("B.MDL");
    ASSERT_TRUE(LoadModelIntoWork());
    modelList("R.MDL");
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    boxes.answer(msgbox::IdYes);
    d->mniFile(2)->trigger();
    drain();
    EXPECT_EQ(appState().ModelName, "R.MDL");
    const auto saved = ProjectHome::contents(home.model("R.MDL"));
    // Goes through the names in WORK/, so it proves that these files arrived. The old result files
    // are checked by name below.
    for (const QString& name : home.work().keys())
        EXPECT_EQ(saved.value(name), home.work().value(name)) << name.toStdString();
    EXPECT_FALSE(saved.contains("METDxPRM.OUT"));
    EXPECT_FALSE(saved.contains("METSxN1.OUT"));
    // Looks at the current model, which is R after the save.
    EXPECT_FALSE(HasResultFiles());

    // The run model's own working copy saved as itself keeps the result.
    forms::unload("frmMenu");
    home.makeModel("S.MDL", Title | Conditions | CutList | Results, 0, "タイトルS");
    makeCurrent("S.MDL");
    ASSERT_TRUE(LoadModelIntoWork());
    // Makes WORK/ differ from the folder, so the last line of the test can tell that the save took
    // place.
    writeFile(home.file("WORK/KANRIv3.DAT"), "new conditions");
    modelList("S.MDL");
    d = open();
    ASSERT_NE(d, nullptr);
    // No answer is queued, since saving a model as itself asks nothing.
    d->mniFile(2)->trigger();
    drain();
    EXPECT_TRUE(HasResultFiles());
    EXPECT_EQ(readFile(home.model("S.MDL") + "KANRIv3.DAT"), "new conditions");
}

TEST_F(SaveDialog, AModelWhoseFolderIsGoneIsDroppedAndSaveAsIsOffered)
{
    // The folder itself goes too, not only its files.
    DeleteTree(home.model("B.MDL"), true);
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    // The model name is dropped as soon as the dialog opens, before a button is pressed.
    EXPECT_EQ(appState().ModelName, "");
    EXPECT_EQ(d->Label3(4)->text(), QString());

    // Declined: the dialog stays with WORK/ whole.
    const auto work = home.work();
    boxes.answer(msgbox::IdNo);
    d->Command2(0)->click();
    drain();
    EXPECT_EQ(boxTexts(), QStringList({"保存先のモデルがありません。別名で保存しますか？"}));
    EXPECT_TRUE(dialogThere());
    EXPECT_EQ(home.work(), work);

    // Accepted: the model list, and the save into the model chosen there.
    modelList("N.MDL", true);
    boxes.answer(msgbox::IdYes);
    d->Command2(0)->click();
    drain();
    // Compared with the copy taken before the first attempt, so the declined offer must not have
    // changed the input either.
    EXPECT_EQ(ProjectHome::contents(home.model("N.MDL")), work);
    EXPECT_EQ(appState().ModelName, "N.MDL");
    EXPECT_FALSE(dialogThere());
    EXPECT_TRUE(menuShown());
}

TEST_F(SaveDialog, AFailedSaveIsReportedAndTheDialogStays)
{
    // A folder where the cut list should go: the copy into the model fails.
    QDir().mkpath(home.model("B.MDL") + "KIRIxITAv3.DAT");
    // Marks the input as changed. Without this the cancel button and the close box would leave
    // without asking, and no save would be tried.
    appState().DataChanged = -1;
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    const auto work = home.work();
    // Way 0 is the save button. Ways 1 and 2 are the cancel button and the close box, each
    // answered Yes.
    for (int way = 0; way < 3; ++way) {
        boxes.shown.clear();
        if (way == 0) {
            d->Command2(0)->click();
        } else {
            boxes.answer(msgbox::IdYes);
            if (way == 1)
                d->Command2(2)->click();
            else
                d->close();
        }
        drain();
        ASSERT_FALSE(boxes.shown.empty()) << way;
        // The last box is the one to look at, because ways 1 and 2 show the save question before
        // it.
        EXPECT_TRUE(boxes.shown.back().text.startsWith("入力データを保存できませんでした。\r\n")) << way;
        EXPECT_TRUE(dialogThere()) << way;
        EXPECT_FALSE(menuShown()) << way;
        // WORK/ is the only place that holds the new input, so a failed copy must leave it whole.
        EXPECT_EQ(home.work(), work) << way;
    }
}

TEST_F(SaveDialog, PrintingHandsTheInputToTheModalPreview)
{
    probe("frmAna3", Probe::Then::Hide);
    frmAna1* d = open();
    ASSERT_NE(d, nullptr);
    d->cmdPrn->click();
    drain();
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    d->mniPrint->trigger();
    drain();
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    EXPECT_EQ(log, QStringList({"frmAna3 PrintKind 20 ModelKind 0 Caller ", "frmAna3 PrintKind 20 ModelKind 0 Caller "}));
    EXPECT_TRUE(dialogThere());
}

}  // namespace
