// The remnant registration editor driven as the user drives it, from the model menu and back,
// and the road from a registration to the remaining-remnants list of a run.
#include <QFile>
#include <QFileInfo>

#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "flex_grid.h"
#include "frm_inp_def3.h"
#include "frm_menu.h"
#include "frm_zan_res.h"
#include "layout_file.h"
#include "model_title_file.h"
#include "optimiser_forms.h"
#include "result_param_file.h"
#include "table_form_fixture.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

using tablefixture::drain;
using tablefixture::filesIn;

class RemnantEditor : public tablefixture::TableForms {
protected:
    // The editor as the model menu's 残材の登録 opens it.
    frmInpDef3* openFromMenu()
    {
        auto* menu = open<frmMenu>("frmMenu");
        if (!menu)
            return nullptr;
        EXPECT_TRUE(menu->Command1(3)->isVisible());
        menu->Command1(3)->click();
        drain();
        EXPECT_EQ(forms::find("frmMenu"), nullptr);
        auto* f = dynamic_cast<frmInpDef3*>(forms::find("frmInpDef3"));
        if (f && f->isLoaded()) {
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            drain();
        }
        return dynamic_cast<frmInpDef3*>(forms::find("frmInpDef3"));
    }
    static QStringList comboItems(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // The model menu is there again and the editor gone.
    static void expectBackAtTheMenu()
    {
        EXPECT_EQ(forms::find("frmInpDef3"), nullptr);
        forms::Form* menu = forms::find("frmMenu");
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
    }
};

TEST_F(RemnantEditor, ARegisteredRemnantIsStoredAndTheMenuShownAgain)
{
    QFile::remove(remnantFile());
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    EXPECT_EQ(g->TextMatrix(1, 1), "");   // no file: an empty grid, without a message
    EXPECT_TRUE(boxes.shown.empty());

    // Typed as the user types it: the code, the grade and the size picked by their digits.
    goTo(f, 1, 1);
    type("R-01");
    press(Qt::Key_Return);
    EXPECT_EQ(g->Col(), 2);
    type("1");
    EXPECT_TRUE(f->isShown(f->InputCombo));
    EXPECT_EQ(f->InputCombo->currentText(), "SS400");
    g->SetFocus();   // leaving the combo commits it
    goTo(f, 1, 3);
    EXPECT_EQ(comboItems(f->InputCombo), QStringList({"9", "25"}));   // the sizes of the grade typed
    type("1");
    g->SetFocus();
    goTo(f, 1, 4);
    type("1000");
    press(Qt::Key_Return);
    type("500");
    press(Qt::Key_Return);
    type("2.x");   // the count takes digits only
    press(Qt::Key_Return);
    EXPECT_EQ(rowOf(f, 1), QStringList({"R-01", "SS400", "9", "1000", "500", "2"}));
    EXPECT_EQ(f->GridChanged, -1);

    f->Command1->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
    EXPECT_EQ(readFile(remnantFile()), sjis("R-01,SS400,9,1000,500,2,\r\n"));
    expectBackAtTheMenu();
}

TEST_F(RemnantEditor, OpensWithTheRegistrationsAndTheNote)
{
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    EXPECT_EQ(f->windowTitle(), "残材の登録");
    EXPECT_EQ(g->Cols(), 7);
    EXPECT_EQ(g->Rows(), 1001);
    const QStringList headers{"NO", "　　登録コード", "  　材質名", "  断面サイズ", "Ｘ寸法 (mm)  ", "Ｙ寸法 (mm)  ",
                              "枚数（本数）  "};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
    EXPECT_EQ(g->ColWidth(2), g->ColWidth(1));
    EXPECT_EQ(g->ColAlignment(3), 1);
    EXPECT_EQ(g->ColAlignment(6), 7);
    EXPECT_EQ(g->RowHeight(0), twips::height(f->InpBox));
    EXPECT_EQ(rowOf(f, 1), QStringList({"Z1", "SS400", "9", "500", "400", "1"}));
    EXPECT_EQ(rowOf(f, 2), QStringList({"Z2", "SS400", "25", "3000", "", "2"}));
    EXPECT_EQ(f->Label1->text(), "※棒取りの場合の寸法は、X寸法(mm)のみ入力してください。");
    EXPECT_EQ(f->Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(twips::left(f->Label1), 250);
    EXPECT_EQ(twips::top(f->Label1), twips::top(f->Command1));
    EXPECT_EQ(f->mniFile(2)->text(), "別名保存(&A)");
    EXPECT_EQ(f->GridChanged, 0);
    EXPECT_EQ(f->Choices.GradeList, QStringList({"SS400"}));

    // The grade cell offers the grades; an unknown grade offers no size, and a digit there
    // opens the combo empty.
    goTo(f, 1, 2);
    EXPECT_EQ(comboItems(f->InputCombo), QStringList({"SS400"}));
    setRow(f, 5, {"R", "SUS304"});
    goTo(f, 5, 3);
    EXPECT_TRUE(comboItems(f->InputCombo).isEmpty());
    type("1");
    EXPECT_TRUE(f->isShown(f->InputCombo));
    EXPECT_EQ(f->InputCombo->currentText(), "");
}

TEST_F(RemnantEditor, AtItsMinimumSizeTheButtonsStayAboveTheNote)
{
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->setWidthTwips(1000);
    f->setHeightTwips(1000);
    drain();
    // The note is longer than the room left of the buttons: it reaches under them, and a click
    // on a button must still reach the button.
    ASSERT_TRUE(f->Label1->geometry().intersects(f->Command1->geometry()));
    for (QPushButton* button : {f->Command1, f->Command2}) {
        QWidget* hit = f->client()->childAt(button->geometry().center());
        EXPECT_TRUE(hit == button || button->isAncestorOf(hit)) << button->text().toStdString();
    }
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    drain();
    expectBackAtTheMenu();
}

TEST_F(RemnantEditor, AGradeOfManyStockTypeRowsOffersAllTheirSizes)
{
    QByteArray types;
    for (int i = 1; i <= 150; ++i)
        types += "SS400,鋼板,①板," + QByteArray::number(i) + ",,,\r\n";
    writeFile(tableFile("DEF1.TBL"), sjis(types.constData()));
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    goTo(f, 1, 3);
    ASSERT_EQ(f->InputCombo->count(), 150);
    EXPECT_EQ(f->InputCombo->itemText(149), "150");
}

TEST_F(RemnantEditor, ACheckThatFailsStopsTheStoreOnItsCell)
{
    const StoreCase cases[] = {
        // A plate remnant: its grade has a ①板 row of that size, so Y is needed.
        {3, {"R-01", "SS400", "9", "1000", "", "2"}, 5,
         "板材　の場合、Ｘ寸法と、Ｙ寸法は必ず０より大きい数値を入力してください。"},
        {3, {"R-02", "SS400", "25", "", "", "2"}, 4, "棒材　の場合、Ｘ寸法は必ず０より大きい数値を入力してください。"},
        {3, {"R-02", "SS400", "25", "3000", "", "0"}, 6, "枚数（本数）は必ず０より大きい数値を入力してください。"},
        {3, {"R-02", "ss400", "25", "3000", "", "1"}, 2, "材質名は、選択肢の中から選んでください。"},
        {3, {"R-02", "", "25", "3000", "", "1"}, 2, "材質名は必ず入力してください。"},
        {4, {"", "", "", "", "", "1"}, 1, "登録コードは必ず入力してください。"},
        {3, {"R\"2", "SS400", "25", "3000", "", "1"}, 0, nullptr},   // a quote inside is kept
        {3, {"\"R2", "SS400", "25", "3000", "", "1"}, 1, "登録コードに使用できない文字が含まれています。"},
    };
    for (const StoreCase& c : cases) {
        frmInpDef3* f = openFromMenu();
        ASSERT_NE(f, nullptr);
        boxes.shown.clear();
        setRow(f, c.row, c.cells);
        f->Command1->click();
        drain();
        if (!c.message) {
            EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
            expectBackAtTheMenu();
            writeFile(remnantFile(), sjis(tablefixture::Remnants));
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(
            expectStoreRefused(f, c.row, c.col, c.message, remnantFile(), sjis(tablefixture::Remnants)));
        f->unload();
        drain();
    }
}

TEST_F(RemnantEditor, EveryWayOutShowsTheMenu)
{
    // キャンセル without a change: no question.
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->Command2->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    expectBackAtTheMenu();

    // The close box after an open from the File menu asks; No leaves without writing.
    f = openFromMenu();
    ASSERT_NE(f, nullptr);
    const QString other = home.file("other.DAT");
    writeFile(other, sjis("Z1,SS400,9,500,400,1,\r\n"));
    dialogAnswer = other;
    f->mniFile(1)->trigger();
    EXPECT_EQ(f->GridChanged, -1);
    boxes.answer(msgbox::IdNo);
    f->close();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "データは変更されています。保存しますか。");
    expectBackAtTheMenu();
    EXPECT_EQ(readFile(remnantFile()), sjis(tablefixture::Remnants));

    // The close box, Yes, an invalid row: the message, and the editor stays.
    f = openFromMenu();
    ASSERT_NE(f, nullptr);
    setRow(f, 3, {"R-03", "SS400", "9", "100", "", "1"});
    f->GridChanged = -1;
    boxes.shown.clear();
    boxes.answer(msgbox::IdYes);
    f->close();
    drain();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "板材　の場合、Ｘ寸法と、Ｙ寸法は必ず０より大きい数値を入力してください。");
    EXPECT_EQ(forms::find("frmInpDef3"), f);
    EXPECT_EQ(forms::find("frmMenu"), nullptr);
}

TEST_F(RemnantEditor, WithoutAProjectItRefusesAndWritesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"no project", [] { appState().ProjectName.clear(); }},
        {"its folder gone", [this] { QDir(projectFolder()).removeRecursively(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.setUp();
        const QStringList before = filesIn(home.path());
        forms::show("frmInpDef3");
        drain();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "物件が選択されていないため、残材を登録できません。");
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
        expectBackAtTheMenu();
        EXPECT_EQ(filesIn(home.path()), before);
        EXPECT_FALSE(QFileInfo::exists(appState().DataPath + "Zanzaiv3.DAT"));
        forms::unload("frmMenu");
        drain();
    }
}

TEST_F(RemnantEditor, AnUnreadableRegistrationIsReportedAndKept)
{
    QFile::remove(remnantFile());
    ASSERT_TRUE(QDir().mkpath(remnantFile() + "/kept"));   // a folder in the file's place
    auto* menu = open<frmMenu>("frmMenu");
    ASSERT_NE(menu, nullptr);
    menu->Command1(3)->click();
    drain();
    EXPECT_EQ(forms::find("frmInpDef3"), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("残材登録ファイル（Zanzaiv3.DAT）を読み込めませんでした。\r\n"))
        << lastBox().toStdString();
    expectBackAtTheMenu();
    EXPECT_TRUE(QFileInfo(remnantFile() + "/kept").isDir());
}

TEST_F(RemnantEditor, AFailedWriteIsReportedAndTheEditorStaysWithItsGrid)
{
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    setRow(f, 3, {"R-03", "SS400", "25", "1500", "", "1"});
    QFile::remove(remnantFile());
    ASSERT_TRUE(QDir().mkpath(remnantFile()));   // the file cannot be replaced
    f->Command1->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("残材登録ファイル（Zanzaiv3.DAT）を保存できませんでした。\r\n"))
        << lastBox().toStdString();
    EXPECT_EQ(forms::find("frmInpDef3"), f);
    EXPECT_EQ(forms::find("frmMenu"), nullptr);
    EXPECT_EQ(rowOf(f, 3), QStringList({"R-03", "SS400", "25", "1500", "", "1"}));
}

TEST_F(RemnantEditor, WithoutStockTypesItSaysSoAndRefusesEveryGrade)
{
    QFile::remove(tableFile("DEF1.TBL"));
    QFile::remove(tableFile("DEF1ORG.TBL"));
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("定板種別定義（DEF1.TBL）を読み込めませんでした。\r\n"));
    EXPECT_EQ(rowOf(f, 1), QStringList({"Z1", "SS400", "9", "500", "400", "1"}));
    f->Command1->click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "材質名は、選択肢の中から選んでください。");
    EXPECT_EQ(readFile(remnantFile()), sjis(tablefixture::Remnants));
}

// ---- the road: register, run, see what is left ------------------------------------------

class RemnantRoad : public RemnantEditor {
protected:
    void SetUp() override
    {
        RemnantEditor::SetUp();
        registerOptimiserForms();
        ApplicationState& s = appState();
        s.ModelName = "M.MDL";
        QDir().mkpath(modelFolder());
        ReadWriteIni(1);
        // One stock type: the run opens one standard section per row of the grade.
        writeFile(s.TableFolder + "DEF1.TBL", sjis("SS400,鋼板,①板,9,,70.65,\r\n"));
    }
    QString modelFolder() const { return projectFolder() + "M.MDL/"; }

    // A plate model of 9 mm SS400 with remnant use on, prepared in WORK/: A fits the remnant,
    // B only the standard sheet.
    void prepareModel()
    {
        QString title = "T", company = "C";
        int16_t kind = 0;
        ReadWriteTitleFile(1, kind, title, company);
        CuttingConditions c;
        c.StockKind = "SS400[鋼板]";
        c.StockSizes[1] = "SS400[1219*2438]";
        c.Direction = "固定";
        c.RemnantUse = 1;
        ReadWriteCuttingConditions(1, c);
        std::vector<CutPieceRecord> cut(1);
        for (const auto& [mark, x, y] : {std::tuple{"A", 900.f, 400.f}, std::tuple{"B", 1200.f, 2400.f}}) {
            CutPieceRecord r;
            r.setMark(mark);
            r.setSectionSizeText("9");
            r.Shape = 1;
            r.X = x;
            r.Y = y;
            r.Count = 1;
            r.RowNumber = int16_t(cut.size());
            cut.push_back(r);
        }
        int16_t n = int16_t(cut.size() - 1);
        ReadWriteCutList(1, n, cut);
    }
};

TEST_F(RemnantRoad, ARegisteredRemnantIsCutFirstAndListedWithItsNewCount)
{
    QFile::remove(remnantFile());
    prepareModel();

    // Registered from the model menu.
    frmInpDef3* f = openFromMenu();
    ASSERT_NE(f, nullptr);
    goTo(f, 1, 1);
    type("R-01");
    press(Qt::Key_Return);
    type("1");   // SS400
    f->Grid->SetFocus();
    goTo(f, 1, 3);
    type("1");   // 9
    f->Grid->SetFocus();
    goTo(f, 1, 4);
    for (const char* value : {"1000", "500", "2"}) {
        type(value);
        press(Qt::Key_Return);
    }
    f->Command1->click();
    drain();
    ASSERT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
    ASSERT_EQ(readFile(remnantFile()), sjis("R-01,SS400,9,1000,500,2,\r\n"));
    expectBackAtTheMenu();

    // The run, through its window.
    boxes.answer(msgbox::IdOk);
    forms::show("frmAna2", forms::ShowMode::Modal);
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "計算終了");

    // Section 1 is the remnant section, offering R-01 with its 2 sheets; its layout cuts A
    // from it. Section 2 cuts B from the standard sheet.
    int16_t n = 0, k = 0;
    std::vector<CuttingSection> sections;
    std::vector<int16_t> remaining;
    ReadWriteResultParams(0, n, sections, k, remaining);
    ASSERT_EQ(n, 2);
    ASSERT_EQ(sections[1].entryCount(), 1);
    EXPECT_EQ(sections[1].entry(1), (StockEntry{1000, 500, 2, "R-01[1000*500]"}));
    EXPECT_EQ(sections[2].entry(1).Label, "SS400[1219*2438]");
    LayoutFile layout;
    ASSERT_TRUE(layout.read(modelFolder(), 1));
    ASSERT_EQ(layout.records.size(), 1u);
    EXPECT_EQ(layout.records[0].RemnantPass, 1);
    EXPECT_EQ(layout.records[0].StockIndex, 1);

    // 残材の残り一覧: one of the two sheets is left; the registration itself is unchanged.
    forms::show("frmZanRes");
    drain();
    auto* list = dynamic_cast<frmZanRes*>(forms::find("frmZanRes"));
    ASSERT_NE(list, nullptr);
    list->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(list));
    drain();
    QStringList row;
    for (int c = 1; c <= 6; ++c)
        row << list->Grid->TextMatrix(1, c);
    EXPECT_EQ(row, QStringList({"R-01", "SS400", "9", "1000", "500", "1"}));
    EXPECT_EQ(list->Grid->TextMatrix(2, 1), "");
    EXPECT_EQ(readFile(remnantFile()), sjis("R-01,SS400,9,1000,500,2,\r\n"));
}

}  // namespace
