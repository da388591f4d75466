#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>

#include "file_limit.h"
#include "frm_inp1.h"
#include "frm_menu.h"
#include "picture_box.h"
#include "project_workflow_fixture.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::writeFile;
using namespace workflowfixture;

namespace {

const QString SaveQuestion = "入力中のモデルを保存しますか？";
const QString StopQuestion = "モデルデータ自動作成中です。中断しますか？";

class ModelScreen : public ProjectWorkflow {
protected:
    // Mode 1 is data input, 2 the run and 3 the results. The mode goes into appState() before the
    // form is shown, because the screen sets up its caption and buttons from it while it opens.
    frmInp1* open(int mode)
    {
        appState().ScreenMode = int16_t(mode);
        forms::show("frmInp1");
        drain();
        return dynamic_cast<frmInp1*>(forms::find("frmInp1"));
    }
    bool menuShown() const
    {
        forms::Form* menu = forms::find("frmMenu");
        return menu && menu->isVisible();
    }
    bool screenThere() const { return forms::find("frmInp1") != nullptr; }
    // ESC as the user presses it: to the control that has the focus.
    static void pressEsc(QWidget* window)
    {
        // Key events sent to the window itself would skip the control that has the focus. The
        // window is used only when nothing has the focus or the focus is in another window.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Escape);
    }
    void type(QLineEdit* box, const QString& text)
    {
        // The keys go in at the cursor behind the text already there, so typing X into a box that
        // shows T gives TX.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
};

TEST_F(ModelScreen, EachModeShowsItsCaptionButtonsAndNotice)
{
    // One row describes the model on disk and what the screen must show for it. The parts are
    // flags joined with |, so a row can leave out single files.
    struct Case {
        int mode;
        int parts;   // 0: no current model
        const char* caption;
        const char* next;
        bool nextOn, csvShown, zanShown, zanOn, prnOn, textsOn, comboOn;
        const char* notice;   // nullptr: hidden
    };
    const int input = Title | Conditions;
    const int complete = input | CutList;
    // The rows follow what each mode needs. Input needs a model, the run also needs a cut list,
    // and the results need result files, which a killed run does not count as having. The kind can
    // be chosen only in mode 1 while the model has no title file.
    const Case cases[] = {
        {1, input, "【データ入力】 <<P[B]>> ", "次へ", true, true, false, false, true, true, false, nullptr},
        {1, Conditions, "【データ入力】 <<P[B]>> ", "次へ", true, true, false, false, true, true, true, nullptr},
        {1, 0, "【データ入力】 <<P>> ", "次へ", false, true, false, false, false, true, true, nullptr},
        {2, input, "【解析実行】 <<P[B]>> ", "解析実行", false, true, false, false, true, false, false,
         "<<P.ITA>>は、入力データが不完全です。先にデータ入力を行ってください！"},
        {2, complete, "【解析実行】 <<P[B]>> ", "解析実行", true, true, false, false, true, false, false, nullptr},
        {3, complete, "【結果確認】 <<P[B]>> ", "結果確認", false, false, true, false, true, false, false,
         "先に解析実行を行ってください！"},
        {3, complete | Results, "【結果確認】 <<P[B]>> ", "結果確認", true, false, true, true, true, false, false, nullptr},
        {3, complete | KilledRun, "【結果確認】 <<P[B]>> ", "結果確認", false, false, true, false, true, false, false,
         "先に解析実行を行ってください！"},
        {3, 0, "【結果確認】 <<P>> ", "結果確認", false, false, true, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.mode) + "/" + std::to_string(c.parts);
        // The folder is removed completely, so files from the row before cannot make a model look
        // more complete than its flags say.
        DeleteTree(home.model("B.MDL"), true);
        if (c.parts) {
            home.makeModel("B.MDL", c.parts, 1, "タイトルB");
            makeCurrent("B.MDL");
        } else {
            makeCurrent("");
        }
        // A marker for what happens to WORK/: it must vanish when a model is loaded and stay when
        // there is none.
        writeFile(home.file("WORK/stale.dat"), "from before");
        frmInp1* f = open(c.mode);
        ASSERT_NE(f, nullptr) << at;
        EXPECT_EQ(f->windowTitle(), QString(c.caption)) << at;
        EXPECT_EQ(f->Command2(0)->text(), QString(c.next)) << at;
        EXPECT_EQ(f->Command2(0)->isEnabled(), c.nextOn) << at;
        EXPECT_EQ(!f->CmndCSV->isHidden(), c.csvShown) << at;
        EXPECT_EQ(f->CmndCSV->text(), QString(c.mode == 2 ? "全モデル一括解析" : "モデル自動作成")) << at;
        EXPECT_EQ(!f->CmdZAN->isHidden(), c.zanShown) << at;
        // The state of a hidden button does not matter, so it is checked only where the button is
        // shown.
        if (c.zanShown) {
            EXPECT_EQ(f->CmdZAN->isEnabled(), c.zanOn) << at;
        }
        EXPECT_EQ(f->cmdPrn->isEnabled(), c.prnOn) << at;
        EXPECT_EQ(f->Text1(1)->isEnabled(), c.textsOn) << at;
        EXPECT_EQ(f->Combo1->isEnabled(), c.comboOn) << at;
        EXPECT_EQ(!f->Label3->isHidden(), c.notice != nullptr) << at;
        if (c.notice) {
            EXPECT_EQ(f->Label3->text(), QString(c.notice)) << at;
        }
        // The panel is hidden in a single case, mode 1 without a model.
        EXPECT_EQ(!f->Frame2->isHidden(), c.mode != 1 || c.parts != 0) << at;

        // The panel shows the model's title file; WORK/ holds the model's files.
        EXPECT_EQ(f->Label2(0)->text(), home.file("DATA/")) << at;
        EXPECT_EQ(f->Label2(1)->text(), QString("P")) << at;
        EXPECT_EQ(f->Label2(2)->text(), QString(c.parts ? "B" : "")) << at;
        // Without a title file the kind falls back to 0 and both texts are empty, even though the
        // model was made with kind 1.
        const bool titled = c.parts & Title;
        EXPECT_EQ(f->Combo1->currentIndex(), titled ? 1 : 0) << at;
        EXPECT_EQ(appState().ModelKind, titled ? 1 : 0) << at;
        EXPECT_EQ(f->Text1(1)->text(), QString(titled ? "タイトルB" : "")) << at;
        EXPECT_EQ(f->Text1(2)->text(), QString(titled ? "C-B" : "")) << at;
        if (c.parts) {
            EXPECT_EQ(home.work(), ProjectHome::contents(home.model("B.MDL"))) << at;
        } else {
            EXPECT_TRUE(home.work().contains("stale.dat")) << at;
        }
        // Filling the boxes from the files must not count as input, or leaving an untouched screen
        // would ask to save.
        EXPECT_EQ(appState().DataChanged, 0) << at;
        EXPECT_EQ(f->KindChanged, 0) << at;
        EXPECT_EQ(f->Tag, QString()) << at;

        if (c.mode == 3) {
            // The button row moves to make room for 残材の残り一覧.
            const int px = twips::perPixelX(f);
            // Positions are in twips: 120 + 1575 + 50 = 1745 for this button, 120 + 9015 - 1335 =
            // 7800 for the next and 7800 - 50 - 1335 = 6415 for the last. The tolerance is one
            // pixel, and two where two rounded widths add up.
            EXPECT_NEAR(twips::left(f->CmdZAN), 120 + 1575 + 50, px) << at;
            EXPECT_NEAR(twips::left(f->Command2(0)), 120 + 9015 - 1335, px) << at;
            EXPECT_NEAR(twips::left(f->Command2(1)), 120 + 9015 - 1335 - 50 - 1335, 2 * px) << at;
        }
        forms::unload("frmInp1");
        drain();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModelScreen, EditionSwitchesHideTheCsvAndRemnantButtons)
{
    // A complete model with results, so the buttons are hidden because of the switches and not
    // because files are lacking.
    home.makeModel("B.MDL", Title | Conditions | CutList | Results);
    makeCurrent("B.MDL");
    appState().CsvModelOption = 0;
    appState().RemnantOption = 0;
    for (int mode : {1, 2, 3}) {
        frmInp1* f = open(mode);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->CmndCSV->isHidden()) << mode;
        EXPECT_TRUE(f->CmdZAN->isHidden()) << mode;
        forms::unload("frmInp1");
        drain();
    }
}

TEST_F(ModelScreen, InputSurvivesTheWayBackFromTheConditionsForm)
{
    home.makeModel("B.MDL", Title | Conditions, 1);
    makeCurrent("B.MDL");
    probe("frmInp2", Probe::Then::Stay);
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    type(f->Text1(1), "X");
    // Flags are -1 when set and 0 when not. This one decides below whether the screen loads the
    // model again.
    EXPECT_EQ(appState().DataChanged, -1);
    f->Command2(0)->click();
    drain();
    // 次へ has stored the typed title in WORK/ before the screen goes, which is why it can be read
    // back later.
    EXPECT_FALSE(screenThere());
    EXPECT_EQ(log, QStringList({"frmInp2 PrintKind 0 ModelKind 1 Caller "}));
    forms::unload("frmInp2");

    // Back with unsaved input: no reload, the typed title comes from WORK/.
    writeFile(home.file("WORK/KIRIxITAv3.DAT"), "typed pieces");
    f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text1(1)->text(), QString("TX"));
    // B has no cut list of its own, so a reload would have removed this file.
    EXPECT_EQ(readFile(home.file("WORK/KIRIxITAv3.DAT")), QByteArray("typed pieces"));
    EXPECT_EQ(appState().DataChanged, -1);
}

TEST_F(ModelScreen, TheSaveQuestionAtTheMenuButton)
{
    struct Case { int answer; bool changed; };
    // Yes, No, and a screen that was not changed, where 0 stands for no question.
    const Case cases[] = {{msgbox::IdYes, true}, {msgbox::IdNo, true}, {0, false}};
    for (const Case& c : cases) {
        // Made again for each case, because the answer Yes changes the model on disk.
        home.makeModel("B.MDL", Title | Conditions, 0, "T");
        makeCurrent("B.MDL");
        const auto model = ProjectHome::contents(home.model("B.MDL"));
        frmInp1* f = open(1);
        ASSERT_NE(f, nullptr);
        if (c.changed)
            type(f->Text1(1), "2");
        boxes.shown.clear();
        if (c.answer)
            boxes.answer(c.answer);
        // Taken after the typing and just before the click, so it shows whether leaving an
        // unchanged screen alters WORK/.
        const auto work = home.work();
        f->Command2(1)->click();
        drain();

        EXPECT_EQ(boxTexts(), c.changed ? QStringList{SaveQuestion} : QStringList{}) << c.answer;
        if (c.changed) {
            EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
            EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
            EXPECT_EQ(boxes.shown[0].title, QString("ＶＯＫＴ For Windows"));
        }
        EXPECT_FALSE(screenThere()) << c.answer;
        EXPECT_TRUE(menuShown()) << c.answer;
        if (c.answer == msgbox::IdYes) {
            // The title file holds the kind, the title and the company, one per line. The typed 2
            // stands behind the title T.
            EXPECT_EQ(readFile(home.model("B.MDL") + "TITLEv3.DAT"), QByteArray(" 0 \r\nT2\r\nC-B\r\n"));
            EXPECT_TRUE(home.workIsEmpty());
            EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
        } else if (c.answer == msgbox::IdNo) {
            EXPECT_EQ(ProjectHome::contents(home.model("B.MDL")), model);
            EXPECT_TRUE(home.workIsEmpty());
            // After No the input is dropped and no model stays selected, while Yes and an
            // unchanged screen keep B in the settings file.
            EXPECT_EQ(home.ini().value(2), "\"\"");
        } else {
            EXPECT_EQ(home.work(), work);   // nothing saved or emptied without changes
            EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
        }
        forms::unload("frmMenu");
        drain();
    }
}

TEST_F(ModelScreen, AKindPickedCountsWhenTheScreenIsLeft)
{
    // No title file, since the kind can be picked only while the model has none.
    home.makeModel("B.MDL", Conditions);
    makeCurrent("B.MDL");
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Combo1->isEnabled());
    f->Combo1->setFocus();
    QTest::keyClick(f->Combo1, Qt::Key_Down);
    EXPECT_EQ(f->Combo1->currentIndex(), 1);
    EXPECT_EQ(appState().ModelKind, 1);
    // Picking a kind sets this flag and leaves DataChanged at 0. Both have to be looked at when
    // the screen is left, or the choice would be lost without a question.
    EXPECT_EQ(f->KindChanged, -1);
    EXPECT_EQ(appState().DataChanged, 0);
    boxes.answer(msgbox::IdYes);
    f->Command2(1)->click();
    drain();
    EXPECT_EQ(boxTexts(), QStringList{SaveQuestion});
    // The kind is saved even though both texts are empty, which gives two empty lines after it.
    EXPECT_EQ(readFile(home.model("B.MDL") + "TITLEv3.DAT"), QByteArray(" 1 \r\n\r\n\r\n"));
}

TEST_F(ModelScreen, AFailedSaveIsReportedAndKeepsWorkAndTheScreen)
{
    home.makeModel("B.MDL", Title | Conditions);
    makeCurrent("B.MDL");
    // Prepared although it must not be used: the empty log at the end proves that a failed save
    // stops before the list opens.
    modelList("C.MDL");
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    type(f->Text1(1), "2");
    // A folder where the title file should go: the copy into the model fails.
    DeleteTree(home.model("B.MDL") + "TITLEv3.DAT");
    QFile::remove(home.model("B.MDL") + "TITLEv3.DAT");
    // A file cannot be written where a folder of the same name stands, so the save fails at this
    // name.
    QDir().mkpath(home.model("B.MDL") + "TITLEv3.DAT");

    // メニューへ, the close box and the model choice, each answered Yes.
    for (int way = 0; way < 3; ++way) {
        boxes.shown.clear();
        boxes.answer(msgbox::IdYes);
        if (way == 0)
            f->Command2(1)->click();
        else if (way == 1)
            f->close();
        else
            f->Command1(0)->click();
        drain();
        // First the question, then the report of the failure. Fewer boxes would mean that the
        // failure passed in silence.
        ASSERT_EQ(boxes.shown.size(), 2u) << way;
        EXPECT_EQ(boxes.shown[0].text, SaveQuestion);
        EXPECT_TRUE(boxes.shown[1].text.startsWith("入力データを保存できませんでした。\r\n")) << way;
        EXPECT_TRUE(screenThere()) << way;
        EXPECT_FALSE(menuShown()) << way;
        // The typed title has reached WORK/, although it could not go on into the model. That copy
        // must survive for another attempt.
        EXPECT_EQ(readFile(home.file("WORK/TITLEv3.DAT")), QByteArray(" 0 \r\nT2\r\nC-B\r\n")) << way;
        EXPECT_TRUE(QFileInfo::exists(home.file("WORK/KANRIv3.DAT"))) << way;
        EXPECT_EQ(appState().ModelName, "B.MDL");
    }
    EXPECT_TRUE(log.isEmpty());   // the model list was never shown
}

// A title or company CP932 cannot hold is refused in its box, at 次へ and at a save: nothing is
// written and the focus is on the box.
TEST_F(ModelScreen, TextCp932CannotHoldIsRefusedInItsBox)
{
    home.makeModel("B.MDL", Title | Conditions);
    makeCurrent("B.MDL");
    // Would write to the log if 次へ went on in spite of the refused text.
    probe("frmInp2", Probe::Then::Stay);
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    const QByteArray title = readFile(home.file("WORK/TITLEv3.DAT"));
    struct Case { int box; const char* text; const char* message; };
    const Case cases[] = {
        {1, "Jürgen", "タイトル名に使用できない文字「ü」が含まれています！！！"},
        {2, "〜社", "会社名に使用できない文字「〜」が含まれています！！！"},
    };
    for (const Case& c : cases) {
        f->Text1(c.box)->setText(QString::fromUtf8(c.text));
        // Way 0 goes forward and way 1 leaves with a save. The second shows the save question
        // first, so the message is looked for in the last box.
        for (int way = 0; way < 2; ++way) {
            boxes.shown.clear();
            if (way == 0) {
                f->Command2(0)->click();          // 次へ
            } else {
                boxes.answer(msgbox::IdYes);      // メニューへ, saving
                f->Command2(1)->click();
            }
            drain();
            ASSERT_FALSE(boxes.shown.empty()) << c.text << way;
            EXPECT_EQ(boxes.shown.back().text, QString::fromUtf8(c.message)) << way;
            EXPECT_EQ(QApplication::focusWidget(), f->Text1(c.box)) << c.text << way;
            EXPECT_TRUE(screenThere());
            // The check runs before anything is written, so the file still has its first bytes.
            EXPECT_EQ(readFile(home.file("WORK/TITLEv3.DAT")), title);
            EXPECT_TRUE(log.isEmpty());
        }
        // Puts a valid text back, so that in the next case only its own box is at fault.
        f->Text1(c.box)->setText(QStringLiteral("ok"));
    }
}

TEST_F(ModelScreen, AModelJustCreatedInTheListComesBackEmpty)
{
    // Kind 1, so that the fall back to kind 0 for the new model can be seen below.
    home.makeModel("B.MDL", Title | Conditions, 1);
    makeCurrent("B.MDL");
    // The second argument makes the list hand back N as newly created, which leads to an empty
    // panel instead of a load.
    modelList("N.MDL", true);
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    type(f->Text1(2), "x");
    // Typing into the company box has set the change flag, so choosing another model asks first.
    // No gives up the text.
    boxes.answer(msgbox::IdNo);
    f->Command1(0)->click();
    drain();
    EXPECT_EQ(log, QStringList({"SelectProject PrintKind 0 ModelKind 1 Caller frmInp1"}));
    EXPECT_EQ(f->windowTitle(), QString("【データ入力】 <<P[N]>> "));
    EXPECT_EQ(f->Label2(2)->text(), QString("N"));
    EXPECT_EQ(f->Combo1->currentIndex(), 0);
    EXPECT_EQ(appState().ModelKind, 0);
    EXPECT_TRUE(f->Combo1->isEnabled());
    EXPECT_EQ(f->Text1(1)->text(), QString());
    EXPECT_EQ(f->Text1(2)->text(), QString());
    // There is no input to print yet, but going on to enter some is allowed.
    EXPECT_FALSE(f->cmdPrn->isEnabled());
    EXPECT_TRUE(f->Command2(0)->isEnabled());
    EXPECT_TRUE(home.workIsEmpty());
    EXPECT_EQ(appState().DataChanged, 0);
    EXPECT_EQ(f->KindChanged, 0);
    EXPECT_EQ(f->Tag, QString());
}

TEST_F(ModelScreen, TheRealModelListCreatesAndPicksModels)
{
    home.makeModel("B.MDL", Title | Conditions, 1);
    home.makeModel("C.MDL", Title | Conditions, 0, "タイトルC");
    makeCurrent("B.MDL");
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);

    // A model made in the list's panel comes back marked new: an empty panel.
    actOnModelList([](SelectProject* list) {
        list->Command2->click();
        list->Text->setText("N");
        list->Cmnd(0)->click();
    });
    f->Command1(0)->click();
    drain();
    EXPECT_TRUE(QFileInfo(home.model("N.MDL")).isDir());
    EXPECT_EQ(f->Label2(2)->text(), QString("N"));
    EXPECT_EQ(f->Text1(1)->text(), QString());
    EXPECT_TRUE(f->Combo1->isEnabled());
    EXPECT_FALSE(f->cmdPrn->isEnabled());
    EXPECT_TRUE(home.workIsEmpty());

    // A listed model taken with ＯＫ is loaded.
    actOnModelList([](SelectProject* list) {
        // The row is looked up by folder name, because its place depends on which models exist by
        // then.
        for (int r = 0; r < int(list->rows().size()); ++r)
            if (list->rows()[size_t(r)].folder == "C.MDL")
                list->selectRow(r);
        list->Command1(1)->click();
    });
    f->Command1(0)->click();
    drain();
    EXPECT_EQ(appState().ModelName, "C.MDL");
    EXPECT_EQ(f->Text1(1)->text(), QString("タイトルC"));
    EXPECT_FALSE(f->Combo1->isEnabled());
    EXPECT_EQ(home.work(), ProjectHome::contents(home.model("C.MDL")));
    // Nothing was typed, so neither change of model asks to save.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModelScreen, CancellingTheListKeepsTheModelShown)
{
    home.makeModel("B.MDL", Title | Conditions);
    makeCurrent("B.MDL");
    for (const char* handedBack : {"", "GONE.MDL"}) {   // a model whose folder is gone counts as none
        modelList(handedBack);
        frmInp1* f = open(1);
        ASSERT_NE(f, nullptr);
        type(f->Text1(1), "x");
        writeFile(home.file("WORK/KIRIxITAv3.DAT"), "typed");
        const auto work = home.work();
        // No gives up the input, yet cancelling the list must bring it back. WORK/ may therefore
        // be emptied only once another model has really been chosen.
        boxes.answer(msgbox::IdNo);
        f->Command1(0)->click();
        drain();
        EXPECT_EQ(appState().ModelName, "B.MDL") << handedBack;
        EXPECT_EQ(home.ini().value(2), "\"B.MDL\"") << handedBack;
        EXPECT_EQ(home.work(), work) << handedBack;
        // Still marked as changed, so the question comes again the next time the screen is left.
        EXPECT_EQ(appState().DataChanged, -1) << handedBack;
        EXPECT_EQ(f->Text1(1)->text(), QString("Tx")) << handedBack;
        forms::unload("frmInp1");
        drain();
    }
}

// VOKT.INI that cannot take the model (read-only, judged by its mode so it holds for root; a
// full disk, here a file-size limit): キャンセル in the model list writes it (no model) and the
// screen again (the model shown stays): one action, one box naming the file and the reason.
// The next action shows its own box. The model shown stays the current one.
TEST_F(ModelScreen, AVoktIniThatCannotBeWrittenIsShownOncePerAction)
{
    home.makeModel("B.MDL", Title | Conditions);
    makeCurrent("B.MDL");
    const QString ini = home.file("VOKT.INI");
    const QByteArray iniBytes = readFile(ini);
    struct Case {
        const char* name;
        int limit;              // a file-size limit for the action, 0 for none
        QString reason;
    };
    const Case cases[] = {
        {"read-only file", 0, ini + " にアクセスする権限がありません。"},
        {"full disk", 8, ini + " はファイルの大きさの上限を超えます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full-disk case needs write permission back, because the case before it took that
        // away.
        ASSERT_TRUE(QFile::setPermissions(ini, c.limit ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner));
        frmInp1* f = open(1);
        ASSERT_NE(f, nullptr);
        boxes.shown.clear();
        // Two actions in a row show both sides of the rule: the two failed writes of one action
        // share a box, and the next action is not kept silent by the box before it.
        for (int action = 1; action <= 2; ++action) {
            actOnModelList([](SelectProject* list) { list->Command1(0)->click(); });
            {
                // The limit covers the action alone and ends before the settings file is compared.
                // In the read-only case the pointer is null and nothing is limited.
                std::unique_ptr<FileSizeLimit> limit = c.limit ? std::make_unique<FileSizeLimit>(c.limit) : nullptr;
                f->Command1(0)->click();
                drain();
            }
            // The boxes are not cleared between the actions, so the count must equal the number of
            // the action.
            ASSERT_EQ(boxes.shown.size(), size_t(action));
            EXPECT_EQ(boxes.shown.back().text, settingsfile::writeFailureText(c.reason));
            EXPECT_EQ(boxes.shown.back().title, msgbox::kProgramTitle);
            EXPECT_EQ(boxes.shown.back().icon, msgbox::Icon::Warning);
        }
        EXPECT_EQ(appState().ModelName, "B.MDL");
        EXPECT_EQ(f->Label2(2)->text(), QString("B"));
        EXPECT_EQ(readFile(ini), iniBytes);
        forms::unload("frmInp1");
        drain();
    }
}

TEST_F(ModelScreen, PickingAModelInResultsModeFollowsItsResultFiles)
{
    home.makeModel("B.MDL", Title | Conditions | CutList | Results);
    // C has a cut list but no results, so changing to it must disable what B allowed.
    home.makeModel("C.MDL", Title | Conditions | CutList, 1, "タイトルC");
    makeCurrent("B.MDL");
    frmInp1* f = open(3);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Command2(0)->isEnabled());

    modelList("C.MDL");
    f->Command1(0)->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());   // no save question outside data input
    EXPECT_EQ(f->Label2(2)->text(), QString("C"));
    EXPECT_EQ(f->Text1(1)->text(), QString("タイトルC"));
    // The buttons and the notice follow the model just chosen, not the one the screen was opened
    // with.
    EXPECT_FALSE(f->Command2(0)->isEnabled());
    EXPECT_FALSE(f->CmdZAN->isEnabled());
    EXPECT_FALSE(f->Label3->isHidden());
    EXPECT_EQ(f->Label3->text(), QString("先に解析実行を行ってください！"));
    EXPECT_EQ(home.work(), ProjectHome::contents(home.model("C.MDL")));

    modelList("B.MDL");
    f->Command1(0)->click();
    drain();
    // Going back must undo all of it, the notice included.
    EXPECT_TRUE(f->Command2(0)->isEnabled());
    EXPECT_TRUE(f->CmdZAN->isEnabled());
    EXPECT_TRUE(f->Label3->isHidden());
}

TEST_F(ModelScreen, RunModeRunsTheModelAndReturnsToTheMenu)
{
    home.makeModel("B.MDL", Title | Conditions | CutList);
    makeCurrent("B.MDL");
    QStringList runs;
    // Replaces the calculation with a function that notes the model and reports success, so the
    // test covers the path from the button through the run window to the menu.
    frmAna2::setRunDrivers([&](frmAna2&) { runs << appState().ModelName; return true; }, nullptr);
    frmInp1* f = open(2);
    ASSERT_NE(f, nullptr);
    f->Command2(0)->click();
    drain();
    EXPECT_EQ(runs, QStringList({"B.MDL"}));
    // A single run announces its end, whereas the batch tests below expect no such box for a
    // model.
    EXPECT_EQ(boxTexts(), QStringList({"計算終了"}));
    EXPECT_FALSE(screenThere());
    EXPECT_TRUE(menuShown());
}

TEST_F(ModelScreen, ResultsAndPrintHandOverToThePreview)
{
    home.makeModel("B.MDL", Title | Conditions | CutList | Results, 1);
    makeCurrent("B.MDL");
    probe("frmZanRes", Probe::Then::Unload);
    // The input printout: a modal preview that only hides itself is unloaded by the caller.
    probe("frmAna3", Probe::Then::Hide);
    frmInp1* f = open(3);
    ASSERT_NE(f, nullptr);
    f->cmdPrn->click();
    drain();
    // The caller must unload a modal preview that has merely hidden itself.
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    f->CmdZAN->click();
    drain();
    EXPECT_TRUE(screenThere());

    // The result report: modeless, and the screen goes.
    probe("frmAna3", Probe::Then::Stay);
    f->Command2(0)->click();
    drain();
    // PrintKind tells the two uses of the same form apart: 20 for the input printout and 0 for the
    // result report.
    EXPECT_EQ(log, QStringList({"frmAna3 PrintKind 20 ModelKind 1 Caller ", "frmZanRes PrintKind 20 ModelKind 1 Caller ",
                                "frmAna3 PrintKind 0 ModelKind 1 Caller "}));
    EXPECT_FALSE(screenThere());
    ASSERT_NE(forms::find("frmAna3"), nullptr);
    EXPECT_TRUE(forms::find("frmAna3")->isVisible());
    // The report has to be modeless, since the screen that opened it is gone.
    EXPECT_FALSE(forms::find("frmAna3")->isModal());
}

// ---- the batch -----------------------------------------------------------------------------

class BatchScreen : public ModelScreen {
protected:
    // A and C can be run. B has no cut list and is the current model, so the batch has to skip it
    // and still come back to it.
    void SetUp() override
    {
        ModelScreen::SetUp();
        home.makeModel("A.MDL", Title | Conditions | CutList);
        home.makeModel("B.MDL", Title | Conditions, 1);   // incomplete, and the current model
        home.makeModel("C.MDL", Title | Conditions | CutList);
        makeCurrent("B.MDL");
        screen = open(2);
        ASSERT_NE(screen, nullptr);
        // Taken once the screen has loaded B, so it is the state that WORK/ must return to after
        // the batch.
        workBefore = home.work();
        // Stands in for the calculation of each model. It notes the model and whether a batch is
        // under way, then fails, writes a result file or presses ESC as the test has asked.
        frmAna2::setRunDrivers(
            [this](frmAna2& w) {
                const ApplicationState& s = appState();
                runs << s.ModelName + (s.BatchRunning ? " in a batch" : "");
                // Returns before the result file is written, as a run that failed leaves none.
                if (failOn == s.ModelName)
                    return false;
                writeFile(currentModelFolder() + "METDxN1.OUT", "result");
                if (escOn == s.ModelName) {
                    // Pending events are let through before the key, so the run window can take
                    // the focus, and after it, so the key is handled while the run is still going
                    // on.
                    w.letEventsRun();   // the run window comes to the front and takes the keys
                    pressEsc(&w);
                    w.letEventsRun();
                }
                return true;
            },
            nullptr);
    }
    frmInp1* screen = nullptr;
    QMap<QString, QByteArray> workBefore;
    QStringList runs;
    // Names the model whose run is interrupted, or fails in the case of failOn. Both are set
    // before the batch starts.
    QString escOn;
    QString failOn;
};

TEST_F(BatchScreen, RunsEveryCompleteModelSilentlyAndRestoresTheCurrentOne)
{
    boxes.answer(msgbox::IdOk);
    screen->CmndCSV->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);   // the question only: no box of the runs
    EXPECT_EQ(boxes.shown[0].text, QString("物件内全モデルを解析します。よろしいですか？"));
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    // The flag for the batch is set during the runs and back at 0 afterwards.
    EXPECT_EQ(runs, QStringList({"A.MDL in a batch", "C.MDL in a batch"}));
    // B was passed over, so no result may appear in its folder.
    EXPECT_FALSE(QFileInfo::exists(home.model("B.MDL") + "METDxN1.OUT"));
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
    EXPECT_EQ(appState().BatchRunning, 0);
    // Every run loads its own model into WORK/, so the files of B have to be put back at the end.
    EXPECT_EQ(home.work(), workBefore);
    EXPECT_TRUE(screenThere());
    EXPECT_EQ(screen->Label2(2)->text(), QString("B"));
    EXPECT_EQ(forms::find("frmAna2"), nullptr);
}

// A model whose run fails is not counted as run: the batch goes on and names it at the end.
TEST_F(BatchScreen, AModelWhoseRunFailsIsNamedAtTheEnd)
{
    failOn = "A.MDL";
    boxes.answer(msgbox::IdOk);
    screen->CmndCSV->click();
    drain();
    // C runs although A failed before it.
    EXPECT_EQ(runs, QStringList({"A.MDL in a batch", "C.MDL in a batch"}));
    ASSERT_EQ(boxes.shown.size(), 2u);
    // Models are named without the ending .MDL, one box for the whole batch.
    EXPECT_EQ(boxes.shown[1].text, QString("次のモデルは解析を完了できなかったため、結果がありません。\r\nA"));
    EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::Warning);
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(BatchScreen, EscDuringTheFirstModelStopsBeforeTheNext)
{
    escOn = "A.MDL";
    boxes.answer(msgbox::IdOk);
    screen->CmndCSV->click();
    drain();
    EXPECT_EQ(runs, QStringList({"A.MDL in a batch"}));
    // The run in progress is finished and keeps its result. The stop takes effect before the next
    // model.
    EXPECT_TRUE(QFileInfo::exists(home.model("A.MDL") + "METDxN1.OUT"));
    EXPECT_FALSE(QFileInfo::exists(home.model("C.MDL") + "METDxN1.OUT"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QString("全モデルデータ解析を中止します。"));
    EXPECT_EQ(boxes.shown[1].buttons, msgbox::Buttons::Ok);
    EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::Warning);
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(home.ini().value(2), "\"B.MDL\"");
    // A stop must reset the flag and restore the current model just as a normal end does.
    EXPECT_EQ(appState().BatchRunning, 0);
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(BatchScreen, CancelAtTheQuestionTouchesNothing)
{
    // Read before the click, so the comparison covers the whole settings file and not only the
    // model name.
    const auto ini = home.ini();
    boxes.answer(msgbox::IdCancel);
    screen->CmndCSV->click();
    drain();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(appState().BatchRunning, 0);
    EXPECT_EQ(home.ini(), ini);
    EXPECT_EQ(home.work(), workBefore);
}

TEST_F(BatchScreen, AModelThatCannotBeCopiedIsReportedAtTheEnd)
{
    // Makes A again with larger contents that no longer fit under the limit of 4096 bytes set
    // below, while the files of C still do.
    home.makeModel("A.MDL", Title | Conditions | CutList, 0, "T", 100);
    boxes.answer(msgbox::IdOk);
    {
        // The limit lasts for the batch and is lifted before the folders are compared.
        FileSizeLimit limit(4096);
        screen->CmndCSV->click();
        drain();
    }
    // A is left out because its files could not be brought into WORK/. Running it anyway would
    // have used the files of another model.
    EXPECT_EQ(runs, QStringList({"C.MDL in a batch"}));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
              QString("次のモデルは作業フォルダへコピーできなかったため、解析していません。\r\nA"));
    EXPECT_EQ(home.work(), workBefore);
}

// A VOKT.INI that cannot be written fails every write of the batch (one per model and the
// restore): the closing box says so once.
TEST_F(BatchScreen, AVoktIniThatCannotBeWrittenIsShownOnceAtTheEnd)
{
    const QString ini = home.file("VOKT.INI");
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
    const QByteArray iniBytes = readFile(ini);
    boxes.answer(msgbox::IdOk);
    screen->CmndCSV->click();
    drain();
    // The settings file only remembers the model, so a failed write must not keep the models from
    // being run.
    EXPECT_EQ(runs, QStringList({"A.MDL in a batch", "C.MDL in a batch"}));
    // One question and one report, although several writes failed.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, settingsfile::writeFailureText(ini + " にアクセスする権限がありません。"));
    EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::Warning);
    EXPECT_EQ(appState().ModelName, "B.MDL");
    EXPECT_EQ(readFile(ini), iniBytes);
    EXPECT_EQ(home.work(), workBefore);
}

// ---- model creation from a CSV list: the entry point ---------------------------------------

TEST_F(ModelScreen, AStopAskedForDuringTheCreationLeavesOnlyWhenItHasEnded)
{
    // The leave is the menu button's: with unsaved input it asks the save question too.
    struct Case { const char* how; bool changed; };
    // The leave is tried by the menu button and by the close box, the latter also with unsaved
    // input.
    for (const Case& c : {Case{"menu", false}, Case{"close box", false}, Case{"close box", true}}) {
        const std::string how = c.how;
        home.makeModel("B.MDL", Title | Conditions);
        makeCurrent("B.MDL");
        frmInp1* f = open(1);
        ASSERT_NE(f, nullptr);
        if (c.changed)
            type(f->Text1(1), "2");
        QStringList seen;
        // The replacement runs inside the click on CmndCSV, so it can look at the screen and press
        // keys while the creation is under way.
        frmInp1::setModelCreator([&](frmInp1& screen) {
            // Switches off the buttons that would start something else. The menu button stays on,
            // because it is the way to ask for a stop.
            screen.beginCreation();
            screen.showProgressPanel(true);
            seen << QString("buttons %1%2%3%4 menu %5")
                        .arg(screen.Command1(0)->isEnabled())
                        .arg(screen.CmndCSV->isEnabled())
                        .arg(screen.cmdPrn->isEnabled())
                        .arg(screen.Command2(0)->isEnabled())
                        .arg(screen.Command2(1)->isEnabled());
            // ESC and the leave, first answered No: nothing happens.
            boxes.answer(msgbox::IdNo);
            pressEsc(&screen);
            // A separate answer for the close box, since ESC has already used the one before.
            boxes.answer(msgbox::IdNo);
            screen.close();
            seen << QString("abort %1 loaded %2").arg(appState().AbortRequested).arg(screenThere());
            // Then confirmed: the stop is asked for, the screen stays while the creation runs.
            boxes.answer(msgbox::IdYes);
            if (how == "menu")
                screen.Command2(1)->click();
            else
                screen.close();
            drain();
            // The stop is now asked for, but the screen must still exist, because the creation
            // goes on using it until it returns.
            seen << QString("abort %1 loaded %2 menu %3").arg(appState().AbortRequested).arg(screenThere()).arg(menuShown());
            screen.showProgressPanel(false);
            screen.endCreation();
            if (c.changed)
                boxes.answer(msgbox::IdYes);
        });
        boxes.shown.clear();
        f->CmndCSV->click();
        drain();
        EXPECT_EQ(seen, QStringList({"buttons 0000 menu 1", "abort 0 loaded 1", "abort -1 loaded 1 menu 0"})) << how;
        // ESC and the close box answered No, then the leave answered Yes, make three. The save
        // question follows only with unsaved input.
        QStringList asked{StopQuestion, StopQuestion, StopQuestion};
        if (c.changed)
            asked << SaveQuestion;
        EXPECT_EQ(boxTexts(), asked) << how;
        EXPECT_EQ(readFile(home.model("B.MDL") + "TITLEv3.DAT"), QByteArray(c.changed ? " 0 \r\nT2\r\nC-B\r\n" : " 0 \r\nT\r\nC-B\r\n")) << how;
        EXPECT_FALSE(screenThere()) << how;
        EXPECT_TRUE(menuShown()) << how;
        forms::unload("frmMenu");
        drain();
    }
}

TEST_F(ModelScreen, TheCreationGivesTheButtonsBackAndWithoutItSaysSo)
{
    home.makeModel("B.MDL", Title | Conditions);
    makeCurrent("B.MDL");
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    // With no creator installed the click shows a message and does nothing else.
    frmInp1::setModelCreator(nullptr);  // start-up installs the real one
    f->CmndCSV->click();
    EXPECT_EQ(boxTexts(), QStringList({"この処理（CreateModelsFromCsv）はまだ用意されていません。"}));

    // 入力データ印刷 and 次へ come back as 次へ was; a creator that forgets to end is ended.
    for (bool nextOn : {false, true}) {
        f->Command2(0)->setEnabled(nextOn);
        // Print starts as the opposite of 次へ, so the check below can tell that it takes over the
        // state of 次へ and not its own earlier one.
        f->cmdPrn->setEnabled(!nextOn);
        // Begins the creation and never ends it. The screen has to do that itself after the call,
        // or its buttons would stay off.
        frmInp1::setModelCreator([](frmInp1& screen) {
            screen.beginCreation();
            EXPECT_EQ(screen.CreatingModels, -1);
        });
        f->CmndCSV->click();
        EXPECT_EQ(f->CreatingModels, 0);
        EXPECT_TRUE(f->Command1(0)->isEnabled());
        EXPECT_TRUE(f->CmndCSV->isEnabled());
        EXPECT_EQ(f->Command2(0)->isEnabled(), nextOn);
        EXPECT_EQ(f->cmdPrn->isEnabled(), nextOn);
        EXPECT_TRUE(screenThere());
    }
}

TEST_F(ModelScreen, EscWithoutCreationOrBatchDoesNothingAndInABatchAsksForTheStop)
{
    home.makeModel("B.MDL", Title | Conditions);
    makeCurrent("B.MDL");
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    pressEsc(f);
    EXPECT_EQ(appState().AbortRequested, 0);
    // In a batch ESC asks for the stop at once, without the question that a model creation puts
    // first.
    appState().BatchRunning = -1;
    pressEsc(f);
    EXPECT_EQ(appState().AbortRequested, -1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModelScreen, TheProgressPanelSpansTheMiddleOfTheScreen)
{
    frmInp1* f = open(1);
    ASSERT_NE(f, nullptr);
    // The panel has to follow a change of size, so it is measured after the window has grown.
    f->resize(f->width() + 40, f->height() + 60);
    drain();
    const int px = twips::perPixelY(f);
    EXPECT_EQ(f->StatusBar->x(), 0);
    EXPECT_EQ(f->StatusBar->width(), f->client()->width());
    // Centred means half the height of the screen less half the height of the panel, with one
    // pixel allowed for rounding.
    EXPECT_NEAR(twips::top(f->StatusBar), f->scaleHeightTwips() / 2 - twips::height(f->StatusBar) / 2, px);
    EXPECT_TRUE(f->StatusBar->isHidden());
    f->showProgressPanel(true);
    EXPECT_TRUE(f->StatusBar->isVisible());
}

}  // namespace
