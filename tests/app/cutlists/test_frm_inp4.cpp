/*
 * Drives the bar-list form frmInp4 through simulated keys, clicks and clipboard text, then checks
 * the grid, the message boxes, the log of forms that follow and the bytes on disk. A test first
 * writes a list through the fixture, or leaves none, and only then opens the form, because the
 * form reads its list on opening. BarEditor covers the editable form. BarView derives from it and
 * prepares a frame model's list, for which the same form is read-only. State is shared through
 * appState(), boxes and log, so a test resets whichever of these it is about to compare.
 */
#include "cut_list_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <map>

#include "bar_cut_list.h"
#include "core_observer.h"
#include "cp932.h"
#include "frm_inp4.h"
#include "member_import.h"
#include "model_title_file.h"
#include "recording_optimiser_observer.h"
#include "result_piece_file.h"
#include "run_drivers.h"
#include "trim_text.h"

using namespace cutlistfixture;
using testsupport::hex;
using testsupport::readFile;

namespace {

// A default-constructed QColor is invalid and differs from an explicit black, so comparing with it
// shows that the cell has no colour of its own.
const QColor kDefault;   // the window-text colour
const QColor kRed(255, 0, 0);

// Pads to the 32 bytes of a record's text field. Longer text would pass through uncut, so it suits
// short ASCII values only.
QByteArray field(const char* s) { return QByteArray(s).leftJustified(32, ' '); }

class BarEditor : public CutListForms {
protected:
    // Hides the base template of the same name, hence the qualified call. The result can be null,
    // so the tests assert on it before use.
    frmInp4* open() { return CutListForms::open<frmInp4>("frmInp4"); }
};

TEST_F(BarEditor, LoadsTheListAndItsChoices)
{
    // Values are mark, section, length, 0 and count. The closing false selects the bar list, the
    // one stored at barsPath().
    writeList({{"A-1", "25", 3000, 0, 2}, {"B", "19", 7000, 0, 1}}, false);
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->windowTitle().startsWith("【棒取り入力データ】"));
    FlexGrid* g = f->Grid;
    // 6000 entry rows plus the heading row 0, although only two bars were written.
    EXPECT_EQ(g->Rows(), 6001);
    EXPECT_EQ(g->Cols(), 5);
    EXPECT_EQ(rowTexts(f, 0), QStringList({"NO", "切り棒マーク", "断面サイズ", "棒長 (mm)", "必要本数"}));
    EXPECT_EQ(g->ColAlignment(2), 1);
    EXPECT_EQ(g->ColAlignment(3), 7);
    EXPECT_EQ(g->TextMatrix(6000, 0), "6000");
    // Loaded cells keep the stored form: the section stays padded to 32 characters (2 + 30), and
    // the numbers carry a leading space. Typed cells have neither.
    EXPECT_EQ(rowTexts(f, 1), QStringList({"1", "A-1", "25" + QString(30, ' '), " 3000", " 2"}));
    EXPECT_EQ(g->cellForeColorAt(1, 0), kDefault);
    EXPECT_EQ(g->cellForeColorAt(2, 0), kRed);   // longer than the 5500 stock

    // The material's choices, in the combo box once.
    EXPECT_EQ(f->SectionChoices, QStringList({"2.3*34", "19", "25"}));
    EXPECT_EQ(f->SectionKind, 3);
    ASSERT_EQ(f->InputCombo->count(), 3);
    EXPECT_EQ(f->InputCombo->itemText(2), "25");

    // The editor: 次へ and 前画面, never 戻る; the Edit menu as the plate list has it.
    EXPECT_FALSE(f->ReadOnlyView);
    EXPECT_TRUE(f->Command1->isHidden());
    EXPECT_TRUE(f->Command2(0)->isVisible());
    EXPECT_TRUE(f->Command2(1)->isVisible());
    EXPECT_TRUE(f->mnuEdit->menuAction()->isVisible());
    EXPECT_EQ(f->mnuAlignItem->text(), "棒径で整列(&A)");
    EXPECT_TRUE(f->mnuAlignItem->isVisible());
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_TRUE(g->hasFocus());

    // The Edit menu acts here: Ctrl+A sorts by the section size.
    press(Qt::Key_A, Qt::ControlModifier);
    // B has section 19 and A-1 has 25, so B moves up from row 2. The sort counts as an edit and
    // sets GridChanged to -1, the value these flags hold for true.
    EXPECT_EQ(g->TextMatrix(1, 1), "B");
    EXPECT_EQ(g->TextMatrix(2, 1), "A-1");
    EXPECT_EQ(f->GridChanged, -1);
}

TEST_F(BarEditor, EditMenuSortsBySectionSizeAndItsShortcutsActOnce)
{
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    EXPECT_EQ(menuEntries(f->mnuEdit),
              QStringList({"切り取り(&T) Ctrl+X", "コピー(&C) Ctrl+C", "貼り付け(&P) Ctrl+V", "-", "行挿入(&I) Ctrl+Ins",
                           "行削除(&D) Del", "-", "棒径で整列(&A) Ctrl+A"}));
    expectSectionSizeSort(f, {"1", "1"});

    // Seen by the key preview and carried by the menu, the paste still runs once: one message.
    clip.setText("x\r\ny\r\nz\r\n");
    goTo(f, 5999, 1);
    type("t");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(5999, 1), "x");
    EXPECT_EQ(g->TextMatrix(6000, 1), "y");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "貼り付けるデータが最終行を超えたため、１行分は貼り付けられませんでした。");
}

// Follows one row from the keyboard to the file. Return commits a cell and moves right, and after
// the fourth column it moves to the first column of the next row.
TEST_F(BarEditor, TypedRowIsSavedByteForByte)
{
    // Cleared beforehand so that the -1 checked after saving can only come from this run.
    appState().DataChanged = 0;
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 1, 1);
    type("A1");
    press(Qt::Key_Return);
    type("3");   // the third choice: 25
    EXPECT_EQ(f->InputCombo->currentText(), "25");
    press(Qt::Key_Return);
    type("x1200");   // a length takes no letter
    press(Qt::Key_Return);
    type("3");
    press(Qt::Key_Return);
    EXPECT_EQ(rowTexts(f, 1), QStringList({"1", "A1", "25", "1200", "3"}));
    EXPECT_EQ(g->Row(), 2);

    f->Command2(0)->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log, QStringList({"frmAna1"}));
    EXPECT_EQ(forms::find("frmInp4"), nullptr);
    EXPECT_EQ(appState().DataChanged, -1);
    // The header slot and one record: Shape 0, X 1200, Y 0, count 3, class 0, row 1.
    const QByteArray expected = QByteArray("VER2.0") + hex("01 00") + QByteArray(72, '\0') + field("A1") + field("25")
        + hex("00 00  00 00 96 44  00 00 00 00  03 00  00 00  01 00");
    EXPECT_EQ(readFile(barsPath()).toHex(' '), expected.toHex(' '));
}

// Enters three bars by hand, runs the model, imports the same bars from a CSV and runs again. Both
// ways of entry must lead the optimiser to the same output files.
TEST_F(BarEditor, TypedListRunsAsTheSameListReadFromAMemberCsv)
{
    // The model and its folder, as the model screen prepares them.
    ApplicationState& s = appState();
    s.DataPath = home.path() + "/DATA/";
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    const QString model = s.DataPath + "P.ITA/M.MDL/";
    ASSERT_TRUE(QDir().mkpath(model));
    QString title = "T", company = "C";
    int16_t kind = 1;
    ReadWriteTitleFile(1, kind, title, company);
    // Bars only: the member-list import takes its size kind from the material's last row.
    CommaTable types(StockTypeTable::FieldCount);
    // The sizes are added as 25, 19 but the form offers them in ascending order. Typing 1
    // therefore picks 19 and typing 2 picks 25, which the rows below rely on.
    for (const char* b : {"25", "19"}) {
        const int r = types.addRow();
        types(StockTypeTable::Grade, r) = "STK";
        types(StockTypeTable::MaterialName, r) = "鋼管";
        types(StockTypeTable::StockShapeType, r) = "②棒";
        types(StockTypeTable::B, r) = b;
    }
    // Has to be written before the form opens, since the section choices come from this table.
    ReadWriteStockTypes(1, types);

    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    // Each row holds the choice number, typed as the mark's neighbour: mark, choice, length,
    // count. The first row is mark 1, section 25, length 2000, count 10, matching the first CSV
    // line.
    const char* rows[][4] = {{"1", "2", "2000", "10"}, {"2", "2", "1500", "3"}, {"3", "1", "4000", "2"}};
    goTo(f, 1, 1);
    for (const auto& row : rows)
        for (const char* cell : row) {
            type(cell);
            press(Qt::Key_Return);
        }
    f->Command2(0)->click();
    drain();
    ASSERT_EQ(log, QStringList({"frmAna1"}));

    // Runs the model on the list now on disk and returns its .OUT files by name. Each file is
    // deleted once read, so a file missing from the second run cannot be covered by a leftover of
    // the first.
    auto runResults = [&] {
        RecordingOptimiserObserver observer;
        EXPECT_TRUE(runPreparedModel(&observer, 2));
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(model).entryList({"*.OUT"}, QDir::Files, QDir::Name)) {
            files[name] = readFile(model + name);
            QFile::remove(model + name);
        }
        return files;
    };
    const auto typed = runResults();
    // Guards against an empty comparison: two runs that wrote nothing would otherwise count as
    // equal.
    ASSERT_TRUE(typed.count("METSxN1.OUT"));

    const QString csv = home.path() + "/members.csv";
    // The text is encoded as CP932 before writing because it holds Japanese headings and the
    // material name. The columns are in a different order from the grid: the count comes second
    // and the length sixth.
    testsupport::writeFile(csv, QByteArray::fromStdString(cp932::encode(
        "部品番号,総数,材質,板厚,幅,長さ,材料名\r\n"
        "1,10,STK,,25,2000,鋼管\r\n2,3,STK,,25,1500,鋼管\r\n3,2,STK,,19,4000,鋼管\r\n").bytes));
    CoreObserver quiet;
    ASSERT_TRUE(ImportMemberCsv(quiet, "STK[鋼管]", types, csv, false));
    // The header slot counts as an element, so three bars give four.
    ASSERT_EQ(readList(false).size(), 4u);
    const auto imported = runResults();

    // The same result files; the sorted pieces differ only in the shape the import stores (1).
    ASSERT_EQ(typed.size(), imported.size());
    for (const auto& [name, bytes] : typed) {
        ASSERT_TRUE(imported.count(name)) << name.toStdString();
        if (!name.startsWith("METDxN")) {
            EXPECT_TRUE(bytes == imported.at(name)) << name.toStdString();
            continue;
        }
        QByteArray a = bytes, b = imported.at(name);
        ASSERT_EQ(a.size(), b.size()) << name.toStdString();
        // Starts at the shape of the first record: 80 bytes of header slot, then 64 bytes of mark
        // and section. The step of 80 reaches the same field in each further record. Only its low
        // byte is taken over from the imported file, so a difference anywhere else still fails the
        // comparison.
        for (qsizetype at = 80 + 64; at < a.size(); at += 80) {
            EXPECT_EQ(a[at], 0);
            a[at] = b[at];
        }
        EXPECT_TRUE(a == b) << name.toStdString();
    }
}

// Each case gives a name, the grid row, its four cells, the column where the cursor must land and
// the expected message.
TEST_F(BarEditor, CheckFailuresLandOnTheirCell)
{
    // Several values sit just past a limit. 25.0 is refused although 25 is offered, so sections
    // are matched as text. 1e39 exceeds the largest single, about 3.4e38. 0.4 is above zero but
    // rounds to a count of 0, and 40000 does not fit a signed 16-bit count.
    expectCheckFailures<frmInp4>(
        "frmInp4",
        {
            {"mark only", 3, {"A", "", "", ""}, 2, barlist::NoSectionText},
            {"no mark far down", 5000, {"", "25", "", ""}, 1, barlist::NoMarkText},
            {"section not offered", 4, {"A", "25.0", "10", "1"}, 2, barlist::BadSectionText},
            {"length 0, count 5", 7, {"A", "25", "0", "5"}, 3, barlist::NoLengthText},
            {"length beyond single", 8, {"A", "25", "1e39", "5"}, 3, barlist::HugeLengthText},
            {"count rounds to 0", 9, {"A", "25", "100", "0.4"}, 4, barlist::NoCountText},
            {"count above 32767", 10, {"A", "25", "100", "40000"}, 4, barlist::HugeCountText},
            {"mark CP932 cannot hold", 11, {"A😀", "25", "100", "1"}, 1, barlist::BadMarkText},
            // A pasted ESC makes a row that looks empty: its mark is named, not a missing section.
            {"mark of a pasted ESC", 12, {"\x1b", "", "", ""}, 1, barlist::BadMarkText},
        },
        {barsPath()});
}

// A row's red number must move with its bar and be worked out again when cells change. With B
// (9000) in row 2, an insert at row 1 moves the red to row 3 and a delete of row 1 moves it to row
// 1.
TEST_F(BarEditor, RedNumbersFollowTheRowsThatDoNotFit)
{
    // A fits the 5500 stock, B does not, C fits; each command in a freshly opened list.
    struct Case {
        const char* name;
        std::function<void(frmInp4*)> command;
        std::vector<int> red;   // rows of 1 ... 6 with a red number afterwards
    };
    // Commands without a goTo act on the cell that is current after opening, in row 1. Cutting B's
    // mark clears the red although its length stays 9000. In the paste over two rows, D at 8000
    // turns row 1 red while E at 100 clears row 2.
    const Case cases[] = {
        {"as loaded", [](frmInp4*) {}, {2}},
        {"insert at row 1", [](frmInp4*) { press(Qt::Key_Insert, Qt::ControlModifier); }, {3}},
        {"delete row 1", [](frmInp4*) { press(Qt::Key_Delete); }, {1}},
        {"sort: C 19, A 25, B 25", [](frmInp4*) { press(Qt::Key_A, Qt::ControlModifier); }, {3}},
        {"cut the mark of B",
         [this](frmInp4* f) {
             goTo(f, 2, 1);
             press(Qt::Key_X, Qt::ControlModifier);
         },
         {}},
        {"paste over rows 1 and 2",
         [this](frmInp4*) {
             clip.setText("D\t25\t8000\t1\r\nE\t25\t100\t1\r\n");
             press(Qt::Key_V, Qt::ControlModifier);
         },
         {1}},
        {"paste a length that fits into B",
         [this](frmInp4* f) {
             goTo(f, 2, 3);
             clip.setText("100");
             press(Qt::Key_V, Qt::ControlModifier);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten on each pass so that no case sees the edits of the one before.
        writeList({{"A", "25", 1000, 0, 1}, {"B", "25", 9000, 0, 1}, {"C", "19", 2000, 0, 1}}, false);
        frmInp4* f = open();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->Grid->hasFocus());
        c.command(f);
        std::vector<int> red;
        for (int r = 1; r <= 6; ++r) {
            const QColor colour = f->Grid->cellForeColorAt(r, 0);
            if (colour == kRed)
                red.push_back(r);
            else
                EXPECT_EQ(colour, kDefault) << r;
        }
        EXPECT_EQ(red, c.red);
        // The form has to be gone before the next pass opens it again.
        f->unload();
        drain();
    }
}

// With 6500 bars the grid grows past its usual 6000 rows, and saving must not cut the list back.
TEST_F(BarEditor, ALongListOpensWholeAndSavesWhole)
{
    std::vector<Row> rows(6500, {"P", "25", 100, 0, 1});
    rows.back().mark = "LAST";
    writeList(rows, false);
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid->Rows(), 6501);
    EXPECT_EQ(f->Grid->TextMatrix(6500, 0), "6500");
    EXPECT_EQ(f->Grid->TextMatrix(6500, 1), "LAST");
    // The added rows must get the same height as the others.
    EXPECT_EQ(f->Grid->RowHeight(6500), f->Grid->RowHeight(0));
    f->Command2(0)->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    const auto records = readList(false);
    ASSERT_EQ(records.size(), 6501u);
    // Index 0 is the header slot, so the record of grid row n is at index n here, where no row is
    // empty.
    EXPECT_EQ(NoSpc(records[6500].mark()), "LAST");
    EXPECT_EQ(records[6500].RowNumber, 6500);
}

TEST_F(BarEditor, AWorkFolderThatCannotBeWrittenKeepsTheEditor)
{
    writeList({{"A", "25", 100, 0, 1}}, false);
    const QByteArray before = readFile(barsPath());
    appState().DataChanged = 0;
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    // Marks the list as edited without touching a cell.
    f->GridChanged = -1;
    // WORK/ gone and a file in its place: no list can be written there.
    const QString folder = work().chopped(1);
    ASSERT_TRUE(QDir().rename(folder, folder + ".kept"));
    testsupport::writeFile(folder, "not a folder");

    f->Command2(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("切り棒データ（KIRIxITAv3.DAT）を保存できませんでした。\r\n"))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(appState().DataChanged, 0);

    // 前画面 by the close box: valid, but not saved, so the close is refused.
    boxes.shown.clear();
    f->close();
    drain();
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->CloseRefused, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(appState().DataChanged, 0);

    // At this point the path names the placeholder file, which must go before the real folder can
    // take its name back. The comparison then shows that neither failed save altered the stored
    // list.
    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(folder + ".kept", folder));
    EXPECT_EQ(readFile(barsPath()), before);
}

// Printing stops at the first empty row, while saving skips it: C in row 3 is missing from the
// print but present in the file.
TEST_F(BarEditor, CloseBoxGoesBackAndPrintHandsOverKind14)
{
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 20, 1);
    setRow(f, 1, {"A", "25", "100", "1"});
    setRow(f, 3, {"C", "25", "100", "1"});   // after an empty row: not printed
    f->cmdPrn->click();
    drain();
    EXPECT_EQ(log, QStringList({"frmAna3", "PrintKind 14", "A"}));
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    // Printing hands over the rows without saving them.
    EXPECT_FALSE(QFileInfo::exists(barsPath()));

    log.clear();
    f->close();
    drain();
    EXPECT_EQ(log, QStringList({"frmInp2"}));
    EXPECT_EQ(forms::find("frmInp4"), nullptr);
    // The header slot plus A and C. The empty row 2 gets no record.
    EXPECT_EQ(readList(false).size(), 3u);
}

// ---- the view of a frame model's bar list ------------------------------------------------

class BarView : public BarEditor {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the writes below need the folders of the fixture.
        BarEditor::SetUp();
        writeConditions(1);
        writeList({{"W1", "2.3*34", 1200, 0, 6}, {"W1", "2.3*34", 800, 0, 6}, {"W2", "25", 900, 0, 12}}, false);
        // Taken after writing the list, as the reference for the check that closing leaves the
        // file alone.
        before = readFile(barsPath());
        appState().DataChanged = 0;
    }
    QByteArray before;
};

TEST_F(BarView, ShowsTheListWithItsBackButtonOnly)
{
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->ReadOnlyView);
    EXPECT_EQ(rowTexts(f, 2), QStringList({"2", "W1", "2.3*34" + QString(26, ' '), " 800", " 6"}));
    EXPECT_TRUE(f->Command1->isVisible());
    EXPECT_EQ(f->Command1->text(), "戻る");
    EXPECT_FALSE(f->Command2(0)->isVisible());
    EXPECT_FALSE(f->Command2(1)->isVisible());
    EXPECT_TRUE(f->cmdPrn->isVisible());
    EXPECT_FALSE(f->InpBox->isVisible());
    EXPECT_FALSE(f->InputCombo->isVisible());
    // The back button takes the place of the hidden first button.
    EXPECT_EQ(twips::geometry(f->Command1), twips::geometry(f->Command2(0)));
    EXPECT_EQ(twips::left(f->Command1) + 1335, f->scaleWidthTwips() - 50);

    // The Edit menu is gone from the menu bar and none of its items acts.
    EXPECT_FALSE(f->mnuEdit->menuAction()->isVisible());
    for (QAction* item : f->mnuEdit->actions())
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    bool editMenuInBar = false;
    for (QAction* a : f->menuBar()->actions())
        editMenuInBar = editMenuInBar || (a == f->mnuEdit->menuAction() && a->isVisible());
    EXPECT_FALSE(editMenuInBar);
}

// Tries typing, double and right clicks, the shortcuts and leaving a cell, in each of the four
// columns, and compares the grid before and after.
TEST_F(BarView, NothingEditsTheList)
{
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    QStringList texts;
    // Three bars and the empty row below them, so a row inserted, deleted or pasted near the top
    // would show.
    for (int r = 1; r <= 4; ++r)
        texts << rowTexts(f, r);
    // The shortcuts the Edit menu's items carry, each counted should it ever act.
    int acted = 0;
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {f->mnuCutItem, QKeySequence("Ctrl+X")},     {f->mnuCopyItem, QKeySequence("Ctrl+C")},
        {f->mnuPasteItem, QKeySequence("Ctrl+V")},   {f->mnuAddRowItem, QKeySequence("Ctrl+Ins")},
        {f->mnuDelRowItem, QKeySequence("Del")},     {f->mnuAlignItem, QKeySequence("Ctrl+A")},
    };
    // The shortcuts are set again here so that a key press would reach its item if the item were
    // enabled. The counter then catches a triggered item even if the grid shows no change. It is
    // captured by reference and is valid only until the test returns.
    for (const auto& [item, keys] : shortcuts) {
        item->setShortcut(keys);
        QObject::connect(item, &QAction::triggered, [&acted] { ++acted; });
    }
    // Two rows of two cells, so a paste that got through would alter more than the current cell.
    clipboard::setText("Z\tZ\rZ\tZ");

    for (int col = 1; col <= 4; ++col) {
        goTo(f, 1, col);
        type("5x");
        press(Qt::Key_Backspace);
        EXPECT_FALSE(f->isShown(f->InpBox)) << col;
        EXPECT_FALSE(f->isShown(f->InputCombo)) << col;
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
        EXPECT_FALSE(f->InpBox->isVisible()) << col;
        EXPECT_FALSE(f->InputCombo->isVisible()) << col;
        EXPECT_TRUE(g->hasFocus()) << col;
        const QPoint at = cellCentre(f);
        QTest::mousePress(g->viewport(), Qt::RightButton, {}, at);
        EXPECT_FALSE(f->mnuEdit->isVisible()) << col;
        QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, at);
        for (const auto& keys : {QKeyCombination(Qt::CTRL, Qt::Key_V), QKeyCombination(Qt::CTRL, Qt::Key_X),
                                 QKeyCombination(Qt::CTRL, Qt::Key_Insert), QKeyCombination(Qt::CTRL, Qt::Key_A),
                                 QKeyCombination(Qt::NoModifier, Qt::Key_Delete)})
            press(keys.key(), keys.keyboardModifiers());
        // A commit at leaving the cell writes nothing, whatever the box holds.
        f->InpBox->setText("changed");
        goTo(f, 2, col);
    }
    QStringList after;
    for (int r = 1; r <= 4; ++r)
        after << rowTexts(f, r);
    EXPECT_EQ(after, texts);
    EXPECT_EQ(acted, 0);
    EXPECT_EQ(f->GridChanged, 0);

    // Enter still moves the current cell.
    goTo(f, 1, 4);
    press(Qt::Key_Return);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BarView, BackAndTheCloseBoxCloseWithoutAWord)
{
    // The first pass uses the back button and the second the close box.
    for (int closeBox = 0; closeBox < 2; ++closeBox) {
        frmInp4* f = open();
        ASSERT_NE(f, nullptr);
        // Pretends there was an edit, so the test shows that the view neither asks nor saves even
        // then.
        f->GridChanged = -1;
        if (closeBox)
            f->close();
        else
            f->Command1->click();
        drain();
        EXPECT_EQ(forms::find("frmInp4"), nullptr) << closeBox;
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(readFile(barsPath()), before);
    EXPECT_FALSE(QFileInfo::exists(framesPath()));
    EXPECT_EQ(appState().DataChanged, 0);
}

// The list has no empty row, so the three marks reach the print, and the view stays open
// afterwards.
TEST_F(BarView, PrintsTheList)
{
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    f->mniFile(1)->trigger();
    drain();
    EXPECT_EQ(log, QStringList({"frmAna3", "PrintKind 14", "W1", "W1", "W2"}));
    EXPECT_TRUE(f->isLoaded());
}

// 12000 bars are twice the usual 6000 rows, and the last mark shows that the end of the list was
// loaded.
TEST_F(BarView, AListBeyondTheGridIsShownWhole)
{
    std::vector<Row> rows(12000, {"W", "25", 100, 0, 1});
    rows.back().mark = "LAST";
    writeList(rows, false);
    frmInp4* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid->Rows(), 12001);
    EXPECT_EQ(f->Grid->TextMatrix(12000, 1), "LAST");
}

}  // namespace
