// The program as start-up puts it together (registerProgramParts, as main() calls it):
//  - every form name the code opens or looks up by name is registered, and the caption the
//    guard box would name it by is the form's own; the run window's drivers, the model screen's
//    model creation and the preview's printouts are all installed;
//  - every print kind a screen hands to the preview builds a document from a small fixture
//    through the real screens, and a kind with nothing to print says so;
//  - with a VOKT.INI the program cannot write, the screens, the result report, the run and the
//    save work on the model the user chose, never on the one the file still names.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

#include "app_state.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "form.h"
#include "flex_grid.h"
#include "form_helpers.h"
#include "frm_ana1.h"
#include "frm_ana2.h"
#include "frm_ana3.h"
#include "frm_inp1.h"
#include "frm_inp2.h"
#include "frm_inp3.h"
#include "frm_inp4.h"
#include "frm_inp5.h"
#include "frm_menu.h"
#include "frm_start.h"
#include "frm_zan_res.h"
#include "gui_fixture.h"
#include "gui_support.h"
#include "message_box.h"
#include "model_files.h"
#include "model_menu_support.h"
#include "model_title_file.h"
#include "preview_build.h"
#include "print_document.h"
#include "print_output.h"
#include "program_parts.h"
#include "select_project.h"
#include "set_data_path.h"
#include "set_job_name.h"
#include "settings_file.h"
#include "table_editor_form.h"
#include "test_support.h"
#include "work_folder.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::drain;

// ---- the form names in the sources --------------------------------------------------------

// The calls that open a form by name or look one up: the runtime's own and the screens' helpers
// that hand a name on to openForm.
const char* const kNameCalls = R"re((?:openForm|forms::show|forms::load|forms::find|forms::unload|leaveFor))re";

struct SourceScan {
    QSet<QString> names;     // every form name found
    QStringList unreadable;  // calls whose names the scan cannot tell ("file: argument")
};

// Reads the sources of the program (app/): the literal names at the calls, and for a call with
// a variable, the names the variable is set to in that file. A variable that is the name
// parameter of openForm or leaveFor itself hands on what their callers pass, which the scan
// reads at those calls. The preview looks up the grid of its printout's source form by a name
// the printouts give; those forms are opened by the print tests below.
SourceScan scanSources()
{
    SourceScan scan;
    const QString root = QStringLiteral(VOKT_SOURCE_DIR "/app");
    const QRegularExpression literalCall(QString::fromLatin1(kNameCalls) + R"re(\(\s*(?:QStringLiteral\()?"([^"]+)")re");
    const QRegularExpression anyCall(QString::fromLatin1(kNameCalls) + R"re(\(\s*([^)\n]*))re");
    const QRegularExpression literal(R"lit("(\w+)")lit");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = QFileInfo(path).fileName();
        const QString text = QString::fromUtf8(testsupport::readFile(path));
        for (auto m = literalCall.globalMatch(text); m.hasNext();)
            scan.names.insert(m.next().captured(1));
        for (auto m = anyCall.globalMatch(text); m.hasNext();) {
            const QString argument = m.next().captured(1).trimmed();
            if (argument.startsWith(QLatin1String("QStringLiteral(\"")) || argument.startsWith(QLatin1Char('"'))
                || argument.startsWith(QLatin1String("const ")))
                continue;   // a literal (read above) or a declaration
            QString variable = argument;
            variable.remove(QStringLiteral("QString::fromLatin1("));
            variable = variable.section(QRegularExpression(R"([^\w])"), 0, 0);
            const QRegularExpression parameterOfOpener(R"(\b(?:openForm|leaveFor)\(const QString& )" + variable + R"(\b)");
            if (parameterOfOpener.match(text).hasMatch())
                continue;
            if (file == QLatin1String("frm_ana3.cpp") && variable == QLatin1String("formName"))
                continue;
            const QRegularExpression definition(R"(\b)" + variable + R"(\s*(?:\[\s*\])?\s*=(?!=)([^;]*);)");
            const auto def = definition.match(text);
            int found = 0;
            if (def.hasMatch()) {
                for (auto l = literal.globalMatch(def.captured(1)); l.hasNext(); ++found)
                    scan.names.insert(l.next().captured(1));
            }
            if (found == 0)
                scan.unreadable << file + QStringLiteral(": ") + argument;
        }
    }
    return scan;
}

// The parts of the program put together once for every test of this file, with the message
// boxes answered and recorded, no printer installed, and a program folder of its own.
class Program : public testsupport::GuiFixture<> {
protected:
    static void SetUpTestSuite() { registerProgramParts(); }

    void SetUp() override
    {
        GuiFixture::SetUp();
        printoutput::setPrinterSource({[] { return QStringList(); }, [] { return QString(); },
                                       [](const QString&) { return QList<int>(); }});
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        printoutput::setPrinterSource({});
    }
};

TEST_F(Program, EveryFormTheCodeOpensByNameIsRegisteredAndCaptionedAsItShows)
{
    const SourceScan scan = scanSources();
    EXPECT_TRUE(scan.unreadable.isEmpty()) << "calls whose form names the scan cannot read:\n"
                                           << scan.unreadable.join('\n').toStdString();
    // The names handed over through a variable are among them: the next list editor of the
    // conditions form, the table menu's editors, the model list.
    for (const char* name : {"frmInp3", "frmInp4", "frmInp5", "frmInpItem", "frmInpDef1", "frmInpDef2", "SelectProject",
                             "frmStart", "frmAna3", "frmPrinterSet", "frmReadMarloCSV", "frmReadOBXXLS"})
        EXPECT_TRUE(scan.names.contains(QString::fromLatin1(name))) << name;

    QStringList names = scan.names.values();
    names.sort();
    for (const QString& name : names) {
        std::unique_ptr<forms::Form> form(forms::create(name));
        if (!form) {
            ADD_FAILURE() << name.toStdString() << " is not registered at start-up";
            continue;
        }
        EXPECT_FALSE(screenCaption(name).isEmpty()) << name.toStdString();
        EXPECT_EQ(form->windowTitle(), screenCaption(name)) << name.toStdString();
    }
}

TEST_F(Program, EveryProcessAScreenIsHandedIsInstalled)
{
    EXPECT_TRUE(frmAna2::hasRunDrivers());
    EXPECT_TRUE(frmInp1::hasModelCreator());
    const PreviewPrintouts& p = previewPrintouts();
    EXPECT_TRUE(p.PrintPlateResult && p.PrintBarResult);
    EXPECT_TRUE(p.PrintStockTypeTable && p.PrintPlateSizeTable && p.PrintRemnantRegistry && p.PrintRemnantStockList);
    EXPECT_TRUE(p.PreviewPlateInput && p.PreviewBarInput && p.PreviewFrameInput);
    EXPECT_TRUE(p.PrintModelInput);

    // The paper check asks the printer: one that takes only A4 refuses A3.
    printoutput::setPrinterSource({[] { return QStringList{"A4だけ"}; }, [] { return QStringLiteral("A4だけ"); },
                                   [](const QString&) { return QList<int>{PrintDocument::PaperA4}; }});
    PrintDocument doc;
    doc.setDevice(QStringLiteral("A4だけ"));
    doc.setPaperSize(PrintDocument::PaperA3);
    EXPECT_EQ(doc.Error(), PrintDocument::ErrorPaperSize);
    EXPECT_EQ(doc.PaperSize(), PrintDocument::PaperA4);
}

// ---- every print kind ----------------------------------------------------------------------

// What the preview built when a screen printed.
struct Printed {
    bool built = false;
    int16_t previewKind = -1;
    int pages = 0;
    QStringList texts;   // every text of every page, in order
    QString caption;
    QString jobName;     // the name its print jobs carry

    bool shows(const QString& t) const { return texts.contains(t); }
};

// A program folder with the stock tables, project P.ITA with its remnants, and three models
// made with the program's own writers: a plate model, a bar model and a window-frame model.
class PrintKinds : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        ApplicationState& s = appState();
        testsupport::writeFile(s.TableFolder + "DEF1.TBL",
                               testsupport::sjis("SS400,鋼板,①板,9,,70.65,\r\nSTK400,鋼管,③パイプ,3.2,60.5,4.52,\r\n"));
        testsupport::writeFile(s.TableFolder + "DEF2.TBL", testsupport::sjis("SS400,1219,2438,\r\n"));
        home.useProject(QStringLiteral("P.ITA"));
        testsupport::writeFile(project() + "Zanzaiv3.DAT",
                               testsupport::sjis("Z1,SS400,9,800,600,2,\r\nZ2,STK400,3.2*60.5,3000,,1,\r\n"));

        makeModel(QStringLiteral("板.MDL"), 0, 0, QStringLiteral("SS400[鋼板]"), QStringLiteral("SS400[1219*2438]"),
                  {piece("PL-1", "9", 1, 600, 400, 3), piece("PL-2", "9", 2, 300, 0, 2)});
        makeModel(QStringLiteral("棒.MDL"), 1, 0, QStringLiteral("STK400[鋼管]"), QStringLiteral("鋼管[6000]"),
                  {piece("BR-1", "3.2*60.5", 0, 2000, 0, 4)});
        makeModel(QStringLiteral("枠.MDL"), 1, 1, QStringLiteral("STK400[鋼管]"), QStringLiteral("鋼管[6000]"), {},
                  {piece("FR-1", "3.2*60.5", 0, 1200, 900, 2)});
    }

    QString project() const { return home.path() + "/DATA/P.ITA/"; }

    static CutPieceRecord piece(const char* mark, const char* section, int16_t shape, float x, float y, int16_t count)
    {
        CutPieceRecord r;
        r.setMark(QString::fromUtf8(mark));
        r.setSectionSizeText(QString::fromUtf8(section));
        r.Shape = shape;
        r.X = x;
        r.Y = y;
        r.Count = count;
        return r;
    }

    // A model folder written through WORK/ (emptied again): title, conditions and the lists.
    void makeModel(const QString& name, int16_t kind, int16_t cuttingKind, const QString& stockKind,
                   const QString& stockSize, std::vector<CutPieceRecord> pieces, std::vector<CutPieceRecord> frames = {})
    {
        ApplicationState& s = appState();
        DeleteTree(s.WorkFolder, false);
        QString title = QStringLiteral("試験"), company = QStringLiteral("試験会社");
        ReadWriteTitleFile(1, kind, title, company);
        CuttingConditions c;
        c.HeaderItems = {"", "工事名", "受注先", "W-1", "P-1", "H-1", "作成者"};
        c.CuttingKind = cuttingKind;
        c.StockKind = stockKind;
        c.StockSizes[1] = stockSize;
        c.StockTrim = 5;
        c.PieceMargin = 2;
        c.Direction = QStringLiteral("自由");
        ReadWriteCuttingConditions(1, c);
        for (auto* list : {&pieces, &frames}) {
            if (list->empty())
                continue;
            for (size_t i = 0; i < list->size(); ++i)
                (*list)[i].RowNumber = int16_t(i + 1);
            list->insert(list->begin(), CutPieceRecord{});
            int16_t count = int16_t(list->size() - 1);
            ReadWriteCutList(1, count, *list,
                             list == &frames ? std::optional<QString>(QStringLiteral("WAKU")) : std::nullopt);
        }
        QDir().mkpath(project() + name);
        ASSERT_TRUE(modelfiles::copyFiles(s.WorkFolder, project() + name));
        DeleteTree(s.WorkFolder, false);
    }

    // The model becomes the current one, as the model list leaves it (VOKT.INI included).
    void choose(const QString& model)
    {
        appState().ModelName = model;
        ReadWriteIni(1);
    }

    // Runs `press` (a print command of a screen) and notes the document the preview built; the
    // preview is left with 戻る. A modal preview is seen from inside its own modal loop.
    Printed print(const std::function<void()>& press)
    {
        Printed seen;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* preview = dynamic_cast<frmAna3*>(forms::find(QStringLiteral("frmAna3")));
            if (!preview || !preview->isVisible() || preview->Tag == QLatin1String("Init"))
                return;
            watch.stop();
            seen.built = true;
            seen.previewKind = preview->PreviewKind;
            seen.caption = preview->windowTitle();
            const PrintDocument& doc = preview->document();
            seen.pages = doc.PageCount();
            seen.jobName = doc.DocName();
            for (int p = 1; p <= doc.PageCount(); ++p)
                for (const PrintDocument::Op& op : doc.page(p).ops)
                    if (op.kind == PrintDocument::Op::Text)
                        seen.texts << op.text;
            preview->Cancel->click();
        });
        watch.start();
        press();
        // A modeless preview builds on its first activation, after the opener has returned.
        for (int i = 0; i < 20 && watch.isActive(); ++i)
            drain();
        watch.stop();
        drain();
        return seen;
    }

    template <class F>
    F* shown(const char* name)
    {
        forms::show(QString::fromUtf8(name));
        drain();
        return dynamic_cast<F*>(forms::find(QString::fromUtf8(name)));
    }
};

// A plate and a bar model are run from the model menu, then their results screen prints the
// result report (print kind 0) and all their input (20), and the remaining remnants list (30).
TEST_F(PrintKinds, ResultReportsInputAndRemnantsOfARunModel)
{
    struct Case {
        const char* model;
        int16_t reportKind;
        const char* reportPage;   // a text of the report's list pages
        const char* inputTitle;
        const char* mark;
        const char* remnant;      // the remnant of the grade the remaining list shows
    };
    const Case cases[] = {
        {"板.MDL", 2, "板取り結果リスト", "板取り入力データ", "PL-1", "Z1"},
        {"棒.MDL", 3, "棒取り結果リスト", "棒取り入力データ", "BR-1", "Z2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        choose(QString::fromUtf8(c.model));
        boxes.shown.clear();

        // 解析実行 on the model menu, then 解析実行 on the model screen: the run window runs the
        // model and the model menu comes back.
        auto* screen = testsupport::modelScreenFromMenu(1);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->Command2(0)->isEnabled());
        screen->Command2(0)->click();
        drain();
        EXPECT_EQ(boxTexts(), QStringList{"計算終了"});
        ASSERT_NE(forms::find(QStringLiteral("frmMenu")), nullptr);

        // 結果確認: the screen in results mode.
        screen = testsupport::modelScreenFromMenu(2);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->Command2(0)->isEnabled());

        const Printed input = print([&] { screen->cmdPrn->click(); });
        EXPECT_TRUE(input.built);
        EXPECT_EQ(input.previewKind, 20);
        EXPECT_GE(input.pages, 2);   // the conditions page, then the cut list
        EXPECT_TRUE(input.shows(QString::fromUtf8(c.inputTitle)));
        EXPECT_TRUE(input.shows(QString::fromUtf8(c.mark)));
        const QString owner = QStringLiteral(" P.ITA/") + QString::fromUtf8(c.model);
        EXPECT_EQ(input.jobName, QStringLiteral("VOKT - ") + QString::fromUtf8(c.inputTitle) + owner);

        auto* remnants = shown<frmZanRes>("frmZanRes");
        ASSERT_NE(remnants, nullptr);
        const Printed list = print([&] { remnants->mnuPrint->trigger(); });
        EXPECT_TRUE(list.built);
        EXPECT_EQ(list.previewKind, 30);
        EXPECT_EQ(list.pages, 1);
        EXPECT_TRUE(list.shows(QStringLiteral("残材の残り一覧表")));
        EXPECT_TRUE(list.shows(QString::fromUtf8(c.remnant)));
        EXPECT_EQ(list.jobName, QStringLiteral("VOKT - 残材の残り一覧表") + owner);
        remnants->Command1->click();
        drain();

        const Printed report = print([&] { screen->Command2(0)->click(); });
        EXPECT_TRUE(report.built);
        EXPECT_EQ(report.previewKind, c.reportKind);
        EXPECT_GE(report.pages, 3);   // the cover, the list page, a layout page
        EXPECT_TRUE(report.shows(QString::fromUtf8(c.reportPage)));
        EXPECT_EQ(report.jobName, QStringLiteral("VOKT - ") + QString::fromUtf8(c.reportPage) + owner);
        EXPECT_EQ(boxTexts(), QStringList{"計算終了"});
        forms::endProgram(0);
        drain();
    }
}

// A model whose stock kind's grade has no stock type cuts nothing. Run alone from the model
// menu it says so, naming the stock kind, instead of "計算終了", and has no result to show; the
// batch runs the other models and names it at the end.
TEST_F(PrintKinds, AModelThatCutsNothingSaysWhyAloneAndIsNamedAtTheEndOfTheBatch)
{
    makeModel(QStringLiteral("無.MDL"), 1, 0, QStringLiteral("アルミ[A101-SC]"), QStringLiteral("A101-SC[6000]"),
              {piece("1：上枠", "*", 0, 1200, 0, 2)});
    choose(QStringLiteral("無.MDL"));
    auto* screen = testsupport::modelScreenFromMenu(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Command2(0)->isEnabled());
    screen->Command2(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "定板種類「アルミ[A101-SC]」の部材を１つも切断できなかったため、計算結果はありません。\n"
                                   "定板種別定義に、材質名「アルミ」の材料がありません。");
    EXPECT_EQ(boxes.shown[0].title, "棒取り実行失敗");
    EXPECT_FALSE(QFileInfo::exists(project() + "無.MDL/METDxPRM.OUT"));

    // 結果確認 has nothing to show.
    ASSERT_NE(forms::find(QStringLiteral("frmMenu")), nullptr);
    screen = testsupport::modelScreenFromMenu(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Command2(0)->isEnabled());
    EXPECT_TRUE(screen->Label3->isVisible());
    screen->Command2(1)->click();
    drain();

    // 全モデル一括解析: the plate and bar models get their results, this one is named (the
    // window-frame model has no bar list and takes no part).
    boxes.shown.clear();
    ASSERT_NE(forms::find(QStringLiteral("frmMenu")), nullptr);
    screen = testsupport::modelScreenFromMenu(1);
    ASSERT_NE(screen, nullptr);
    boxes.answer(msgbox::IdOk);
    screen->CmndCSV->click();
    drain();
    EXPECT_EQ(boxTexts(), (QStringList{"物件内全モデルを解析します。よろしいですか？",
                                       "次のモデルは解析を完了できなかったため、結果がありません。\r\n無"}));
    for (const char* ran : {"板.MDL", "棒.MDL"})
        EXPECT_TRUE(QFileInfo::exists(project() + QString::fromUtf8(ran) + "/METDxPRM.OUT")) << ran;
    EXPECT_FALSE(QFileInfo::exists(project() + "無.MDL/METDxPRM.OUT"));
    forms::endProgram(0);
    drain();
}

// The table editors print their grid (10, 11, 12), the list editors theirs (13, 14, 15).
TEST_F(PrintKinds, EveryEditorPrintsItsGrid)
{
    choose(QStringLiteral("板.MDL"));
    struct Case {
        const char* form;
        const char* model;       // the model loaded into WORK/ for a list editor
        int16_t modelKind;
        int16_t screenMode;      // as the menu that opens the editor sets it
        int16_t kind;
        const char* title;       // the printout's title
        const char* cell;        // a text of the fixture's first row
    };
    const Case cases[] = {
        {"frmInpDef1", nullptr, 0, 2, 10, "定板種別定義", "70.65"},
        {"frmInpDef2", nullptr, 0, 3, 11, "定板サイズ定義", "2438"},
        {"frmInpDef3", nullptr, 0, 4, 12, "残材登録データ", "Z1"},
        {"frmInp3", "板.MDL", 0, 1, 13, "板取り入力データ", "PL-1"},
        {"frmInp4", "棒.MDL", 1, 1, 14, "棒取り入力データ", "BR-1"},
        {"frmInp5", "枠.MDL", 1, 1, 15, "窓枠取り入力データ", "FR-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        boxes.shown.clear();
        ApplicationState& s = appState();
        if (c.model) {
            choose(QString::fromUtf8(c.model));
            ASSERT_TRUE(LoadModelIntoWork());
        }
        s.ModelKind = c.modelKind;
        s.ScreenMode = c.screenMode;
        auto* editor = shown<GridEditorForm>(c.form);
        ASSERT_NE(editor, nullptr);

        std::function<void()> press;
        if (auto* table = dynamic_cast<TableEditorForm*>(editor))
            press = [table] { table->mniFile(3)->trigger(); };
        else if (auto* plate = dynamic_cast<frmInp3*>(editor))
            press = [plate] { plate->cmdPrn->click(); };
        else if (auto* bar = dynamic_cast<frmInp4*>(editor))
            press = [bar] { bar->cmdPrn->click(); };
        else if (auto* frame = dynamic_cast<frmInp5*>(editor))
            press = [frame] { frame->cmdPrn->click(); };
        ASSERT_TRUE(press);

        const Printed filled = print(press);
        EXPECT_TRUE(filled.built);
        EXPECT_EQ(filled.previewKind, c.kind);
        EXPECT_EQ(filled.pages, 1);
        EXPECT_TRUE(filled.shows(QString::fromUtf8(c.title)));
        EXPECT_TRUE(filled.shows(QString::fromUtf8(c.cell))) << filled.texts.join('|').toStdString();
        EXPECT_TRUE(filled.shows(QStringLiteral("   1")));   // the first row's number
        EXPECT_TRUE(filled.jobName.startsWith(QStringLiteral("VOKT - ") + QString::fromUtf8(c.title)))
            << filled.jobName.toStdString();

        // An empty grid still prints the page with the title and the header: the list shows
        // that it is empty rather than leaving a blank preview.
        editor->Grid->setTextMatrix(1, 1, QString());
        const Printed empty = print(press);
        EXPECT_TRUE(empty.built);
        EXPECT_EQ(empty.pages, 1);
        EXPECT_TRUE(empty.shows(QString::fromUtf8(c.title)));
        EXPECT_FALSE(empty.shows(QStringLiteral("   1")));
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();

        forms::endProgram(0);
        drain();
    }
}

// The result report of a model without pieces and the input printout of a model without
// conditions have nothing to print: each says so, and the input preview closes itself.
TEST_F(PrintKinds, AKindWithNothingToPrintSaysSo)
{
    struct Case {
        int16_t printKind;
        int16_t modelKind;
        const char* title;   // the box's title
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "切り板データが入力されていません", "結果の印刷ができません"},
        {0, 1, "切り棒データが入力されていません", "結果の印刷ができません"},
        {20, 0, "ＶＯＫＴ For Windows", "入力データはありません。"},
    };
    makeModel(QStringLiteral("空.MDL"), 0, 0, QStringLiteral("SS400[鋼板]"), QString(), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printKind * 10 + c.modelKind);
        boxes.shown.clear();
        choose(QStringLiteral("空.MDL"));
        DeleteTree(appState().WorkFolder, false);
        if (c.printKind == 0) {
            ASSERT_TRUE(LoadModelIntoWork());
        }
        appState().ModelKind = c.modelKind;
        appState().PrintKind = c.printKind;
        const Printed seen = print([] { forms::show(QStringLiteral("frmAna3")); });
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(seen.pages, 0);
        if (c.printKind == 20) {
            EXPECT_EQ(forms::find(QStringLiteral("frmAna3")), nullptr);
        }
        forms::endProgram(0);
        drain();
    }
}

// ---- a VOKT.INI the program cannot write ----------------------------------------------------

// VOKT.INI read-only (judged by its mode, so it holds for root too) names the bar model 棒.
// The user chooses the bar model 丸 on the model screen: one box names VOKT.INI and says why,
// and from then on every screen, the result report, the run and the save work on 丸; 棒's
// folder stays byte for byte as it was.
class UnwritableIni : public PrintKinds {
protected:
    void SetUp() override
    {
        PrintKinds::SetUp();
        makeModel(QStringLiteral("丸.MDL"), 1, 0, QStringLiteral("STK400[鋼管]"), QStringLiteral("鋼管[6000]"),
                  {piece("RD-1", "3.2*60.5", 0, 1500, 0, 3)});
        choose(QStringLiteral("棒.MDL"));
    }

    QString ini() const { return home.path() + "/VOKT.INI"; }
    void makeIniReadOnly()
    {
        ASSERT_TRUE(QFile::setPermissions(ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    QString readOnlyBox() const
    {
        return settingsfile::writeFailureText(ini() + QStringLiteral(" にアクセスする権限がありません。"));
    }

    // Every file of a model folder with its bytes.
    QMap<QString, QByteArray> files(const QString& model) const
    {
        QMap<QString, QByteArray> out;
        const QString folder = project() + model + "/";
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            out.insert(name, testsupport::readFile(folder + name));
        return out;
    }

    // The model menu's button (0 データ入力, 1 解析実行, 2 結果確認) and the model screen it opens.
    frmInp1* screenFromMenu(int button)
    {
        auto* menu = shown<frmMenu>("frmMenu");
        if (!menu)
            return nullptr;
        menu->Command1(button)->click();
        drain();
        return dynamic_cast<frmInp1*>(forms::find(QStringLiteral("frmInp1")));
    }

    // 解析実行 on the screen in run mode: the run window runs the model shown.
    void runShownModel(frmInp1* screen)
    {
        ASSERT_TRUE(screen->Command2(0)->isEnabled());
        screen->Command2(0)->click();
        drain();
    }

    // モデル名選択 on the screen, then the model in the real model list and ＯＫ.
    void chooseOnScreen(frmInp1* screen, const QString& model)
    {
        testsupport::whenShown<SelectProject>(QStringLiteral("SelectProject"), [model](SelectProject* list) {
            for (int r = 0; r < int(list->rows().size()); ++r)
                if (list->rows()[size_t(r)].folder == model)
                    list->selectRow(r);
            list->Command1(1)->click();
        });
        screen->Command1(0)->click();
        drain();
    }
};

// The bar report's road: 結果確認 of 棒, 丸 chosen, 結果確認 prints 丸's report (its title, its
// name on the cover, its pieces), and the run that follows runs 丸.
TEST_F(UnwritableIni, TheResultReportAndTheRunFollowTheModelChosen)
{
    for (const char* model : {"棒.MDL", "丸.MDL"}) {
        choose(QString::fromUtf8(model));
        frmInp1* screen = screenFromMenu(1);
        ASSERT_NE(screen, nullptr);
        runShownModel(screen);
    }
    ASSERT_EQ(boxTexts(), (QStringList{"計算終了", "計算終了"}));
    forms::endProgram(0);
    drain();
    boxes.shown.clear();
    choose(QStringLiteral("棒.MDL"));
    makeIniReadOnly();
    const QMap<QString, QByteArray> bars = files(QStringLiteral("棒.MDL"));
    const QByteArray iniBytes = testsupport::readFile(ini());

    frmInp1* screen = screenFromMenu(2);
    ASSERT_NE(screen, nullptr);
    chooseOnScreen(screen, QStringLiteral("丸.MDL"));
    EXPECT_EQ(boxTexts(), QStringList{readOnlyBox()});
    EXPECT_EQ(screen->Label2(2)->text(), QStringLiteral("丸"));

    const Printed report = print([&] { screen->Command2(0)->click(); });
    EXPECT_TRUE(report.built);
    EXPECT_TRUE(report.shows(QStringLiteral("モデル名: 丸")));
    EXPECT_FALSE(report.shows(QStringLiteral("モデル名: 棒")));
    EXPECT_TRUE(report.shows(QStringLiteral("RD-1")));
    EXPECT_FALSE(report.shows(QStringLiteral("BR-1")));
    EXPECT_EQ(appState().ModelName, QStringLiteral("丸.MDL"));

    // Back on the menu (its load reads VOKT.INI again): 解析実行 shows and runs 丸.
    screen = screenFromMenu(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Label2(2)->text(), QStringLiteral("丸"));
    runShownModel(screen);
    EXPECT_EQ(boxTexts(), (QStringList{readOnlyBox(), "計算終了"}));
    EXPECT_EQ(files(QStringLiteral("棒.MDL")), bars);
    EXPECT_EQ(testsupport::readFile(ini()), iniBytes);
}

// The data-input road: 丸 chosen, its title edited, 次へ, 前画面 (the screen loads again and
// reads VOKT.INI), メニューへ and はい: 丸 is saved with the new title.
TEST_F(UnwritableIni, TheSaveOfTheDataInputScreenGoesToTheModelChosen)
{
    makeIniReadOnly();
    const QMap<QString, QByteArray> bars = files(QStringLiteral("棒.MDL"));

    frmInp1* screen = screenFromMenu(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Label2(2)->text(), QStringLiteral("棒"));
    chooseOnScreen(screen, QStringLiteral("丸.MDL"));
    EXPECT_EQ(boxTexts(), QStringList{readOnlyBox()});
    screen->Text1(1)->setFocus();
    QTest::keyClick(screen->Text1(1), Qt::Key_End);
    QTest::keyClicks(screen->Text1(1), "X");
    screen->Command2(0)->click();   // 次へ
    drain();
    auto* conditions = dynamic_cast<frmInp2*>(forms::find(QStringLiteral("frmInp2")));
    ASSERT_NE(conditions, nullptr);
    boxes.answer(msgbox::IdYes);   // the fixture's bar sizes are not in the form's list: leave anyway
    conditions->Command2(1)->click();   // 前画面
    drain();
    screen = dynamic_cast<frmInp1*>(forms::find(QStringLiteral("frmInp1")));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Label2(2)->text(), QStringLiteral("丸"));
    EXPECT_EQ(screen->Text1(1)->text(), QStringLiteral("試験X"));

    boxes.answer(msgbox::IdYes);
    screen->Command2(1)->click();   // メニューへ, はい
    drain();
    EXPECT_EQ(boxTexts(), (QStringList{readOnlyBox(), "データに不具合がありますが、保存せずに全画面にもどりますか？",
                                       "入力中のモデルを保存しますか？"}));
    EXPECT_NE(forms::find(QStringLiteral("frmMenu")), nullptr);
    EXPECT_EQ(files(QStringLiteral("棒.MDL")), bars);
    int16_t kind = 0;
    QString title, company;
    DeleteTree(appState().WorkFolder, false);
    ASSERT_TRUE(LoadModelIntoWork());
    ReadWriteTitleFile(0, kind, title, company);
    EXPECT_EQ(title, QStringLiteral("試験X"));
}

// Every other place that stores the data path, project or model says when VOKT.INI cannot
// take it: one box for the action, also where the action writes twice (別名で保存 cancelled in
// the model list: the list writes, then the dialog puts the model shown back).
TEST_F(UnwritableIni, EveryPlaceThatStoresTheCurrentPlaceShowsTheFailureOnce)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"main window, 終了", [this] { shown<frmStart>("frmStart")->Command1(4)->click(); }},
        {"model menu, 戻る", [this] { shown<frmMenu>("frmMenu")->Command1(4)->click(); }},
        {"project list, 次画面", [] { testsupport::showForm<SetJobName>("SetJobName")->Command1(0)->click(); }},
        {"data path tree, ＯＫ", [this] { shown<SetDataPath>("SetDataPath")->Command1(0)->click(); }},
        {"save dialog, 別名で保存 cancelled",
         [this] {
             ASSERT_TRUE(LoadModelIntoWork());
             auto* dialog = shown<frmAna1>("frmAna1");
             testsupport::whenShown<SelectProject>(QStringLiteral("SelectProject"),
                                                   [](SelectProject* list) { list->Command1(0)->click(); });
             dialog->mniFile(2)->trigger();
         }},
    };
    makeIniReadOnly();
    const QByteArray iniBytes = testsupport::readFile(ini());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appState().ProjectName = QStringLiteral("P.ITA");   // 終了 forgets it
        choose(QStringLiteral("棒.MDL"));
        boxes.shown.clear();
        c.act();
        drain();
        ASSERT_EQ(boxTexts(), QStringList{readOnlyBox()});
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
        forms::endProgram(0);
        drain();
    }
    EXPECT_EQ(testsupport::readFile(ini()), iniBytes);
}

}  // namespace
