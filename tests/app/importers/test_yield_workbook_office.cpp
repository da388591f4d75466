// The yield workbook import with the real LibreOffice (skipped when it is not installed): a
// workbook generated here (flat ODF -> .xls through soffice) is chosen and imported through the
// form. These runs take seconds each; ctest labels them "libreoffice".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "app_state.h"
#include "file_dialogs.h"
#include "form.h"
#include "frm_read_obx_xls.h"
#include "importer_forms.h"
#include "message_box.h"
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

// A workbook with a hidden extra sheet, the wood sheet, and the two aluminium sheets named with
// blanks around (in that order, so the stainless sheet comes after the wood sheet); the black
// sheet is hidden too, and counts all the same.
QByteArray workbookXml()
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
    xml += table("Hidden", row(blank(1) + cell("物件NO")) + row(blank(1) + cell("9") + blank(9) + number(100) + number(1)), true);
    xml += table("障子集成材製品寸法一覧", row(blank(4) + cell("物件NO")) + row(blank(4) + cell("W1") + blank(4) + number(900) + number(1)));
    xml += table(" ＡＬ歩留表ｽﾃﾝｶﾗｰ） ",
                 row(cell("ＡＬ歩留表")) + row(blank(1) + cell("物件NO") + cell("物件名")) + row(blank(1) + cell("見出し"))
                     + row(blank(1) + cell("1") + cell("山田邸") + blank(8) + number(1234567, true) + number(2) + cell("a,\"b\"")));
    xml += table("  ＡＬ歩留表（ﾌﾞﾗｯｸ）",
                 row(blank(1) + cell("物件ＮＯ")) + row(blank(1) + cell("見出し"))
                     + row(blank(1) + cell("5") + cell("鈴木邸") + blank(8) + number(1500) + number(1)),
                 true);
    xml += "</office:spreadsheet></office:body></office:document>\n";
    return xml;
}

class YieldWorkbookOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        spreadsheet::Office office;
        if (office.open() != spreadsheet::Office::Status::Ready)
            GTEST_SKIP() << "LibreOffice 7.2 or later (soffice) is not installed";
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
        qputenv("VOKT_HOME", home.path().toUtf8());
        resetApplicationState();
        appfolders::setUp();
        appState().ObxOption = 1;
        appState().DataPath = home.path() + "/DATA/";
        QDir().mkpath(appState().DataPath);
        testsupport::writeFile(home.path() + "/TABLE/OptionTable1/YIELDPRD.TXT",
                               readFile(QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/OptionTable1/YIELDPRD.TXT")));
        registerCoreForms();
        registerImporterForms();
        msgbox::setService(&boxes);
        forms::setEndHandler([](int) {});
    }
    void TearDown() override
    {
        forms::endProgram(0);
        drain();
        forms::setEndHandler(nullptr);
        filedialogs::setHandler(nullptr);
        msgbox::setService(nullptr);
        resetApplicationState();
        qunsetenv("VOKT_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }

    // The generated workbook as an .xls file.
    QString makeWorkbook()
    {
        const QString fods = home.path() + "/src/book.fods";
        testsupport::writeFile(fods, workbookXml());
        spreadsheet::Office office;
        if (office.open() != spreadsheet::Office::Status::Ready)
            return QString();
        QStringList written;
        QString error;
        EXPECT_TRUE(office.convert(fods, "xls", written, &error)) << error.toStdString();
        if (written.isEmpty())
            return QString();
        const QString xls = home.path() + "/in/歩留解析表.xls";
        QDir().mkpath(home.path() + "/in");
        QFile::copy(written.first(), xls);
        return xls;
    }

    testsupport::TempDir home;
    msgbox::ScriptedMessageBoxes boxes;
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

}  // namespace
