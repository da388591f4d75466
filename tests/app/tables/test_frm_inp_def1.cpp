// The stock-type editor driven as the user drives it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

#include "event_pump.h"
#include "frm_inp_def1.h"
#include "picture_box.h"
#include "table_form_fixture.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

using tablefixture::drain;

const char* const SavedTable = "SS400,丸棒,②棒,,25,3.85,\r\nSTK400,パイプ,③パイプ,2.3,34,,\r\n";

// The table fixture with DEF1.TBL holding SavedTable.
class StockTypeEditor : public tablefixture::TableForms {
protected:
    // The table is written after the base set-up, so these two rows are what DEF1.TBL holds when a
    // test body starts. A test that needs other contents replaces or removes the file before it
    // calls open().
    void SetUp() override
    {
        TableForms::SetUp();
        writeFile(tablePath(), sjis(SavedTable));
    }

    QString tablePath() const { return tableFile("DEF1.TBL"); }
    // This open() hides the base template of the same name, so the base has to be named in the
    // call.
    frmInpDef1* open() { return TableForms::open<frmInpDef1>("frmInpDef1"); }
};

TEST_F(StockTypeEditor, StoresTheFilledRowsTrimmedAndGoesBackToTheTableMenu)
{
    QFile::remove(tablePath());
    writeFile(tablePath(), QByteArray());
    // Rows 1 and 3 are filled and row 2 stays blank, yet the expected file has two lines in
    // succession: a blank row is skipped, not written as a line of commas. The blanks around "
    // STK400 " and before " 34" must be gone too, or the bytes would differ from SavedTable.
    storeFromTableMenu<frmInpDef1>(1, "frmInpDef1", [](frmInpDef1* f) {
        setRow(f, 1, {"SS400", "丸棒", "②棒", "", "25", "3.85"});
        setRow(f, 3, {" STK400 ", "パイプ", "③パイプ", "2.3", " 34", ""});
        f->Command1->click();
    }, tablePath(), sjis(SavedTable));
}

TEST_F(StockTypeEditor, OpensWithTheTableInItsGrid)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    EXPECT_EQ(f->windowTitle(), "定板種別定義");
    EXPECT_EQ(g->objectName(), "Grid");
    // Row 0 is the header and column 0 the row number, which leaves 1000 rows of six values for
    // data.
    EXPECT_EQ(g->Rows(), 1001);
    EXPECT_EQ(g->Cols(), 7);
    const QStringList headers{"NO", "材質名", "材料名", "タイプ", "ａ（ｍｍ）", "ｂ（ｍｍ）", "(kg/m3)"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
    EXPECT_EQ(g->ColWidth(5), g->ColWidth(4));
    EXPECT_EQ(g->TextMatrix(1000, 0), "1000");
    // The combo sets the row height here, and the last row is compared as well, so that the height
    // is known to reach the end of the grid.
    EXPECT_EQ(g->RowHeight(0), twips::height(f->InputCombo));
    EXPECT_EQ(g->RowHeight(1000), g->RowHeight(0));

    EXPECT_EQ(g->TextMatrix(1, 1), "SS400");
    EXPECT_EQ(g->TextMatrix(1, 6), "3.85");
    EXPECT_EQ(g->TextMatrix(2, 3), "③パイプ");
    EXPECT_EQ(g->TextMatrix(3, 1), "");
    EXPECT_EQ(f->InputCombo->count(), 5);
    EXPECT_EQ(f->InputCombo->itemText(4), "⑤型鋼");

    // The flags hold -1 for true and 0 for false. Filling the grid from the file must leave
    // GridChanged at 0, or leaving an untouched table would ask about saving.
    EXPECT_EQ(f->GridReady, -1);
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_TRUE(f->Tag.isEmpty());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_TRUE(g->hasFocus());
    // The box already carries the text of the current cell while it is still hidden; it appears
    // only when typing starts.
    EXPECT_EQ(f->InpBox->text(), "SS400");
    EXPECT_FALSE(f->InpBox->isVisible());
    EXPECT_TRUE(f->Command3->isVisible());
    EXPECT_EQ(f->Command3->text(), "CSVファイルより初期値作成");
    EXPECT_FALSE(f->StatusBar->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    f->unload();
    drain();

    // The option is changed between two openings, because the form opened next is the one expected
    // to leave out the CSV button.
    appState().CsvModelOption = 0;
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Command3->isVisible());
}

TEST_F(StockTypeEditor, ACheckThatFailsStopsTheStoreOnItsCell)
{
    // Each case gives the row, its six cells, the column where the cursor must stop and the
    // message. A comma inside a grade is refused because commas separate the values in the file. A
    // ①板 row needs column 4. In the last case a lone value in column 6 is enough to make row 5
    // count as filled, so its missing grade is reported.
    const StoreCase cases[] = {
        {4, {"SS,400", "板材", "①板", "9", "", ""}, 1, "材質名に使用できない文字が含まれています。"},
        {3, {"SS400", "板材", "①板", "", "", ""}, 4,
         "タイプ＝①板　の場合、ａ（＝板厚）は必ず０より大きい数値を入力してください。"},
        {5, {"", "", "", "", "", "7.85"}, 1, "材質名は必ず入力してください。"},
    };
    for (const StoreCase& c : cases) {
        frmInpDef1* f = open();
        ASSERT_NE(f, nullptr);
        // The list of shown boxes keeps growing over the loop, so it is emptied before the click
        // whose message is checked.
        boxes.shown.clear();
        setRow(f, c.row, c.cells);
        f->Command1->click();
        // A fatal failure inside the helper only returns from the helper; the macro makes it end
        // this test as well.
        ASSERT_NO_FATAL_FAILURE(expectStoreRefused(f, c.row, c.col, c.message, tablePath(), sjis(SavedTable)));
        f->unload();
        drain();
    }
}

TEST_F(StockTypeEditor, CancelAsksOnlyAfterAChange)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    f->Command2->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(forms::find("frmInpDef1"), nullptr);

    // A change, then No: gone without writing.
    f = open();
    ASSERT_NE(f, nullptr);
    // Typing alone leaves the text in the editor. Return commits it to the cell, and with that
    // GridChanged becomes -1.
    goTo(f, 2, 1);
    type("X");
    press(Qt::Key_Return);
    EXPECT_EQ(f->GridChanged, -1);
    // The answer is laid ready before the click, since the question comes up while the click is
    // being handled.
    boxes.answer(msgbox::IdNo);
    f->Command2->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "データは変更されています。保存しますか。");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(forms::find("frmInpDef1"), nullptr);
    EXPECT_EQ(readFile(tablePath()), sjis(SavedTable));
}

TEST_F(StockTypeEditor, TheCloseBoxStoresOnYesAndStaysWhenTheCheckFails)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    setRow(f, 3, {"SS400", "", "", "", "", ""});
    // The flag is raised by hand so that the close box has a change to ask about.
    f->GridChanged = -1;
    boxes.answer(msgbox::IdYes);
    f->close();
    drain();
    // Two boxes: the question, answered Yes, and then the message of the check that stopped the
    // store. A refused store must also cancel the close, so the same form is still registered and
    // visible, with the cursor on the empty material name.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "材料名は必ず入力してください。");
    EXPECT_EQ(forms::find("frmInpDef1"), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Grid->Row(), 3);
    EXPECT_EQ(f->Grid->Col(), 2);

    // Corrected, the close box stores and closes.
    setRow(f, 3, {"SS400", "板材", "①板", "12", "", ""});
    boxes.answer(msgbox::IdYes);
    f->close();
    drain();
    EXPECT_EQ(forms::find("frmInpDef1"), nullptr);
    // The first free row was 3, so the new line follows the two saved ones. Its 12 stands in
    // column 4, and the empty columns 5 and 6 give the run of commas at the end.
    EXPECT_EQ(readFile(tablePath()), sjis((std::string(SavedTable) + "SS400,板材,①板,12,,,\r\n").c_str()));
}

TEST_F(StockTypeEditor, TheCloseBoxCountsWhatIsBeingTypedInACell)
{
    // The first change, still in its editor when the close box is clicked: the question is
    // asked and Yes stores it, as after a click on キャンセル.
    struct Case {
        int row, col;
        const char* keys;
        const char* table;
    };
    // The first case types into the text box: 7 replaces 3.85. The second types on a type cell,
    // where the digit 1 picks ①板 in place of ③パイプ; the 2.3 already in column 4 satisfies the check
    // for ①板, so the row can be stored.
    const Case cases[] = {
        {1, 6, "7", "SS400,丸棒,②棒,,25,7,\r\nSTK400,パイプ,③パイプ,2.3,34,,\r\n"},
        {2, 3, "1", "SS400,丸棒,②棒,,25,3.85,\r\nSTK400,パイプ,①板,2.3,34,,\r\n"},
    };
    for (const Case& c : cases) {
        // The case before has stored its own change, so the table is put back first.
        writeFile(tablePath(), sjis(SavedTable));
        frmInpDef1* f = open();
        ASSERT_NE(f, nullptr);
        boxes.shown.clear();
        goTo(f, c.row, c.col);
        type(c.keys);
        // The combo and the text box are different widget classes; the cast gives both branches of
        // the conditional a common pointer type.
        ASSERT_TRUE(f->isShown(c.col == 3 ? static_cast<QWidget*>(f->InputCombo) : f->InpBox)) << c.keys;
        // The cell itself has not changed yet. Closing therefore has to commit the open editor
        // before it looks at GridChanged; in the other order the form would go without a question
        // and the typed value would be lost.
        EXPECT_EQ(f->GridChanged, 0);
        boxes.answer(msgbox::IdYes);
        f->close();
        drain();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.keys;
        EXPECT_EQ(boxes.shown[0].text, "データは変更されています。保存しますか。");
        EXPECT_EQ(forms::find("frmInpDef1"), nullptr);
        EXPECT_EQ(readFile(tablePath()), sjis(c.table)) << c.keys;
    }
}

TEST_F(StockTypeEditor, AFailedWriteIsReportedAndTheEditorStays)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    // A folder in the table's place: the file cannot be replaced.
    QFile::remove(tablePath());
    // The folder is made after the form has opened, so the table was read normally and only the
    // write fails.
    ASSERT_TRUE(QDir().mkpath(tablePath()));
    f->Command1->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("定板種別定義（DEF1.TBL）を保存できませんでした。\r\n"))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(forms::find("frmInpDef1"), f);

    // The close box, answered Yes, is refused the same way.
    f->GridChanged = -1;
    boxes.answer(msgbox::IdYes);
    f->close();
    drain();
    // The list was not emptied in between: the first error, then the question and the second error
    // make three.
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(forms::find("frmInpDef1"), f);
    // The failed store must not clear away what stands in the table's place.
    EXPECT_TRUE(QFileInfo(tablePath()).isDir());
}

TEST_F(StockTypeEditor, AnUnreadableTableIsReportedAndTheEditorOpensEmpty)
{
    QFile::remove(tablePath());
    // The order of the two passes matters: the folder made in the first is the one removed in the
    // second, which leaves no table at all. The file had to go before the loop because a folder
    // cannot be made where a file of that name exists.
    for (bool folder : {true, false}) {
        // A folder in the table's place, or a missing table without DEF1ORG.TBL.
        if (folder)
            ASSERT_TRUE(QDir().mkpath(tablePath()));
        else
            ASSERT_TRUE(QDir(tablePath()).removeRecursively());
        boxes.shown.clear();
        frmInpDef1* f = open();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.startsWith("定板種別定義（DEF1.TBL）を読み込めませんでした。\r\n"));
        EXPECT_EQ(f->Grid->TextMatrix(1, 1), "");
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->GridChanged, 0);
        f->unload();
        drain();
    }
}

TEST_F(StockTypeEditor, ALongTableGrowsTheGridAndIsStoredWhole)
{
    QByteArray table;
    // 1200 lines are more than the 1000 rows a grid opens with, so it has to grow to 1201 rows
    // with the header, and the added rows need their number and height too. The lines have no
    // sizes, and the store accepts them for ⑤型鋼.
    for (int i = 1; i <= 1200; ++i)
        table += "G" + QByteArray::number(i) + ",M,⑤型鋼,,,,\r\n";
    writeFile(tablePath(), sjis(table.constData()));
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid->Rows(), 1201);
    EXPECT_EQ(f->Grid->TextMatrix(1200, 1), "G1200");
    EXPECT_EQ(f->Grid->TextMatrix(1200, 0), "1200");
    EXPECT_EQ(f->Grid->RowHeight(1200), f->Grid->RowHeight(0));
    EXPECT_TRUE(boxes.shown.empty());
    f->GridChanged = -1;
    f->Command1->click();
    drain();
    EXPECT_EQ(forms::find("frmInpDef1"), nullptr);
    EXPECT_EQ(readFile(tablePath()), sjis(table.constData()));
}

TEST_F(StockTypeEditor, RowsBeyondTheGridsBoundAreNotReadAndTheUserIsTold)
{
    QByteArray table;
    for (int i = 1; i <= 32770; ++i)
        table += "G" + QByteArray::number(i) + ",M,S,,,,\r\n";
    writeFile(tablePath(), table);
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid->Rows(), 32768);
    EXPECT_EQ(f->Grid->TextMatrix(32767, 1), "G32767");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "データが32767行を超えているため、32768行目以降（3行）は読み込まれていません。");
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_EQ(f->Grid->Row(), 1);
}

TEST_F(StockTypeEditor, TheEditMenuPastesInsertsAndDeletesWithoutASortEntry)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    QStringList menus;
    for (QAction* a : f->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"ファイル(&F)", "編集(&E)"}));
    QStringList items;
    // Only visible entries are gathered, so an entry that exists but is hidden does not count as
    // part of the menu.
    for (QAction* a : f->mnuEdit->actions())
        if (a->isVisible())
            items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, QStringList({"切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "-", "行挿入(&I)", "行削除(&D)"}));

    // A pasted grade with a comma is refused when stored; the file stays as it was.
    goTo(f, 1, 1);
    clip.setText("SS,400");
    // The key goes to the grid and not to the text box, so the paste acts on the cell itself and
    // has to raise GridChanged on its own.
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, 1), "SS,400");
    EXPECT_EQ(f->GridChanged, -1);
    f->Command1->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "材質名に使用できない文字が含まれています。");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(readFile(tablePath()), sjis(SavedTable));

    // Insert and delete move the rows below.
    goTo(f, 2, 1);
    // The blank row takes place 2 and STK400 moves down to 3. Deleting row 1 afterwards brings the
    // blank row up to 1 and STK400 back to 2.
    f->mnuAddRowItem->trigger();
    EXPECT_EQ(g->TextMatrix(2, 1), "");
    EXPECT_EQ(g->TextMatrix(3, 1), "STK400");
    goTo(f, 1, 1);
    f->mnuDelRowItem->trigger();
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    EXPECT_EQ(g->TextMatrix(2, 1), "STK400");

    // A full grid refuses an insert with the tables' own words.
    g->setTextMatrix(1000, 1, "LAST");
    goTo(f, 5, 1);
    f->mnuAddRowItem->trigger();
    // The second box of this test; the refused grade was the first.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "最大データ数＝１０００です。これ以上挿入できません。");
    EXPECT_EQ(g->TextMatrix(1000, 1), "LAST");
}

TEST_F(StockTypeEditor, TypeDigitsPickTheTypeAndSizesTakeOnlyDigitsAndThePoint)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    QComboBox* combo = f->InputCombo;

    goTo(f, 3, 3);
    type("x");   // a letter on a type cell does nothing
    EXPECT_FALSE(f->isShown(combo));
    // A digit picks the entry at that place in the list, so 3 gives the third, ③パイプ.
    type("3");
    EXPECT_TRUE(f->isShown(combo));
    EXPECT_EQ(combo->currentText(), "③パイプ");
    g->SetFocus();   // leaving the combo commits it
    EXPECT_EQ(g->TextMatrix(3, 3), "③パイプ");
    EXPECT_EQ(f->GridChanged, -1);

    // 0 opens the combo empty; any text can be typed there, and Enter does not move on.
    goTo(f, 4, 3);
    type("0");
    EXPECT_EQ(combo->currentText(), "");
    QTest::keyClicks(combo, "ab");
    press(Qt::Key_Return);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Col(), 3);
    // Return left the cursor where it was; moving to the next cell is what commits the typed text.
    goTo(f, 4, 4);
    EXPECT_EQ(g->TextMatrix(4, 3), "ab");

    for (int col : {4, 5, 6}) {
        goTo(f, 5, col);
        type("a");
        EXPECT_FALSE(f->isShown(f->InpBox)) << col;
        // The 1 opens the box; the minus, the x and the e are dropped while the digits and the
        // point stay, which gives 1.5. Before that, a letter alone must not open the box at all.
        type("1-x.5e");
        EXPECT_EQ(f->InpBox->text(), "1.5") << col;
        press(Qt::Key_Return);
        EXPECT_EQ(g->TextMatrix(5, col), "1.5");
    }
    // Grade and material name take any key.
    goTo(f, 5, 2);
    type("a-E.1");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(5, 2), "a-E.1");
}

TEST_F(StockTypeEditor, TheLayoutKeepsItsMinimumAndWholeRows)
{
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    // Sizes are given in twips but windows are laid out in whole pixels, so values that pass
    // through the window size are compared with a tolerance of one pixel.
    const int tpp = twips::perPixelX(f);
    const int tppY = twips::perPixelY(f);

    auto checkLayout = [&] {
        const int h0 = g->RowHeight(0);
        EXPECT_EQ(g->Left(), 250);
        EXPECT_EQ(twips::top(f->Label1(7)), 250);
        EXPECT_EQ(g->Top(), 250 + twips::height(f->Label1(7)));
        // The grid is a whole number of rows high plus three pixels. With rows of 300 twips and 15
        // twips to the pixel, a height of 3045 gives (3045 - 45) / 300 = 10 rows, and VisibleRows
        // is then 9 because the header is not counted.
        const int rows = (g->Height() - 3 * tppY) / h0;
        EXPECT_EQ(g->Height(), rows * h0 + 3 * tppY);
        EXPECT_EQ(f->VisibleRows, rows - 1);
        const int buttonTop = twips::top(f->Command2);
        // The space left between the last row and the margin above the buttons must be less than
        // one row; otherwise another row would have fitted.
        EXPECT_LT(buttonTop - 250 - (g->Top() + g->Height() - 3 * tppY), h0);
        EXPECT_EQ(twips::top(f->Command1), buttonTop);
        EXPECT_EQ(twips::left(f->Command3), 250);
        EXPECT_NEAR(twips::left(f->Command2) + twips::width(f->Command2), f->scaleWidthTwips() - 250, tpp);
        // The labels end exactly at the boundaries of columns 2, 5 and 6.
        EXPECT_EQ(twips::left(f->Label1(8)), g->Left() + g->ColWidth(0) + g->ColWidth(1) + g->ColWidth(2));
        EXPECT_EQ(twips::left(f->Label1(9)) + twips::width(f->Label1(9)),
                  g->Left() + g->ColWidth(0) + g->ColWidth(1) + g->ColWidth(2) + g->ColWidth(3) + g->ColWidth(4)
                      + g->ColWidth(5) + g->ColWidth(6));
        // The picture to the right of the grid, as high as the grid.
        EXPECT_EQ(twips::left(f->Picture1), g->Left() + g->Width() + 120);
        EXPECT_EQ(twips::top(f->Picture1), g->Top());
        EXPECT_EQ(twips::height(f->Picture1), g->Height());
    };

    const int gridWidth = g->Width();
    // Both sizes lie below the minimum, so the form must come back at 14000 by 3000 twips with its
    // layout intact.
    f->setWidthTwips(12000);
    f->setHeightTwips(2500);
    drain();
    EXPECT_NEAR(f->widthTwips(), 14000, tpp);
    EXPECT_NEAR(f->heightTwips(), 3000, tppY);
    checkLayout();
    const int pictureWidth = twips::width(f->Picture1);

    f->setWidthTwips(20000);
    f->setHeightTwips(9000);
    drain();
    checkLayout();
    // Extra width goes to the picture; the grid keeps the width it opened with and gains only
    // rows.
    EXPECT_EQ(g->Width(), gridWidth);
    EXPECT_GT(twips::width(f->Picture1), pictureWidth);
    EXPECT_GT(f->VisibleRows, 10);
}

// ---- stock types from a member list -----------------------------------------------------

const char* const MemberList =
    "部品番号,総数,材質,板厚,幅,長さ,材料名\r\n"
    "1,2,SUS304,3,100,500,鋼板\r\n"
    "\"2\",1,SS400,3,50,900,帯板\r\n"
    "3,1,SS400,4.5,50,900,帯板,\r\n";

// The plate line gives a ①板 row with its thickness 3 and without its width 100; the flat bar line
// gives ④帯板 with both 3 and 50. The third data line repeats the grade and material name of the
// second with thickness 4.5 and adds no row.
TEST_F(StockTypeEditor, AMemberListReplacesTheRowsWithItsStockTypes)
{
    const QString list = home.file("members.csv");
    writeFile(list, sjis(MemberList));
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    // A row far below the imported ones shows that the whole grid is cleared, and the cursor is
    // moved away so that its return to the first cell can be seen.
    setRow(f, 900, {"OLD", "x", "①板", "1", "", "7.85"});
    goTo(f, 5, 3);

    QStringList seen;   // what the events let run during the import saw
    // The handler runs each time the import lets events through and notes whether the panel is up.
    // An empty list at the end would mean that no events were let through.
    events::setHandler([&] { seen << (f->StatusBar->isVisible() ? "panel" : "no panel"); });
    // The blanks around the path have to be trimmed, or the file would not be found.
    dialogAnswer = " " + list + " ";
    boxes.answer(msgbox::IdOk);
    f->Command3->click();
    drain();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "ＣＳＶファイルより材料名と断面サイズを抽出します。現在のデータは消去されますが、よろしいですか。");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, filedialogs::Kind::Open);
    EXPECT_EQ(dialogs[0].request.title, "ＣＳＶファイルを指定してください");
    EXPECT_TRUE(dialogs[0].request.fileMustExist);
    EXPECT_EQ(dialogs[0].request.filter, "ＣＳＶﾌｧｲﾙ|*.CSV;*.csv|全てのﾌｧｲﾙ(*.*)|*.*");

    const QStringList row1{"SUS304", "鋼板", "①板", "3", "", ""};
    const QStringList row2{"SS400", "帯板", "④帯板", "3", "50", ""};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(g->TextMatrix(1, c), row1[c - 1]) << c;
        EXPECT_EQ(g->TextMatrix(2, c), row2[c - 1]) << c;
        EXPECT_EQ(g->TextMatrix(3, c), "") << c;
        EXPECT_EQ(g->TextMatrix(900, c), "") << c;
    }
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_EQ(f->InpBox->text(), "SUS304");
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_FALSE(f->StatusBar->isVisible());
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.contains("no panel"));
    EXPECT_EQ(readFile(tablePath()), sjis(SavedTable));   // nothing stored until 登録
}

TEST_F(StockTypeEditor, AnImportThatCannotReadAListKeepsTheRows)
{
    // The only data line has part number 0 and yields no material. Its sizes 9 and 0 are not the
    // reason: the list of many types below uses the same ones with numbers from 1.
    writeFile(home.file("titles only.csv"), sjis("部品番号,材質,板厚,幅,材料名\r\n0,A,9,0,板\r\n"));
    struct Case {
        int questionAnswer;
        std::optional<QString> file;
        const char* message;   // "" none
        // Answering OK raises GridChanged before any file is read, so -1 is expected even where
        // the rows stay as they were.
        int16_t changed;
    };
    const Case cases[] = {
        {msgbox::IdCancel, std::nullopt, "", 0},                                    // no dialog at all
        {msgbox::IdOk, std::nullopt, "", -1},                                       // the dialog cancelled
        {msgbox::IdOk, home.path(), "ＣＳＶファイルを読み込めませんでした。", -1},     // not a file
        {msgbox::IdOk, home.file("titles only.csv"), "ＣＳＶファイルから材料を読み取れませんでした。", -1},
    };
    for (const Case& c : cases) {
        frmInpDef1* f = open();
        ASSERT_NE(f, nullptr);
        boxes.shown.clear();
        dialogs.clear();
        dialogAnswer = c.file;
        boxes.answer(c.questionAnswer);
        f->Command3->click();
        drain();
        EXPECT_EQ(dialogs.size(), c.questionAnswer == msgbox::IdOk ? 1u : 0u);
        EXPECT_EQ(f->Grid->TextMatrix(1, 1), "SS400");
        EXPECT_EQ(f->Grid->TextMatrix(2, 1), "STK400");
        EXPECT_EQ(f->GridChanged, c.changed);
        EXPECT_FALSE(f->StatusBar->isVisible());
        // The question is the first box; a failed import adds its message as the second.
        if (*c.message) {
            ASSERT_EQ(boxes.shown.size(), 2u);
            EXPECT_TRUE(boxes.shown[1].text.startsWith(QString::fromUtf8(c.message))) << c.message;
        } else {
            EXPECT_EQ(boxes.shown.size(), 1u);
        }
        f->unload();
        drain();
    }
}

TEST_F(StockTypeEditor, WhileAListIsReadStoringAndClosingDoNothing)
{
    const QString list = home.file("members.csv");
    writeFile(list, sjis(MemberList));
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    int tries = 0;
    // The click methods are called directly, so the refusal has to come from the methods
    // themselves and not merely from disabled buttons.
    events::setHandler([&] {
        ++tries;
        f->Command1_Click();
        f->Command2_Click();
        f->close();
    });
    dialogAnswer = list;
    boxes.answer(msgbox::IdOk);
    f->Command3->click();
    // The handler is taken out before drain(): once the list has been read, storing and closing
    // work again, and a late call would act on the form.
    events::setHandler(nullptr);
    drain();
    EXPECT_GT(tries, 0);
    EXPECT_EQ(boxes.shown.size(), 1u);   // the question only
    EXPECT_EQ(forms::find("frmInpDef1"), f);
    EXPECT_EQ(f->Grid->TextMatrix(1, 1), "SUS304");
    EXPECT_EQ(readFile(tablePath()), sjis(SavedTable));
}

TEST_F(StockTypeEditor, AMemberListOfManyTypesGrowsTheGrid)
{
    QByteArray list = "部品番号,材質,板厚,幅,材料名\r\n";
    // Every line has a grade of its own, so none falls together with another and 1005 rows are
    // needed, five more than the grid opens with. The list has fewer columns than the one above.
    for (int i = 1; i <= 1005; ++i)
        list += QByteArray::number(i) + ",G" + QByteArray::number(i) + ",9,0,板\r\n";
    writeFile(home.file("many.csv"), sjis(list.constData()));
    frmInpDef1* f = open();
    ASSERT_NE(f, nullptr);
    dialogAnswer = home.file("many.csv");
    boxes.answer(msgbox::IdOk);
    f->Command3->click();
    drain();
    EXPECT_EQ(f->Grid->Rows(), 1006);
    EXPECT_EQ(f->Grid->TextMatrix(1005, 1), "G1005");
    EXPECT_EQ(f->Grid->TextMatrix(1005, 0), "1005");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
