// The yield workbook import with the real LibreOffice (skipped when it is not installed): a
// workbook generated here (flat ODF -> .xls through soffice) is chosen and imported through the
// form. These runs take seconds each; ctest labels them "libreoffice".
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <optional>

#include "app_state.h"
#include "edition_options.h"
#include "file_dialogs.h"
#include "form.h"
#include "frm_ana3.h"
#include "frm_inp2.h"
#include "frm_read_obx_xls.h"
#include "frm_start.h"
#include "gui_fixture.h"
#include "importer_forms.h"
#include "message_box.h"
#include "model_menu_support.h"
#include "print_document.h"
#include "print_output.h"
#include "program_parts.h"
#include "settings_file.h"
#include "spreadsheet_conversion.h"
#include "start_up.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;

namespace {

using testsupport::drain;

QByteArray cell(const char* text) { return "<table:table-cell office:value-type=\"string\"><text:p>" + QByteArray(text) + "</text:p></table:table-cell>"; }
QByteArray number(double v, bool grouped = false)
{
    return "<table:table-cell office:value-type=\"float\" office:value=\"" + QByteArray::number(v, 'g', 12) + "\""
         + (grouped ? " table:style-name=\"grouped\"" : "") + "/>";
}
QByteArray blank(int n) { return "<table:table-cell table:number-columns-repeated=\"" + QByteArray::number(n) + "\"/>"; }
QByteArray row(const QByteArray& cells) { return "<table:table-row>" + cells + "</table:table-row>"; }
QByteArray table(const char* name, const QByteArray& rows, bool hidden = false)
{
    return "<table:table table:name=\"" + QByteArray(name) + "\" table:style-name=\"" + (hidden ? "hidden" : "shown") + "\">"
         + rows + "</table:table>";
}

// A flat ODF workbook of the sheets given.
QByteArray workbookXml(const QByteArray& sheets)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
        " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
        "<office:automatic-styles>"
        "<number:number-style style:name=\"N3\"><number:number number:decimal-places=\"0\" number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
        "<style:style style:name=\"grouped\" style:family=\"table-cell\" style:data-style-name=\"N3\"/>"
        "<style:style style:name=\"shown\" style:family=\"table\"><style:table-properties table:display=\"true\"/></style:style>"
        "<style:style style:name=\"hidden\" style:family=\"table\"><style:table-properties table:display=\"false\"/></style:style>"
        "</office:automatic-styles><office:body><office:spreadsheet>";
    xml += sheets;
    xml += "</office:spreadsheet></office:body></office:document>\n";
    return xml;
}

// A workbook with a hidden extra sheet, the wood sheet, and the two aluminium sheets named with
// blanks around (in that order, so the stainless sheet comes after the wood sheet); the black
// sheet is hidden too, and counts all the same.
QByteArray workbookXml()
{
    QByteArray xml = table("Hidden", row(blank(1) + cell("物件NO")) + row(blank(1) + cell("9") + blank(9) + number(100) + number(1)), true);
    xml += table("障子集成材製品寸法一覧", row(blank(4) + cell("物件NO")) + row(blank(4) + cell("W1") + blank(4) + number(900) + number(1)));
    xml += table(" ＡＬ歩留表ｽﾃﾝｶﾗｰ） ",
                 row(cell("ＡＬ歩留表")) + row(blank(1) + cell("物件NO") + cell("物件名")) + row(blank(1) + cell("見出し"))
                     + row(blank(1) + cell("1") + cell("山田邸") + blank(8) + number(1234567, true) + number(2) + cell("a,\"b\"")));
    xml += table("  ＡＬ歩留表（ﾌﾞﾗｯｸ）",
                 row(blank(1) + cell("物件ＮＯ")) + row(blank(1) + cell("見出し"))
                     + row(blank(1) + cell("5") + cell("鈴木邸") + blank(8) + number(1500) + number(1)),
                 true);
    return workbookXml(xml);
}

class YieldWorkbookOffice : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        spreadsheet::Office office;
        if (office.open() != spreadsheet::Office::Status::Ready)
            GTEST_SKIP() << "LibreOffice 7.2 or later (soffice) is not installed";
        GuiFixture::SetUp();
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
        appState().ObxOption = 1;
        appState().DataPath = home.path() + "/DATA/";
        testsupport::writeFile(home.path() + "/TABLE/OptionTable1/YIELDPRD.TXT",
                               readFile(QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/OptionTable1/YIELDPRD.TXT")));
        registerShellForms();
        registerImporterForms();
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        qunsetenv("XDG_CACHE_HOME");
    }

    // A generated workbook as an .xls file.
    QString makeWorkbook(const QByteArray& xml = workbookXml(), const QString& name = QStringLiteral("歩留解析表"))
    {
        const QString fods = home.path() + "/src/" + name + ".fods";
        testsupport::writeFile(fods, xml);
        spreadsheet::Office office;
        if (office.open() != spreadsheet::Office::Status::Ready)
            return QString();
        QStringList written;
        QString error;
        EXPECT_TRUE(office.convert(fods, "xls", written, &error)) << error.toStdString();
        if (written.isEmpty())
            return QString();
        const QString xls = home.path() + "/in/" + name + ".xls";
        QDir().mkpath(home.path() + "/in");
        QFile::copy(written.first(), xls);
        return xls;
    }
};

TEST_F(YieldWorkbookOffice, AGeneratedWorkbookIsConvertedAndImportedInTheAluminiumMode)
{
    const QString xls = makeWorkbook();
    ASSERT_FALSE(xls.isEmpty());
    forms::show("frmReadOBXXLS");
    drain();
    auto* f = dynamic_cast<frmReadOBXXLS*>(forms::find("frmReadOBXXLS"));
    ASSERT_NE(f, nullptr);
    filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> { return xls; });

    f->Command1_Click();
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
    EXPECT_EQ(f->Text1->text(), "山田邸");
    // Tmp1.csv is the stainless sheet (after the wood sheet in the workbook): CP932, CR LF,
    // every row as wide as the sheet, the number as shown, the text quoted with its quote doubled.
    const QByteArray tmp1 = readFile(home.path() + "/WORK/Tmp1.csv");
    EXPECT_EQ(tmp1, sjis("ＡＬ歩留表,,,,,,,,,,,,,\r\n"
                         ",物件NO,物件名,,,,,,,,,,,\r\n"
                         ",見出し,,,,,,,,,,,,\r\n"
                         ",1,山田邸,,,,,,,,,\"1,234,567\",2,\"a,\"\"b\"\"\"\r\n"))
        << tmp1.toStdString();
    EXPECT_TRUE(readFile(home.path() + "/WORK/Tmp2.csv").startsWith(sjis(",物件ＮＯ,")));

    f->Text1->setText("山田様");
    f->Command2_Click(0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "取り込みが終了しました");
    const QString project = home.path() + "/DATA/山田様.ITA/";
    EXPECT_EQ(QDir(project).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"A101-BK.MDL", "A101-SC.MDL"}));
    const QByteArray list = readFile(project + "A101-SC.MDL/KIRIxITAv3.DAT");
    ASSERT_EQ(list.size(), 160);
    EXPECT_EQ(list.mid(80, 32), sjis("1：山田邸：上枠").leftJustified(32, ' '));

    drain();
    EXPECT_EQ(forms::find("frmReadOBXXLS"), nullptr);
    // No LibreOffice run on our profile is left.
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        const QByteArray command = readFile("/proc/" + pid + "/cmdline");
        EXPECT_FALSE(command.contains(QFile::encodeName(home.path() + "/cache"))) << pid.toStdString();
    }
}

// ---- the shipped edition, end to end -------------------------------------------------------

// A new user's OBX edition: the program folder as the build leaves it (the shipped tables, no
// DEF1.TBL or DEF2.TBL yet) with ObxOption=1 in OPTIONS.INI, and the whole program put together.
class ShippedEdition : public YieldWorkbookOffice {
protected:
    static void SetUpTestSuite() { registerProgramParts(); }

    void SetUp() override
    {
        YieldWorkbookOffice::SetUp();
        if (IsSkipped())
            return;
        const QString shipped = QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/");
        QDirIterator files(shipped, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            ASSERT_TRUE(testsupport::writeFile(home.path() + "/TABLE/" + file.mid(shipped.size()), readFile(file)));
        }
        ASSERT_TRUE(testsupport::writeFile(home.path() + "/" + editionoptions::FileName, "ObxOption=1\r\n"));
        resetApplicationState();
        appfolders::setUp();
        editionoptions::load();
        printoutput::setPrinterSource({[] { return QStringList(); }, [] { return QString(); },
                                       [](const QString&) { return QList<int>(); }});
    }
    void TearDown() override
    {
        printoutput::setPrinterSource({});
        YieldWorkbookOffice::TearDown();
    }

    template <class F>
    F* find(const char* name)
    {
        return dynamic_cast<F*>(forms::find(QString::fromUtf8(name)));
    }
};

// Workbooks of shipped products are imported from the main window; an aluminium and a wood
// model then open in the conditions form with their stock kind and stock lengths chosen, run
// from the model menu, and the result preview builds its pages.
TEST_F(ShippedEdition, ImportedModelsOfShippedProductsShowTheirStockRunAndPreviewTheirResult)
{
    struct Case {
        QByteArray workbook;
        const char* file;
        const char* project;
        const char* model;
        const char* stockKind;
        QStringList sizes;
    };
    const Case cases[] = {
        {workbookXml(table("ＡＬ歩留表ｽﾃﾝｶﾗｰ）",
                           row(cell("ＡＬ歩留表")) + row(blank(1) + cell("物件NO") + cell("物件名")) + row(blank(1) + cell("見出し"))
                               + row(blank(1) + cell("1") + cell("山田邸") + blank(8) + number(1800) + number(2) + blank(5)
                                     + number(900) + number(4)))),
         "アルミ", "山田邸", "A101-SC", "アルミ[A101-SC]", {"A101-SC[6000]"}},
        {workbookXml(table("障子集成材製品寸法一覧",
                           row(blank(4) + cell("物件NO"))
                               + row(blank(4) + cell("W1") + cell("佐藤邸") + blank(3) + number(1800) + number(2) + blank(4)
                                     + number(900) + number(3)))),
         "集成材", "佐藤邸", "縦框材", "集成材[縦框材]", {"縦框材[3000]", "縦框材[3650]", "縦框材[4000]"}},
    };

    // The main window puts the edition's first-run tables in place.
    forms::show("frmStart");
    drain();
    EXPECT_EQ(readFile(home.path() + "/TABLE/DEF1.TBL"), readFile(QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/OptionTable1/DEF1.TBL")));
    EXPECT_EQ(readFile(home.path() + "/TABLE/DEF2.TBL"), readFile(QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/OptionTable1/DEF2.TBL")));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString xls = makeWorkbook(c.workbook, QString::fromUtf8(c.file));
        ASSERT_FALSE(xls.isEmpty());
        auto* start = find<frmStart>("frmStart");
        ASSERT_NE(start, nullptr);
        start->Command1(1)->click();
        drain();
        auto* import = find<frmReadOBXXLS>("frmReadOBXXLS");
        ASSERT_NE(import, nullptr);
        filedialogs::setHandler([&](filedialogs::Kind, const filedialogs::Request&) -> std::optional<QString> { return xls; });
        import->Command1->click();
        import->Text1->setText(QString::fromUtf8(c.project));
        import->Command2(0)->click();
        drain();
        EXPECT_EQ(boxTexts(), QStringList{"取り込みが終了しました"});
        boxes.shown.clear();
        EXPECT_NE(find<frmStart>("frmStart"), nullptr);
    }
    forms::unload(QStringLiteral("frmStart"));
    drain();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ApplicationState& s = appState();
        s.ProjectName = QString::fromUtf8(c.project) + ".ITA";
        s.ModelName = QString::fromUtf8(c.model) + ".MDL";
        ReadWriteIni(1);

        // データ入力, 次へ: the conditions form shows the stock kind and its lengths chosen.
        auto* screen = testsupport::modelScreenFromMenu(0);
        ASSERT_NE(screen, nullptr);
        screen->Command2(0)->click();
        drain();
        auto* conditions = find<frmInp2>("frmInp2");
        ASSERT_NE(conditions, nullptr);
        EXPECT_EQ(conditions->Combo1(1)->currentText(), QString::fromUtf8(c.stockKind));
        QStringList chosen;
        for (const QListWidgetItem* item : conditions->List1->selectedItems())
            chosen << item->text();
        chosen.sort();
        EXPECT_EQ(chosen, c.sizes);
        // 前画面 passes the check and saves; メニューへ without changes asks nothing.
        conditions->Command2(1)->click();
        drain();
        screen = find<frmInp1>("frmInp1");
        ASSERT_NE(screen, nullptr);
        screen->Command2(1)->click();
        drain();
        EXPECT_TRUE(boxes.shown.empty()) << boxTexts().join('\n').toStdString();

        // 解析実行 from the model menu.
        ASSERT_NE(forms::find(QStringLiteral("frmMenu")), nullptr);
        screen = testsupport::modelScreenFromMenu(1);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->Command2(0)->isEnabled());
        screen->Command2(0)->click();
        drain();
        EXPECT_EQ(boxTexts(), QStringList{"計算終了"});
        boxes.shown.clear();

        // 結果確認: the preview builds the bar report (cover, list, layouts).
        ASSERT_NE(forms::find(QStringLiteral("frmMenu")), nullptr);
        screen = testsupport::modelScreenFromMenu(2);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->Command2(0)->isEnabled());
        screen->Command2(0)->click();
        frmAna3* preview = nullptr;
        for (int i = 0; i < 50 && !(preview && preview->isVisible() && preview->Tag != QLatin1String("Init")); ++i) {
            drain();
            preview = find<frmAna3>("frmAna3");
        }
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->PreviewKind, 3);
        EXPECT_GE(preview->document().PageCount(), 3);
        EXPECT_TRUE(boxes.shown.empty()) << boxTexts().join('\n').toStdString();
        preview->Cancel->click();
        drain();
        forms::endProgram(0);
        drain();
    }
}

}  // namespace
