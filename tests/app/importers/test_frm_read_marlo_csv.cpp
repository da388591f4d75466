/*
 * Runs the cut data importer from the main window's import button to its end and checks the list,
 * the selection, the message boxes, the files and the folder remembered for next time. Each test
 * starts from a temporary home with one project of two models, of which just one has a CSV file.
 * The folder tree is replaced by a probe that takes its answers from a queue and logs the state it
 * was opened with. Message boxes are answered in advance and recorded. Forms close through queued
 * events, so drain() has to run before the visible forms are compared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <deque>

#include "app_state.h"
#include "form.h"
#include "frm_read_marlo_csv.h"
#include "frm_start.h"
#include "gui_fixture.h"
#include "importer_forms.h"
#include "message_box.h"
#include "settings_file.h"
#include "start_up.h"
#include "test_support.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

using testsupport::drain;

// Row colours as the tests read them: white with black text is unselected, blue with white text is
// selected, and red marks the current cell of an imported row.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// The data path tree in browse mode, as far as the importer sees it: each showing notes the
// state, "clicks" its answer (which makes it DataPath, as the tree does) and hands it back in
// LastImportFolder; an empty answer is a cancel.
class PickerProbe : public forms::Form {
public:
    // The queue and the log belong to the test and are only borrowed. Successive probes share
    // them, so each showing takes the next answer and adds to the same log.
    PickerProbe(std::deque<QString>* answers, QStringList* log) : Form("SetDataPath"), m_answers(answers), m_log(log) {}

protected:
    void Form_Activate() override
    {
        ApplicationState& s = appState();
        m_log->append(QString("BrowseMode %1 DataPath %2").arg(s.BrowseMode).arg(s.DataPath));
        // An exhausted queue reads as an empty answer, so a showing the test did not plan for ends
        // as a cancel and does not hang.
        const QString answer = m_answers->empty() ? QString() : m_answers->front();
        if (!m_answers->empty())
            m_answers->pop_front();
        if (!answer.isEmpty())
            s.DataPath = answer;
        // A cancel empties LastImportFolder, so the importer itself has to bring back the folder
        // it had.
        s.LastImportFolder = answer;
        unload();
    }

private:
    std::deque<QString>* m_answers;
    QStringList* m_log;
};

class MarloForm : public testsupport::GuiFixture<> {
protected:
    // The state fields are filled before ReadWriteIni(1) runs, so the call sees them. M.MDL gets a
    // CSV file and N.MDL gets none, which gives one row that can be selected and one that cannot.
    void SetUp() override
    {
        GuiFixture::SetUp();
        ApplicationState& s = appState();
        s.MarloOption = 1;
        s.DataPath = data();
        s.LastImportFolder = project("P.ITA");
        ReadWriteIni(1);
        makeModel("P.ITA", "M.MDL", "M.CSV", "Mの題");
        makeModel("P.ITA", "N.MDL", nullptr, "N");
        registerShellForms();
        registerImporterForms();
        registerStandIn("SetDataPath", [this] { return new PickerProbe(&answers, &pickerLog); });
    }

    // Folder paths end with a slash, and so do the texts the form is expected to show.
    QString data() const { return home.path() + "/DATA/"; }
    QString project(const QString& name) const { return data() + name + "/"; }
    // Writes a model folder whose title is the second line of TITLEv3.DAT, stored as Shift-JIS. A
    // null csv leaves the cut data file out, and the list then shows 無 for that model.
    void makeModel(const QString& projectName, const QString& name, const char* csv, const QString& title)
    {
        const QString folder = project(projectName) + name + "/";
        QDir().mkpath(folder);
        ASSERT_TRUE(writeFile(folder + "TITLEv3.DAT", testsupport::sjis((" 0 \r\n" + title + "\r\nC\r\n").toUtf8())));
        if (csv) {
            ASSERT_TRUE(writeFile(folder + csv, "A,1,10,20,3\r\n"));
        }
    }

    // The importer as the main window opens it: its import button.
    frmReadMarloCSV* openFromMainWindow()
    {
        // Both steps are followed by drain() so that the forms exist when they are looked up. If
        // either one is missing the result is null, which the tests assert before using it.
        forms::show("frmStart");
        drain();
        auto* start = dynamic_cast<frmStart*>(forms::find("frmStart"));
        if (!start)
            return nullptr;
        start->Command1(1)->click();
        drain();
        return dynamic_cast<frmReadMarloCSV*>(forms::find("frmReadMarloCSV"));
    }

    QStringList visibleForms() const
    {
        // A form that is loaded but hidden does not count, so the list is what a user would see.
        QStringList out;
        for (forms::Form* f : forms::loadedForms())
            if (f->isVisible())
                out << f->formName();
        return out;
    }

    static void clickCell(frmReadMarloCSV* f, int row, int col)
    {
        FlexGrid* g = f->Grid1;
        // Aims at the middle of the cell. Positions are in twips from the grid's corner, while the
        // mouse event wants pixels from the viewport's, hence the division and the shift by
        // origin. At 15 twips per pixel, a row at 300 with height 300 gives (300 + 150) / 15 = 30
        // before the shift.
        const int tppX = twips::perPixelX(g), tppY = twips::perPixelY(g);
        const QPoint origin = g->viewport()->pos();
        const QPoint at((g->ColPos(col) + g->ColWidth(col) / 2) / tppX - origin.x(),
                        (g->RowPos(row) + g->RowHeight(row) / 2) / tppY - origin.y());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    }

    // Background and text colour of a row's columns 1 to 3, when they agree.
    static QString rowState(const frmReadMarloCSV* f, int row)
    {
        const FlexGrid* g = f->Grid1;
        const QColor back = g->cellBackColorAt(row, 1), fore = g->cellForeColorAt(row, 1);
        for (int c = 2; c <= 3; ++c)
            if (g->cellBackColorAt(row, c) != back || g->cellForeColorAt(row, c) != fore)
                return "mixed";
        // Blue counts as selected only together with white text; blue with another text colour
        // comes back as "#0000ff". "white" says nothing about the text colour, so a test that
        // cares must check it separately.
        if (back == kBlue && fore == kWhite)
            return "selected";
        return back == kWhite ? "white" : back.name();
    }

    std::deque<QString> answers;
    QStringList pickerLog;
};

TEST_F(MarloForm, TheMainWindowOpensItOnTheLastProjectFolder)
{
    frmReadMarloCSV* f = openFromMainWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(visibleForms(), QStringList({"frmReadMarloCSV"}));
    EXPECT_EQ(f->windowTitle(), "板取データ取込");
    EXPECT_EQ(f->lblPathName->text(), project("P.ITA"));
    // Sizes pass through whole pixels, so they may be off by one pixel's worth of twips.
    EXPECT_NEAR(f->scaleWidthTwips(), 10995, twips::perPixelX(f));
    EXPECT_NEAR(f->scaleHeightTwips(), 7590, twips::perPixelY(f));
    EXPECT_EQ(twips::geometry(f->Command2(0)), QRect(8070, 6840, 1335, 615));
    EXPECT_EQ(f->Command2(1)->text(), "キャンセル");
    EXPECT_EQ(f->Frame2->title(), "取込むモデル名を選択してください　（ XXXXXX．MDL ）");
    struct FontCase { QWidget* w; double points; };
    for (const FontCase& c : {FontCase{f->Label1, 9.75}, FontCase{f->Frame2, 9.75}, FontCase{f->Grid1, 9},
                              FontCase{f->lblPathName, 11.25}}) {
        EXPECT_EQ(c.w->font().family(), "ＭＳ Ｐゴシック");
        EXPECT_DOUBLE_EQ(c.w->font().pointSizeF(), c.points);
    }

    const FlexGrid* g = f->Grid1;
    ASSERT_EQ(g->Rows(), 3);
    ASSERT_EQ(g->Cols(), 4);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    const QStringList expected[] = {{"No", "モデル名(*.MDL)", "タイトル", "CSVﾌｧｲﾙ"},
                                    {"1", "M.MDL", "Mの題", "有"},
                                    {"2", "N.MDL", "N", "無"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g->TextMatrix(r, c), expected[r][c]) << r << "," << c;
    // Widths follow the form's font: 5, 25 and 12 times the width of an x, 42 in all, and the
    // title column takes what remains. If x is 90 twips, the three take 450, 2250 and 1080, and
    // the title gets 9855 - 3780 - 450 = 5625.
    const int x = QFontMetrics(f->font()).horizontalAdvance('x') * twips::perPixelX(f);
    EXPECT_EQ(g->ColWidth(0), 5 * x);
    EXPECT_EQ(g->ColWidth(1), 25 * x);
    EXPECT_EQ(g->ColWidth(3), 12 * x);
    EXPECT_EQ(g->ColWidth(2), 9855 - 42 * x - 450);
    EXPECT_EQ((QList<int>{g->ColAlignment(0), g->ColAlignment(1), g->ColAlignment(2), g->ColAlignment(3)}),
              (QList<int>{4, 1, 1, 4}));
    EXPECT_EQ(rowState(f, 1), "white");
    EXPECT_EQ(rowState(f, 2), "white");
}

TEST_F(MarloForm, ClicksSwitchOnlyRowsThatHaveACutDataFile)
{
    frmReadMarloCSV* f = openFromMainWindow();
    ASSERT_NE(f, nullptr);
    clickCell(f, 2, 1);   // 無: nothing happens
    EXPECT_EQ(rowState(f, 2), "white");
    clickCell(f, 1, 2);
    EXPECT_EQ(rowState(f, 1), "selected");
    // The click was in column 2, but the current column ends at 3, the last of the coloured ones.
    EXPECT_EQ(f->Grid1->Col(), 3);
    clickCell(f, 1, 1);
    // A second click on the row undoes the first, whichever column it hits. The text colour is
    // checked here because rowState does not report it for white rows.
    EXPECT_EQ(f->Grid1->cellBackColorAt(1, 1), kWhite);
    EXPECT_EQ(f->Grid1->cellForeColorAt(1, 1), kBlack);
    EXPECT_EQ(rowState(f, 1), "white");
    clickCell(f, 0, 2);   // the header row selects nothing
    EXPECT_EQ(rowState(f, 1), "white");

    // The space bar clicks the current row.
    f->Grid1->SetFocus();
    // The header click has left row 1 as the current row, so the space bar selects it again.
    QTest::keyClick(f->Grid1, Qt::Key_Space);
    EXPECT_EQ(rowState(f, 1), "selected");

    // 全選択 and 全解除 set every row with a file, whatever it was, and leave the others.
    for (int i = 0; i < 2; ++i) {
        // The second pass finds the row already selected; a button that toggled would switch it
        // off.
        f->Command3(0)->click();
        EXPECT_EQ(rowState(f, 1), "selected");
        EXPECT_EQ(rowState(f, 2), "white");
    }
    f->Command3(1)->click();
    EXPECT_EQ(rowState(f, 1), "white");
    EXPECT_FALSE(f->isSelected(1));
}

TEST_F(MarloForm, ImportMarksTheRowsAndLeavesOnlyTheMainWindow)
{
    // QPointer turns null when the form is deleted, which lets the test look at the rows after the
    // unload and still notice the deletion.
    QPointer<frmReadMarloCSV> f = openFromMainWindow();
    ASSERT_NE(f, nullptr);
    f->Command3(0)->click();
    // The answer must be queued first, because the confirmation appears while click() is still
    // running.
    boxes.answer(msgbox::IdOk);
    f->Command2(0)->click();
    ASSERT_FALSE(f.isNull());   // unloaded, deleted later
    EXPECT_EQ(f->Grid1->cellBackColorAt(1, 3), kRed);   // the current cell of the imported row
    EXPECT_EQ(f->Grid1->cellBackColorAt(1, 1), kBlue);
    drain();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(visibleForms(), QStringList({"frmStart"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "板取データ取込を行います");
    const QString m = project("P.ITA") + "M.MDL/";
    // A finished import leaves the result file beside the model, and the source text is found
    // under M_CSV.BAK in place of M.CSV.
    EXPECT_TRUE(QFileInfo::exists(m + "KIRIxITAv3.DAT"));
    EXPECT_EQ(readFile(m + "M_CSV.BAK"), "A,1,10,20,3\r\n");
    EXPECT_FALSE(QFileInfo::exists(m + "M.CSV"));
}

TEST_F(MarloForm, EveryOtherWayOutLeavesOnlyTheMainWindowAndImportsNothing)
{
    // Three ways to leave without importing. Since the CSV file must survive each of them, the
    // next pass finds the same model to select.
    enum class Way { Cancel, CloseBox, ConfirmationCancelled };
    makeModel("Q.ita", "Z.MDL", "Z.CSV", "Z");
    for (Way way : {Way::Cancel, Way::CloseBox, Way::ConfirmationCancelled}) {
        frmReadMarloCSV* f = openFromMainWindow();
        ASSERT_NE(f, nullptr);
        // Another folder picked: only 取込 keeps it for the next time.
        answers = {project("Q.ita")};
        f->Command1->click();
        ASSERT_EQ(f->Grid1->TextMatrix(1, 1), "Z.MDL");
        f->Command3(0)->click();
        if (way == Way::Cancel) {
            f->Command2(1)->click();
        } else if (way == Way::CloseBox) {
            f->close();
        } else {
            boxes.answer(msgbox::IdCancel);
            f->Command2(0)->click();
        }
        drain();
        EXPECT_EQ(visibleForms(), QStringList({"frmStart"})) << int(way);
        EXPECT_TRUE(QFileInfo::exists(project("Q.ita") + "Z.MDL/Z.CSV")) << int(way);
        EXPECT_FALSE(QFileInfo::exists(project("Q.ita") + "Z.MDL/KIRIxITAv3.DAT")) << int(way);
        // The import button keeps the new folder as soon as it is pressed, before the confirmation
        // is answered. Refusing the confirmation therefore leaves Q.ita remembered, while the
        // cancel button and the close box go back to P.ITA.
        EXPECT_EQ(appState().LastImportFolder,
                  way == Way::ConfirmationCancelled ? project("Q.ita") : project("P.ITA")) << int(way);
        // The next opening starts from the folder kept.
        appState().LastImportFolder = project("P.ITA");
        ReadWriteIni(1);
        // The main window is unloaded as well, so the next pass opens it afresh with the folder
        // just put back.
        forms::find("frmStart")->unload();
        drain();
    }
}

TEST_F(MarloForm, ImportWithNothingSelectedStaysOpen)
{
    frmReadMarloCSV* f = openFromMainWindow();
    ASSERT_NE(f, nullptr);
    f->Command2(0)->click();
    drain();
    EXPECT_EQ(visibleForms(), QStringList({"frmReadMarloCSV"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The notice replaces the confirmation: one box in all, and the importer stays on screen.
    EXPECT_EQ(boxes.shown[0].text, "取込むモデル名が選択されていません\r\n選択してください");
    EXPECT_EQ(boxes.shown[0].title, "VOKT For Windows");
}

TEST_F(MarloForm, BrowseTakesOnlyProjectFoldersAndClearsTheSelection)
{
    makeModel("Q.ita", "Z.MDL", "Z.CSV", "Z");
    makeModel("Q.ita", "Y.MDL", "Y.CSV", "Y");
    frmReadMarloCSV* f = openFromMainWindow();
    ASSERT_NE(f, nullptr);
    // Row 1 is selected beforehand, so the test can tell a kept selection from a cleared one.
    f->Command3(0)->click();
    ASSERT_TRUE(f->isSelected(1));

    // Cancelled, also after a refused folder: the folder, the list and the folder kept for the
    // next time stay.
    answers = {data(), ""};
    f->Command1->click();
    EXPECT_EQ(f->lblPathName->text(), project("P.ITA"));
    EXPECT_TRUE(f->isSelected(1));
    EXPECT_EQ(appState().LastImportFolder, project("P.ITA"));
    // The refused folder in the first round has already raised a box, which must not count in the
    // next one.
    boxes.shown.clear();

    // A folder that is not a project is refused and the tree opens there again.
    pickerLog.clear();
    answers = {data(), project("Q.ita")};
    f->Command1->click();
    // The second showing starts at the refused folder, because the probe has made its answer the
    // DataPath. BrowseMode is 1 during both showings and has to be 0 again afterwards.
    EXPECT_EQ(pickerLog, QStringList({"BrowseMode 1 DataPath " + project("P.ITA"), "BrowseMode 1 DataPath " + data()}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "選択されたフォルダは、板取りの物件名フォルダではありません\r\n再度選択してください");
    EXPECT_EQ(boxes.shown[0].title, "VOKT For Windows");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::None);
    EXPECT_EQ(appState().BrowseMode, 0);
    // The accepted answer had set DataPath to Q.ita, so finding the data folder here means the
    // importer put it back.
    EXPECT_EQ(appState().DataPath, data());   // restored

    EXPECT_EQ(f->lblPathName->text(), project("Q.ita"));
    ASSERT_EQ(f->Grid1->Rows(), 3);
    // Z.MDL was created first but is listed second, so the rows follow the names.
    EXPECT_EQ(f->Grid1->TextMatrix(1, 1), "Y.MDL");
    EXPECT_EQ(f->Grid1->TextMatrix(2, 1), "Z.MDL");
    // Another project's rows start unselected: 取込 would otherwise take models never picked.
    EXPECT_EQ(rowState(f, 1), "white");
    EXPECT_FALSE(f->isSelected(1));
}

TEST_F(MarloForm, AProjectWithoutModelsShowsOnlyTheHeaderRow)
{
    QDir().mkpath(project("E.ITA"));
    // Opened step by step, because the folder has to change after the main window has loaded and
    // before its button opens the importer.
    forms::show("frmStart");
    drain();
    appState().LastImportFolder = "  " + project("E.ITA") + "  ";
    dynamic_cast<frmStart*>(forms::find("frmStart"))->Command1(1)->click();
    drain();
    auto* f = dynamic_cast<frmReadMarloCSV*>(forms::find("frmReadMarloCSV"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblPathName->text(), project("E.ITA"));   // without the blanks
    EXPECT_EQ(f->Grid1->Rows(), 1);
    EXPECT_EQ(f->Grid1->TextMatrix(0, 1), "モデル名(*.MDL)");
    // With no model rows, selecting everything selects nothing, and the import ends in the same
    // notice as an untouched list.
    f->Command3(0)->click();
    f->Command2(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "取込むモデル名が選択されていません\r\n選択してください");
    EXPECT_EQ(visibleForms(), QStringList({"frmReadMarloCSV"}));
}

}  // namespace
