// The standard plate size editor driven as the user drives it.
#include <QFile>

#include "flex_grid.h"
#include "frm_inp_def2.h"
#include "table_form_fixture.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

using tablefixture::drain;

// There is no set-up of its own here: unless a test writes DEF2.TBL itself, the file holds the
// base fixture's PlateSizes, and the tests rely on its two rows, SS400 with 1219 and 2438 and
// SUS304 with 1000 and no Y.
class PlateSizeEditor : public tablefixture::TableForms {
protected:
    frmInpDef2* openEditor() { return open<frmInpDef2>("frmInpDef2"); }
    QString sizesFile() const { return tableFile("DEF2.TBL"); }
};

TEST_F(PlateSizeEditor, StoresTheFilledRowsAndGoesBackToTheTableMenu)
{
    writeFile(sizesFile(), QByteArray());
    // Row 2 stays blank and is skipped in the file. Ordinary blanks around 1219 are trimmed, and
    // so is the full-width space before SUS304. The missing Y is allowed and leaves an empty value
    // between two commas.
    storeFromTableMenu<frmInpDef2>(2, "frmInpDef2", [](frmInpDef2* f) {
        EXPECT_EQ(f->Grid->TextMatrix(1, 1), "");   // an empty file is an empty grid
        setRow(f, 1, {"SS400", " 1219 ", "2438"});
        setRow(f, 3, {"　SUS304", "1000", ""});
        f->Command1->click();
    }, sizesFile(), sjis("SS400,1219,2438,\r\nSUS304,1000,,\r\n"));
}

TEST_F(PlateSizeEditor, OpensWithTheTableInAGridOfTextCells)
{
    frmInpDef2* f = openEditor();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    EXPECT_EQ(f->windowTitle(), "定板サイズ定義");
    // This editor has no combo: each cell is typed in InpBox, which is why the row height is
    // compared with that box further down.
    EXPECT_EQ(f->InputCombo, nullptr);
    EXPECT_EQ(g->Rows(), 1001);
    EXPECT_EQ(g->Cols(), 4);
    const QStringList headers{"NO", "  材料名", "Ｘ寸法 (mm)  ", "Ｙ寸法 (mm)  "};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
    EXPECT_EQ(g->ColAlignment(1), 1);
    EXPECT_EQ(g->ColAlignment(2), 7);
    EXPECT_EQ(g->ColWidth(3), g->ColWidth(2));
    EXPECT_EQ(g->RowHeight(0), twips::height(f->InpBox));
    EXPECT_EQ(g->RowHeight(1000), g->RowHeight(0));
    EXPECT_EQ(rowOf(f, 1), QStringList({"SS400", "1219", "2438"}));
    EXPECT_EQ(rowOf(f, 2), QStringList({"SUS304", "1000", ""}));
    EXPECT_EQ(f->Command3->text(), "初期値");
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_EQ(f->InpBox->text(), "SS400");
    EXPECT_TRUE(g->hasFocus());
}

TEST_F(PlateSizeEditor, ACheckThatFailsStopsTheStoreOnItsCell)
{
    // Cells are checked from left to right: the second case lacks both the name and X, and the
    // name is reported. In the last case the comma in 1,219 is refused because it would split the
    // value in the file.
    const StoreCase cases[] = {
        {3, {"SS400", "", "2438"}, 2, "Ｘ寸法(mm)は必ず入力してください。"},
        {5, {"", "", "914"}, 1, "材料名は必ず入力してください。"},
        {4, {"SS400", "1,219", ""}, 2, "Ｘ寸法(mm)に使用できない文字が含まれています。"},
    };
    for (const StoreCase& c : cases) {
        frmInpDef2* f = openEditor();
        ASSERT_NE(f, nullptr);
        boxes.shown.clear();
        setRow(f, c.row, c.cells);
        f->Command1->click();
        ASSERT_NO_FATAL_FAILURE(
            expectStoreRefused(f, c.row, c.col, c.message, sizesFile(), sjis(tablefixture::PlateSizes)));
        f->unload();
        drain();
    }
}

TEST_F(PlateSizeEditor, InitialValuesAreTheStockTypesMaterialNames)
{
    // The names come in the order A, B, A, a. The second A is dropped although its type differs,
    // and the small a counts as a name of its own, so the grid receives A, B and a.
    writeFile(tableFile("DEF1.TBL"), sjis("G1,A,①板,9,,,\r\nG2,B,①板,9,,,\r\nG3,A,②棒,,9,,\r\nG4,a,①板,6,,,\r\n"));
    frmInpDef2* f = openEditor();
    ASSERT_NE(f, nullptr);
    // Old data far below the new rows and a cursor away from the first cell show that the import
    // clears the whole grid and goes back to the start.
    setRow(f, 900, {"OLD", "1", "1"});
    goTo(f, 2, 3);

    // Cancel: nothing changes.
    boxes.answer(msgbox::IdCancel);
    f->Command3->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "定板種別定義テーブルより材料名を抽出します。現在のデータは消去されますが、よろしいですか。");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(rowOf(f, 1), QStringList({"SS400", "1219", "2438"}));
    EXPECT_EQ(f->GridChanged, 0);

    boxes.answer(msgbox::IdOk);
    f->Command3->click();
    EXPECT_EQ(boxes.shown.size(), 2u);
    // Only the names are filled in. The sizes stay empty, and the store will ask for X in each of
    // these rows.
    EXPECT_EQ(rowOf(f, 1), QStringList({"A", "", ""}));
    EXPECT_EQ(rowOf(f, 2), QStringList({"B", "", ""}));
    EXPECT_EQ(rowOf(f, 3), QStringList({"a", "", ""}));
    EXPECT_EQ(rowOf(f, 4), QStringList({"", "", ""}));
    EXPECT_EQ(rowOf(f, 900), QStringList({"", "", ""}));
    EXPECT_EQ(f->Grid->Row(), 1);
    EXPECT_EQ(f->Grid->Col(), 1);
    EXPECT_EQ(f->InpBox->text(), "A");
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_EQ(readFile(sizesFile()), sjis(tablefixture::PlateSizes));   // nothing stored until 登録
}

TEST_F(PlateSizeEditor, InitialValuesFromAnUnreadableStockTypeTableLeaveTheGrid)
{
    frmInpDef2* f = openEditor();
    ASSERT_NE(f, nullptr);
    QFile::remove(tableFile("DEF1.TBL"));
    // The editor is already open, so the stock types are read at the click and not beforehand.
    ASSERT_TRUE(QDir().mkpath(tableFile("DEF1.TBL")));   // a folder in the table's place
    boxes.answer(msgbox::IdOk);
    f->Command3->click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith("定板種別定義（DEF1.TBL）を読み込めませんでした。\r\n"));
    EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::Critical);
    EXPECT_EQ(rowOf(f, 1), QStringList({"SS400", "1219", "2438"}));
    EXPECT_EQ(rowOf(f, 2), QStringList({"SUS304", "1000", ""}));
    // The failed read leaves the flag alone, so the editor can be left without a question. The
    // stock type editor's CSV import differs: there the OK alone raises it.
    EXPECT_EQ(f->GridChanged, 0);
}

TEST_F(PlateSizeEditor, SizesTakeDigitsAndThePointAndTheNameAnyKey)
{
    frmInpDef2* f = openEditor();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    for (int col : {2, 3}) {
        goTo(f, 4, col);
        type("a");
        EXPECT_FALSE(f->isShown(f->InpBox)) << col;
        type("-");
        EXPECT_FALSE(f->isShown(f->InpBox)) << col;
        // The point may come first and opens the box. The minus and the x are dropped, and the
        // rest is kept as typed: .50 is not turned into 0.5.
        type(".5-x0");
        EXPECT_TRUE(f->isShown(f->InpBox));
        EXPECT_EQ(f->InpBox->text(), ".50") << col;
        press(Qt::Key_Return);
        EXPECT_EQ(g->TextMatrix(4, col), ".50");
    }
    goTo(f, 5, 1);
    type("x-E.1");
    press(Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(5, 1), "x-E.1");
    // Return commits the name and moves on to the next column.
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(f->GridChanged, -1);

    // キャンセル after a change asks; No leaves without writing.
    boxes.answer(msgbox::IdNo);
    f->Command2->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "データは変更されています。保存しますか。");
    EXPECT_EQ(forms::find("frmInpDef2"), nullptr);
    EXPECT_EQ(readFile(sizesFile()), sjis(tablefixture::PlateSizes));
}

TEST_F(PlateSizeEditor, TheLayoutKeepsItsMinimumAndStretchesTheGrid)
{
    frmInpDef2* f = openEditor();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    const int tpp = twips::perPixelX(f), tppY = twips::perPixelY(f);
    const int colWidth = g->ColWidth(1);
    f->setWidthTwips(5000);
    f->setHeightTwips(1500);
    drain();
    // The requested 5000 by 1500 lies below the minimum, so the form takes 6360 by 2085, give or
    // take a pixel.
    EXPECT_NEAR(f->widthTwips(), 6360, tpp);
    EXPECT_NEAR(f->heightTwips(), 2085, tppY);

    f->setWidthTwips(12000);
    f->setHeightTwips(8000);
    drain();
    EXPECT_EQ(g->Left(), 250);
    EXPECT_EQ(g->Top(), 250);
    // The grid fills the form up to a margin of 250 on either side, while its columns keep their
    // width.
    EXPECT_NEAR(g->Width(), f->scaleWidthTwips() - 500, tpp);
    EXPECT_EQ(g->ColWidth(1), colWidth);
    const int h0 = g->RowHeight(0);
    // The height is whole rows plus three pixels, and VisibleRows leaves out the header.
    const int rows = (g->Height() - 3 * tppY) / h0;
    EXPECT_EQ(g->Height(), rows * h0 + 3 * tppY);
    EXPECT_EQ(f->VisibleRows, rows - 1);
    EXPECT_EQ(twips::left(f->Command3), 250);
    EXPECT_EQ(twips::top(f->Command3), twips::top(f->Command1));
}

}  // namespace
