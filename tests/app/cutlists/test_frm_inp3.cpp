#include "cut_list_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QMenuBar>

#include "frm_inp3.h"
#include "plate_cut_list.h"

using testsupport::hex;
using testsupport::readFile;

using namespace cutlistfixture;

namespace {

const QColor kDefault;   // the window-text colour
const QColor kRed(255, 0, 0);

class PlateEditor : public CutListForms {
protected:
    void writeModel() override
    {
        CommaTable types(StockTypeTable::FieldCount);
        for (const char* a : {"12", "9", "6"}) {
            const int r = types.addRow();
            types(StockTypeTable::Grade, r) = "SS400";
            types(StockTypeTable::MaterialName, r) = "SS400";
            types(StockTypeTable::StockShapeType, r) = "①板";
            types(StockTypeTable::A, r) = a;
        }
        ReadWriteStockTypes(1, types);
        CuttingConditions c;
        c.StockKind = "SS400[SS400]";
        c.StockSizes[1] = "SS400[1219*2438]";
        c.Direction = "固定";
        ReadWriteCuttingConditions(1, c);
    }

    QString listPath() const { return appState().WorkFolder + cutlistfile::PiecesName; }

    void writeList(const std::vector<std::array<const char*, 2>>& marks, float x = 3000, float y = 500)
    {
        std::vector<CutPieceRecord> records(1);
        for (const auto& [mark, thickness] : marks) {
            CutPieceRecord r;
            r.setMark(QString::fromUtf8(mark));
            r.setSectionSizeText(QString::fromUtf8(thickness));
            r.Shape = 1;
            r.X = x;
            r.Y = y;
            r.Count = 1;
            r.RowNumber = int16_t(records.size());
            records.push_back(r);
        }
        int16_t n = int16_t(records.size() - 1);
        ReadWriteCutList(1, n, records);
    }

    frmInp3* open() { return CutListForms::open<frmInp3>("frmInp3"); }

    // Column 1 of rows 1 ... n.
    static QStringList marks(frmInp3* f, int n)
    {
        QStringList out;
        for (int r = 1; r <= n; ++r)
            out.append(f->Grid->TextMatrix(r, 1));
        return out;
    }
};

TEST_F(PlateEditor, LoadsTheListAndItsChoices)
{
    writeList({{"A-1", "9"}, {"  ", "9"}, {"B", "12"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->windowTitle().startsWith("【板取り入力データ】"));
    FlexGrid* g = f->Grid;
    EXPECT_EQ(g->Rows(), 6001);
    EXPECT_EQ(g->Cols(), 7);
    EXPECT_EQ(g->TextMatrix(0, 4), "Ｘ(ａ)寸法 (mm)");
    EXPECT_EQ(g->TextMatrix(6000, 0), "6000");
    EXPECT_EQ(g->RowHeight(0), twips::height(f->InputCombo));
    EXPECT_EQ(g->RowHeight(6000), g->RowHeight(0));

    // The record with a blank mark is dropped by the reader.
    EXPECT_EQ(g->TextMatrix(1, 1), "A-1");
    EXPECT_EQ(g->TextMatrix(1, 2), "9" + QString(31, ' '));
    EXPECT_EQ(g->TextMatrix(1, 3), "1:矩形");
    EXPECT_EQ(g->TextMatrix(1, 4), " 3000");
    EXPECT_EQ(g->TextMatrix(2, 1), "B");
    EXPECT_EQ(g->TextMatrix(3, 1), "");
    // 3000 x 500 fits no stock size: red.
    EXPECT_EQ(g->cellForeColorAt(1, 0), kRed);
    EXPECT_EQ(g->cellForeColorAt(3, 0), kDefault);

    EXPECT_EQ(f->ThicknessChoices, QStringList({"6", "9", "12"}));
    EXPECT_EQ(f->GridReady, -1);
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_TRUE(f->Tag.isEmpty());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(f->InpBox->isVisible());
    EXPECT_EQ(f->InpBox->text(), "A-1");
}

TEST_F(PlateEditor, TypedSizeIsCommittedByEnterAndRecoloursTheRow)
{
    writeList({{"A", "9"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 1, 4);
    EXPECT_EQ(g->cellForeColorAt(1, 0), kRed);

    type("1");
    EXPECT_TRUE(f->isShown(f->InpBox));
    EXPECT_TRUE(f->InpBox->isVisible());
    EXPECT_TRUE(f->InpBox->hasFocus());
    EXPECT_EQ(f->InpBox->text(), "1");
    EXPECT_EQ(g->TextMatrix(1, 4), " 3000");   // not yet committed
    type("20");
    EXPECT_EQ(f->InpBox->text(), "120");

    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 4), "120");
    EXPECT_EQ(g->cellForeColorAt(1, 0), kDefault);   // 120 x 500 fits now
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 5);
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_FALSE(f->isShown(f->InpBox));
    EXPECT_FALSE(f->InpBox->isVisible());
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(f->InpBox->text(), " 500");   // ready over the next cell

    // The next keys edit the next cell.
    type("7");
    EXPECT_EQ(f->InpBox->text(), "7");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 5), "7");
    EXPECT_EQ(g->Col(), 6);
}

TEST_F(PlateEditor, KeysAreFilteredByColumn)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;

    goTo(f, 1, 4);           // a size cell takes no letter
    type("x");
    EXPECT_FALSE(f->isShown(f->InpBox));
    EXPECT_TRUE(g->hasFocus());

    goTo(f, 1, 1);           // a mark cell takes anything
    type("x-E.");
    EXPECT_EQ(f->InpBox->text(), "x-E.");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 1), "x-E.");

    goTo(f, 1, 6);           // a count takes digits only, on the grid and in the box
    type(".");
    EXPECT_FALSE(f->isShown(f->InpBox));
    type("5.e-x3");
    EXPECT_EQ(f->InpBox->text(), "53");
    press(Qt::Key_Return);

    goTo(f, 1, 6);           // also after a double click
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
    EXPECT_TRUE(f->InpBox->hasFocus());
    EXPECT_EQ(f->InpBox->selectedText(), "53");
    type("-4");
    EXPECT_EQ(f->InpBox->text(), "4");

    // Backspace on a text cell opens the box empty; leaving the cell empties the cell.
    goTo(f, 1, 1);
    press(Qt::Key_Backspace);
    EXPECT_TRUE(f->isShown(f->InpBox));
    EXPECT_EQ(f->InpBox->text(), "");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    EXPECT_EQ(g->TextMatrix(1, 6), "4");
}

TEST_F(PlateEditor, OnlyAChangeOfTheTrimmedTextMarksTheGridChanged)
{
    writeList({{"A", "9"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 1, 1);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
    press(Qt::Key_End);
    type(" ");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 1), "A ");   // written as typed
    EXPECT_EQ(f->GridChanged, 0);

    goTo(f, 1, 1);
    type("a");
    press(Qt::Key_Return);
    EXPECT_EQ(f->GridChanged, -1);           // letter case counts
}

TEST_F(PlateEditor, ALongCellTextSurvivesAVisit)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    const QString pasted(40000, 'a');
    g->setTextMatrix(2, 1, pasted);
    goTo(f, 2, 1);
    goTo(f, 3, 1);   // leaving the cell writes the box's text back
    EXPECT_TRUE(g->TextMatrix(2, 1) == pasted) << g->TextMatrix(2, 1).size();
    EXPECT_EQ(f->GridChanged, 0);
}

TEST_F(PlateEditor, ComboColumnsPickChoicesByDigit)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    QComboBox* combo = f->InputCombo;

    goTo(f, 1, 3);
    type("2");
    EXPECT_TRUE(f->isShown(combo));
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->currentText(), "2:円");
    EXPECT_EQ(combo->currentIndex(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 3), "2:円");
    EXPECT_EQ(g->Col(), 4);

    // A digit beyond the list opens it empty; further digits are typed as they are.
    goTo(f, 2, 3);
    type("5");
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(combo->currentIndex(), -1);
    type("7x.");
    EXPECT_EQ(combo->currentText(), "7");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(2, 3), "7");

    // The thickness list is the model's, in numeric order: "2" picks 9.
    goTo(f, 2, 2);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "6");
    type("2");
    EXPECT_EQ(combo->currentText(), "9");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(2, 2), "9");

    // A double click opens the combo on the cell with its choice selected.
    goTo(f, 2, 2);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
    EXPECT_TRUE(f->isShown(combo));
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "9");
    EXPECT_EQ(twips::left(combo), g->Left() + g->CellLeft());
    EXPECT_EQ(twips::width(combo), g->CellWidth());

    // Leaving the combo for the grid commits it and hides it.
    combo->setEditText("12");
    g->SetFocus();
    EXPECT_EQ(g->TextMatrix(2, 2), "12");
    EXPECT_FALSE(combo->isVisible());
}

TEST_F(PlateEditor, EnterAtTheLastVisibleRowScrolls)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    ASSERT_GE(f->VisibleRows, 3);
    const int last = g->TopRow() + f->VisibleRows - 1;
    goTo(f, last, 6);
    press(Qt::Key_Return);
    EXPECT_EQ(g->TopRow(), 2);
    EXPECT_EQ(g->Row(), last + 1);
    EXPECT_EQ(g->Col(), 1);

    // Above the scroll point Enter only moves on.
    goTo(f, 3, 6);
    press(Qt::Key_Return);
    EXPECT_EQ(g->TopRow(), 2);
    EXPECT_EQ(g->Row(), 4);
}

TEST_F(PlateEditor, ASizeCommittedByLeavingTheBoxRecoloursEvenWithoutAMark)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;

    // Leaving the cell: a row without a mark is not recoloured.
    goTo(f, 3, 4);
    type("5000");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(3, 4), "5000");
    EXPECT_EQ(g->cellForeColorAt(3, 0), kDefault);

    // The box losing the focus (a click on a button, say): recoloured whatever the mark.
    goTo(f, 4, 4);
    type("5000");
    f->cmdPrn->setFocus();
    EXPECT_EQ(g->TextMatrix(4, 4), "5000");
    EXPECT_EQ(g->cellForeColorAt(4, 0), kRed);
    EXPECT_FALSE(f->InpBox->isVisible());

    // A row that fits again turns back to the window-text colour.
    setRow(f, 5, {"M", "9", "1:矩形", "", "500", "1"});
    goTo(f, 5, 4);
    type("3000");
    press(Qt::Key_Return);
    EXPECT_EQ(g->cellForeColorAt(5, 0), kRed);
    goTo(f, 5, 4);
    type("300");
    press(Qt::Key_Return);
    EXPECT_EQ(g->cellForeColorAt(5, 0), kDefault);
}

TEST_F(PlateEditor, ScrollingHidesTheEditorAndKeepsWhatWasTyped)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 1, 1);
    type("a");
    g->setTopRow(40);
    EXPECT_FALSE(f->isShown(f->InpBox));
    EXPECT_TRUE(f->InpBox->hasFocus());
    type("b");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 1), "ab");
    EXPECT_EQ(g->Col(), 2);

    // Typing on a cell scrolled out of view brings it back under the editor.
    g->setTopRow(100);
    type("1");
    EXPECT_TRUE(g->rowIsVisible(1));
    EXPECT_EQ(twips::top(f->InputCombo), g->Top() + g->CellTop());
}

TEST_F(PlateEditor, InputMethodTextEditsLikeTypedKeys)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    auto commit = [](QWidget* to, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(to, &e);
    };

    goTo(f, 1, 1);
    commit(g, "切板Ａ");
    EXPECT_TRUE(f->InpBox->hasFocus());
    EXPECT_EQ(f->InpBox->text(), "切板Ａ");
    commit(f->InpBox, "１");
    EXPECT_EQ(f->InpBox->text(), "切板Ａ１");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 1), "切板Ａ１");

    // Characters CP932 cannot hold are left out when the text is committed.
    goTo(f, 2, 1);
    commit(g, "A😀B");
    EXPECT_EQ(f->InpBox->text(), "A😀B");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(2, 1), "AB");

    // Nor control characters.
    goTo(f, 3, 1);
    commit(g, "C");
    commit(f->InpBox, QString::fromUtf8("D\x7f" "E"));
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(3, 1), "CDE");

    // A size column takes none of it, neither on the grid nor in the box.
    goTo(f, 1, 4);
    commit(g, "１２");
    EXPECT_FALSE(f->isShown(f->InpBox));
    type("3");
    commit(f->InpBox, "4板5");
    EXPECT_EQ(f->InpBox->text(), "345");
}

TEST_F(PlateEditor, RightButtonPopsUpTheEditMenu)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 2, 2);
    const QPoint at = cellCentre(f);
    QTest::mousePress(f->Grid->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(f->mnuEdit->isVisible());
    EXPECT_TRUE(f->mnuPasteItem->isEnabled());
    EXPECT_EQ(f->Grid->Row(), 2);
    f->mnuEdit->close();
    QTest::mouseRelease(f->Grid->viewport(), Qt::RightButton, {}, at);
}

// ---- the Edit menu ----------------------------------------------------------------------

TEST_F(PlateEditor, EditMenuOffersEveryCommandWithItsShortcut)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    struct Entry { QString caption; QKeySequence shortcut; };
    const Entry expected[] = {
        {"切り取り(&T)", QKeySequence("Ctrl+X")}, {"コピー(&C)", QKeySequence("Ctrl+C")},
        {"貼り付け(&P)", QKeySequence("Ctrl+V")}, {"", {}},
        {"行挿入(&I)", QKeySequence("Ctrl+Ins")}, {"行削除(&D)", QKeySequence("Del")},
        {"", {}}, {"板厚で整列(&A)", QKeySequence("Ctrl+A")},
    };
    EXPECT_EQ(f->mnuEdit->title(), "編集(&E)");
    const QList<QAction*> items = f->mnuEdit->actions();
    ASSERT_EQ(items.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[i]->isSeparator(), expected[i].caption.isEmpty()) << i;
        EXPECT_EQ(items[i]->text(), expected[i].caption) << i;
        EXPECT_EQ(items[i]->shortcut(), expected[i].shortcut) << i;
        EXPECT_TRUE(items[i]->isEnabled()) << i;
        EXPECT_TRUE(items[i]->isVisible()) << i;
    }
    // After the File menu in the menu bar.
    const QList<QAction*> bar = f->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "ファイル(&F)");
    EXPECT_EQ(bar[1]->menu(), f->mnuEdit);
}

TEST_F(PlateEditor, InsertOpensAnEmptyRowAtTheCurrentRow)
{
    writeList({{"A", "9"}, {"B", "9"}, {"C", "12"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;

    // A row below every filled row: nothing moves and the list stays unchanged.
    goTo(f, 7, 3);
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(marks(f, 4), QStringList({"A", "B", "C", ""}));
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_EQ(g->Row(), 7);
    EXPECT_EQ(g->Col(), 3);

    // What is being typed on row 2 is dropped with the row it was typed on.
    goTo(f, 2, 1);
    type("zz");
    ASSERT_TRUE(f->InpBox->hasFocus());
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(marks(f, 5), QStringList({"A", "", "B", "C", ""}));
    EXPECT_EQ(g->TextMatrix(3, 4), " 3000");
    EXPECT_EQ(g->TextMatrix(2, 4), "");
    EXPECT_EQ(g->TextMatrix(5, 1), "");
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_EQ(f->GridReady, -1);
    EXPECT_EQ((std::array{g->Row(), g->Col(), g->RowSel(), g->ColSel()}), (std::array{2, 1, 2, 6}));
    // The editor lies hidden over the new row, the grid has the focus.
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(f->InpBox->isVisible());
    EXPECT_EQ(f->InpBox->text(), "");
    EXPECT_EQ(twips::top(f->InpBox), g->Top() + g->CellTop());
    // The row numbers stay where they are; the red of B, which does not fit, moves with it.
    EXPECT_EQ(g->TextMatrix(3, 0), "3");
    EXPECT_EQ(g->cellForeColorAt(2, 0), kDefault);
    EXPECT_EQ(g->cellForeColorAt(3, 0), kRed);
    goTo(f, 4, 1);
    EXPECT_EQ(g->TextMatrix(2, 1), "");
}

TEST_F(PlateEditor, InsertIntoAFullListIsRefused)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 3, 1);
    setRow(f, 1, {"A", "9", "", "", "", ""});
    setRow(f, 6000, {"Z", "9", "", "", "", ""});
    press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "最大データ数＝６０００です。これ以上挿入できません。");
    EXPECT_EQ(boxes.shown[0].title, "ＶＯＫＴ For Windows");
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
    EXPECT_EQ(g->TextMatrix(1, 1), "A");
    EXPECT_EQ(g->TextMatrix(2, 1), "");
    EXPECT_EQ(g->TextMatrix(6000, 1), "Z");
    EXPECT_EQ(f->GridChanged, 0);
}

TEST_F(PlateEditor, InsertIntoAGrownListNamesItsRows)
{
    std::vector<std::array<const char*, 2>> all(6002, {"P", "9"});
    writeList(all, 100, 100);
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "最大データ数＝６００２です。これ以上挿入できません。");
}

TEST_F(PlateEditor, DeleteRemovesTheSelectedRowsWhicheverWayTheyWereDragged)
{
    writeList({{"A", "9"}, {"B", "9"}, {"C", "9"}, {"D", "9"}, {"E", "12"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 4, 1);
    g->setRowSel(2);
    g->setColSel(3);
    press(Qt::Key_Delete);
    EXPECT_EQ(marks(f, 5), QStringList({"A", "E", "", "", ""}));
    EXPECT_EQ(g->TextMatrix(2, 2), "12" + QString(30, ' '));
    EXPECT_EQ(g->TextMatrix(3, 4), "");
    EXPECT_EQ((std::array{g->Row(), g->Col(), g->RowSel(), g->ColSel()}), (std::array{2, 1, 2, 1}));
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_EQ(f->GridReady, -1);
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(f->InpBox->isVisible());
    EXPECT_EQ(f->InpBox->text(), "E");

    // From a button too; from the combo column the editor of column 1 takes over.
    goTo(f, 1, 2);
    f->cmdPrn->setFocus();
    press(Qt::Key_Delete);
    EXPECT_EQ(marks(f, 2), QStringList({"E", ""}));
    EXPECT_EQ(g->Col(), 1);
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(f->InpBox->text(), "E");
    goTo(f, 3, 1);
    EXPECT_EQ(g->TextMatrix(1, 1), "E");   // leaving the cell writes back what it holds
}

TEST_F(PlateEditor, DeleteInAnEditorEditsItsTextAsShown)
{
    writeList({{"A", "9"}, {"B", "9"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;

    // " 1200" with the caret before the blank: the blank goes, the rest stays.
    goTo(f, 1, 4);
    g->setText(" 1200");
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
    ASSERT_TRUE(f->InpBox->hasFocus());
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(f->InpBox->text(), "1200");
    EXPECT_EQ(f->InpBox->cursorPosition(), 0);
    EXPECT_EQ(marks(f, 2), QStringList({"A", "B"}));
    EXPECT_EQ(f->GridChanged, 0);
    // A selection goes as a whole; trailing blanks stay.
    f->InpBox->setText("12 ab  ");
    f->InpBox->setSelection(2, 2);
    press(Qt::Key_Delete);
    EXPECT_EQ(f->InpBox->text(), "12b  ");
    EXPECT_EQ(f->InpBox->cursorPosition(), 2);
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 4), "12b  ");

    // In the combo box's text field as well.
    goTo(f, 2, 2);
    g->setText("12");
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
    ASSERT_TRUE(f->InputCombo->hasFocus());
    f->InputCombo->lineEdit()->setCursorPosition(0);
    press(Qt::Key_Delete);
    EXPECT_EQ(f->InputCombo->currentText(), "2");
    EXPECT_EQ(marks(f, 2), QStringList({"A", "B"}));
}

TEST_F(PlateEditor, SortOrdersTheRowsByThickness)
{
    writeList({{"A", "10"}, {"B", "9"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    g->setTextMatrix(1, 2, "10");
    g->setTextMatrix(2, 2, "9");
    // A stale colour beside row 2: the sort colours the rows it moved by their fit again.
    g->setCellForeColorAt(2, 0, kDefault);

    // Typing in the mark of row 1 when the sort moves the row away: the editor takes the
    // cell's new text and leaving the cell keeps it.
    goTo(f, 1, 1);
    type("zz");
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(marks(f, 3), QStringList({"B", "A", ""}));
    EXPECT_EQ(g->TextMatrix(1, 2), "9");
    EXPECT_EQ(f->InpBox->text(), "B");
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->cellForeColorAt(1, 0), kRed);   // 3000 x 500 fits no stock size
    EXPECT_EQ(g->cellForeColorAt(2, 0), kRed);
    g->SetFocus();
    goTo(f, 3, 1);
    EXPECT_EQ(marks(f, 2), QStringList({"B", "A"}));

    // A combo column's editor is loaded the same way.
    goTo(f, 1, 2);
    g->setTextMatrix(1, 2, "12");
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, 2), "10");
    EXPECT_EQ(f->InputCombo->currentText(), "10");
}

TEST_F(PlateEditor, SortWithAnEmptyFirstKeyMovesNothingButMarksTheList)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    setRow(f, 1, {"A", " ", "", "", "", ""});
    setRow(f, 2, {"B", "12", "", "", "", ""});
    setRow(f, 3, {"C", "9", "", "", "", ""});
    f->mnuAlignItem->trigger();
    EXPECT_EQ(marks(f, 3), QStringList({"A", "B", "C"}));
    EXPECT_EQ(f->GridChanged, -1);
}

TEST_F(PlateEditor, CopyTakesTheDraggedBlockAsTheCellsHoldIt)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    goTo(f, 10, 1);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            g->setTextMatrix(r, c, QString("c%1%2").arg(r).arg(c));
    goTo(f, 3, 2);
    g->setRowSel(2);
    g->setColSel(1);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clip.text(), "c21\tc22\rc31\tc32");
    EXPECT_EQ((std::array{g->Row(), g->Col(), g->RowSel(), g->ColSel()}), (std::array{3, 2, 2, 1}));
    EXPECT_EQ(f->GridChanged, 0);

    // Typed text not yet in its cell is not copied; with Shift held (the key preview) too.
    goTo(f, 1, 1);
    type("new");
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clip.text(), "c11");
    EXPECT_EQ(f->InpBox->text(), "new");
}

TEST_F(PlateEditor, OneCutCopiesAndEmptiesTheBlock)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    g->setTextMatrix(2, 1, "abc");
    goTo(f, 2, 1);
    // In the text box with its whole text selected, as the user would cut a text.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(f));
    ASSERT_TRUE(f->InpBox->hasFocus());
    ASSERT_EQ(f->InpBox->selectedText(), "abc");
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clip.text(), "abc");
    EXPECT_EQ(g->TextMatrix(2, 1), "");
    EXPECT_EQ(f->InpBox->text(), "");
    EXPECT_EQ(f->InputCombo->currentText(), "");
    EXPECT_EQ(f->GridChanged, -1);
    goTo(f, 3, 1);
    EXPECT_EQ(g->TextMatrix(2, 1), "");

    // A block: every cell emptied, no row moves.
    setRow(f, 4, {"a", "b", "c", "d", "e", "f"});
    setRow(f, 5, {"g", "h", "i", "j", "k", "l"});
    goTo(f, 4, 2);
    g->setRowSel(5);
    g->setColSel(3);
    f->mnuCutItem->trigger();
    EXPECT_EQ(clip.text(), "b\tc\rh\ti");
    EXPECT_EQ(g->TextMatrix(4, 1), "a");
    EXPECT_EQ(g->TextMatrix(4, 2), "");
    EXPECT_EQ(g->TextMatrix(5, 3), "");
    EXPECT_EQ(g->TextMatrix(5, 4), "j");
}

TEST_F(PlateEditor, PasteFillsFromTheCurrentCell)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    setRow(f, 5, {"M", "9", "1:矩形", "3000", "500", "1"});
    g->setCellForeColorAt(5, 0, kRed);
    std::vector<QString> before;
    for (int r = 1; r <= 8; ++r)
        for (int c = 0; c <= 6; ++c)
            before.push_back(g->TextMatrix(r, c));

    clip.setText("1\t2\r\n3\t4\r\n");
    goTo(f, 5, 4);
    press(Qt::Key_V, Qt::ControlModifier);
    int changed = 0;
    for (int r = 1; r <= 8; ++r)
        for (int c = 0; c <= 6; ++c)
            if (g->TextMatrix(r, c) != before[std::size_t((r - 1) * 7 + c)])
                ++changed;
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(g->TextMatrix(5, 4), "1");
    EXPECT_EQ(g->TextMatrix(5, 5), "2");
    EXPECT_EQ(g->TextMatrix(6, 4), "3");
    EXPECT_EQ(g->TextMatrix(6, 5), "4");
    EXPECT_EQ(f->InpBox->text(), "1");
    // Row 5 fits with its pasted sizes; row 6, without a mark, is no piece.
    EXPECT_EQ(g->cellForeColorAt(5, 0), kDefault);
    EXPECT_EQ(g->cellForeColorAt(6, 0), kDefault);
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(g->Row(), 5);
    EXPECT_EQ(g->Col(), 4);

    // While the text box has the focus the paste goes into the grid all the same, and the box
    // shows what the cell now holds.
    goTo(f, 7, 1);
    type("typed");
    clip.setText("P1");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(7, 1), "P1");
    EXPECT_EQ(f->InpBox->text(), "P1");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(7, 1), "P1");
}

TEST_F(PlateEditor, APastedBlankRowLosesItsRedNumber)
{
    // Two spreadsheet rows, the second blank, through the Edit menu: row 2 is emptied, whether
    // the lines end with CR LF or, as LibreOffice Calc copies them, with LF.
    for (const char* lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        writeList({{"A", "9"}, {"B", "9"}});   // 3000 x 500: neither fits
        frmInp3* f = open();
        ASSERT_NE(f, nullptr);
        FlexGrid* g = f->Grid;
        ASSERT_EQ(g->cellForeColorAt(2, 0), kRed);

        clip.setText(QString::fromUtf8("N\t9\t1:矩形\t100\t100\t1") + lineEnd + "\t\t\t\t\t" + lineEnd);
        goTo(f, 1, 1);
        f->mnuPasteItem->trigger();
        EXPECT_EQ(rowTexts(f, 1), QStringList({"1", "N", "9", "1:矩形", "100", "100", "1"}));
        EXPECT_EQ(rowTexts(f, 2), QStringList({"2", "", "", "", "", "", ""}));
        EXPECT_EQ(g->cellForeColorAt(1, 0), kDefault);
        EXPECT_EQ(g->cellForeColorAt(2, 0), kDefault);
        f->unload();
        drain();
    }
}

TEST_F(PlateEditor, APastePastTheLastRowSaysHowManyRowsWereLeftOut)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    clip.setText("x\r\ny\r\nz\r\n");
    goTo(f, 5999, 1);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(5999, 1), "x");
    EXPECT_EQ(g->TextMatrix(6000, 1), "y");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "貼り付けるデータが最終行を超えたため、１行分は貼り付けられませんでした。");
    EXPECT_EQ(boxes.shown[0].title, "ＶＯＫＴ For Windows");
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Information);
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
    EXPECT_EQ(f->InpBox->text(), "x");

    // Empty lines at the end of the text lose nothing when they fall beyond the last row.
    clip.setText("u\r\nv\r\n\r\n\r\n");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(6000, 1), "v");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(PlateEditor, TheReadOnlyViewActsOnNoEditCommand)
{
    writeList({{"A", "10"}, {"B", "9"}});
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    f->ReadOnlyView = true;
    clip.setText("pasted");
    goTo(f, 1, 1);
    for (auto [key, modifiers] : {std::pair{Qt::Key_X, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
                                  {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ControlModifier},
                                  {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_A, Qt::ControlModifier}})
        press(key, modifiers);
    for (QAction* item : f->mnuEdit->actions())
        item->trigger();
    EXPECT_EQ(marks(f, 3), QStringList({"A", "B", ""}));
    EXPECT_EQ(g->TextMatrix(1, 2), "10" + QString(30, ' '));
    EXPECT_EQ(clip.text(), "pasted");
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PlateEditor, CheckFailuresLandOnTheirCell)
{
    expectCheckFailures<frmInp3>(
        "frmInp3",
        {
            {"mark only", 3, {"A", "", "", "", "", ""}, 2, platelist::NoThicknessText},
            {"no mark far down", 5000, {"", "9", "", "", "", ""}, 1, platelist::NoMarkText},
            {"shape 3", 7, {"A", "9", "3", "10", "10", "1"}, 3, platelist::BadShapeText},
            {"rectangle Y 0", 8, {"A", "9", "1:矩形", "100", "0", "1"}, 5, platelist::RectangleSizeText},
            {"count rounds to 0", 9, {"A", "9", "2:円", "100", "", "0.4"}, 6, platelist::NoCountText},
        },
        {listPath()});
}

TEST_F(PlateEditor, TwoRowsAreSavedByteForByteAndReloaded)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    // Pasted texts: counts 2.5 and 3.5, and an empty row between.
    setRow(f, 1, {"A", "9", "1:矩形", "1200", "600", "2.5"});
    setRow(f, 3, {"B", "12", "2:円", "500", "77", "3.5"});
    f->GridChanged = -1;
    f->Command2(0)->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log, QStringList({"frmAna1"}));
    EXPECT_EQ(forms::find("frmInp3"), nullptr);
    EXPECT_EQ(appState().DataChanged, -1);

    auto text = [](const char* s) { return QByteArray(s).leftJustified(32, ' '); };
    const QByteArray expected = QByteArray("VER2.0") + hex("02 00") + QByteArray(72, '\0')
        // A: rectangle, 1200 x 600, count 2 (2.5 to even), class 0, row 1
        + text("A") + text("9") + hex("01 00  00 00 96 44  00 00 16 44  02 00  00 00  01 00")
        // B: circle of 500 (Y = X), count 4 (3.5 to even), class 0, row 2
        + text("B") + text("12") + hex("02 00  00 00 FA 43  00 00 FA 43  04 00  00 00  02 00");
    EXPECT_EQ(readFile(listPath()).toHex(' '), expected.toHex(' '));

    log.clear();
    f = open();
    ASSERT_NE(f, nullptr);
    const QString row1[] = {"A", "9" + QString(31, ' '), "1:矩形", " 1200", " 600", " 2"};
    const QString row2[] = {"B", "12" + QString(30, ' '), "2:円", " 500", " 500", " 4"};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(f->Grid->TextMatrix(1, c), row1[c - 1]) << c;
        EXPECT_EQ(f->Grid->TextMatrix(2, c), row2[c - 1]) << c;
    }
    EXPECT_EQ(f->GridChanged, 0);
}

TEST_F(PlateEditor, BackWithAValidListSavesIt)
{
    writeList({{"A", "9"}});
    appState().DataChanged = 0;
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    QFile::remove(listPath());
    f->Command2(1)->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log, QStringList({"frmInp2"}));
    EXPECT_EQ(forms::find("frmInp3"), nullptr);
    EXPECT_TRUE(QFileInfo::exists(listPath()));
    EXPECT_EQ(appState().DataChanged, 0);   // nothing was changed
}

TEST_F(PlateEditor, BackWithAnInvalidListAsksFirst)
{
    writeList({{"A", "7"}});   // a thickness the model no longer offers
    const QByteArray before = readFile(listPath());
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);

    // No: the failure is shown and the form stays; the close box is refused the same way.
    boxes.answer(msgbox::IdNo);
    f->Command2(1)->click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "データに不具合がありますが、保存せずに全画面にもどりますか？");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(boxes.shown[1].text, platelist::BadThicknessText);
    EXPECT_EQ(f->CloseRefused, 1);
    EXPECT_EQ(f->Grid->Row(), 1);
    EXPECT_EQ(f->Grid->Col(), 2);

    boxes.answer(msgbox::IdNo);
    f->close();
    drain();
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(log.isEmpty());

    // Yes by the close box: back without saving.
    boxes.answer(msgbox::IdYes);
    f->GridChanged = -1;
    f->close();
    drain();
    EXPECT_EQ(forms::find("frmInp3"), nullptr);
    EXPECT_EQ(log, QStringList({"frmInp2"}));
    EXPECT_EQ(readFile(listPath()), before);
    EXPECT_EQ(appState().DataChanged, 0);
}

TEST_F(PlateEditor, TheCloseBoxCountsWhatIsBeingTypedInACell)
{
    // The last change, still in its editor when the close box is clicked, is part of the list
    // that is checked and saved, as after a click on 前画面.
    struct Case {
        int row, col;
        const char* keys;
        int16_t shape, count;   // of the saved record 1
        QString failure;        // a list the change makes invalid: the message after No
    };
    const Case cases[] = {
        {1, 6, "5", 1, 5, {}},
        {1, 3, "2", 2, 1, {}},                             // picked in the combo box
        {2, 1, "B", 1, 1, platelist::NoThicknessText},   // a new row without a thickness
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        writeList({{"A-1", "9"}});
        appState().DataChanged = 0;
        log.clear();
        frmInp3* f = open();
        ASSERT_NE(f, nullptr);
        boxes.shown.clear();
        goTo(f, c.row, c.col);
        type(c.keys);
        ASSERT_TRUE(f->isShown(c.col == 3 ? static_cast<QWidget*>(f->InputCombo) : f->InpBox));
        EXPECT_EQ(f->GridChanged, 0);
        if (!c.failure.isEmpty()) {
            boxes.answer(msgbox::IdNo);
            f->close();
            drain();
            ASSERT_EQ(boxes.shown.size(), 2u);
            EXPECT_EQ(boxes.shown[0].text, "データに不具合がありますが、保存せずに全画面にもどりますか？");
            EXPECT_EQ(boxes.shown[1].text, c.failure);
            EXPECT_TRUE(f->isLoaded());
            EXPECT_EQ(f->Grid->TextMatrix(c.row, c.col), c.keys);
            f->unload();
            drain();
            continue;
        }
        f->close();
        drain();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(forms::find("frmInp3"), nullptr);
        EXPECT_EQ(log, QStringList({"frmInp2"}));
        int16_t n = 0;
        std::vector<CutPieceRecord> records;
        ReadWriteCutList(0, n, records);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(records[1].Shape, c.shape);
        EXPECT_EQ(records[1].Count, c.count);
        EXPECT_NE(appState().DataChanged, 0);
    }
}

TEST_F(PlateEditor, StaysWhenTheNextScreenIsNotThere)
{
    forms::unregisterForm("frmAna1");
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    f->Command2(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "この画面（【入力全データ保存】）はまだ用意されていません。");
    EXPECT_TRUE(f->isLoaded());
    // The empty list is valid and was saved before going on.
    EXPECT_EQ(readFile(listPath()), QByteArray("VER2.0") + hex("00 00"));
}

TEST_F(PlateEditor, FilesThatCannotBeReadOrWrittenAreReported)
{
    // A folder in place of the list can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(listPath()));
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message names the file, then the reason.
    const QString cannotRead = "切り板データ（KIRIxITAv3.DAT）を読み込めませんでした。\r\n";
    EXPECT_TRUE(boxes.shown[0].text.startsWith(cannotRead)) << boxes.shown[0].text.toStdString();
    EXPECT_GT(boxes.shown[0].text.size(), cannotRead.size());

    boxes.shown.clear();
    f->Command2(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QString cannotSave = "切り板データ（KIRIxITAv3.DAT）を保存できませんでした。\r\n";
    EXPECT_TRUE(boxes.shown[0].text.startsWith(cannotSave)) << boxes.shown[0].text.toStdString();
    EXPECT_GT(boxes.shown[0].text.size(), cannotSave.size());
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(appState().DataChanged, 0);

    boxes.shown.clear();
    f->close();   // back: valid, but not saved, so the close is refused
    drain();
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->CloseRefused, 1);
}

TEST_F(PlateEditor, PrintHandsTheGridToThePreview)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 20, 1);
    setRow(f, 1, {"A", "9", "1", "1", "1", "1"});
    setRow(f, 2, {"B", "", "", "", "", ""});
    setRow(f, 4, {"D", "", "", "", "", ""});   // after an empty row: not printed
    f->GridChanged = -1;
    f->cmdPrn->click();
    drain();
    EXPECT_EQ(log, QStringList({"frmAna3", "PrintKind 13", "A", "B"}));
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    // Coming back reloads nothing.
    EXPECT_EQ(f->Grid->TextMatrix(4, 1), "D");
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_FALSE(QFileInfo::exists(listPath()));
}

TEST_F(PlateEditor, AListLongerThanTheGridMakesItGrow)
{
    std::vector<std::array<const char*, 2>> marks(6002, {"P", "9"});
    writeList(marks, 100, 100);
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid->Rows(), 6003);
    EXPECT_EQ(f->Grid->TextMatrix(6002, 0), "6002");
    EXPECT_EQ(f->Grid->TextMatrix(6002, 1), "P");
    EXPECT_EQ(f->Grid->RowHeight(6002), f->Grid->RowHeight(0));
    f->Command2(0)->click();
    drain();
    int16_t n = 0;
    std::vector<CutPieceRecord> records;
    ReadWriteCutList(0, n, records);
    EXPECT_EQ(n, 6002);
}

TEST_F(PlateEditor, TheMinimumWindowKeepsItsLayout)
{
    frmInp3* f = open();
    ASSERT_NE(f, nullptr);
    f->resize(200, 100);
    drain();
    const int tpx = twips::perPixelX(f), tpy = twips::perPixelY(f);
    EXPECT_GE(f->widthTwips(), 13000);
    EXPECT_LT(f->widthTwips(), 13000 + tpx);
    EXPECT_GE(f->heightTwips(), 2370);
    EXPECT_LT(f->heightTwips(), 2370 + tpy);

    const int w = f->scaleWidthTwips(), h = f->scaleHeightTwips();
    FlexGrid* g = f->Grid;
    EXPECT_EQ(twips::geometry(f->Label1(0)), QRect(250, 250, g->ColWidth(0) + g->ColWidth(1) + g->ColWidth(2), 255));
    EXPECT_EQ(twips::left(f->Label1(1)), 250 + twips::width(f->Label1(0)));
    EXPECT_EQ(twips::left(f->Label1(2)), twips::left(f->Label1(1)) + twips::width(f->Label1(1)));
    EXPECT_EQ(g->Left(), 250);
    EXPECT_EQ(g->Top(), 505);
    EXPECT_EQ(g->Width(), w - 700);
    QPushButton* next = f->Command2(0);
    EXPECT_EQ(twips::left(next) + 1335, w - 250);
    EXPECT_EQ(twips::top(next) + 615, h - 250);
    EXPECT_EQ(twips::left(f->Command2(1)) + 1335, twips::left(next) - 250);
    EXPECT_EQ(twips::top(f->Command2(1)), twips::top(next));
    EXPECT_EQ(twips::geometry(f->cmdPrn), QRect(250, twips::top(next), 1335, 615));

    const int r = g->RowHeight(0);
    const int room = twips::top(next) - 150 - 505;
    EXPECT_EQ(g->Height(), (room / r) * r + 3 * tpy);
    EXPECT_EQ(f->VisibleRows, g->Height() / r - 1);
}

}  // namespace
