/*
 * Drives the remnant list form and the run window through the form registry, using real project
 * files as input and recorded message boxes, clipboard writes and window state as output. Forms
 * are shown by name; the helpers write the files that a form reads while it loads, so they have to
 * run before the form is shown. The run window is shown modally, so a test reaches inside it only
 * through the run drivers: lambdas that the window calls as if they were the calculation. Tests
 * that set no drivers run the real calculation. The application state, the drivers, the busy
 * cursor and the clipboard backend outlive a single form, which is why tests preset flags and the
 * fixture resets what it changed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "app_state.h"
#include "busy_cursor.h"
#include "comma_table_rows.h"
#include "cut_list_file.h"
#include "clipboard_service.h"
#include "cutting_conditions_file.h"
#include "event_pump.h"
#include "form.h"
#include "frm_ana2.h"
#include "frm_menu.h"
#include "frm_zan_res.h"
#include "gui_fixture.h"
#include "item_names_file.h"
#include "layout_file.h"
#include "message_box.h"
#include "model_title_file.h"
#include "optimiser_forms.h"
#include "picture_box.h"
#include "recording_optimiser_observer.h"
#include "result_param_file.h"
#include "run_drivers.h"
#include "settings_file.h"
#include "start_up.h"
#include "stock_tables.h"
#include "test_support.h"
#include "twips.h"

namespace {

// Flattens a list to one string, so that a failed comparison prints both sequences whole rather
// than as opaque Qt objects.
std::string joined(const QStringList& list) { return list.join(" | ").toStdString(); }

using testsupport::drain;

// A clipboard that counts how often it was written.
class CountingClipboard : public clipboard::MemoryClipboard {
public:
    // Counts the call even when the text is unchanged, so a key stroke handled twice shows up
    // although the clipboard content looks right.
    void setText(const QString& text) override
    {
        ++writes;
        MemoryClipboard::setText(text);
    }
    int writes = 0;
};

// A stand-in for the print preview: it reads what the preview of the remnant list reads.
class PreviewProbe : public forms::Form {
public:
    // The log is borrowed, not owned, and must outlive the form; the fixture's member serves for
    // this.
    explicit PreviewProbe(QStringList* log) : Form(QStringLiteral("frmAna3")), m_log(log) {}
protected:
    void Form_Activate() override
    {
        m_log->append(QString("PrintKind %1").arg(appState().PrintKind));
        // Rows are read from 1, below the header, up to the first empty code. The loop has no
        // bound of its own, so the grid needs an empty row after its last remnant.
        if (auto* list = dynamic_cast<frmZanRes*>(forms::find("frmZanRes")))
            for (int r = 1; !list->Grid->TextMatrix(r, 1).isEmpty(); ++r)
                m_log->append(list->Grid->TextMatrix(r, 1) + " " + list->Grid->TextMatrix(r, 6));
        // The probe closes itself as soon as it has read the grid, so no preview window is left
        // for the test to dismiss.
        unload();
    }
private:
    QStringList* m_log;
};

class OptimiserForms : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The backend is a pointer to a fixture member, so it is valid only during the life of
        // this test object.
        clipboard::setBackend(&countingClip);
        registerShellForms();
        registerOptimiserForms();
        home.useProject("P.ITA", "M.MDL");
    }
    // The drivers are static and often capture a test's locals by reference. Left in place, they
    // would be called by the next test that shows the run window, after those locals are gone.
    void TearDown() override
    {
        GuiFixture::TearDown();
        frmAna2::setRunDrivers(nullptr, nullptr);
        busycursor::setBusy(false);
    }
    // Ends in a slash, so file names are appended directly. The two folder names must stay the
    // same as those given to useProject in SetUp.
    QString model() const { return home.path() + "/DATA/P.ITA/M.MDL/"; }

    // A finished run of a plate model: three registered remnants, one remnant section whose
    // layouts use 2 of Z1 and 1 of Z3, and a standard section.
    void writeRun()
    {
        CommaTable t = commaTable(RemnantTable::FieldCount, {{"Z1", "SS400", "9", "1000", "500", "5"},
                                                             {"Z2", "SS400", "12", "800", "400", "4"},
                                                             {"Z3", "SS400", "9", "600", "300", "2"}});
        ReadWriteRemnants(1, t);
        // Sections are numbered from 1 and element 0 is a filler, hence three elements for two
        // sections.
        std::vector<CuttingSection> sections(3);
        sections[1].Name = "9";
        sections[1].addEntry({1000, 500, 5, "Z1[1000*500]"});
        sections[1].addEntry({600, 300, 2, "Z3[600*300]"});
        sections[2].Name = "9";
        sections[2].addEntry({1219, 2438, 32767, "SS400[1219*2438]"});
        int16_t n = 2, k = 0;
        std::vector<int16_t> remaining(1);
        ReadWriteResultParams(1, n, sections, k, remaining);
        LayoutFileWriter w;
        LayoutHeader h;
        // Counts go by stock entry, again from index 1: 2 sheets of the first entry (Z1) and 1 of
        // the second (Z3). The list should therefore show 5 - 2 = 3 for Z1 and 2 - 1 = 1 for Z3,
        // and leave the unused Z2 at 4.
        h.SheetsUsed = {0, 2, 1};
        w.setHeader(h);
        // A fatal assertion leaves only this helper, not the calling test, which would go on with
        // an unwritten layout file.
        ASSERT_TRUE(w.write(layoutFilePath(model(), 1)));
    }

    // Returns null when the form is not found under its name or has another type, so callers
    // assert on the result before they touch the grid.
    frmZanRes* showList()
    {
        forms::show("frmZanRes");
        drain();
        auto* list = dynamic_cast<frmZanRes*>(forms::find("frmZanRes"));
        if (list) {
            list->activateWindow();
            // Qt gives a widget keyboard focus only in an active window, so the tests that focus
            // the grid depend on this wait.
            EXPECT_TRUE(QTest::qWaitForWindowActive(list));
        }
        return list;
    }

    // The model files the run window reads at load, in WORK/.
    void writeModel(int16_t kind)
    {
        // The strings are named variables because the title file function uses the same parameters
        // for reading and writing; the leading 1 selects writing.
        QString title = "T", company = "C";
        ReadWriteTitleFile(1, kind, title, company);
        CuttingConditions c;
        c.StockKind = "SS400[SS400]";
        c.StockSizes[1] = "SS400[1219*2438]";
        ReadWriteCuttingConditions(1, c);
    }

    CountingClipboard countingClip;
    QStringList log;
};

TEST_F(OptimiserForms, RemnantListOfAFixtureRun)
{
    writeRun();
    frmZanRes* list = showList();
    ASSERT_NE(list, nullptr);
    FlexGrid* g = list->Grid;
    EXPECT_EQ(list->windowTitle(), QString("残材の残り一覧"));
    // One header row and 100 data rows, although only three remnants are registered.
    EXPECT_EQ(g->Rows(), 101);
    EXPECT_EQ(g->Cols(), 7);
    EXPECT_EQ(g->TextMatrix(0, 1), QString("　　登録コード"));
    EXPECT_EQ(g->TextMatrix(0, 6), QString("残り枚数（本数）  "));
    EXPECT_EQ(g->ColAlignment(0), 7);
    EXPECT_EQ(g->ColAlignment(1), 1);
    EXPECT_EQ(g->ColAlignment(4), 7);
    EXPECT_EQ(g->RowHeight(50), 315);
    // The last column is the quantity on hand less the sheets used by the run; the other columns
    // come straight from the registered remnants.
    const QStringList expected[] = {{"Z1", "SS400", "9", "1000", "500", "3"},
                                    {"Z2", "SS400", "12", "800", "400", "4"},
                                    {"Z3", "SS400", "9", "600", "300", "1"}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g->TextMatrix(r, 0), "");
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(g->TextMatrix(r, c), expected[r - 1][c - 1]) << r << "," << c;
    }
    EXPECT_EQ(g->TextMatrix(4, 1), "");

    // A later activation does not fill again.
    g->setTextMatrix(1, 6, "x");
    // Hiding and showing the same form activates it again without loading it, so the "x" would be
    // overwritten if the fill were tied to activation alone.
    list->hide();
    list->show();
    drain();
    EXPECT_EQ(g->TextMatrix(1, 6), "x");
}

TEST_F(OptimiserForms, RemnantListGrowsBeyondAHundredRows)
{
    CommaTable t(RemnantTable::FieldCount);
    // 130 remnants exceed the default 100 data rows, so the grid has to grow to 130 plus the
    // header, 131 rows. The row height is checked on the last row because that row is one of those
    // added.
    for (int i = 1; i <= 130; ++i) {
        const int r = t.addRow();
        t(RemnantTable::Code, r) = QString("R%1").arg(i);
        t(RemnantTable::Count, r) = "1";
    }
    ReadWriteRemnants(1, t);
    frmZanRes* list = showList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Grid->Rows(), 131);
    EXPECT_EQ(list->Grid->TextMatrix(130, 1), "R130");
    EXPECT_EQ(list->Grid->RowHeight(130), 315);
}

TEST_F(OptimiserForms, RemnantListCopiesOnceByKeyAndByRightClick)
{
    writeRun();
    frmZanRes* list = showList();
    ASSERT_NE(list, nullptr);
    FlexGrid* g = list->Grid;
    g->SetFocus();
    // The selection is made backwards, from row 3 up to row 2. The copied text must still run from
    // top to bottom, with tabs between cells and a carriage return between rows.
    g->setRow(3);
    g->setCol(1);
    g->setRowSel(2);
    g->setColSel(2);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(countingClip.text(), QString("Z2\tSS400\rZ3\tSS400"));
    EXPECT_EQ(countingClip.writes, 1);

    // The right button offers the Edit menu and leaves the current cell.
    const QPoint inCell(twips::toPixelsX(g->ColPos(4) + 100, g) - g->viewport()->x(),
                        twips::toPixelsY(g->RowPos(1) + 100, g) - g->viewport()->y());
    // The press lands in row 1 while the current row is 3, so an unchanged Row() proves that the
    // right button did not move the cell. The point is relative to the viewport, since the event
    // is sent there and not to the grid.
    QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, inCell);
    EXPECT_TRUE(list->mnuEdit->isVisible());
    EXPECT_EQ(list->mnuEdit->actions().value(0)->text(), QString("コピー(&C)"));
    EXPECT_EQ(g->Row(), 3);
    list->mnuEdit->hide();
    // Moving the current cell has to collapse the earlier block selection to one cell; otherwise
    // the menu would copy more than Z1's remaining count of 3.
    g->setRow(1);
    g->setCol(6);
    list->mnuCopyItem->trigger();
    EXPECT_EQ(countingClip.text(), QString("3"));
    EXPECT_EQ(countingClip.writes, 2);
}

TEST_F(OptimiserForms, RemnantListHandsItsGridToThePreview)
{
    writeRun();
    // The lambda runs when the preview is first asked for, so the probe writes to this test's own
    // log.
    registerStandIn("frmAna3", [this] { return new PreviewProbe(&log); });
    frmZanRes* list = showList();
    ASSERT_NE(list, nullptr);
    list->mnuPrint->trigger();
    // Compared before any drain: the probe must have been activated and have read the grid within
    // the trigger call itself. 30 is the print kind the list sets for the preview.
    EXPECT_EQ(joined(log), joined({"PrintKind 30", "Z1 3", "Z2 4", "Z3 1"}));
    drain();
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    EXPECT_NE(forms::find("frmZanRes"), nullptr);

    // Without a preview in the build the user is told and the list stays.
    forms::unregisterForm("frmAna3");
    list->mnuPrint->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(forms::find("frmZanRes"), nullptr);

    list->Command1->click();
    drain();
    EXPECT_EQ(forms::find("frmZanRes"), nullptr);
}

TEST_F(OptimiserForms, RemnantListKeepsItsMinimumSizeAndWholeRows)
{
    frmZanRes* list = showList();
    ASSERT_NE(list, nullptr);
    list->resize(50, 50);
    drain();
    EXPECT_GE(list->widthTwips(), 6360);
    EXPECT_GE(list->heightTwips(), 2085);
    // The frame takes 3 pixels in all, converted to twips because form and grid sizes are measured
    // in twips.
    const int border = 3 * twips::perPixelY(list);
    // What remains without the frame must be a multiple of the 315 twip row height, so no row is
    // cut off at the bottom.
    EXPECT_EQ((list->Grid->Height() - border) % 315, 0);
    EXPECT_LE(list->Grid->Height(), twips::top(list->Command1) - 50 + border);
}

// ---- the run window ------------------------------------------------------------------------

TEST_F(OptimiserForms, SingleRunEndsWithTheBoxAndEnablesResults)
{
    writeModel(0);
    ReadWriteIni(1);   // the menu reads the project and model back when it loads
    frmMenu* menu = dynamic_cast<frmMenu*>(forms::load("frmMenu"));
    ASSERT_NE(menu, nullptr);
    // Disabled beforehand, so that finding it enabled at the end can only be the effect of the
    // finished run.
    menu->Command1(2)->setEnabled(false);

    QStringList seen;
    frmAna2::setRunDrivers(
        [&](frmAna2& w) {
            // These values are taken while the driver runs, inside the modal show. They prove that
            // the window has loaded its conditions and item names, is visible and has set the busy
            // cursor before the calculation starts.
            seen << "plate" << w.windowTitle() << w.Conditions.StockKind << w.ItemNames.at(1)
                 << QString::number(busycursor::isBusy()) << QString::number(w.isVisible());
            w.setCaption(OptimiserObserver::Label::Label6, "9mm");
            w.setCaption(OptimiserObserver::Label::Label2, "定板の使用枚数");
            w.showProgress(true);
            w.drawProgress(50, QString());
            w.letEventsRun();
            seen << w.Label6->text() << w.Label2->text() << QString::number(w.StatusBar->isVisible());
            return true;
        },
        [&](frmAna2&) {
            seen << "bar";
            return true;
        });
    forms::show("frmAna2", forms::ShowMode::Modal);

    EXPECT_EQ(joined(seen), joined({"plate", "【板取り実行】 <<P[M]>> ", "SS400[SS400]",
                                 itemnamesfile::builtInNames()[1], "1", "1", "9mm", "定板の使用枚数", "1"}));
    // Exactly one box: a driver that returns true leads to the completion message when no batch is
    // running.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString("計算終了"));
    EXPECT_EQ(boxes.shown[0].title, QString("ＶＯＫＴ For Windows"));
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Information);
    EXPECT_FALSE(busycursor::isBusy());
    drain();
    EXPECT_EQ(forms::find("frmAna2"), nullptr);
    EXPECT_TRUE(menu->Command1(2)->isEnabled());
}

// A run whose result file cannot be written: alone it shows the failure and no "計算終了"; in a
// batch it shows nothing. Either way the model has no result and the run counts as not done.
TEST_F(OptimiserForms, AFailedRunShowsItsMessageAndCountsAsNotDone)
{
    // No drivers are set in this test, so the real calculation runs and needs a registered stock
    // type of thickness 9 to match the piece.
    CommaTable types = commaTable(StockTypeTable::FieldCount, {{"SS400", "SS400", "①板", "9", "", "70.65"}});
    ReadWriteStockTypes(1, types);
    writeModel(0);
    std::vector<CutPieceRecord> cut(2);
    cut[1].setMark("A");
    cut[1].setSectionSizeText("9");
    cut[1].Shape = 1;
    cut[1].X = 300;
    cut[1].Y = 200;
    cut[1].Count = 3;
    cut[1].RowNumber = 1;
    int16_t n = 1;
    ReadWriteCutList(1, n, cut);
    // A folder of that name makes opening the file for writing fail, whatever the user's rights
    // are.
    QDir().mkpath(model() + "METSxN1.OUT");   // a folder where the layout file goes

    for (int16_t batch : {0, -1}) {
        SCOPED_TRACE(batch);
        boxes.shown.clear();
        // A result file from an earlier run. It must be gone afterwards, or the model would seem
        // to have a valid result.
        testsupport::writeFile(model() + "METDxPRM.OUT", "old");
        appState().BatchRunning = batch;
        // Preset to true (-1), so the 0 expected below shows that the failed run cleared it rather
        // than never touched it.
        appState().RunCompleted = -1;
        forms::show("frmAna2", forms::ShowMode::Modal);
        drain();
        QStringList shown;
        for (const msgbox::Request& m : boxes.shown)
            shown << m.title + ": " + m.text;
        if (batch == 0)
            EXPECT_EQ(joined(shown), joined({"板取り実行失敗: 結果ファイルを書き込めませんでした。\n" + model() + "METSxN1.OUT\n"
                                             + model() + "METSxN1.OUT はフォルダです。"}));
        else
            EXPECT_TRUE(shown.isEmpty()) << joined(shown);
        EXPECT_EQ(appState().RunCompleted, 0);
        EXPECT_FALSE(QFileInfo::exists(model() + "METDxPRM.OUT"));
        EXPECT_FALSE(QFileInfo::exists(model() + "METDxN1.OUT"));
    }
    appState().BatchRunning = 0;
}

TEST_F(OptimiserForms, BarModelRunsTheBarDriverUnderTheSameCaption)
{
    writeModel(1);
    QStringList seen;
    // Both drivers are set, so a wrong choice would show as "plate" in the log. The bar driver
    // returns false to check the failure path as well.
    frmAna2::setRunDrivers([&](frmAna2&) { seen << "plate"; return true; },
                           [&](frmAna2& w) { seen << "bar" << w.windowTitle(); return false; });
    forms::show("frmAna2", forms::ShowMode::Modal);
    EXPECT_EQ(joined(seen), joined({"bar", "【板取り実行】 <<P[M]>> "}));
    // The kind was only written to the title file, so the value 1 here was read back by the
    // window.
    EXPECT_EQ(appState().ModelKind, 1);
    EXPECT_TRUE(boxes.shown.empty());   // a failed run shows no completion box
}

TEST_F(OptimiserForms, EscInABatchSchedulesTheStopAndTheCloseBoxIsRefused)
{
    writeModel(0);
    ApplicationState& s = appState();
    s.BatchRunning = -1;
    s.AbortRequested = -1;   // left over from an earlier model: the load clears it

    QStringList seen;
    frmAna2::setRunDrivers(
        [&](frmAna2& w) {
            seen << QString::number(appState().AbortRequested) << QString::number(w.Label10->isVisible());
            // Closing is tried while the run is going on; the window must still be loaded
            // afterwards, logged as "1".
            w.close();   // the close box
            seen << QString::number(w.isLoaded());
            // Esc is pressed in the middle step only, so the flag reads 0, -1, -1: clear before
            // the key, set by it, and still set after more events have run.
            for (int step = 0; step < 3; ++step) {
                if (step == 1) {
                    // The key goes to the focused widget when there is one, as real input would,
                    // so the form must see it even if a child has the focus.
                    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
                    QTest::keyClick(target, Qt::Key_Escape);
                }
                w.letEventsRun();
                seen << QString::number(appState().AbortRequested);
            }
            seen << w.Label10->text() << QString::number(w.Label10->isVisible());
            return true;
        },
        nullptr);
    forms::show("frmAna2", forms::ShowMode::Modal);
    EXPECT_EQ(joined(seen), joined({"0", "0", "1", "0", "-1", "-1", "この解析が終了した後に、全モデルデータ解析を中断します。",
                                 "1"}));
    EXPECT_TRUE(boxes.shown.empty());   // no completion box in a batch
    // The request outlives the window: Esc does not end the current model, and the flag is still
    // there for whatever runs the batch.
    EXPECT_EQ(s.AbortRequested, -1);
    drain();
    EXPECT_EQ(forms::find("frmAna2"), nullptr);
}

TEST_F(OptimiserForms, EscOutsideABatchDoesNothing)
{
    writeModel(0);
    // Starts as true, so the test also fails if the driver is never called.
    bool shown = true;
    frmAna2::setRunDrivers(
        [&](frmAna2& w) {
            QTest::keyClick(&w, Qt::Key_Escape);
            shown = w.Label10->isVisible();
            return true;
        },
        nullptr);
    forms::show("frmAna2", forms::ShowMode::Modal);
    EXPECT_FALSE(shown);
    EXPECT_EQ(appState().AbortRequested, 0);
}

// A model run through the real window, its boxes answered by the test, leaves the files the
// run without a window leaves.
TEST_F(OptimiserForms, RunThroughTheWindowLeavesWhatTheHeadlessRunLeaves)
{
    struct Case {
        const char* name;
        int16_t kind;
        QStringList boxes;   // "title: text" of the boxes before "計算終了"
    };
    const Case cases[] = {
        {"plate model: a remnant section, a section cut, one whose piece fits no sheet", 0,
         {"板取り 実行エラー: 定板と切り板があいません。"}},
        {"bar model whose patterns repeat", 1, {}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Both folders are emptied, so the bar case cannot pick up files left by the plate case.
        appfolders::emptyFolder(model());
        appfolders::emptyFolder(appState().WorkFolder);
        boxes.shown.clear();
        using Rows = std::vector<std::vector<QString>>;
        // Plate types give a thickness in the fourth column, bar types a diameter in the fifth;
        // the section text of the pieces below refers to the one that is filled.
        CommaTable types = commaTable(StockTypeTable::FieldCount,
                                      tc.kind == 0 ? Rows{{"SS400", "鋼板", "①板", "9", "", "70.65"},
                                                          {"SS400", "鋼板", "①板", "12", "", "94.2"}}
                                                   : Rows{{"SS400", "丸鋼", "②棒", "", "25", "3.85"}});
        ReadWriteStockTypes(1, types);
        CommaTable remnants = commaTable(RemnantTable::FieldCount,
                                         {tc.kind == 0 ? std::vector<QString>{"Z1", "SS400", "9", "500", "400", "1"}
                                                       : std::vector<QString>{"R1", "SS400", "25", "2500", "0", "2"}});
        ReadWriteRemnants(1, remnants);

        QString title = "T", company = "C";
        int16_t kind = tc.kind;
        ReadWriteTitleFile(1, kind, title, company);
        CuttingConditions c;
        c.RemnantUse = 1;
        c.Direction = "自由";
        // Element 0 is a filler. Each record takes the vector's size before it is appended as its
        // row number, so the first piece gets 1, and the count written to the file is the size
        // less one.
        std::vector<CutPieceRecord> cut(1);
        auto add = [&](const char* mark, const char* section, int16_t shape, float x, float y, int16_t count) {
            CutPieceRecord r;
            r.setMark(mark);
            r.setSectionSizeText(section);
            r.Shape = shape;
            r.X = x;
            r.Y = y;
            r.Count = count;
            r.RowNumber = int16_t(cut.size());
            cut.push_back(r);
        };
        if (tc.kind == 0) {
            c.StockKind = "SS400[鋼板]";
            c.StockSizes[1] = "SS400[1000*1000]";
            c.StockSizes[2] = "SS400[1000*2435]";
            // With the margin, the long side of piece L becomes 2432 + 5 = 2437, over the 2435 of
            // the larger sheet. This brings up the mismatch box that the case expects.
            c.PieceMargin = 5;
            add("A", "9", 1, 300, 200, 9);
            add("B", "9", 2, 180, 180, 4);
            add("L", "12", 1, 2432, 100, 1);   // fits 1000 by 2435 only without the margin
        } else {
            c.StockKind = "SS400[丸鋼]";
            c.StockSizes[1] = "丸鋼[5500]";
            c.StockSizes[2] = "丸鋼[6000]";
            c.PieceMargin = 3;
            add("P1", "25", 0, 1200, 0, 20);
            add("P2", "25", 0, 830, 0, 7);
            add("P3", "25", 0, 450, 0, 11);
        }
        ReadWriteCuttingConditions(1, c);
        int16_t n = int16_t(cut.size() - 1);
        ReadWriteCutList(1, n, cut);
        // Kept from before the first run and written back before the second, so both start from
        // the same work list.
        const QByteArray workList = testsupport::readFile(appState().WorkFolder + "KIRIxITAv3.DAT");

        // Through the window: each box is answered with OK.
        for (int i = 0; i <= tc.boxes.size(); ++i)
            boxes.answer(msgbox::IdOk);
        // The show call returns only when the window has closed, so the answers are queued first:
        // one for each expected box and one for the completion box, two for the plate case and one
        // for the bar case.
        forms::show("frmAna2", forms::ShowMode::Modal);
        drain();
        QStringList shown;
        for (const msgbox::Request& r : boxes.shown)
            shown << r.title + ": " + r.text;
        EXPECT_EQ(joined(shown), joined(tc.boxes + QStringList{"ＶＯＫＴ For Windows: 計算終了"}));
        EXPECT_EQ(forms::find("frmAna2"), nullptr);
        std::map<QString, QByteArray> byWindow;
        for (const QString& name : QDir(model()).entryList(QDir::Files, QDir::Name))
            byWindow[name] = testsupport::readFile(model() + name);
        // Guards against an empty comparison: two runs that both left nothing would otherwise
        // agree.
        EXPECT_TRUE(byWindow.count("METDxPRM.OUT"));
        EXPECT_TRUE(byWindow.count("METSxN1.OUT"));

        // Without a window, from the same input.
        appfolders::emptyFolder(model());
        // The model folder has just been emptied, so the second run cannot pass on files written
        // by the first.
        testsupport::writeFile(appState().WorkFolder + "KIRIxITAv3.DAT", workList);
        RecordingOptimiserObserver observer;
        ASSERT_TRUE(runPreparedModel(&observer));
        // Without a window the observer receives the texts that were boxes before. The completion
        // message is not among them, as it belongs to the window.
        EXPECT_EQ(joined(observer.warnings), joined(tc.boxes));
        std::map<QString, QByteArray> headless;
        for (const QString& name : QDir(model()).entryList(QDir::Files, QDir::Name))
            headless[name] = testsupport::readFile(model() + name);
        // Equal sizes, together with the lookup of each name below, mean that neither run left a
        // file the other did not.
        ASSERT_EQ(headless.size(), byWindow.size());
        for (const auto& [name, bytes] : byWindow)
            EXPECT_TRUE(headless.count(name) && headless.at(name) == bytes) << name.toStdString();
    }
}

}  // namespace
