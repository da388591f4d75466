/*
 * Checks that text CP932 cannot hold is found, named in a message and kept out of saved files. The
 * first test calls the character check and the message builder directly. The second runs seven
 * writers through one table: each entry puts the same bad text into one item and hands back the
 * writer's error, and a shared loop compares that error and the file's bytes. The entries work on
 * the global application state and the fixture's folder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app_state.h"
#include "cutting_conditions_file.h"
#include "item_names_file.h"
#include "model_title_file.h"
#include "program_folder.h"
#include "settings_file.h"
#include "stock_tables.h"
#include "storable_text.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

TEST(StorableText, NamesWhatCannotBeHeldOnce)
{
    // ü occurs twice in this path but comes back once, and the order of first appearance is kept.
    EXPECT_EQ(storabletext::unheldCharacters(QString::fromUtf8("/home/jürgen/データ/ü〜")),
              QString::fromUtf8("ü〜"));
    // The full-width tilde here is U+FF5E, which CP932 has. The look-alike wave dash refused above
    // is U+301C.
    EXPECT_EQ(storabletext::unheldCharacters(QString::fromUtf8("鋼材～①")), QString());
    // The emoji takes two UTF-16 units in a QString, so the check must report the pair as one
    // character.
    EXPECT_EQ(storabletext::refusal(QString::fromUtf8("タイトル名"), QString::fromUtf8("a−b😀")),
              QString::fromUtf8("タイトル名に使用できない文字「−😀」が含まれています！！！"));
    EXPECT_EQ(storabletext::refusal(QString::fromUtf8("タイトル名"), "plain"), QString());
}

// Every writer of a text file: a text CP932 cannot hold fails the write with a reason that
// names the item and the characters, and the file keeps every old byte.
class TextWriters : public ::testing::Test {
protected:
    void SetUp() override { home.useProject("P.ITA", "M.MDL"); }
    testsupport::ProgramFolder home;
};

TEST_F(TextWriters, RefuseTextCp932CannotHold)
{
    const QString bad = QString::fromUtf8("jürgen〜");
    struct Case {
        const char* file;       // below the program folder
        const char* item;
        std::function<QString()> write;   // the error
    };
    const Case cases[] = {
        {"VOKT.INI", "データパス", [&] {
             // The global data path is put back before returning, because the later entries run in
             // the same state.
             appState().DataPath = "/home/" + bad + "/";
             QString e;
             ReadWriteIni(1, &e);
             appState().DataPath = home.file("DATA/");
             return e;
         }},
        {"DATA/P.ITA/CSVInf.txt", "ＣＳＶファイル名", [&] {
             int16_t choice = 1;
             QString path = bad + ".csv", e;
             ReadWriteCsvInfo(1, choice, path, &e);
             return e;
         }},
        {"WORK/KANRIv3.DAT", "項目3", [&] {
             CuttingConditions c;
             c.HeaderItems[3] = bad;
             QString e;
             ReadWriteCuttingConditions(1, c, &e);
             return e;
         }},
        {"WORK/TITLEv3.DAT", "タイトル名", [&] {
             int16_t kind = 0;
             QString title = bad, company, e;
             ReadWriteTitleFile(1, kind, title, company, &e);
             return e;
         }},
        {"TABLE/PARAM1.TBL", "項目2", [&] {
             std::vector<QString> names = itemnamesfile::builtInNames();
             names[2] = bad;
             QString e;
             ReadWriteItemNames(1, names, &e);
             return e;
         }},
        {"TABLE/DEF1.TBL", "2 行目", [&] {
             // Only the second of two rows is bad, so the expected item shows that rows are
             // counted from 1.
             CommaTable t(StockTypeTable::FieldCount);
             t.addRow();
             t.addRow();
             t(StockTypeTable::Grade, 2) = bad;
             QString e;
             ReadWriteStockTypes(1, t, std::nullopt, &e);
             return e;
         }},
        {"DATA/P.ITA/Zanzaiv3.DAT", "1 行目", [&] {
             CommaTable t(RemnantTable::FieldCount);
             t.addRow();
             t(RemnantTable::Code, 1) = bad;
             QString e;
             ReadWriteRemnants(1, t, std::nullopt, &e);
             return e;
         }},
    };
    for (const Case& c : cases) {
        const QString path = home.file(c.file);
        // Known old bytes go in first; otherwise a writer that emptied the file before failing
        // would go unnoticed.
        ASSERT_TRUE(writeFile(path, "old\r\n")) << c.file;
        const QString error = c.write();
        EXPECT_EQ(error, QString::fromUtf8(c.item) + QString::fromUtf8(" の「ü〜」はファイルに保存できない文字です。（")
                             + path + QString::fromUtf8("）"))
            << c.file << " " << error.toStdString();
        EXPECT_EQ(readFile(path), "old\r\n") << c.file;
    }
}

}  // namespace
