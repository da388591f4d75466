/*
 * Runs the creation of models from a member list through the model screen itself, with the file
 * dialog and the message boxes answered by the test. The fixture saves stock types, a stock size
 * and a CSV list, makes B.MDL the current model and shows the screen. Each test then clicks
 * CmndCSV and watches the run from inside through an event handler, which is called while the
 * creation is still going on. Afterwards the project's folders, the working copy and the screen's
 * state are compared with what they were before.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "comma_table_rows.h"
#include "file_dialogs.h"
#include "frm_inp1.h"
#include "picture_box.h"
#include "project_workflow_fixture.h"
#include "stock_tables.h"

using testsupport::sjis;
using testsupport::writeFile;
using namespace workflowfixture;

namespace {

// The model creation as the model screen runs it: the creator installed at start-up, the file
// dialog answered by the test.
class CreationOnScreen : public ProjectWorkflow {
protected:
    void SetUp() override
    {
        ProjectWorkflow::SetUp();
        CommaTable types = commaTable(StockTypeTable::FieldCount, {{"SS400", "鉄板", "①板", "9"},
                                                                   {"SUS304", "鉄板", "①板", "3"},
                                                                   {"SS400", "丸棒", "②棒", ""}});
        // Row 3 is the round bar: it has no thickness, and its size goes in column B. The second
        // CSV row likewise leaves 板厚 empty and gives 25 as 幅.
        types(StockTypeTable::B, 3) = "25";
        ReadWriteStockTypes(1, types);
        CommaTable sizes(StockSizeTable::FieldCount);
        // addRow() returns the number of the new row, 1 in this fresh table, which the next two
        // lines rely on.
        sizes(1, sizes.addRow()) = QString::fromUtf8("鉄板");
        sizes(2, 1) = "1219";
        sizes(3, 1) = "2438";
        ReadWriteStockSizes(1, sizes);
        writeFile(csv(), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n1,2,SS400,9,100,200\r\n2,1,SS400,,25,900\r\n"));

        home.makeModel("B.MDL", Title | Conditions);
        makeCurrent("B.MDL");
        appState().ScreenMode = 1;
        forms::show("frmInp1");
        drain();
        screen = dynamic_cast<frmInp1*>(forms::find("frmInp1"));
        ASSERT_NE(screen, nullptr);
        screen->activateWindow();
        // The ESC test sends its key by way of the focus widget, which exists only while a window
        // of the application is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    QString csv() const { return home.file("members.csv"); }
    QStringList models() const { return QDir(home.project()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    frmInp1* screen = nullptr;
};

TEST_F(CreationOnScreen, ModelsAreMadeWhileTheScreenWaitsAndItsWorkingCopyStays)
{
    // Cancelled: nothing happens.
    screen->CmndCSV->click();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().request.title, QString::fromUtf8("ＣＳＶファイルを指定してください"));
    EXPECT_EQ(models(), QStringList({"B.MDL"}));
    EXPECT_TRUE(boxes.shown.empty());

    const auto before = home.work();
    ASSERT_FALSE(before.isEmpty());
    const bool nextOn = screen->Command2(0)->isEnabled();
    QStringList seen;
    // The handler captures locals by reference, so it has to be removed before the test returns.
    events::setHandler([&] {
        seen << QString("%1 %2%3%4%5 %6")
                    .arg(screen->CreatingModels)
                    .arg(screen->Command1(0)->isEnabled())
                    .arg(screen->CmndCSV->isEnabled())
                    .arg(screen->cmdPrn->isEnabled())
                    .arg(screen->Command2(0)->isEnabled())
                    .arg(screen->StatusBar->isVisibleTo(screen));
    });
    dialogAnswer = csv();
    screen->CmndCSV->click();
    events::setHandler(nullptr);

    ASSERT_FALSE(seen.isEmpty());
    // CreatingModels is -1, the four buttons are disabled and the status bar is showing.
    EXPECT_EQ(seen.first(), "-1 0000 1");
    EXPECT_EQ(models(), QStringList({"B.MDL", "MAT1.MDL", "MAT2.MDL", "MAT3.MDL"}));
    EXPECT_EQ(home.work(), before);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(screen->CreatingModels, 0);
    EXPECT_TRUE(screen->CmndCSV->isEnabled());
    EXPECT_EQ(screen->Command2(0)->isEnabled(), nextOn);
    EXPECT_FALSE(screen->StatusBar->isVisibleTo(screen));
    EXPECT_TRUE(QFileInfo::exists(home.model("MAT1.MDL") + "KIRIxITAv3.DAT"));
}

TEST_F(CreationOnScreen, EscStopsAfterTheModelBeingMade)
{
    const auto before = home.work();
    bool pressed = false;
    events::setHandler([&] {
        // ESC once the first model is there, while the second is being made.
        if (!pressed && QFileInfo::exists(home.model("MAT1.MDL") + "KANRIv3.DAT")) {
            // Set before the key is sent, so that a nested call of the handler while the question
            // is up does not press ESC again.
            pressed = true;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == screen ? focus : screen, Qt::Key_Escape);
        }
    });
    boxes.answer(msgbox::IdYes);
    dialogAnswer = csv();
    screen->CmndCSV->click();
    events::setHandler(nullptr);

    EXPECT_TRUE(pressed);
    EXPECT_EQ(boxTexts(), QStringList({"モデルデータ自動作成中です。中断しますか？"}));
    // MAT2 was being made when ESC came and is still finished; MAT3 is not begun.
    EXPECT_EQ(models(), QStringList({"B.MDL", "MAT1.MDL", "MAT2.MDL"}));
    EXPECT_TRUE(QFileInfo::exists(home.model("MAT2.MDL") + "KANRIv3.DAT"));
    EXPECT_EQ(home.work(), before);
    EXPECT_EQ(screen->CreatingModels, 0);
    EXPECT_TRUE(forms::find("frmInp1") != nullptr);
}

}  // namespace
