/*
 * Checks the reader of the yield product table against the table the program ships, and that table
 * against the shipped stock types and sizes. The shipped bytes serve as the fixture: they are
 * decoded from CP932 to text, changed with QString::replace, encoded again and parsed, so a
 * refusal can be traced to the one change. Rows and suffixes count from 1, so their vectors hold
 * one element more than the table has entries. The agreement test follows the path of an import:
 * it writes a product's conditions file, loads it through the conditions form and then looks up
 * the product's stock type.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include "app_state.h"
#include "conditions_entry.h"
#include "cp932.h"
#include "program_folder.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "test_support.h"
#include "yield_product_table.h"
#include "yield_workbook_import.h"

namespace {

// Must end in a slash, as the file names are appended to it directly.
const QString kShippedTables = QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/OptionTable1/");

// Gives text rather than bytes so that the cases can edit Japanese names directly; encoded() turns
// the result back into the CP932 bytes that parse() takes.
QString shippedText()
{
    const QByteArray bytes = testsupport::readFile(kShippedTables + yieldtable::FileName);
    return cp932::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QByteArray encoded(const QString& text)
{
    const std::string b = cp932::encode(text).bytes;
    return QByteArray(b.data(), qsizetype(b.size()));
}

TEST(YieldProductTable, TheShippedTableHasEveryRowAndFitsTheShippedStockTypes)
{
    YieldTables t;
    QString problem;
    ASSERT_TRUE(yieldtable::read(kShippedTables + yieldtable::FileName, t, &problem)) << problem.toStdString();
    // rowCount() leaves out the unused element 0, the suffix lists' size() does not: 20 aluminium
    // suffixes give 21 and 34 wood suffixes give 35.
    ASSERT_EQ(t.aluminium.rowCount(), 28);
    ASSERT_EQ(t.aluminium.MemberSuffixList.size(), 21u);
    ASSERT_EQ(t.wood.rowCount(), 7);
    ASSERT_EQ(t.wood.MemberSuffixList.size(), 35u);
    // The refusal cases remove whole lines by their text with CR LF; with other line ends those
    // replacements would find nothing and leave the table valid.
    EXPECT_TRUE(testsupport::readFile(kShippedTables + yieldtable::FileName).contains("\r\n"));

    // A product of the second colour series has the stock length of its twin.
    for (int k = 1; k <= 14; ++k) {
        // The second series starts 14 rows after the first: row 1 pairs with row 15, row 14 with
        // row 28.
        EXPECT_EQ(t.aluminium.YieldProductTable[size_t(k)].StockLengths, t.aluminium.YieldProductTable[size_t(k + 14)].StockLengths);
        EXPECT_EQ(t.aluminium.YieldProductTable[size_t(k)].SectionText, "*");
    }

    // The models' stock kinds アルミ[...] and 集成材[...] find their sections in the shipped types.
    CommaTable types{StockTypeTable::FieldCount};
    QString error;
    ReadWriteStockTypes(0, types, kShippedTables + "DEF1.TBL", &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QSet<QString> sections;
    // Grade and section are joined into one key, so a section that exists only under another grade
    // does not count as found.
    for (int r = 1; r <= types.rows(); ++r)
        sections << types(StockTypeTable::Grade, r) + "|"
                        + BuildSectionSizeText(types(StockTypeTable::StockShapeType, r), types(StockTypeTable::A, r),
                                               types(StockTypeTable::B, r), "*");
    EXPECT_TRUE(sections.contains("アルミ|*"));
    for (int p = 1; p <= 7; ++p) {
        const YieldProduct& product = t.wood.YieldProductTable[size_t(p)];
        EXPECT_TRUE(sections.contains("集成材|" + product.SectionText)) << product.SectionText.toStdString();
        const QStringList lengths = product.StockLengths.split(',');
        // The same bounds of 2 and 20 lengths that the parser sets for a wood product.
        EXPECT_GE(lengths.size(), 2);
        EXPECT_LE(lengths.size(), 20);
    }
}

// The three shipped files of the edition fit each other: the model the import writes for any
// product opens in the conditions form with its stock kind shown and its stock lengths
// selected, passes the form's check, and the stock types of its grade hold the section of its
// pieces in the product's own row, so a run opens a section they are cut in.
TEST(YieldProductTable, EveryProductHasItsStockTypeAndLengthsInTheShippedTables)
{
    YieldTables t;
    QString problem;
    ASSERT_TRUE(yieldtable::read(kShippedTables + yieldtable::FileName, t, &problem)) << problem.toStdString();
    CommaTable types{StockTypeTable::FieldCount};
    CommaTable sizes{StockSizeTable::FieldCount};
    QString error;
    ReadWriteStockTypes(0, types, kShippedTables + "DEF1.TBL", &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ReadWriteStockSizes(0, sizes, kShippedTables + "DEF2.TBL", &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const CommaTable noRemnants{RemnantTable::FieldCount};
    const QStringList kinds = conditionsform::stockKinds(1, types);

    const testsupport::ProgramFolder home;
    for (const bool aluminium : {true, false}) {
        const YieldModeTable& mode = aluminium ? t.aluminium : t.wood;
        for (int p = 1; p <= mode.rowCount(); ++p) {
            const YieldProduct& product = mode.YieldProductTable[size_t(p)];
            SCOPED_TRACE(product.ProductName.toStdString());
            // Each product overwrites the same conditions file, so both loads below must come
            // after this write and before the next product's.
            ASSERT_TRUE(testsupport::writeFile(appState().WorkFolder + cuttingconditionsfile::FileName,
                                               yieldimport::conditionsFileBytes(aluminium, product)));
            CuttingConditions written;
            ReadWriteCuttingConditions(0, written);
            const ConditionsEntry entry = LoadConditionsEntry(1, kinds, sizes, noRemnants);
            EXPECT_EQ(entry.stockKind, written.StockKind);
            int stored = 0;
            for (int j = 1; j <= cuttingconditionsfile::StockSizeCount; ++j) {
                // A product fills only as many slots as it has lengths; the empty ones are no
                // entries and must not be looked up in the form.
                if (written.StockSizes[size_t(j)].isEmpty())
                    continue;
                ++stored;
                EXPECT_TRUE(entry.sizeEntries.contains(written.StockSizes[size_t(j)]))
                    << written.StockSizes[size_t(j)].toStdString();
            }
            // The loop above shows that the stored lengths are offered; the equal count shows that
            // the form selects no more and no fewer entries than were stored.
            EXPECT_EQ(int(std::count(entry.sizeSelected.begin(), entry.sizeSelected.end(), true)), stored);
            EXPECT_GE(stored, 1);
            const auto check = ValidateConditions(entry, QString::fromUtf8(conditionsform::Caption));
            EXPECT_FALSE(check.has_value()) << (check ? check->text.toStdString() : std::string());

            // The stock kind has the form grade[product], so the part before the bracket is the
            // grade: 集成材[敷居材] gives 集成材.
            const QString grade = written.StockKind.left(written.StockKind.indexOf('['));
            int row = 0;
            // Stops at the first row where both grade and product name match. Rows start at 1, so
            // 0 is free to mean that none was found.
            for (int r = 1; r <= types.rows() && row == 0; ++r)
                if (types(StockTypeTable::Grade, r) == grade && types(StockTypeTable::MaterialName, r) == product.ProductName)
                    row = r;
            ASSERT_NE(row, 0);
            EXPECT_EQ(types(StockTypeTable::StockShapeType, row), aluminium ? "⑤型鋼" : "④帯板");
            EXPECT_TRUE(SameKey(BuildSectionSizeText(types(StockTypeTable::StockShapeType, row), types(StockTypeTable::A, row),
                                                     types(StockTypeTable::B, row), "*"),
                                product.SectionText));
        }
    }
}

// Each case after the first breaks one rule of the table and names the message it must give. A
// replacement that no longer matches the shipped text leaves a valid table, so the case then fails
// at EXPECT_FALSE instead of passing unnoticed. When the shipped table changes, the search texts
// here have to follow it.
TEST(YieldProductTable, RefusesAFileThatDoesNotHoldExactlyUsableRows)
{
    const QString shipped = shippedText();
    struct Case {
        const char* what;
        QString text;
        const char* problem;   // the start of the problem reported
    };
    QString aluminium27 = shipped;
    aluminium27.replace("A114-BK,6000\r\n", "");
    QString wood21 = shipped;
    // Puts 21 lengths in front of whatever follows the replaced text, which is past the limit of
    // 20.
    wood21.replace("方立材,120*120,3000,4000,6000", "方立材,120*120" + QString(",3000").repeated(21));
    QString wood1 = shipped;
    // Takes away the second length, leaving 3000 alone, one below the minimum of 2.
    wood1.replace("中桟材,45*105,3000,4000", "中桟材,45*105,3000");
    const Case cases[] = {
        {"shipped", shipped, nullptr},
        {"27 aluminium rows", aluminium27, "アルミ製品が27行あります（28行必要です）。"},
        {"duplicate ignoring case", QString(shipped).replace("A102-SC,6000", "a101-sc,6000"), "製品名「a101-sc」が重複しています。"},
        {"folder name", QString(shipped).replace("A102-SC,6000", "A/102,6000"), "製品名「A/102」はモデルのフォルダ名に使えません。"},
        {"dot dot", QString(shipped).replace("A102-SC,6000", "..,6000"), "製品名「..」はモデルのフォルダ名に使えません。"},
        {"brackets", QString(shipped).replace("A102-SC,6000", "A[102],6000"), "製品名「A[102]」に [ ] は使えません。"},
        {"length zero", QString(shipped).replace("A102-SC,6000", "A102-SC,0"), "定尺「0」が正しくありません。"},
        {"length text", QString(shipped).replace("A102-SC,6000", "A102-SC,6m"), "定尺「6m」が正しくありません。"},
        {"no length", QString(shipped).replace("A102-SC,6000", "A102-SC"), "アルミ製品は「製品名,定尺」で書いてください。"},
        {"wood section", QString(shipped).replace("中桟材,45*105", "中桟材,45x105"), "断面「45x105」が正しくありません。"},
        {"21 wood lengths", wood21, "集成材製品は「製品名,断面,定尺1,定尺2,…」で、定尺を2〜20本書いてください。"},
        {"one wood length", wood1, "集成材製品は「製品名,断面,定尺1,定尺2,…」で、定尺を2〜20本書いてください。"},
        {"suffix", QString(shipped).replace("：上枠", "上枠"), "部材名「上枠」は「：」で始めてください。"},
        {"heading", QString(shipped).replace("[WOOD]", "[TIMBER]"), "見出し「[TIMBER]」は使えません。"},
        {"before heading", "A101,6000\r\n" + shipped, "1行目：見出しの前に行があります。"},
        {"33 wood suffixes", QString(shipped).replace("：方立左\r\n", ""), "集成材部材名が33行あります（34行必要です）。"},
    };
    for (const Case& c : cases) {
        YieldTables t;
        QString problem;
        const bool ok = yieldtable::parse(encoded(c.text), t, &problem);
        // The unchanged text must parse. This shows that decoding and encoding again does no harm,
        // so the refusals below come from the edits.
        if (!c.problem) {
            EXPECT_TRUE(ok) << c.what << ": " << problem.toStdString();
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        // Only the end is compared, so the parser may put something before the message, such as
        // the number of the line.
        EXPECT_TRUE(problem.endsWith(QString::fromUtf8(c.problem))) << c.what << ": " << problem.toStdString();
    }

    // A file that cannot be read is refused by read() with a reason too, before there is any text
    // to parse.
    YieldTables t;
    QString problem;
    EXPECT_FALSE(yieldtable::read(kShippedTables + "none.TXT", t, &problem));
    EXPECT_FALSE(problem.isEmpty());
}

TEST(YieldProductTable, KeepsTheWoodLengthsAsOneCommaList)
{
    YieldTables t;
    QString problem;
    ASSERT_TRUE(yieldtable::parse(encoded(shippedText()), t, &problem));
    // Row 5 counted from 1. Its first two fields become name and section, and the remaining four
    // stay together as one text that users of the table split at the commas.
    const YieldProduct& sill = t.wood.YieldProductTable[5];
    EXPECT_EQ(sill.ProductName, "敷居材");
    EXPECT_EQ(sill.SectionText, "105*105");
    EXPECT_EQ(sill.StockLengths, "3000,3650,4000,6000");
    EXPECT_EQ(t.wood.MemberSuffixList[1], "：縦框左");
    // Row 15 is the first of the second colour series, after the 14 rows of the first.
    EXPECT_EQ(t.aluminium.YieldProductTable[15].ProductName, "A101-BK");
}

}  // namespace
