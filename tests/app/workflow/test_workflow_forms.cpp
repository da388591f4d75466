/*
 * Works the conditions form frmInp2 and the item-names editor frmInpItem through their widgets:
 * tests focus boxes, press keys and click buttons, then read the files that result. The
 * ConditionsForm fixture sets up a project, a model and stock tables, and registers probes for the
 * neighbouring screens. Each probe adds its name to a shared log when activated, which shows where
 * the form went next. Message boxes are answered and recorded through boxes, file dialogs through
 * a handler. Tests call drain() after focus changes and clicks where queued events must be handled
 * before the outcome is looked at.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <optional>
#include <functional>

#include "app_state.h"
#include "comma_table_rows.h"
#include "conditions_entry.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "event_pump.h"
#include "file_dialogs.h"
#include "file_limit.h"
#include "form.h"
#include "frm_inp2.h"
#include "frm_inp_item.h"
#include "gui_fixture.h"
#include "gui_support.h"
#include "message_box.h"
#include "picture_box.h"
#include "model_title_file.h"
#include "settings_file.h"
#include "stock_tables.h"
#include "test_support.h"
#include "twips.h"
#include "workflow_forms.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;
namespace cf = conditionsform;

namespace {

using testsupport::drain;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// A stand-in for the screens around the forms under test: it notes its activation.
class Probe : public forms::Form {
public:
    Probe(const QString& name, QStringList* log) : Form(name), m_log(log) {}
protected:
    void Form_Activate() override { m_log->append(formName()); }
private:
    // Not owned. The probes of one test share the fixture's log, so its order is the order in
    // which the screens were activated.
    QStringList* m_log;
};

// The conditions form on model M.MDL of project P.ITA, with stock tables and a title file, and
// probes for the screens before and after it.
class ConditionsForm : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        registerWorkflowForms();
        // The screens around the form are replaced; frmInp2 and frmInpItem themselves open as the
        // real forms.
        for (const char* name : {"frmInp1", "frmInp3", "frmInp4", "frmInp5"})
            registerStandIn(name, [this, name] { return new Probe(name, &log); });

        home.useProject("P.ITA", "M.MDL");
        // The first two rows differ in thickness alone and give one entry in the stock list, so
        // plate models offer two kinds, SS400[鉄板] and SUS304[鉄板], and bar models one.
        CommaTable types = commaTable(StockTypeTable::FieldCount, {
            {"SS400", "鉄板", "①板", "9", "", "70.65"},
            {"SS400", "鉄板", "①板", "12", "", "94.2"},
            {"SUS304", "鉄板", "①板", "3", "", "23.6"},
            {"SS400", "丸棒", "②棒", "", "25", "3.85"},
        });
        CommaTable sizes = commaTable(StockSizeTable::FieldCount, {
            {"鉄板", "1219", "2438"},
            {"鉄板", "1524", "3048"},
            {"丸棒", "5500", ""},
        });
        // The one remnant is of SS400. The remnant controls are therefore enabled for SS400 and
        // disabled for SUS304.
        CommaTable remnants = commaTable(RemnantTable::FieldCount, {{"R1", "SS400", "9", "1000", "500", "1"}});
        // A first argument of 1 writes the table and 0 reads it, as in the other ReadWrite
        // functions used here. The tables must be on disk before a form is opened, since its lists
        // are filled from them.
        ReadWriteStockTypes(1, types);
        ReadWriteStockSizes(1, sizes);
        ReadWriteRemnants(1, remnants);
        writeFile(work("TITLEv3.DAT"), " 0 \r\nT\r\n\r\n");
    }
    QString project() const { return home.path() + "/DATA/P.ITA/"; }
    QString work(const QString& name = QString()) const { return appState().WorkFolder + name; }

    template <class F>
    F* open(const char* name)
    {
        return testsupport::showForm<F>(name);
    }
    frmInp2* openConditions() { return open<frmInp2>("frmInp2"); }

    // Focuses a box, lets its GotFocus run, then types.
    static void typeInto(QWidget* box, const QString& text)
    {
        // With the Tab reason a line edit selects its text, so the typed characters replace what
        // was there.
        box->setFocus(Qt::TabFocusReason);
        drain();
        QTest::keyClicks(box, text);
    }
    static void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

    // A complete plate entry: SS400[鉄板] with its first size.
    static void fillPlate(frmInp2* f)
    {
        // Choosing the stock kind fills List1, which is empty until then, so this has to come
        // before item(0) is used.
        f->Combo1(1)->setCurrentIndex(0);
        f->List1->item(0)->setSelected(true);
    }

    QStringList log;
};

// ---- frmInp2 ----

TEST_F(ConditionsForm, PlateFlavourMovesTheFramesByEdition)
{
    struct Case {
        int remnant;
        int csv;
        int frame2;
        int frame3;
        int frame7;  // -1: hidden
        int buttons;
    };
    // Positions are in twips. Without the remnant frame, frames 2 and 3 move up by 1440 (4320 to
    // 2880, 7080 to 5640), while Frame7 and the buttons below it move by 1495 (8640 to 7145, 9715
    // to 8220). Without the CSV frame too, the buttons end at 7195.
    const Case cases[] = {
        {1, 1, 4320, 7080, 8640, 9715},
        {0, 1, 2880, 5640, 7145, 8220},
        {1, 0, 4320, 7080, -1, 8635},
        {0, 0, 2880, 5640, -1, 7195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "remnant " << c.remnant << " csv " << c.csv);
        // Both options have to be set before the form opens, because the layout is worked out from
        // them during loading.
        appState().RemnantOption = int16_t(c.remnant);
        appState().CsvModelOption = int16_t(c.csv);
        frmInp2* f = openConditions();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), u("【作業管理データ】 <<P[M]>> "));
        EXPECT_EQ(f->Frame4->isVisibleTo(f), c.remnant == 1);
        EXPECT_EQ(twips::top(f->Frame2), c.frame2);
        EXPECT_EQ(twips::top(f->Frame3), c.frame3);
        EXPECT_EQ(f->Frame7->isVisibleTo(f), c.frame7 >= 0);
        if (c.frame7 >= 0) {
            EXPECT_EQ(twips::top(f->Frame7), c.frame7);
        }
        EXPECT_EQ(twips::top(f->Command2(0)), c.buttons);
        EXPECT_EQ(twips::left(f->Command2(1)), 7200);
        // The buttons' top plus 915 twips gives the height, 10630 in the first case. Widgets sit
        // on whole pixels, so a difference of up to one pixel is allowed.
        EXPECT_NEAR(f->scaleHeightTwips(), c.buttons + 615 + 300, twips::perPixelY(f));
        EXPECT_NEAR(f->scaleWidthTwips(), 10355, twips::perPixelX(f));

        EXPECT_EQ(f->Label1(0)->text(), u("作 業 名"));
        EXPECT_EQ(f->Label1(5)->text(), u("作 成 者"));
        ASSERT_EQ(f->Combo1(0)->count(), 1);
        EXPECT_EQ(f->Combo1(0)->currentText(), u("板取り"));
        ASSERT_EQ(f->Combo1(1)->count(), 2);
        EXPECT_EQ(f->Combo1(1)->itemText(0), u("SS400[鉄板]"));
        EXPECT_EQ(f->Combo1(1)->itemText(1), u("SUS304[鉄板]"));
        EXPECT_EQ(f->Combo1(1)->currentIndex(), -1);
        EXPECT_EQ(f->List1->count(), 0);
        EXPECT_EQ(f->Combo2->currentText(), u("自由"));
        EXPECT_TRUE(f->Combo2->isEnabled());
        EXPECT_EQ(f->Label3(0)->text(), u("定板の縁取り寸法"));
        EXPECT_TRUE(f->Text2(3)->isVisibleTo(f));
        // Filling the lists while loading must not look like an edit by the user.
        EXPECT_EQ(f->changedFlag(), 0);
        EXPECT_TRUE(f->Tag.isEmpty());
        // The form is unloaded so that the next round builds a new one with its own options.
        f->unload();
        drain();
    }
}

TEST_F(ConditionsForm, BarFlavourFixesTheDirectionAndHidesTheSecondExclusionBox)
{
    // ModelKind 1 makes this a bar model; the form reads it as it opens.
    appState().ModelKind = 1;
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Combo1(0)->count(), 2);
    EXPECT_EQ(f->Combo1(0)->itemText(1), u("棒取り（窓枠指定）"));
    EXPECT_EQ(f->Combo1(0)->currentIndex(), 0);
    ASSERT_EQ(f->Combo1(1)->count(), 1);
    EXPECT_EQ(f->Combo1(1)->itemText(0), u("SS400[丸棒]"));
    const char* labels[] = {"定尺の縁取り寸法", "切り棒の縁取り寸法", "棒取り方向", "棒取り除外寸法"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->Label3(i)->text(), u(labels[i]));
    EXPECT_EQ(f->Combo2->currentText(), u("固定"));
    EXPECT_FALSE(f->Combo2->isEnabled());
    EXPECT_FALSE(f->Text2(3)->isVisibleTo(f));
    EXPECT_EQ(f->Text2(3)->text(), "");
    EXPECT_FALSE(f->Label3(7)->isVisibleTo(f));

    f->Combo1(1)->setCurrentIndex(0);
    ASSERT_EQ(f->List1->count(), 1);
    // A bar has a length and no width, so there is one number in the brackets, unlike
    // 鉄板[1219*2438].
    EXPECT_EQ(f->List1->item(0)->text(), u("丸棒[5500]"));

    // Window frames hide the CSV frame; the buttons stay where they are.
    const int buttons = twips::top(f->Command2(0));
    f->Combo1(0)->setCurrentIndex(1);
    EXPECT_FALSE(f->Frame7->isVisibleTo(f));
    EXPECT_EQ(twips::top(f->Command2(0)), buttons);
    EXPECT_EQ(f->changedFlag(), -1);
    f->Combo1(0)->setCurrentIndex(0);
    EXPECT_TRUE(f->Frame7->isVisibleTo(f));
}

TEST_F(ConditionsForm, ANewPlateModelIsSavedLineForLineAndReadBackIntoTheForm)
{
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    // Enter moves from box to box, and from the sixth header item on to the first list, as checked
    // after the loop.
    for (int i = 0; i < 6; ++i) {
        typeInto(f->Text1(i), QString("H%1").arg(i + 1));
        pressEnter(f->Text1(i));
    }
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1(0));
    fillPlate(f);
    f->List1->item(1)->setSelected(true);
    EXPECT_TRUE(f->Frame5->isEnabled());  // SS400 has remnants
    const std::pair<int, const char*> numbers[] = {{0, "5"}, {1, "2.5"}, {2, "100"}, {3, "50"}, {4, "3"}};
    for (const auto& [box, text] : numbers) {
        typeInto(f->Text2(box), QString::fromLatin1(text));
        pressEnter(f->Text2(box));
    }
    // Numbers are right-aligned to ten characters when the box is left: nine blanks and the 5.
    EXPECT_EQ(f->Text2(0)->text(), "         5");
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    drain();

    EXPECT_TRUE(boxes.shown.empty());
    // The file starts with the version, the six header items, the cutting kind and the stock kind.
    // Twenty lines for stock sizes follow: the two selected here and eighteen blank ones from the
    // loop below.
    QByteArray expected = "VER5\r\nH1\r\nH2\r\nH3\r\nH4\r\nH5\r\nH6\r\n 0 \r\n" + sjis("SS400[鉄板]\r\n")
        + sjis("鉄板[1219*2438]\r\n鉄板[1524*3048]\r\n");
    for (int i = 3; i <= 20; ++i)
        expected += "\r\n";
    // Two numbers on a line stand in zones of 14 columns, each with a leading blank for the sign.
    // " 5 " is padded to 14 columns and the sign blank of 2.5 follows, which makes 13 blanks after
    // the 5; the three digits of 100 leave 11.
    expected += " 5" + QByteArray(13, ' ') + "2.5 \r\n";
    expected += sjis("自由\r\n");
    expected += " 100" + QByteArray(11, ' ') + "50 \r\n";
    // The last value is the 3 typed into Text2(4); the last but one is the remnant choice, still
    // off.
    expected += " 1 \r\n 1 \r\n 0 \r\n\r\n 0 \r\n 3 \r\n";
    EXPECT_EQ(readFile(work("KANRIv3.DAT")), expected);
    // The CSV choice and path are kept for the project, outside the model's own files.
    EXPECT_EQ(readFile(project() + "CSVInf.txt"), " 0 \r\n\r\n");
    EXPECT_EQ(appState().DataChanged, -1);
    EXPECT_EQ(log, QStringList({"frmInp3"}));
    EXPECT_EQ(forms::find("frmInp2"), nullptr);

    // Back again: the form shows what was saved, unchanged.
    f = openConditions();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f->Text1(i)->text(), QString("H%1").arg(i + 1));
    EXPECT_EQ(f->Combo1(1)->currentText(), u("SS400[鉄板]"));
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_TRUE(f->List1->item(0)->isSelected());
    EXPECT_TRUE(f->List1->item(1)->isSelected());
    EXPECT_EQ(f->Text2(0)->text(), "         5");
    EXPECT_EQ(f->Text2(1)->text(), "       2.5");
    EXPECT_EQ(f->Text2(2)->text(), "       100");
    EXPECT_EQ(f->Text2(3)->text(), "        50");
    // Unlike the other number boxes, this one shows its value without padding.
    EXPECT_EQ(f->Text2(4)->text(), "3");
    EXPECT_EQ(f->Combo2->currentText(), u("自由"));
    EXPECT_TRUE(f->Option1(0)->isChecked());
    EXPECT_TRUE(f->Option2(0)->isChecked());
    EXPECT_EQ(f->changedFlag(), 0);
}

TEST_F(ConditionsForm, ValidationMessagesAreTitledByTheCaptionAndFocusTheControl)
{
    writeFile(home.file("list.csv"), "x");
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* text;
        QWidget* focus;
    };
    // The cases build on one another: each change cures the fault before it and leaves the next
    // one standing. Their order is thus the order in which the form checks its entries, and they
    // cannot be run singly or rearranged.
    const Case cases[] = {
        {"no cutting kind", [&] { f->Combo1(0)->setCurrentIndex(-1); }, "板取種類が未入力です", f->Combo1(0)},
        {"no stock kind", [&] { f->Combo1(0)->setCurrentIndex(0); }, "定板種類が未入力です", f->Combo1(1)},
        {"no size", [&] { f->Combo1(1)->setCurrentIndex(0); }, "定板指定が未入力です", f->List1},
        {"empty path", [&] { f->List1->item(0)->setSelected(true); f->Option1(1)->setChecked(true); },
         "ﾌｧｲﾙ名またはドライブ名が不正です。", f->Text3},
        {"no such file", [&] { f->Text3->setText(home.file("none.csv")); }, "ＣＳＶファイルが存在しません", f->Text3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Focus is put somewhere else first, so that finding it in the faulty control proves the
        // check moved it there.
        f->Text1(0)->setFocus();
        boxes.shown.clear();
        QTest::mouseClick(f->Command2(0), Qt::LeftButton);
        drain();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, u(c.text));
        EXPECT_EQ(boxes.shown[0].title, f->windowTitle());
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
        EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(forms::find("frmInp2"), f);
    }
    EXPECT_FALSE(QFileInfo::exists(work("KANRIv3.DAT")));
    EXPECT_TRUE(log.isEmpty());

    // With the file there, the entries are complete.
    f->Text3->setText(home.file("list.csv"));
    boxes.shown.clear();
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log, QStringList({"frmInp3"}));
}

TEST_F(ConditionsForm, NumberBoxesTakeDigitsAndPointsAndMoveOnWithEnter)
{
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text2(1)->text(), "         0");  // cleared conditions, right-aligned

    // Passing through a padded box trims and re-aligns it: that counts as a change.
    f->Text2(1)->setFocus(Qt::TabFocusReason);
    drain();
    EXPECT_EQ(f->Text2(1)->text(), "0");
    EXPECT_EQ(f->Text2(1)->selectedText(), "0");
    EXPECT_EQ(f->changedFlag(), -1);

    // The old 0 is selected and gets replaced. Of the nine characters typed, the letters, signs
    // and blank are dropped, which leaves 1.5; a negative number or an exponent cannot be typed.
    QTest::keyClicks(f->Text2(1), "1a-eE+ .5");
    EXPECT_EQ(f->Text2(1)->text(), "1.5");
    // Pasting would get round the filter of typed characters, so both of its key combinations have
    // to be without effect.
    QGuiApplication::clipboard()->setText("99");
    QTest::keyClick(f->Text2(1), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f->Text2(1), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f->Text2(1)->text(), "1.5");
    // Editing keys still reach the box.
    QTest::keyClick(f->Text2(1), Qt::Key_Backspace);
    EXPECT_EQ(f->Text2(1)->text(), "1.");

    pressEnter(f->Text2(1));
    EXPECT_EQ(QApplication::focusWidget(), f->Combo2);
    // The text is aligned as it stands: the trailing point is kept and eight blanks bring it to
    // ten characters.
    EXPECT_EQ(f->Text2(1)->text(), "        1.");

    // Longer than ten characters: the last ten stay.
    typeInto(f->Text2(2), "123456789012");
    pressEnter(f->Text2(2));
    EXPECT_EQ(f->Text2(2)->text(), "3456789012");
    EXPECT_EQ(QApplication::focusWidget(), f->Text2(3));

    // Enter in the lists moves on too; disabled remnant controls are passed over.
    f->Combo1(0)->setFocus();
    pressEnter(f->Combo1(0));
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1(1));
    pressEnter(f->Combo1(1));
    EXPECT_EQ(QApplication::focusWidget(), f->List1);
}

// Tab and Shift+Tab walk the whole tab order, through the number boxes too (their filter of
// typed characters never sees the key); the disabled remnant controls are passed over.
TEST_F(ConditionsForm, TabAndShiftTabWalkTheTabOrderThroughTheNumberBoxes)
{
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    // Of the two Option1 buttons just the checked one is listed, because Tab enters an exclusive
    // group of radio buttons at its checked member.
    const QList<QWidget*> order = {
        f->Text1(0), f->Text1(1), f->Text1(2), f->Text1(3), f->Text1(4), f->Text1(5), f->Combo1(0), f->Combo1(1),
        f->List1, f->Text2(0), f->Text2(1), f->Combo2, f->Text2(2), f->Text2(3), f->Option1(0), f->Text3,
        f->Command3, f->Command2(0), f->Command2(1), f->AllSet, f->AllClear,
    };
    f->Text1(0)->setFocus(Qt::TabFocusReason);
    drain();
    QList<QWidget*> forward;
    // As many steps as there are stops, so the last one has to come back to the start; a widget
    // visited twice or left out would shift the list.
    for (qsizetype i = 0; i < order.size(); ++i) {
        testsupport::pressKey(Qt::Key_Tab);
        forward << QApplication::focusWidget();
    }
    EXPECT_EQ(forward, order.mid(1) + order.mid(0, 1));   // round to the first box again
    QList<QWidget*> backward;
    for (qsizetype i = 0; i < order.size(); ++i) {
        testsupport::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        backward << QApplication::focusWidget();
    }
    QList<QWidget*> reversed(order.rbegin(), order.rend());
    EXPECT_EQ(backward, reversed);
    // Leaving a number box by Tab aligns it, as leaving it any other way does.
    EXPECT_EQ(f->Text2(2)->text(), "         0");
}

TEST_F(ConditionsForm, BackWithIncompleteEntriesAsksAndTheCloseBoxFollowsTheAnswer)
{
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    typeInto(f->Text1(0), "typed");

    // One answer serves for two boxes: No to the question means staying to save, and saving then
    // finds that the stock kind is missing and reports it in a second box.
    boxes.answer(msgbox::IdNo);
    QTest::mouseClick(f->Command2(1), Qt::LeftButton);
    drain();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, u(cf::LeaveUnsavedQuestion));
    EXPECT_EQ(boxes.shown[0].title, u("ＶＯＫＴ For Windows"));
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(boxes.shown[1].text, u("定板種類が未入力です"));
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1(1));
    EXPECT_EQ(forms::find("frmInp2"), f);

    // The close box presses 前画面: No keeps the window.
    boxes.answer(msgbox::IdNo);
    // close() takes the same path as the button, so the question comes up again, and a refused
    // close must leave the form loaded and visible.
    f->close();
    drain();
    EXPECT_EQ(forms::find("frmInp2"), f);
    EXPECT_TRUE(f->isVisible());

    // Yes leaves without saving and without touching DataChanged.
    boxes.answer(msgbox::IdYes);
    f->close();
    drain();
    EXPECT_EQ(forms::find("frmInp2"), nullptr);
    EXPECT_EQ(log, QStringList({"frmInp1"}));
    EXPECT_FALSE(QFileInfo::exists(work("KANRIv3.DAT")));
    EXPECT_EQ(appState().DataChanged, 0);
}

TEST_F(ConditionsForm, BackWithCompleteEntriesSavesWithoutReadingTheList)
{
    writeFile(home.file("list.csv"), sjis("部品番号,総数,材質,板厚,幅,長さ\r\n1,1,SS400,9,10,20\r\n"));
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    fillPlate(f);
    f->Option1(1)->setChecked(true);
    f->Text3->setText(home.file("list.csv"));
    QTest::mouseClick(f->Command2(1), Qt::LeftButton);
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log, QStringList({"frmInp1"}));
    EXPECT_EQ(appState().DataChanged, -1);
    CuttingConditions c;
    ReadWriteCuttingConditions(0, c);
    EXPECT_EQ(c.StockKind, u("SS400[鉄板]"));
    EXPECT_EQ(c.CsvReadChoice, 1);
    EXPECT_EQ(readFile(project() + "CSVInf.txt"), " 1 \r\n" + home.file("list.csv").toUtf8() + "\r\n");
    // The choice to read the list is stored, but the reading itself belongs to the next button:
    // going back makes no cut list.
    EXPECT_FALSE(QFileInfo::exists(work("KIRIxITAv3.DAT")));
}

TEST_F(ConditionsForm, NextReadsTheMemberListAskingFirstWhenAListExists)
{
    const QString csv = home.file("list.csv");
    writeFile(csv, sjis("部品番号,総数,材質,板厚,幅,長さ\r\n7,2,SS400,9,100,200\r\n"));
    writeFile(project() + "CSVInf.txt", " 1 \r\n" + csv.toUtf8() + "\r\n");
    CutPieceRecord old;
    old.setMark("OLD");
    // Pieces are numbered from 1, so the list begins with an empty record at index 0 and the count
    // is 1 for two records.
    const QByteArray oldList = cutlistfile::encode(1, {CutPieceRecord{}, old});
    writeFile(work("KIRIxITAv3.DAT"), oldList);

    // Gives the mark of the single piece in the saved list, or the count when there is not exactly
    // one, so that a failing comparison says what was found.
    auto listMark = [&] {
        int16_t n = 0;
        std::vector<CutPieceRecord> r;
        ReadWriteCutList(0, n, r);
        return n == 1 ? r[1].mark().trimmed() : QString("%1 pieces").arg(n);
    };
    struct Case {
        const char* what;
        int32_t answer;  // 0: no question expected
        const char* mark;
    };
    // The order matters: No leaves OLD in place, which gives the second case a list to replace.
    // Yes then brings in part 7 from the CSV file.
    const Case cases[] = {
        {"list exists, No", msgbox::IdNo, "OLD"},
        {"list exists, Yes", msgbox::IdYes, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmInp2* f = openConditions();
        ASSERT_NE(f, nullptr);
        // A model with a list starts with 読み込まない whatever the project says.
        EXPECT_TRUE(f->Option1(0)->isChecked());
        EXPECT_EQ(f->Text3->text(), csv);
        fillPlate(f);
        // Reading has to be switched on by hand, since the form opened with it off on account of
        // the existing list.
        f->Option1(1)->setChecked(true);
        boxes.shown.clear();
        boxes.answer(c.answer);
        QTest::mouseClick(f->Command2(0), Qt::LeftButton);
        drain();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, u(cf::ReplaceListQuestion));
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
        EXPECT_EQ(listMark(), c.mark);
        EXPECT_EQ(log.last(), "frmInp3");
    }

    // Without a list there is no question; the progress panel is hidden again once the list
    // has been read (looked at as the next editor opens: 次画面 then unloads the form).
    QFile::remove(work("KIRIxITAv3.DAT"));
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    // With no cut list in the model, the choice stored for the project applies again.
    EXPECT_TRUE(f->Option1(1)->isChecked());
    boxes.shown.clear();
    // Becomes null when the form is destroyed, so the factory below can ask whether it still
    // exists, and the test can check afterwards that it has gone.
    QPointer<frmInp2> form(f);
    // Stays empty if the factory never found the form alive, which keeps "not looked at" apart
    // from "hidden".
    std::optional<bool> panelShown;
    forms::unload("frmInp3");   // the editor opened above: loaded afresh below
    registerStandIn("frmInp3", [this, &form, &panelShown] {
        if (form)
            panelShown = form->StatusBar->isVisible();
        return new Probe("frmInp3", &log);
    });
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(listMark(), "7");
    EXPECT_EQ(form, nullptr);
    ASSERT_TRUE(panelShown.has_value());
    EXPECT_FALSE(*panelShown);
}

TEST_F(ConditionsForm, BarModelsGoOnToTheirEditorAndFramesIgnoreTheHiddenCsvChoice)
{
    const QString csv = home.file("list.csv");
    writeFile(csv, sjis("部品番号,総数,材質,板厚,幅,長さ\r\n7,2,SS400,,25,1500\r\n"));
    writeFile(project() + "CSVInf.txt", " 1 \r\n" + csv.toUtf8() + "\r\n");
    appState().ModelKind = 1;
    struct Case {
        int cuttingKind;
        const char* next;
        bool read;
    };
    // The window-frame case goes first because it must leave no cut list behind; the bar case then
    // reads one. In the other order the file would already be there for the frame case.
    const Case cases[] = {{1, "frmInp5", false}, {0, "frmInp4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        frmInp2* f = openConditions();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Option1(1)->isChecked());
        f->Combo1(0)->setCurrentIndex(c.cuttingKind);
        // Works for bars as well: it takes the first kind and its first size, here SS400[丸棒] and
        // 丸棒[5500].
        fillPlate(f);
        QTest::mouseClick(f->Command2(0), Qt::LeftButton);
        drain();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(log.last(), c.next);
        EXPECT_EQ(QFileInfo::exists(work("KIRIxITAv3.DAT")), c.read);
        CuttingConditions saved;
        ReadWriteCuttingConditions(0, saved);
        EXPECT_EQ(saved.CuttingKind, c.cuttingKind);
        EXPECT_EQ(saved.Direction, u("固定"));
        // The second exclusion box is hidden for bars, and its value is saved as zero.
        EXPECT_EQ(saved.ExclusionY, 0.0f);
        EXPECT_EQ(saved.CsvReadChoice, 1);  // kept while hidden
    }
}

TEST_F(ConditionsForm, RemnantUseFollowsTheStockKind)
{
    CuttingConditions c;
    c.StockKind = u("SUS304[鉄板]");
    // Saved conditions that ask for remnants of a kind that has none: on loading, the form must
    // fall back to not using them.
    c.RemnantUse = 1;
    c.RemnantTrim = 2.5f;
    ReadWriteCuttingConditions(1, c);
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Option2(0)->isChecked());  // SUS304 has no remnants
    EXPECT_FALSE(f->Frame5->isEnabled());
    EXPECT_TRUE(f->Label5->isVisibleTo(f));
    EXPECT_EQ(f->Text2(4)->text(), "2.5");

    f->Combo1(1)->setCurrentIndex(0);  // SS400 has
    EXPECT_TRUE(f->Frame5->isEnabled());
    EXPECT_FALSE(f->Label5->isVisibleTo(f));
    // No size has been selected in List1 at this point, which would stop the save if remnants were
    // not chosen.
    f->Option2(1)->setChecked(true);
    // Remnants to be used: no stock size needed.
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    ReadWriteCuttingConditions(0, c);
    EXPECT_EQ(c.RemnantUse, 1);
    EXPECT_EQ(c.StockSizes[1], "");

    c.StockKind = u("SS400[鉄板]");
    ReadWriteCuttingConditions(1, c);
    f = openConditions();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Option2(1)->isChecked());
    // Moving from SS400 to SUS304 while remnants are in use switches the choice back off, since
    // its controls are then disabled.
    f->Combo1(1)->setCurrentIndex(1);
    EXPECT_TRUE(f->Option2(0)->isChecked());
}

TEST_F(ConditionsForm, BrowseTakesOnlyAnExistingFile)
{
    writeFile(home.file("list.csv"), "x");
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    std::optional<QString> answer;
    filedialogs::Request asked;
    // The handler is installed once and reads answer by reference, so each case sets its reply
    // just before the click. An empty optional stands for a cancelled dialog.
    filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request& r) {
        asked = r;
        return answer;
    });
    struct Case {
        std::optional<QString> chosen;
        QString text;
        bool read;
    };
    // A cancelled dialog and a missing file leave both path and choice as they were; an existing
    // file sets the path and also switches reading on.
    const Case cases[] = {
        {std::nullopt, "", false},
        {home.file("none.csv"), "", false},
        {home.file("list.csv"), home.file("list.csv"), true},
    };
    for (const Case& c : cases) {
        answer = c.chosen;
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        EXPECT_EQ(f->Text3->text(), c.text);
        EXPECT_EQ(f->Option1(1)->isChecked(), c.read);
    }
    EXPECT_TRUE(asked.filter.startsWith(u("CSVﾌｧｲﾙ|")));
    EXPECT_EQ(f->changedFlag(), -1);
}

TEST_F(ConditionsForm, AFailedSaveIsReportedAndTheFormStays)
{
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    fillPlate(f);
    {
        // The limit covers the click alone. The conditions file is longer than 20 bytes, so
        // writing it fails partway.
        FileSizeLimit limit(20);
        QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    }
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(u("作業管理データを保存できませんでした。")));
    EXPECT_EQ(forms::find("frmInp2"), f);
    // Neither the next screen nor the changed mark may appear when nothing was saved.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(appState().DataChanged, 0);
}

// A header item or CSV path CP932 cannot hold is refused at 次画面 with the focus in its box;
// KANRIv3.DAT is not written.
TEST_F(ConditionsForm, TextCp932CannotHoldIsRefusedInItsBox)
{
    frmInp2* f = openConditions();
    ASSERT_NE(f, nullptr);
    fillPlate(f);
    // The middle character is a minus sign that merely looks like the ASCII hyphen used further
    // down, so the message has to show which character is meant.
    f->Text1(1)->setText(QString::fromUtf8("A−1"));
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, f->Label1(1)->text().trimmed() + u("に使用できない文字「−」が含まれています！！！"));
    EXPECT_EQ(boxes.shown[0].title, f->windowTitle());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1(1));
    EXPECT_FALSE(QFileInfo::exists(work("KANRIv3.DAT")));

    f->Text1(1)->setText("A-1");
    // The path is checked although the form is set not to read a list, since it is stored with the
    // project either way.
    f->Text3->setText(home.path() + u("/jürgen.csv"));
    boxes.shown.clear();
    QTest::mouseClick(f->Command2(0), Qt::LeftButton);
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u("ＣＳＶファイル名に使用できない文字「ü」が含まれています！！！"));
    EXPECT_EQ(QApplication::focusWidget(), f->Text3);
    EXPECT_FALSE(QFileInfo::exists(work("KANRIv3.DAT")));
    EXPECT_TRUE(log.isEmpty());
}

// ---- frmInpItem ----

// The item-names editor, on the same program folder.
class ItemEditor : public ConditionsForm {
protected:
    QString param() const { return appState().TableFolder + "PARAM1.TBL"; }
    // Builds the names file as the editor writes it: one name to a line, in CP932, in double
    // quotes, ended by CRLF.
    static QByteArray namesFile(const std::vector<const char*>& names)
    {
        QByteArray bytes;
        for (const char* n : names)
            bytes += "\"" + sjis(n) + "\"\r\n";
        return bytes;
    }
};

TEST_F(ItemEditor, TheBuiltInNamesAreSavedInSeventyTwoBytes)
{
    frmInpItem* f = open<frmInpItem>("frmInpItem");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u("項目設定"));
    // The boxes are numbered from 1 to 6 here. No PARAM1.TBL exists yet, so the built-in names
    // appear.
    EXPECT_EQ(f->Text1(1)->text(), u("作 業 名"));
    EXPECT_EQ(f->Text1(6)->text(), u("作 成 者"));
    EXPECT_FALSE(f->Label1(0)->isVisibleTo(f));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    drain();
    const QByteArray saved = readFile(param());
    // Each built-in name takes 8 bytes in CP932: four wide characters, or three with two blanks
    // between them. Quotes and CRLF add 4, and six lines of 12 make 72.
    EXPECT_EQ(saved.size(), 72);
    EXPECT_EQ(saved, namesFile({"作 業 名", "受 注 先", "作業番号", "注文番号", "手配番号", "作 成 者"}));
    EXPECT_EQ(forms::find("frmInpItem"), nullptr);
}

TEST_F(ItemEditor, AFailedSaveIsReportedAndTheEditorStays)
{
    const QByteArray old = namesFile({"A", "B", "C", "D", "E", "F"});
    writeFile(param(), old);
    frmInpItem* f = open<frmInpItem>("frmInpItem");
    ASSERT_NE(f, nullptr);
    // Forty characters on one line are already more than the 20 bytes allowed below.
    f->Text1(1)->setText(QString(40, QChar('N')));
    {
        FileSizeLimit limit(20);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
    }
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(u("項目名ファイルを書き込めませんでした。")));
    EXPECT_EQ(forms::find("frmInpItem"), f);
    // The old table must come through a failed write whole, not cut short.
    EXPECT_EQ(readFile(param()), old);
}

TEST_F(ItemEditor, ANameCp932CannotHoldIsRefusedInItsBox)
{
    const QByteArray old = namesFile({"A", "B", "C", "D", "E", "F"});
    writeFile(param(), old);
    frmInpItem* f = open<frmInpItem>("frmInpItem");
    ASSERT_NE(f, nullptr);
    f->Text1(3)->setText(u("番号¢"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box is named by its number and its built-in name, although the table loaded here calls
    // the third item C.
    EXPECT_EQ(boxes.shown[0].text, u("項目３（作業番号）に使用できない文字「¢」が含まれています！！！"));
    EXPECT_EQ(QApplication::focusWidget(), f->Text1(3));
    EXPECT_EQ(forms::find("frmInpItem"), f);
    EXPECT_EQ(readFile(param()), old);
}

TEST_F(ItemEditor, CancelAsksOnlyAfterAChange)
{
    const QByteArray old = namesFile({"A", "B", "C", "D", "E", "F"});
    writeFile(param(), old);
    struct Case {
        const char* what;
        std::function<void(frmInpItem*)> edit;
        int32_t answer;  // 0: no question
        bool saved;
    };
    // A change is judged by the text and not by the key: Delete, a paste and the defaults button
    // all count, while keys that leave the text alone do not.
    const Case cases[] = {
        {"unchanged", [](frmInpItem*) {}, 0, false},
        {"defaults, No", [](frmInpItem* f) { QTest::mouseClick(f->Command3, Qt::LeftButton); }, msgbox::IdNo, false},
        {"Delete key", [](frmInpItem* f) {
             f->Text1(2)->setFocus();
             f->Text1(2)->setCursorPosition(0);
             QTest::keyClick(f->Text1(2), Qt::Key_Delete);
         }, msgbox::IdNo, false},
        {"pasted", [](frmInpItem* f) {
             QGuiApplication::clipboard()->setText("X");
             f->Text1(3)->setFocus();
             f->Text1(3)->paste();
         }, msgbox::IdNo, false},
        // Keys that change no text mark nothing.
        {"ESC and Tab", [](frmInpItem* f) {
             f->Text1(2)->setFocus();
             QTest::keyClick(f->Text1(2), Qt::Key_Escape);
             QTest::keyClick(f->Text1(2), Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }, 0, false},
        {"Backspace at the start", [](frmInpItem* f) {
             f->Text1(4)->setFocus();
             drain();
             // Placed after drain(), when the handling of the new focus is over. With text still
             // selected, Backspace would delete it and the case would test something else.
             f->Text1(4)->setCursorPosition(0);
             QTest::keyClick(f->Text1(4), Qt::Key_Backspace);
         }, 0, false},
        {"typed, Yes", [](frmInpItem* f) { typeInto(f->Text1(1), "Z"); }, msgbox::IdYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is reset for each case. The one case that saves comes last, and the check
        // after the loop reads what it left.
        writeFile(param(), old);
        frmInpItem* f = open<frmInpItem>("frmInpItem");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Text1(1)->text(), "A");
        c.edit(f);
        boxes.shown.clear();
        if (c.answer)
            boxes.answer(c.answer);
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        drain();
        ASSERT_EQ(boxes.shown.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes.shown[0].text, u("データは変更されています。保存しますか。"));
            EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
            EXPECT_EQ(boxes.shown[0].title, u("ＶＯＫＴ For Windows"));
        }
        EXPECT_EQ(forms::find("frmInpItem"), nullptr);
        EXPECT_EQ(readFile(param()) != old, c.saved);
    }
    EXPECT_EQ(readFile(param()), namesFile({"Z", "B", "C", "D", "E", "F"}));
}

TEST_F(ItemEditor, LoadingANamesFileReplacesTheTableAtOnce)
{
    const QByteArray old = namesFile({"A", "B", "C", "D", "E", "F"});
    writeFile(param(), old);
    const QByteArray other = namesFile({"1", "2", "3", "4", "5", "6"});
    writeFile(home.file("other.TBL"), other);
    frmInpItem* f = open<frmInpItem>("frmInpItem");
    ASSERT_NE(f, nullptr);
    QString chosen;
    filedialogs::Request asked;
    filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request& r) {
        asked = r;
        return std::optional<QString>(chosen);
    });

    // The table itself, chosen again: it stays whole.
    chosen = " " + param() + " ";
    f->mniFile(1)->trigger();
    EXPECT_EQ(asked.title, u("項目名ファイルを指定してください"));
    EXPECT_EQ(readFile(param()), old);
    EXPECT_EQ(f->Text1(1)->text(), "A");
    EXPECT_TRUE(boxes.shown.empty());

    chosen = home.file("other.TBL");
    f->mniFile(1)->trigger();
    // The table on disk is replaced without pressing the save button.
    EXPECT_EQ(readFile(param()), other);
    EXPECT_EQ(f->Text1(6)->text(), "6");
    // The loaded names still count as a change to the form, though the table already holds them.
    EXPECT_EQ(f->changedFlag(), -1);

    // A file that cannot be read is reported; the table stays.
    chosen = home.file("none.TBL");
    f->mniFile(1)->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(readFile(param()), other);
}

TEST_F(ItemEditor, SaveAsWritesTrimmedNamesAndAsksBeforeOverwriting)
{
    frmInpItem* f = open<frmInpItem>("frmInpItem");
    ASSERT_NE(f, nullptr);
    // A plain blank and a wide one in front and a blank behind are trimmed on saving; blanks
    // inside a name, as in 受 注 先, stay.
    f->Text1(1)->setText(u(" 　作業 "));
    const QString target = home.file("names.TBL");
    filedialogs::Request asked;
    // Starts as Open, so that finding Save afterwards shows the handler was called with that kind.
    filedialogs::Kind kind = filedialogs::Kind::Open;
    filedialogs::setHandler([&](filedialogs::Kind k, const filedialogs::Request& r) {
        kind = k;
        asked = r;
        return std::optional<QString>(target);
    });
    const QByteArray expected = namesFile({"作業", "受 注 先", "作業番号", "注文番号", "手配番号", "作 成 者"});

    f->mniFile(2)->trigger();
    EXPECT_EQ(kind, filedialogs::Kind::Save);
    EXPECT_EQ(asked.title, u("別名で保存"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(readFile(target), expected);
    // Saving under another name leaves the program's own table alone; here it is not even created.
    EXPECT_FALSE(QFileInfo::exists(param()));

    // With the target now present, a question comes first: No must leave its bytes untouched, and
    // Yes writes the same names as before.
    writeFile(target, "keep");
    boxes.answer(msgbox::IdNo);
    f->mniFile(2)->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(readFile(target), "keep");
    boxes.answer(msgbox::IdYes);
    f->mniFile(2)->trigger();
    EXPECT_EQ(readFile(target), expected);
}

TEST_F(ItemEditor, EnterMovesToTheNextBox)
{
    frmInpItem* f = open<frmInpItem>("frmInpItem");
    ASSERT_NE(f, nullptr);
    f->Text1(1)->setFocus();
    for (int i = 1; i < 6; ++i) {
        pressEnter(f->Text1(i));
        EXPECT_EQ(QApplication::focusWidget(), f->Text1(i + 1));
    }
    // The last box has no successor: Enter keeps the focus there, and none of these key presses
    // marks the names as changed.
    pressEnter(f->Text1(6));
    EXPECT_EQ(QApplication::focusWidget(), f->Text1(6));
    EXPECT_EQ(f->changedFlag(), 0);
}

}  // namespace
