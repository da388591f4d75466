/*
 * Exercises a FormCoreObserver with the real import and conversion functions: their messages
 * arrive as recorded message boxes, and their progress calls show a panel and let events run. The
 * event handler set in SetUp counts those runs.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "event_pump.h"
#include "form_core_observer.h"
#include "frame_conversion.h"
#include "gui_fixture.h"
#include "member_import.h"
#include "message_box.h"
#include "picture_box.h"
#include "stock_tables.h"
#include "test_support.h"

using testsupport::sjis;
using testsupport::writeFile;

namespace {

class FormCoreObserverTest : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The second test replaces this handler and has to keep the count itself.
        events::setHandler([this] { ++eventRuns; });
    }

    int eventRuns = 0;
};

TEST_F(FormCoreObserverTest, MessagesBecomeBoxesWithTheirTitleAndIcon)
{
    FormCoreObserver observer;
    CommaTable types(StockTypeTable::FieldCount);
    // missing.csv is never written, so the import reports a bad file name as the first box; the
    // conversion then has no frame data and reports the second.
    ImportMemberCsv(observer, "SS400[PL]", types, home.file("missing.csv"));
    ConvertFramesToBars(observer);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("ﾌｧｲﾙ名またはドライブ名が不正です。"));
    EXPECT_EQ(boxes.shown[0].title, QString::fromUtf8("ＶＯＫＴ For Windows"));
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
    EXPECT_EQ(boxes.shown[1].text, QString::fromUtf8("窓枠データを入力してください。"));
    EXPECT_EQ(boxes.shown[1].title, QString::fromUtf8("棒取りデータを登録できません。"));
    EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::None);
}

TEST_F(FormCoreObserverTest, TheProgressPanelShowsWhileTheImportRunsAndEventsAreLetRun)
{
    QWidget form;
    auto* panel = new PictureBox(&form);
    panel->resize(200, 20);
    panel->hide();
    form.show();

    bool shownDuringImport = false;
    events::setHandler([&] {
        ++eventRuns;
        // Once true it stays true: the panel is hidden again before the import returns, so only a
        // look from inside the handler can catch it visible.
        shownDuringImport = shownDuringImport || panel->isVisible();
    });
    FormCoreObserver observer(panel);
    CommaTable types(StockTypeTable::FieldCount);
    writeFile(home.file("m.csv"), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,1,1\r\n"));
    EXPECT_TRUE(ImportMemberCsv(observer, "SS400[PL]", types, home.file("m.csv")));
    EXPECT_TRUE(shownDuringImport);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_GE(eventRuns, 2);
    EXPECT_TRUE(boxes.shown.empty());

    // Without a panel the progress calls do nothing.
    FormCoreObserver bare;
    EXPECT_TRUE(ImportMemberCsv(bare, "SS400[PL]", types, home.file("m.csv")));
}

}  // namespace
