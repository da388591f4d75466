/*
 * Checks reading and writing of the comma-separated stock type, stock size and remnant tables. As
 * elsewhere, 0 reads and 1 writes; the path is optional, and without one the file is found through
 * the folders in the application state, which the fixture points at a temporary directory. Reading
 * a missing type or size table first restores it from its default copy, while a missing remnant
 * file just means an empty table. The failure tests check that the old contents survive.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app_state.h"
#include "file_limit.h"
#include "stock_tables.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

class StockTablesTest : public ::testing::Test {
protected:
    // The reset has to come before the paths are set. Both folders are made here because some
    // tests write tables without creating a file there first.
    void SetUp() override
    {
        resetApplicationState();
        appState().TableFolder = dir.path() + "/TABLE/";
        appState().DataPath = dir.path() + "/DATA/";
        appState().ProjectName = "P1.ITA";
        QDir().mkpath(appState().TableFolder);
        QDir().mkpath(appState().DataPath + "P1.ITA");
    }
    QString table(const char* name) const { return appState().TableFolder + name; }
    testsupport::TempDir dir;
};

// Reading drops fields beyond the sixth and fills missing ones with empty texts. A comma inside
// quotes does not split, and spaces around a field are trimmed. Writing ends each field with a
// comma, so a row of six empty fields becomes six commas. The last line has no line end in the
// input but counts as a row and gets one when written.
TEST_F(StockTablesTest, CommaTableIsReadFieldByFieldAndWrittenBackInItsShape)
{
    ASSERT_TRUE(writeFile(table("DEF1.TBL"), sjis("SS400,鉄板,①板,9,,7.85,extra,\r\n"
                                                  "\"A,B\", x ,\r\n"
                                                  "\r\n"
                                                  "SUS304,丸棒,②棒,,25,")));
    // Made without a field count; the read gives it the six fields of the type table.
    CommaTable t;
    QString error;
    ReadWriteStockTypes(0, t, std::nullopt, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(t.fields(), 6);
    ASSERT_EQ(t.rows(), 4);
    EXPECT_EQ(t(StockTypeTable::Grade, 1), "SS400");
    EXPECT_EQ(t(StockTypeTable::StockShapeType, 1), QString::fromUtf8("①板"));
    EXPECT_EQ(t(StockTypeTable::B, 1), "");
    EXPECT_EQ(t(StockTypeTable::UnitWeight, 1), "7.85");
    EXPECT_EQ(t(StockTypeTable::Grade, 2), "\"A,B\"");  // quotes kept
    EXPECT_EQ(t(StockTypeTable::MaterialName, 2), "x");
    for (int f = 1; f <= 6; ++f)
        EXPECT_EQ(t(f, 3), "") << f;  // the empty line counts as a row
    EXPECT_EQ(t(StockTypeTable::B, 4), "25");
    EXPECT_EQ(t(StockTypeTable::UnitWeight, 4), "");

    ReadWriteStockTypes(1, t);
    EXPECT_EQ(readFile(table("DEF1.TBL")), sjis("SS400,鉄板,①板,9,,7.85,\r\n"
                                                "\"A,B\",x,,,,,\r\n"
                                                ",,,,,,\r\n"
                                                "SUS304,丸棒,②棒,,25,,\r\n"));
}

TEST_F(StockTablesTest, StockSizesHaveThreeFields)
{
    // The file ends with an empty line: it gives one last row of empty fields.
    ASSERT_TRUE(writeFile(table("DEF2.TBL"), sjis("鉄板,1219,2438,\r\n鉄板,1524,3048,9,\r\n\r\n")));
    CommaTable t;
    ReadWriteStockSizes(0, t);
    ASSERT_EQ(t.fields(), 3);
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(t(StockSizeTable::MaterialName, 1), QString::fromUtf8("鉄板"));
    EXPECT_EQ(t(StockSizeTable::X, 1), "1219");
    EXPECT_EQ(t(StockSizeTable::Y, 2), "3048");
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(t(f, 3), "") << f;

    CommaTable one(3);
    one.setRows(1);
    one(1, 1) = "PL";
    one(2, 1) = "10";
    one(3, 1) = "20";
    const QString other = dir.file("other.TBL");
    ReadWriteStockSizes(1, one, other);
    EXPECT_EQ(readFile(other), QByteArray("PL,10,20,\r\n"));
    // A table without rows must leave an empty file and not the row written just before.
    CommaTable none(3);
    ReadWriteStockSizes(1, none, other);
    EXPECT_EQ(readFile(other), QByteArray());
}

TEST_F(StockTablesTest, MissingTableIsRestoredFromItsDefault)
{
    const QByteArray def1 = sjis("SS400,鉄板,①板,9,,7.85,\r\n");
    const QByteArray def2 = sjis("鉄板,1219,2438,\r\n");
    ASSERT_TRUE(writeFile(table("DEF1ORG.TBL"), def1));
    ASSERT_TRUE(writeFile(table("DEF2ORG.TBL"), def2));

    CommaTable t;
    ReadWriteStockTypes(0, t);
    // The default is copied to the missing file as well as read, so the next read finds it in
    // place.
    EXPECT_EQ(readFile(table("DEF1.TBL")), def1);
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t(StockTypeTable::Grade, 1), "SS400");

    // The same table object goes from six fields to three, so a read sets the shape anew.
    ReadWriteStockSizes(0, t);
    EXPECT_EQ(readFile(table("DEF2.TBL")), def2);
    EXPECT_EQ(t(StockSizeTable::Y, 1), "2438");

    // A path given is restored under that path.
    const QString other = dir.file("mine.TBL");
    ReadWriteStockTypes(0, t, other);
    EXPECT_EQ(readFile(other), def1);
}

TEST_F(StockTablesTest, MissingDefaultGivesAnEmptyTableAndAnError)
{
    CommaTable t(6);
    // The two rows show that a failed read empties the table and does not leave old rows behind.
    t.setRows(2);
    QString error;
    ReadWriteStockTypes(0, t, std::nullopt, &error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.rows(), 0);
    EXPECT_FALSE(QFile::exists(table("DEF1.TBL")));
}

TEST_F(StockTablesTest, RemnantsOfTheProject)
{
    CommaTable t(6);
    t.setRows(3);
    // The return value is true when there is no remnant file, not when the call succeeds; a read
    // or write that works returns false.
    EXPECT_TRUE(ReadWriteRemnants(0, t));  // no remnants registered
    EXPECT_EQ(t.rows(), 0);
    EXPECT_EQ(t.fields(), 6);

    t.setRows(1);
    t(RemnantTable::Code, 1) = "R-1";
    t(RemnantTable::Grade, 1) = "SS400";
    t(RemnantTable::SectionSizeText, 1) = "9";
    t(RemnantTable::X, 1) = "800";
    t(RemnantTable::Y, 1) = "600";
    t(RemnantTable::Count, 1) = "2";
    EXPECT_FALSE(ReadWriteRemnants(1, t));
    const QString file = appState().DataPath + "P1.ITA/Zanzaiv3.DAT";
    EXPECT_EQ(readFile(file), QByteArray("R-1,SS400,9,800,600,2,\r\n"));

    CommaTable back;
    EXPECT_FALSE(ReadWriteRemnants(0, back));
    // Compares the whole table, so the field count has to match too, although back was made
    // without one.
    EXPECT_EQ(back, t);
}

TEST_F(StockTablesTest, FailedWriteKeepsTheOldTable)
{
    const QByteArray old("SS400,PL,x,9,,7.85,\r\n");
    ASSERT_TRUE(writeFile(table("DEF1.TBL"), old));
    CommaTable t(6);
    // Each row takes 14 or 15 bytes, "GRADE1,,,,,," plus the line end, so 20 rows make 291 bytes
    // and cannot fit in the limit of 100.
    t.setRows(20);
    for (int r = 1; r <= 20; ++r)
        t(1, r) = QString("GRADE%1").arg(r);
    QString error;
    {
        // The limit ends with this block, before the file is read back.
        FileSizeLimit limit(100);
        ReadWriteStockTypes(1, t, std::nullopt, &error);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(table("DEF1.TBL")), old);
}

// A DEF1.TBL that links to a table shared by several program folders is written through the
// link: the shared table changes and the link stays. A read-only table is not replaced.
TEST_F(StockTablesTest, ALinkedTableIsWrittenThroughAndAReadOnlyOneKept)
{
    ASSERT_TRUE(writeFile(dir.path() + "/shared/DEF1.TBL", "SS400,PL,x,9,,7.85,\r\n"));
    ASSERT_TRUE(QFile::link(dir.path() + "/shared/DEF1.TBL", table("DEF1.TBL")));
    CommaTable t(6);
    t.setRows(1);
    t(1, 1) = "SM490";
    QString error;
    ReadWriteStockTypes(1, t, std::nullopt, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Replacing the file by renaming a new one over it would turn the link into a plain file and
    // leave the shared table unchanged.
    EXPECT_TRUE(QFileInfo(table("DEF1.TBL")).isSymLink());
    EXPECT_EQ(readFile(dir.path() + "/shared/DEF1.TBL"), QByteArray("SM490,,,,,,\r\n"));

    // The mode is changed on the shared table itself, not on the link.
    ASSERT_TRUE(QFile::setPermissions(dir.path() + "/shared/DEF1.TBL", QFile::ReadOwner | QFile::ReadGroup));
    // A different grade from the stored one, so that a write that got through would show in the
    // file.
    t(1, 1) = "SS400";
    ReadWriteStockTypes(1, t, std::nullopt, &error);
    // The message names the path the program uses, which is the link, not the shared table behind
    // it.
    EXPECT_EQ(error, table("DEF1.TBL") + " にアクセスする権限がありません。");
    EXPECT_EQ(readFile(dir.path() + "/shared/DEF1.TBL"), QByteArray("SM490,,,,,,\r\n"));
}

}  // namespace
