/*
 * Drives the project list and the model list with clicks, keys and menu actions, inside a
 * temporary program folder. A test lays out folders under DATA/, sets the current project through
 * setIni(), opens a form and then compares the widgets, appState(), VOKT.INI and the disk. The
 * project list opens through shown(), which drains the event queue; the model list is modal, so
 * runModelList() queues its work before the list opens. Message boxes are recorded in boxes, and
 * an answer has to be given before the action that asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

#include "app_state.h"
#include "form.h"
#include "frm_start.h"
#include "gui_fixture.h"
#include "lock_fixture.h"
#include "message_box.h"
#include "project_forms.h"
#include "select_project.h"
#include "set_job_name.h"
#include "settings_file.h"
#include "start_up.h"
#include "test_support.h"
#include "text_lines.h"
#include "time_fixture.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

using testsupport::drain;

// Reads the rows from top to bottom, so comparing the result with a list checks the sort order
// along with the texts.
QStringList columnTexts(const QTreeWidget* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// A stand-in for the model screen: only its tag matters here.
class ModelScreenProbe : public forms::Form {
public:
    ModelScreenProbe() : Form(QStringLiteral("frmInp1")) {}
};

// The program folder lies one level inside the temporary folder, so that a name climbing out of
// WORK/ twice would land beside the program folder, still inside the test's folder.
class ProjectForms : public testsupport::GuiFixture<> {
protected:
    ProjectForms() : GuiFixture(QStringLiteral("prog")) {}
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Forms are opened by name, so both groups have to be registered before a test calls
        // shown() or forms::find() for them.
        registerShellForms();
        registerProjectForms();
    }
    QString prog(const QString& rel = QString()) const { return home.file(rel); }
    // With no argument this still ends in a slash, so data() can serve as DataPath and rel is
    // simply appended.
    QString data(const QString& rel = QString()) const { return prog("DATA/") + rel; }
    // mkpath makes missing parents too and accepts a folder that exists. A failed ASSERT here
    // leaves only this helper; the test goes on with the failure recorded.
    void folder(const QString& rel) { ASSERT_TRUE(QDir().mkpath(data(rel))); }
    // Puts the state in memory and then writes it to VOKT.INI, so both agree when a form opens.
    // Leaving out model clears the current model as well.
    void setIni(const QString& project, const QString& model = QString())
    {
        ApplicationState& s = appState();
        s.DataPath = data();
        s.ProjectName = project;
        s.ModelName = model;
        s.LastImportFolder = data();
        ReadWriteIni(1);
    }
    QList<QByteArray> iniLines() const
    {
        QList<QByteArray> lines = readFile(prog("VOKT.INI")).split('\n');
        for (QByteArray& l : lines)
            l = l.trimmed();
        return lines;
    }
    template <class F>
    F* shown(const char* name)
    {
        forms::show(QString::fromLatin1(name));
        drain();
        return dynamic_cast<F*>(forms::find(QString::fromLatin1(name)));
    }
    // Makes a model folder with its parents. The title goes on the second line of TITLEv3.DAT,
    // behind a number; a null title leaves that file out, which is how a model without a title is
    // set up. The names in files become small files inside the folder.
    void model(const QString& rel, const char* title, const QStringList& files = {})
    {
        folder(rel);
        if (title) {
            TextLineWriter w;
            w.numberLine(int32_t(0));
            w.textLine(QString::fromUtf8(title));
            w.textLine("");
            ASSERT_TRUE(w.commit(data(rel + "/TITLEv3.DAT")));
        }
        for (const QString& f : files)
            ASSERT_TRUE(writeFile(data(rel + "/" + f), "r"));
    }
    // Shows the model list modally for the caller, lets act work on it once it has filled its
    // list, and returns what it handed back.
    QString runModelList(const QString& caller, const std::function<void(SelectProject*)>& act)
    {
        // Acts once the list has had its first activation (which fills it); until then the
        // step posts itself again, behind the form's own queued activation.
        int tries = 0;
        // step refers to itself and to tries in this frame, so its runs have to take place before
        // SelectModel returns.
        std::function<void()> step = [&] {
            auto* list = dynamic_cast<SelectProject*>(forms::find("SelectProject"));
            // Tag stays "Init" until the first activation has filled the list. The limit ends the
            // waiting at the 50th run, so a list that never opens or never fills gives a failure
            // instead of endless posting.
            if ((!list || list->Tag == "Init") && ++tries < 50) {
                QTimer::singleShot(0, step);
                return;
            }
            if (!list) {
                ADD_FAILURE() << "no model list";
                return;
            }
            EXPECT_EQ(list->Tag, "");
            act(list);
            // act is expected to close the list. If it did not, unloading the list here ends the
            // modal call, so the test fails instead of hanging.
            if (forms::find("SelectProject")) {
                ADD_FAILURE() << "the model list stayed open";
                forms::find("SelectProject")->unload();
            }
        };
        // This has to be queued first: SelectModel does not return until the list is closed, so
        // nothing placed after it could work on the list.
        QTimer::singleShot(0, step);
        return SelectModel(caller);
    }
};

// ---- Project list -------------------------------------------------------------------------

TEST_F(ProjectForms, TheMainWindowOpensTheListAndTheTreeByName)
{
    struct Case { int button; const char* form; };
    // Each round goes through the whole change of screens: the click must take the main window
    // away and bring up the named form, and closing that form must bring the main window back.
    for (const Case& c : {Case{0, "SetJobName"}, Case{3, "SetDataPath"}}) {
        auto* start = shown<frmStart>("frmStart");
        ASSERT_NE(start, nullptr);
        start->Command1(c.button)->click();
        drain();
        EXPECT_TRUE(boxes.shown.empty()) << c.form;
        EXPECT_EQ(forms::find("frmStart"), nullptr) << c.form;
        forms::Form* opened = forms::find(c.form);
        ASSERT_NE(opened, nullptr) << c.form;
        EXPECT_TRUE(opened->isVisible());
        opened->close();   // back to the main window
        drain();
        ASSERT_NE(forms::find("frmStart"), nullptr) << c.form;
        // Without this the next round would meet the main window left over from this one.
        forms::find("frmStart")->unload();
        drain();
    }
}

TEST_F(ProjectForms, ProjectListShowsEachFolderWithItsOwnDateNewestFirst)
{
    folder("abc.ITA/M1.MDL");
    folder("Late.ita");
    folder("unchanged.ITA");
    // A file with the right suffix must not be listed, while Late.ita shows that the suffix counts
    // in lower case too.
    ASSERT_TRUE(writeFile(data("X.ITA"), "a file, not a project"));
    // The dates are set once the contents are in place, since making M1.MDL changes the time of
    // abc.ITA.
    ASSERT_TRUE(timefixture::setModified(data("abc.ITA"), QDateTime(QDate(2007, 3, 5), QTime(9, 4, 0))));
    ASSERT_TRUE(timefixture::setModified(data("Late.ita"), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 7))));
    ASSERT_TRUE(timefixture::setModified(data("unchanged.ITA"), QDateTime(QDate(2007, 9, 30), QTime(8, 0, 0))));

    auto* f = shown<SetJobName>("SetJobName");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "物件名選択");
    EXPECT_EQ(f->ListView->headerItem()->text(0), "物件名");
    EXPECT_EQ(f->ListView->headerItem()->text(1), "更新日時");
    EXPECT_EQ(columnTexts(f->ListView, 0), QStringList({"Late", "unchanged", "abc"}));
    EXPECT_EQ(columnTexts(f->ListView, 1), QStringList({"2024/12/31/ 23:59:7", "2007/9/30/ 8:0:0", "2007/3/5/ 9:4:0"}));
    EXPECT_EQ(f->Tag, "");
    EXPECT_FALSE(f->Command1(0)->isEnabled());   // nothing selected yet
    // -1 stands for no selection; the tests check for it before they use the row as an index.
    EXPECT_EQ(f->selectedRow(), -1);

    // Names ascending, dates newest first by the time itself.
    f->ListView->header()->sectionClicked(0);
    // Letter case is ignored here: by character code the capital of Late would come before abc.
    EXPECT_EQ(columnTexts(f->ListView, 0), QStringList({"abc", "Late", "unchanged"}));
    f->ListView->header()->sectionClicked(1);
    EXPECT_EQ(columnTexts(f->ListView, 0), QStringList({"Late", "unchanged", "abc"}));

    // A click selects and enables 次画面; 次画面 hands the project to the model menu.
    QTreeWidgetItem* abc = f->ListView->topLevelItem(2);
    QTest::mouseClick(f->ListView->viewport(), Qt::LeftButton, {}, f->ListView->visualItemRect(abc).center());
    EXPECT_EQ(f->Label2->text(), "abc");
    EXPECT_TRUE(f->Command1(0)->isEnabled());
    // Set to a value other than 0 beforehand, so that the 0 checked below shows that taking a
    // project clears it.
    appState().DataChanged = -1;
    f->Command1(0)->click();
    drain();
    // The list shows names without the suffix, but the state and VOKT.INI hold the folder name
    // with it.
    EXPECT_EQ(appState().ProjectName, "abc.ITA");
    EXPECT_EQ(appState().DataChanged, 0);
    EXPECT_EQ(iniLines().value(1), "\"abc.ITA\"");
    EXPECT_EQ(forms::find("SetJobName"), nullptr);
    ASSERT_NE(forms::find("frmMenu"), nullptr);
}

TEST_F(ProjectForms, ProjectListPreselectsTheCurrentProjectOnly)
{
    folder("abc.ITA");
    folder("0.ITA");
    folder("Late.ITA");
    setIni("abc.ITA");
    auto* f = shown<SetJobName>("SetJobName");
    // The row is converted to size_t below, where -1 would become a huge index, so the test has to
    // stop here if nothing is selected.
    ASSERT_GE(f->selectedRow(), 0);
    EXPECT_EQ(f->rows()[size_t(f->selectedRow())].folder, "abc.ITA");
    EXPECT_EQ(f->Label2->text(), "abc");
    EXPECT_TRUE(f->Command1(0)->isEnabled());
    // The list has to be gone before the settings change, so that the next shown() builds it anew
    // from them.
    f->unload();
    drain();

    // Without a current project nothing is selected, not even a project named 0.
    setIni("");
    f = shown<SetJobName>("SetJobName");
    EXPECT_EQ(f->selectedRow(), -1);
    EXPECT_EQ(f->Label2->text(), "");
    EXPECT_FALSE(f->Command1(0)->isEnabled());
}

TEST_F(ProjectForms, ATypedNameOpensAListedProjectInItsOwnLetterCase)
{
    folder("abc.ITA");
    auto* f = shown<SetJobName>("SetJobName");
    f->Command2->click();
    EXPECT_FALSE(f->InputBase->isHidden());
    // While the panel is open the form's own buttons and its menu are off, which leaves the
    // panel's two buttons as the way on.
    for (QPushButton* b : {f->Command1(0), f->Command1(1), f->Command2})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(f->mnuFile->isEnabled());
    EXPECT_FALSE(f->mnuFile->menuAction()->isEnabled());

    // Blanks around the name are dropped and letter case is ignored in the search, so this finds
    // abc.ITA. The folder's own spelling is what goes into the state and VOKT.INI, and no ABC.ITA
    // is made beside it.
    f->Text->setText("  ABC  ");
    // Enter in the name box moves to ＯＫ; a second Enter presses it.
    QTest::keyClick(f->Text, Qt::Key_Return);
    EXPECT_TRUE(f->Cmnd(0)->hasFocus());
    // The trimming applies to the name that is looked up, not to what stands in the box.
    EXPECT_EQ(f->Text->text(), "  ABC  ");
    QTest::keyClick(f->Cmnd(0), Qt::Key_Return);
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(appState().ProjectName, "abc.ITA");
    EXPECT_FALSE(QFileInfo::exists(data("ABC.ITA")));
    EXPECT_EQ(iniLines().value(1), "\"abc.ITA\"");
    EXPECT_EQ(forms::find("SetJobName"), nullptr);
    EXPECT_NE(forms::find("frmMenu"), nullptr);
}

TEST_F(ProjectForms, ANewProjectGetsItsFolderAndGoesToTheModelMenu)
{
    auto* f = shown<SetJobName>("SetJobName");
    f->mniNew->trigger();
    EXPECT_FALSE(f->InputBase->isHidden());
    // The blank in front is a full-width one and the blank behind an ordinary one; both have to go
    // before the folder is made.
    f->Text->setText("　工事Ｂ ");
    f->Cmnd(0)->click();
    drain();
    EXPECT_TRUE(QFileInfo(data("工事Ｂ.ITA")).isDir());
    EXPECT_EQ(appState().ProjectName, "工事Ｂ.ITA");
    // Compared as raw bytes and not through iniLines(), so this also holds the file to Shift_JIS
    // and to a carriage return before the newline.
    EXPECT_EQ(readFile(prog("VOKT.INI")).split('\n').value(1), testsupport::sjis("\"工事Ｂ.ITA\"\r"));
    EXPECT_NE(forms::find("frmMenu"), nullptr);
}

TEST_F(ProjectForms, RefusedNamesTouchNoFileAndKeepThePanelOpen)
{
    // Files a name test through files could have hit: beside WORK/ and beside the program.
    ASSERT_TRUE(writeFile(prog("victim.ITA"), "keep"));
    // Starting from WORK/, the typed ../victim leads to the file above and ../../victim to this
    // one.
    ASSERT_TRUE(writeFile(home.top() + "/victim.ITA", "keep"));
    folder("abc.ITA");
    auto* f = shown<SetJobName>("SetJobName");
    struct Case { QString typed; const char* message; };
    // Blanks alone count as a missing name and get their own message; the other cases share one,
    // whether the fault is a character, a path, the length or a reserved form. With its suffix the
    // name of 300 letters comes to 304 bytes.
    const Case cases[] = {
        {"   ", "物件名は省略できません！！！"},
        {"a*b", "物件名に使用できない文字が含まれています！！！"},
        {"a?b", "物件名に使用できない文字が含まれています！！！"},
        {"a<b", "物件名に使用できない文字が含まれています！！！"},
        {"a>b", "物件名に使用できない文字が含まれています！！！"},
        {"a|b", "物件名に使用できない文字が含まれています！！！"},
        {"a\"b", "物件名に使用できない文字が含まれています！！！"},
        {"a\\b", "物件名に使用できない文字が含まれています！！！"},
        {"../../victim", "物件名に使用できない文字が含まれています！！！"},
        {"../victim", "物件名に使用できない文字が含まれています！！！"},
        {"..", "物件名に使用できない文字が含まれています！！！"},
        {"café", "物件名に使用できない文字が含まれています！！！"},
        {QString(300, 'x'), "物件名に使用できない文字が含まれています！！！"},
        // Folders of the forms of the program's temporary folders.
        {".vokt-tmp-ab", "物件名に使用できない文字が含まれています！！！"},
        {"WORK-aside-01", "物件名に使用できない文字が含まれています！！！"},
        {".model-AB", "物件名に使用できない文字が含まれています！！！"},
    };
    // Opened once for all the cases, because a refused name must leave the panel ready for the
    // next try.
    f->Command2->click();
    for (const Case& c : cases) {
        boxes.shown.clear();
        f->Text->setText(c.typed);
        f->Cmnd(0)->click();
        drain();
        // An accepted name would show no box and unload the list, so the test has to stop here
        // before it uses f again.
        ASSERT_EQ(boxes.shown.size(), 1u) << c.typed.toStdString();
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].title, "ＶＯＫＴ For Windows");
        EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::None);
        EXPECT_FALSE(f->InputBase->isHidden());
        EXPECT_EQ(forms::find("SetJobName"), f);
    }
    // The refused text stays in the box, where the user can correct it.
    EXPECT_EQ(f->Text->text(), ".model-AB");
    EXPECT_EQ(readFile(prog("victim.ITA")), "keep");
    EXPECT_EQ(readFile(home.top() + "/victim.ITA"), "keep");
    // Hidden entries are counted in, since a folder such as .vokt-tmp-ab.ITA would not show up
    // otherwise.
    EXPECT_EQ(QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"abc.ITA"}));
    EXPECT_TRUE(QDir(prog("WORK")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(appState().ProjectName, "");
}

TEST_F(ProjectForms, AFolderThatCannotBeMadeIsReportedAndThePanelStays)
{
    // The name F itself is allowed, but a file already stands where its folder would go, so making
    // the folder fails. As a file it is not in the list, and the name is therefore treated as new.
    ASSERT_TRUE(writeFile(data("F.ITA"), "a file"));
    auto* f = shown<SetJobName>("SetJobName");
    f->Command2->click();
    f->Text->setText("F");
    f->Cmnd(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Only the fixed first line is compared; what follows the line break is left open.
    EXPECT_TRUE(boxes.shown[0].text.startsWith("物件のフォルダを作成できません！！！\r\n")) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(f->InputBase->isHidden());
    EXPECT_EQ(forms::find("SetJobName"), f);
    EXPECT_EQ(readFile(data("F.ITA")), "a file");
    EXPECT_EQ(appState().ProjectName, "");
}

TEST_F(ProjectForms, BackFromThePanelRestoresTheButtons)
{
    folder("abc.ITA");
    // The two rounds show that going back restores 次画面 to the state it had, on or off, and does
    // not simply switch it on.
    for (bool selected : {true, false}) {
        setIni(selected ? "abc.ITA" : "");
        auto* f = shown<SetJobName>("SetJobName");
        EXPECT_EQ(f->Command1(0)->isEnabled(), selected);
        f->Command2->click();
        EXPECT_EQ(f->Label2->text(), "");
        // Opening the panel keeps the earlier state of 次画面 here before the button is switched off,
        // and the way back reads it.
        EXPECT_EQ(f->SavedNextEnabled, selected);
        f->Cmnd(1)->click();
        EXPECT_TRUE(f->InputBase->isHidden());
        EXPECT_EQ(f->Command1(0)->isEnabled(), selected);
        EXPECT_TRUE(f->Command1(1)->isEnabled());
        EXPECT_TRUE(f->Command2->isEnabled());
        EXPECT_TRUE(f->mnuFile->isEnabled());
        // The label is not restored: it stays empty after the panel closes, even when 次画面 is on
        // again.
        EXPECT_EQ(f->Label2->text(), "");
        f->unload();
        drain();
    }
}

TEST_F(ProjectForms, DeletingAProjectAsksFirstAndForgetsIt)
{
    // The extra level below the model makes sure that the delete goes down through nested folders.
    model("abc.ITA/M1.MDL/sub", "t", {"METSxN1.OUT"});
    folder("other.ITA");
    setIni("abc.ITA");
    // Kept from before the delete: the project is forgotten in memory only, and the file must stay
    // the same byte for byte.
    const QByteArray ini = readFile(prog("VOKT.INI"));
    auto* f = shown<SetJobName>("SetJobName");
    const int abc = f->selectedRow();
    ASSERT_GE(abc, 0);

    // The answer is set before the trigger because the question is asked and answered within that
    // call.
    boxes.answer(msgbox::IdCancel);
    f->mniDel->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "物件 [abc] を全て削除してよいですか。");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_TRUE(QFileInfo(data("abc.ITA")).isDir());

    boxes.answer(msgbox::IdOk);
    f->mniDel->trigger();
    EXPECT_FALSE(QFileInfo::exists(data("abc.ITA")));
    EXPECT_EQ(appState().ProjectName, "");
    // The list is filled again after the delete and the form stays open, without a need to drain
    // the queue.
    EXPECT_EQ(columnTexts(f->ListView, 0), QStringList({"other"}));
    EXPECT_EQ(readFile(prog("VOKT.INI")), ini);   // not written
    EXPECT_EQ(forms::find("SetJobName"), f);

    // With nothing selected there is nothing to ask.
    f->ListView->clearSelection();
    boxes.shown.clear();
    f->mniDel->trigger();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProjectForms, APartialDeleteSaysWhichFileStayed)
{
    model("abc.ITA/M1.MDL", "t", {"METSxN1.OUT"});
    setIni("abc.ITA");
    // A named local, so that it is still there while the delete runs. Where a file cannot be held
    // this way, the test is skipped, because the delete would succeed.
    lockfixture::UndeletableFile lock(data("abc.ITA/M1.MDL/METSxN1.OUT"));
    if (!lock.locked())
        GTEST_SKIP() << "no way to keep a file from being deleted here";
    auto* f = shown<SetJobName>("SetJobName");
    boxes.answer(msgbox::IdOk);
    f->mniDel->trigger();
    // The first box is the question, the second the report of the failure.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith("物件 [abc] を削除できませんでした。\r\n"));
    EXPECT_TRUE(lockfixture::namesAFileThatStayed(boxes.shown[1].text, data("abc.ITA/M1.MDL")));
    EXPECT_TRUE(QFileInfo(data("abc.ITA/M1.MDL")).isDir());
    // The project still has its folder, so the list has to go on showing it.
    EXPECT_EQ(columnTexts(f->ListView, 0), QStringList({"abc"}));
}

TEST_F(ProjectForms, BackAndTheCloseBoxReturnToTheMainWindowWithoutWriting)
{
    folder("abc.ITA");
    setIni("abc.ITA");
    const QByteArray ini = readFile(prog("VOKT.INI"));
    // Both ways out are tried from the same start, and each must leave VOKT.INI byte for byte as
    // it was.
    for (bool closeBox : {false, true}) {
        auto* f = shown<SetJobName>("SetJobName");
        if (closeBox) {
            f->Command2->click();   // even while the panel has disabled メニューへ
            f->close();
        } else {
            f->Command1(1)->click();
        }
        drain();
        EXPECT_EQ(forms::find("SetJobName"), nullptr);
        ASSERT_NE(forms::find("frmStart"), nullptr);
        EXPECT_TRUE(forms::find("frmStart")->isVisible());
        EXPECT_EQ(readFile(prog("VOKT.INI")), ini);
        forms::find("frmStart")->unload();
        drain();
    }
}

TEST_F(ProjectForms, RightClickSelectsTheRowAndDoubleClickOpensIt)
{
    folder("abc.ITA");
    folder("def.ITA");
    auto* f = shown<SetJobName>("SetJobName");
    QTreeWidgetItem* item = f->ListView->topLevelItem(1);
    // The two folders are made one right after the other, so their order by date is not relied on;
    // the test takes whatever name stands in row 1.
    const QString name = item->text(0);
    QTest::mouseClick(f->ListView->viewport(), Qt::RightButton, {}, f->ListView->visualItemRect(item).center());
    EXPECT_EQ(f->selectedRow(), 1);
    EXPECT_EQ(f->Label2->text(), "");              // the right button changes neither
    EXPECT_FALSE(f->Command1(0)->isEnabled());
    EXPECT_TRUE(f->mnuFile->isVisible());
    // An open popup menu takes the mouse for itself, so it is closed before the next click.
    f->mnuFile->hide();

    // The row is taken by its height alone: a press beside the last column takes it too.
    f->ListView->clearSelection();
    // Narrow columns leave free room at the right edge of the list, where no item lies under the
    // mouse.
    f->ListView->setColumnWidth(0, 40);
    f->ListView->setColumnWidth(1, 40);
    // The height is the first pixel line of the row, so this also checks that the row's upper edge
    // belongs to it.
    const QPoint beside(f->ListView->viewport()->width() - 2, f->ListView->visualItemRect(item).top());
    // Makes sure the point is really beside the columns; otherwise the click would prove nothing
    // new.
    ASSERT_EQ(f->ListView->itemAt(beside), nullptr);
    QTest::mouseClick(f->ListView->viewport(), Qt::RightButton, {}, beside);
    EXPECT_EQ(f->selectedRow(), 1);
    f->mnuFile->hide();

    // A double-click is a click (which takes the row) and then the double-click.
    QTest::mouseClick(f->ListView->viewport(), Qt::LeftButton, {}, f->ListView->visualItemRect(item).center());
    EXPECT_EQ(f->Label2->text(), name);
    QTest::mouseDClick(f->ListView->viewport(), Qt::LeftButton, {}, f->ListView->visualItemRect(item).center());
    drain();
    EXPECT_EQ(appState().ProjectName, name + ".ITA");
    EXPECT_EQ(forms::find("SetJobName"), nullptr);
}

// A folder made outside the program whose name VOKT.INI could not hold is listed but cannot be
// taken: the list says so and stays, VOKT.INI keeps the current project.
TEST_F(ProjectForms, AFolderNameCp932CannotHoldIsNotTaken)
{
    folder("abc.ITA");
    folder("Jürgen.ITA");
    setIni("abc.ITA");
    const QByteArray ini = readFile(prog("VOKT.INI"));
    auto* f = shown<SetJobName>("SetJobName");
    // Looked up by its text because its place in the list depends on the folder dates. value(0)
    // gives nullptr when there is no match.
    QTreeWidgetItem* item = f->ListView->findItems("Jürgen", Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(f->ListView->viewport(), Qt::LeftButton, {}, f->ListView->visualItemRect(item).center());
    f->Command1(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message names the character that has no form in CP932, here the ü, and not the whole
    // name.
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("物件名に使用できない文字「ü」が含まれています！！！"));
    EXPECT_EQ(forms::find("SetJobName"), f);
    EXPECT_EQ(readFile(prog("VOKT.INI")), ini);
}

// Choosing a row with the arrow keys does what a click does: the name shows and 次画面 is on.
TEST_F(ProjectForms, ArrowKeysChooseARowAsAClickDoes)
{
    folder("abc.ITA");
    folder("def.ITA");
    auto* f = shown<SetJobName>("SetJobName");
    f->activateWindow();
    // The key presses need a list with the focus in an active window, so the test waits for the
    // window first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->ListView->setFocus();
    ASSERT_FALSE(f->Command1(0)->isEnabled());
    QTest::keyClick(f->ListView, Qt::Key_Down);
    const int first = f->selectedRow();
    ASSERT_GE(first, 0);
    EXPECT_EQ(f->Label2->text(), f->ListView->topLevelItem(first)->text(0));
    EXPECT_TRUE(f->Command1(0)->isEnabled());
    // Which row the first key took is left open, so the second key goes towards the other of the
    // two rows.
    QTest::keyClick(f->ListView, first == 0 ? Qt::Key_Down : Qt::Key_Up);
    const int second = f->selectedRow();
    EXPECT_NE(second, first);
    const QString name = f->ListView->topLevelItem(second)->text(0);
    EXPECT_EQ(f->Label2->text(), name);
    f->Command1(0)->click();
    drain();
    EXPECT_EQ(appState().ProjectName, name + ".ITA");
    EXPECT_EQ(forms::find("SetJobName"), nullptr);

    // The model list shows the name chosen so.
    folder("abc.ITA/M1.MDL");
    folder("abc.ITA/M2.MDL");
    setIni("abc.ITA");
    // The two models are empty folders, which the list shows in mode 1 but would leave out in mode
    // 3, where results are required.
    appState().ScreenMode = 1;
    const QString picked = runModelList("frmMenu", [](SelectProject* list) {
        list->ListView->setFocus();
        QTest::keyClick(list->ListView, Qt::Key_Down);   // the first row, none being current
        EXPECT_EQ(list->Label2->text(), "M1");
        QTest::keyClick(list->ListView, Qt::Key_Down);
        EXPECT_EQ(list->Label2->text(), "M2");
        // The buttons are numbered the other way round from the project list: here 1 is ＯＫ and 0
        // is キャンセル, while there 0 goes on and 1 goes back.
        list->Command1(1)->click();
    });
    EXPECT_EQ(picked, "M2.MDL");
}

TEST_F(ProjectForms, ListsLayOutOnResizeAndSpringBackToTheirSmallestSize)
{
    auto* f = shown<SetJobName>("SetJobName");
    // Smaller than the form allows in both directions, so it has to spring back to about 4305 by
    // 4290 twips. One pixel of tolerance covers the rounding between twips and pixels.
    f->resize(twips::toPixelsX(3000, f), twips::toPixelsY(3000, f));
    drain();
    EXPECT_GE(f->widthTwips(), 4305 - twips::perPixelX(f));
    EXPECT_GE(f->heightTwips(), 4290 - twips::perPixelY(f));

    f->resize(twips::toPixelsX(12000, f), twips::toPixelsY(9000, f));
    drain();
    // Read after the queue is drained, when the resize has been handled. The places below are
    // counted from this inner size and not from the size asked for, which the window frame may
    // reduce.
    const int w = f->scaleWidthTwips();
    const int h = f->scaleHeightTwips();
    const int px = twips::perPixelX(f);
    EXPECT_NEAR(twips::left(f->Command1(0)), w - 1335 - 250, px);
    EXPECT_NEAR(twips::top(f->Command1(0)), h - 250 - 615, px);
    EXPECT_NEAR(twips::left(f->Command1(1)), twips::left(f->Command1(0)) - 1335 - 150, px);
    EXPECT_EQ(twips::left(f->Command2), 250);
    EXPECT_NEAR(twips::top(f->Frame1), twips::top(f->Command1(0)) - 250 - 855, px);
    // The list begins 250 below the top and reaches down to the frame, so its height is the
    // frame's top less 250.
    EXPECT_NEAR(twips::height(f->ListView), twips::top(f->Frame1) - 250, px);
    // The panel stands centred on the list.
    const QRect list = f->ListView->geometry();
    const QRect panel = f->InputBase->geometry();
    EXPECT_NEAR(panel.center().x(), list.center().x(), 1);
    EXPECT_NEAR(panel.center().y(), list.center().y(), 1);
}

TEST_F(ProjectForms, ThePanelCanBeDraggedOntoTheList)
{
    auto* f = shown<SetJobName>("SetJobName");
    f->Command2->click();
    const int px = twips::perPixelX(f);
    const int py = twips::perPixelY(f);

    // Pressed on its own surface (not on a control), the panel goes along disabled.
    const QPoint grab(3, 3);
    QTest::mousePress(f->InputBase, Qt::LeftButton, {}, grab);
    // While the panel is disabled, the release is left to the list underneath, which is where the
    // drop is handled.
    EXPECT_FALSE(f->InputBase->isEnabled());
    // Tag keeps the grabbed point in twips; at 15 twips to a pixel it reads "45,45".
    EXPECT_EQ(f->InputBase->property("Tag").toString(), QString("%1,%2").arg(3 * px).arg(3 * py));
    const QPoint drop(40, 30);   // in the list
    // The point is given in the list's own coordinates, but the event goes to the viewport, which
    // starts further in, so it has to be converted.
    QTest::mouseRelease(f->ListView->viewport(), Qt::LeftButton, {}, f->ListView->viewport()->mapFrom(f->ListView, drop));
    EXPECT_TRUE(f->InputBase->isEnabled());
    // The new place is the drop less the grabbed point plus one pixel: at 15 twips to a pixel, 600
    // - 45 + 15 = 570 from the left and 450 - 45 + 15 = 420 from the top.
    EXPECT_EQ(twips::left(f->InputBase), 40 * px - 3 * px + px);
    EXPECT_EQ(twips::top(f->InputBase), 30 * py - 3 * py + py);
    EXPECT_TRUE(f->Text->hasFocus());

    // Dropped outside the list, it stays where it was and is usable again.
    const QRect before = f->InputBase->geometry();
    QTest::mousePress(f->InputBase, Qt::LeftButton, {}, grab);
    // The release goes to a button outside the list. It must still end the drag, or the panel
    // would stay disabled and the name could not be typed.
    QTest::mouseRelease(f->Command2, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(f->InputBase->isEnabled());
    EXPECT_EQ(f->InputBase->geometry(), before);

    // A press on a control of the panel starts no drag.
    QTest::mousePress(f->Text, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(f->InputBase->isEnabled());
    QTest::mouseRelease(f->Text, Qt::LeftButton, {}, QPoint(2, 2));
}

// ---- Model list ---------------------------------------------------------------------------

TEST_F(ProjectForms, ModelListInResultsModeShowsOnlyModelsWithResults)
{
    // Of the three models just this one has METSxN1.OUT. M2 shows that METDxPRM.OUT alone does not
    // count as a result, and m3 has neither a title nor results.
    model("P.ITA/M1.MDL", "  タイトル１  ", {"METSxN1.OUT", "METDxPRM.OUT"});
    model("P.ITA/M2.MDL", "二", {"METDxPRM.OUT"});
    model("P.ITA/m3.mdl", nullptr);
    // The written date comes from TITLEv3.DAT and the calculated date from METSxN1.OUT. The odd
    // second 7 appears as 06 in the list, since file dates are kept to even seconds.
    ASSERT_TRUE(timefixture::setModified(data("P.ITA/M1.MDL/TITLEv3.DAT"), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 7))));
    ASSERT_TRUE(timefixture::setModified(data("P.ITA/M1.MDL/METSxN1.OUT"), QDateTime(QDate(2007, 3, 5), QTime(9, 4, 0))));
    setIni("P.ITA", "M2.MDL");

    appState().ScreenMode = 3;
    // The texts are copied out while the list is open, because its widgets cannot be relied on
    // once runModelList() has returned.
    QStringList names, titles, written, calculated;
    QString label;
    bool newShown = true;
    const QString got = runModelList("frmInp1", [&](SelectProject* f) {
        EXPECT_EQ(f->windowTitle(), "モデル名選択");
        names = columnTexts(f->ListView, 0);
        titles = columnTexts(f->ListView, 1);
        written = columnTexts(f->ListView, 2);
        calculated = columnTexts(f->ListView, 3);
        label = f->Label2->text();
        newShown = !f->Command2->isHidden();
        EXPECT_EQ(f->selectedRow(), -1);   // the current model is not listed
        // This hands back an empty name and also clears the current model, which the second run
        // below sees as an empty label.
        f->Command1(1)->click();          // ＯＫ with nothing selected
    });
    EXPECT_EQ(names, QStringList({"M1"}));
    EXPECT_EQ(titles, QStringList({"タイトル１"}));
    EXPECT_EQ(written, QStringList({"2024/12/31 23:59:06"}));
    EXPECT_EQ(calculated, QStringList({"2007/03/05 9:04:00"}));
    // The label names the current model even though the list leaves it out for want of results.
    EXPECT_EQ(label, "M2");
    EXPECT_FALSE(newShown);
    EXPECT_EQ(got, "");

    // Mode 1 lists models without results too and offers the button for a new one, which mode 3
    // hides.
    appState().ScreenMode = 1;
    const QString picked = runModelList("frmInp1", [&](SelectProject* f) {
        names = columnTexts(f->ListView, 0);
        newShown = !f->Command2->isHidden();
        EXPECT_EQ(f->Label2->text(), "");   // read back: ＯＫ handed back ""
        f->selectRow(2);
        f->Command1(1)->click();
    });
    EXPECT_EQ(names, QStringList({"M1", "M2", "m3"}));
    EXPECT_TRUE(newShown);
    EXPECT_EQ(picked, "m3.mdl");   // the folder's own name
    EXPECT_EQ(iniLines().value(2), "\"m3.mdl\"");
}

TEST_F(ProjectForms, CancelAndTheCloseBoxHandBackNothingAndWriteTheSettings)
{
    model("P.ITA/M1.MDL", "t");
    for (bool closeBox : {false, true}) {
        // Repeated in each round, because leaving the list clears the current model.
        setIni("P.ITA", "M1.MDL");
        const QString got = runModelList("frmInp1", [&](SelectProject* f) {
            // A failed ASSERT leaves only this lambda. The list is then still open, and
            // runModelList() reports that and unloads it.
            ASSERT_GE(f->selectedRow(), 0);
            EXPECT_EQ(f->rows()[size_t(f->selectedRow())].folder, "M1.MDL");
            if (closeBox) {
                f->Command2->click();   // even while the panel has disabled キャンセル
                f->close();
            } else {
                f->Command1(0)->click();
            }
        });
        EXPECT_EQ(got, "") << closeBox;
        // Leaving without a choice does not keep M1.MDL: the model is emptied in memory and in
        // VOKT.INI, while the project stays.
        EXPECT_EQ(appState().ModelName, "");
        const QList<QByteArray> lines = iniLines();
        // Checked before the lines are used by index, since operator[] on a QList must not go past
        // the end.
        ASSERT_GE(lines.size(), 4) << closeBox;
        EXPECT_EQ(lines[1], "\"P.ITA\"");
        EXPECT_EQ(lines[2], "\"\"");
    }
}

TEST_F(ProjectForms, ANewModelMarksTheModelScreenOnlyWhenItIsTheCaller)
{
    folder("P.ITA/abc.MDL");
    registerStandIn("frmInp1", [] { return new ModelScreenProbe; });
    // Loaded but not shown: the mark for a new model can be set only on a screen that exists.
    forms::Form* screen = forms::load("frmInp1");
    ASSERT_NE(screen, nullptr);
    // Stands for work in progress; making or choosing a model must leave it as it is.
    ASSERT_TRUE(writeFile(prog("WORK/KANRIv3.DAT"), "work"));
    appState().ScreenMode = 1;

    struct Case { const char* caller; const char* typed; const char* folder; const char* tag; };
    // The tag needs both a new model and the model screen as caller. N1 is new but asked for by
    // another screen, N2 meets both, and " ABC " comes from the right screen but finds abc.MDL,
    // which is not new.
    const Case cases[] = {
        {"frmAna1", "N1", "N1.MDL", ""},
        {"frmInp1", "N2", "N2.MDL", "New"},
        {"frmInp1", " ABC ", "abc.MDL", ""},   // a listed model in another case
    };
    for (const Case& c : cases) {
        setIni("P.ITA");
        // Cleared for each case, or the "New" set for N2 would still be there in the case after
        // it.
        screen->Tag.clear();
        const QString got = runModelList(c.caller, [&](SelectProject* f) {
            f->Command2->click();
            EXPECT_FALSE(f->Command1(0)->isEnabled());
            EXPECT_FALSE(f->Command1(1)->isEnabled());
            f->InputBase_MouseDown(120, 90);   // this panel stays usable while dragged
            EXPECT_TRUE(f->InputBase->isEnabled());
            // Ends the drag begun by the direct call above, which has no release of its own.
            f->cancelDrag();
            f->Text->setText(c.typed);
            f->Cmnd(0)->click();
        });
        EXPECT_EQ(got, c.folder) << c.caller;
        EXPECT_EQ(screen->Tag, c.tag) << c.caller;
        EXPECT_TRUE(QFileInfo(data(QString("P.ITA/") + c.folder)).isDir()) << c.folder;
        EXPECT_EQ(iniLines().value(2), QByteArray("\"") + c.folder + "\"");
    }
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/ABC.MDL")));
    EXPECT_EQ(readFile(prog("WORK/KANRIv3.DAT")), "work");   // WORK/ is not touched
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProjectForms, TheOpenModelCannotBeDeletedButOthersCan)
{
    model("P.ITA/M1.MDL", "t");
    model("P.ITA/M2.MDL", "t");
    setIni("P.ITA", "M1.MDL");
    appState().ScreenMode = 1;
    const QString got = runModelList("frmInp1", [&](SelectProject* f) {
        // The open model is selected when the list appears, so the delete item can be tested
        // without choosing a row first.
        ASSERT_GE(f->selectedRow(), 0);
        ASSERT_EQ(f->rows()[size_t(f->selectedRow())].folder, "M1.MDL");
        EXPECT_FALSE(f->mniDel->isEnabled());
        // Called directly because a disabled menu item does not trigger. The method itself must
        // refuse as well, without asking and without touching the folder.
        f->mniDel_Click();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(QFileInfo(data("P.ITA/M1.MDL")).isDir());

        // Row 1 is M2. The delete item follows the selection, so it comes on as soon as the row is
        // not the open model.
        f->selectRow(1);
        EXPECT_TRUE(f->mniDel->isEnabled());
        boxes.answer(msgbox::IdOk);
        f->mniDel->trigger();
        // One box means that the question was asked and no failure was reported after it.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "モデル [M2] を全て削除してよいですか。");
        EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M2.MDL")));
        EXPECT_EQ(columnTexts(f->ListView, 0), QStringList({"M1"}));
        f->Command1(0)->click();
    });
    EXPECT_EQ(got, "");
    EXPECT_TRUE(QFileInfo(data("P.ITA/M1.MDL")).isDir());
}

TEST_F(ProjectForms, WithoutAProjectTheModelListIsEmptyAndOffersNoNewModel)
{
    // With an empty project name the path to its models would come down to DATA/ itself, so a
    // model put there shows whether the list wrongly looks in that folder.
    model("M0.MDL", "in the data folder itself");
    setIni("");
    appState().ScreenMode = 1;
    const QString got = runModelList("frmInp1", [&](SelectProject* f) {
        EXPECT_EQ(f->ListView->topLevelItemCount(), 0);
        // The button is in view, as it is in mode 1 with a project, but stays off because a new
        // model would have no project folder to go into.
        EXPECT_FALSE(f->Command2->isHidden());
        EXPECT_FALSE(f->Command2->isEnabled());
        EXPECT_FALSE(f->mniNew->isEnabled());
        // Goes past the disabled menu item to show that the method does not open the panel either.
        f->mniNew_Click();
        EXPECT_TRUE(f->InputBase->isHidden());
        f->Command1(1)->click();
    });
    EXPECT_EQ(got, "");
    // DATA/ holds just the folder made at the start, so neither the refused call nor ＯＫ has made
    // another.
    EXPECT_EQ(QDir(data()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"M0.MDL"}));
}

}  // namespace
