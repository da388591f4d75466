/*
 * Drives the yield-table import form by its registered name, with file dialogs, message boxes and
 * the office converter supplied by the fixture. A test prepares the workbook and dialogAnswer
 * first, because the click that follows uses them at once, then compares widgets, recorded boxes
 * and the files under home. HookedBoxes sits between the program and the recording service, so
 * that a test can look at the form in the middle of an import. Opening and closing are followed by
 * drain(), after which the forms registry tells which window is loaded.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <optional>

#include "busy_cursor.h"
#include "file_dialogs.h"
#include "form.h"
#include "frm_read_obx_xls.h"
#include "frm_start.h"
#include "gui_fixture.h"
#include "importer_forms.h"
#include "message_box.h"
#include "start_up.h"
#include "test_support.h"
#include "twips.h"
#include "yield_fixture.h"

using namespace yieldfixture;
using testsupport::readFile;

namespace {

using testsupport::drain;

// The fixture's boxes (the import's have an OK button only), each seen by the test's hook
// while it shows.
class HookedBoxes : public msgbox::MessageBoxService {
public:
    explicit HookedBoxes(msgbox::MessageBoxService& boxes) : m_boxes(boxes) {}
    int32_t show(const msgbox::Request& request) override
    {
        // The answer is fixed before the hook runs, so nothing the hook does to the form can
        // change it. The program gets it back only after the hook returns, so to the program the
        // box is still open.
        const int32_t answer = m_boxes.show(request);
        if (hook)
            hook(request);
        return answer;
    }
    // Empty unless a test sets it, and show() then just forwards. The tests capture locals by
    // reference, so a hook may run only while its test body does.
    std::function<void(const msgbox::Request&)> hook;

private:
    // Not owned: the wrapped service must outlive this object.
    msgbox::MessageBoxService& m_boxes;
};

class ObxForm : public testsupport::GuiFixture<YieldHome> {
protected:
    void SetUp() override
    {
        // Runs before setService, so that hooked is the service in force whatever the base set-up
        // installs.
        GuiFixture::SetUp();
        msgbox::setService(&hooked);
        appState().ObxOption = 1;
        registerShellForms();
        registerImporterForms();
    }
    void TearDown() override
    {
        // The form asks for workbooks only.
        for (const Dialog& d : dialogs)
            EXPECT_EQ(d.kind, filedialogs::Kind::Open);
        GuiFixture::TearDown();
        // The busy state is shared by the whole process. A test that stopped in the middle of an
        // import would otherwise hand its hourglass to the next one.
        busycursor::setBusy(false);
    }

    // Returns null when the form is not loaded or is of another type, so callers assert the
    // pointer before they use it.
    frmReadOBXXLS* open()
    {
        forms::show("frmReadOBXXLS");
        drain();
        return dynamic_cast<frmReadOBXXLS*>(forms::find("frmReadOBXXLS"));
    }
    // The form closed and the main window shows alone.
    void expectBackAtTheMainWindow()
    {
        // Queued events run first, since closing one window and showing the other may finish
        // there.
        drain();
        EXPECT_EQ(forms::find("frmReadOBXXLS"), nullptr);
        ASSERT_NE(forms::find("frmStart"), nullptr);
        EXPECT_TRUE(forms::find("frmStart")->isVisible());
    }

    // A member of the derived class, so it is built after the base's boxes and destroyed before
    // them, which keeps its reference valid.
    HookedBoxes hooked{boxes};
};

TEST_F(ObxForm, TheMainWindowsImportButtonOpensTheFormLaidOutAsDesigned)
{
    forms::show("frmStart");
    drain();
    auto* start = dynamic_cast<frmStart*>(forms::find("frmStart"));
    ASSERT_NE(start, nullptr);
    start->Command1_Click(1);
    drain();
    // The main window is unloaded and not just hidden: the registry no longer finds it.
    EXPECT_EQ(forms::find("frmStart"), nullptr);
    auto* f = dynamic_cast<frmReadOBXXLS*>(forms::find("frmReadOBXXLS"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());

    EXPECT_EQ(f->windowTitle(), "歩留解析表取込");
    EXPECT_EQ(f->Label1->text(), "歩留解析表を指定してください（ ********．ｘｌｓ ）");
    EXPECT_EQ(f->Label2->text(), "物件名");
    EXPECT_EQ(f->Command1->text(), "参照");
    EXPECT_EQ(f->Command2(0)->text(), "取込");
    EXPECT_EQ(f->Command2(1)->text(), "キャンセル");
    struct Case {
        QWidget* w;
        QRect twips;
    };
    // Positions are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, and each value here
    // is a multiple of 15, as in 6645 / 15 = 443 pixels.
    const Case cases[] = {
        {f->Label1, {240, 180, 6645, 255}},      {f->xlsFileName, {210, 450, 11085, 315}},
        {f->Command1, {11370, 420, 915, 375}},   {f->Label2, {210, 1020, 855, 255}},
        {f->Text1, {1110, 990, 10215, 315}},     {f->Command2(0), {9510, 1650, 1335, 615}},
        {f->Command2(1), {10980, 1650, 1335, 615}}, {f->ProgressBar1, {150, 1890, 8985, 345}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twips::geometry(c.w), c.twips) << c.w->metaObject()->className();
    for (QWidget* w : {static_cast<QWidget*>(f->Label1), static_cast<QWidget*>(f->xlsFileName),
                       static_cast<QWidget*>(f->Label2), static_cast<QWidget*>(f->Text1)}) {
        EXPECT_EQ(w->font().family(), "ＭＳ Ｐゴシック");
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 11.25);
    }
    // A window is a whole number of pixels in size, so one pixel of difference is allowed.
    EXPECT_NEAR(f->scaleWidthTwips(), 12465, twips::perPixelX(f));
    EXPECT_NEAR(f->scaleHeightTwips(), 2490, twips::perPixelY(f));
    EXPECT_TRUE(f->xlsFileName->text().isEmpty());
    EXPECT_TRUE(f->Text1->text().isEmpty());
    EXPECT_FALSE(f->ProgressBar1->isVisible());
    EXPECT_EQ(f->ImportBusy, 0);
}

TEST_F(ObxForm, ChoosingAnAluminiumWorkbookConvertsItAndSuggestsTheProjectName)
{
    aluminiumWorkbook(home.office);
    auto* f = open();
    ASSERT_NE(f, nullptr);
    // This text is offered to the dialog as its file name. It does not survive the aluminium
    // workbook chosen below, whose project name takes its place.
    f->Text1->setText("typed");

    dialogAnswer.reset();   // cancelled: nothing happens
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].request.fileName, "typed");
    EXPECT_EQ(dialogs[0].request.filter, "歩留解析表(*.xls)|*.xls");
    EXPECT_EQ(dialogs[0].request.defaultExt, "xls");
    EXPECT_TRUE(dialogs[0].request.fileMustExist);
    EXPECT_TRUE(f->xlsFileName->text().isEmpty());
    EXPECT_EQ(home.conversions(), 0);

    dialogAnswer = home.workbook();
    f->Command1_Click();
    EXPECT_EQ(f->xlsFileName->text(), *dialogAnswer);
    EXPECT_EQ(f->Text1->text(), "山田邸");   // field 3 of line 4 of Tmp1.csv
    EXPECT_TRUE(readFile(home.work("Tmp2.csv")).startsWith(sjis("ＡＬ歩留表（ﾌﾞﾗｯｸ）\r\n")));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(busycursor::isBusy());

    // A wood workbook next: its sheet replaces Tmp1.csv, the name box keeps what it holds, and
    // the first workbook's Tmp2.csv stays where it was.
    home.office.clearSheets();
    woodWorkbook(home.office);
    f->Text1->setText("mine");
    dialogAnswer = home.workbook("wood.XLS");
    f->Command1_Click();
    EXPECT_EQ(f->Text1->text(), "mine");
    EXPECT_TRUE(readFile(home.work("Tmp1.csv")).startsWith(sjis("障子集成材製品寸法一覧\r\n")));
    EXPECT_TRUE(readFile(home.work("Tmp2.csv")).startsWith(sjis("ＡＬ歩留表（ﾌﾞﾗｯｸ）\r\n")));

    // A path is shown as it stands, also when it looks like markup.
    dialogAnswer = home.workbook("<b>歩留</b>.xls");
    f->Command1_Click();
    EXPECT_EQ(f->xlsFileName->text(), *dialogAnswer);
    EXPECT_EQ(f->xlsFileName->textFormat(), Qt::PlainText);

    // A file that is no .xls workbook is shown but not converted; Tmp1.csv is gone all the same.
    const int conversions = home.conversions();
    // The file really exists, so a missing file cannot be the reason that nothing is converted.
    testsupport::writeFile(home.file("in/list.csv"), "x");
    dialogAnswer = home.file("in/list.csv");
    f->Command1_Click();
    EXPECT_EQ(f->xlsFileName->text(), *dialogAnswer);
    EXPECT_EQ(home.conversions(), conversions);
    EXPECT_FALSE(QFileInfo::exists(home.work("Tmp1.csv")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ObxForm, ChoosingAWorkbookWithoutLibreOfficeSaysSoOnce)
{
    home.office.onlyOnPath(false);
    auto* f = open();
    ASSERT_NE(f, nullptr);
    dialogAnswer = home.workbook();
    // Starts as true so that the test also fails when the hook never runs.
    bool busyWhileShown = true;
    hooked.hook = [&](const msgbox::Request&) { busyWhileShown = busycursor::isBusy(); };
    f->Command1_Click();
    // The whole list is compared, so a second box would fail the test as well.
    EXPECT_EQ(boxTexts(), QStringList{"LibreOfficeが使用できません。\r\nlibreoffice-calc をインストールしてから、もう一度実行してください。"});
    EXPECT_EQ(boxes.shown[0].title, "ＶＯＫＴ For Windows");
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_FALSE(busyWhileShown);   // no hourglass over a box
    EXPECT_TRUE(f->Text1->text().isEmpty());
}

TEST_F(ObxForm, EnterInTheNameBoxMovesToImportWithoutImporting)
{
    aluminiumWorkbook(home.office);
    auto* f = open();
    ASSERT_NE(f, nullptr);
    // Qt reports a focus widget only for an active window, so the check below needs this.
    f->activateWindow();
    f->xlsFileName->setText(home.workbook());
    f->Text1->setText("X");
    f->Text1->setFocus();
    QTest::keyClick(f->Text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command2(0));
    EXPECT_EQ(f->Text1->text(), "X");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(home.conversions(), 0);
    EXPECT_TRUE(home.dataTree().isEmpty());
}

TEST_F(ObxForm, CancelAndTheCloseBoxGoBackToTheMainWindow)
{
    for (bool closeBox : {false, true}) {
        auto* f = open();
        ASSERT_NE(f, nullptr);
        if (closeBox)
            f->close();
        else
            QTest::mouseClick(f->Command2(1), Qt::LeftButton);
        expectBackAtTheMainWindow();
        // Without this the second round could find the main window left by the first and pass
        // without the close box having opened it.
        forms::unload("frmStart");
        drain();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ObxForm, ImportMakesTheProjectAndNeitherButtonActsWhileItRuns)
{
    aluminiumWorkbook(home.office);
    auto* f = open();
    ASSERT_NE(f, nullptr);
    f->xlsFileName->setText(home.workbook());
    f->Text1->setText("山田様");
    QStringList during;
    hooked.hook = [&](const msgbox::Request& r) {
        // While the closing box shows, the import still runs: clicks and the close box do nothing.
        during << QString("busy %1 bar %2 hourglass %3").arg(f->ImportBusy).arg(f->ProgressBar1->value()).arg(busycursor::isBusy());
        f->Command2_Click(0);
        f->Command2_Click(1);
        // False means that the form refused to close, so f stays valid for the lines after it.
        EXPECT_FALSE(f->unload(forms::UnloadMode::ControlMenu));
        during << QString("%1 loaded %2").arg(r.text).arg(f->isLoaded());
    };
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    // ImportBusy is -1 during the import and 0 at rest, and booleans print as 1 or 0. Exactly two
    // entries also show that the clicks raised no box, since another box would have run the hook
    // again and added its own.
    EXPECT_EQ(during, (QStringList{"busy -1 bar 100 hourglass 0",
                                   "取り込みが終了しました\r\n\r\n次の部材は取り込みませんでした。\r\n"
                                   "　A101-SC：数量が0.5以下の部材 1件 loaded 1"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "VOKT For Windows");
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::None);
    // The path was put in with setText, which converts nothing, so this one conversion is the
    // import's own.
    EXPECT_EQ(home.conversions(), 1);
    EXPECT_TRUE(QFileInfo::exists(home.data("山田様.ITA/A101-SC.MDL/KIRIxITAv3.DAT")));
    EXPECT_FALSE(busycursor::isBusy());
    expectBackAtTheMainWindow();
}

TEST_F(ObxForm, ARefusedImportLeavesTheFormOpenWithItsInputs)
{
    aluminiumWorkbook(home.office);
    auto* f = open();
    ASSERT_NE(f, nullptr);
    const QString workbook = home.workbook();
    f->xlsFileName->setText(workbook);
    f->Text1->setText("  ");
    f->Command2_Click(0);
    EXPECT_EQ(boxTexts(), QStringList{"物件名は、必ず入力してください"});
    drain();
    // The same pointer is expected: the form stayed loaded and was not closed and opened again.
    ASSERT_EQ(forms::find("frmReadOBXXLS"), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(forms::find("frmStart"), nullptr);
    EXPECT_EQ(f->xlsFileName->text(), workbook);
    EXPECT_EQ(f->Text1->text(), "  ");
    EXPECT_FALSE(f->ProgressBar1->isVisible());
    EXPECT_EQ(f->ImportBusy, 0);
    EXPECT_TRUE(home.dataTree().isEmpty());

    // The next try goes through.
    f->Text1->setText("Y");
    // This works only if the refusal put ImportBusy back to 0, because a click during a running
    // import does nothing.
    f->Command2_Click(0);
    expectBackAtTheMainWindow();
    EXPECT_TRUE(QFileInfo(home.data("Y.ITA")).isDir());
}

}  // namespace
