/*
 * Checks the stock tables in the source tree and the copying of them on a first run. The shipped
 * DEF1 (stock types) and DEF2 (stock sizes) files are loaded through the program's own readers,
 * then each type's unit weight is recomputed from its dimensions and its name is looked up among
 * the sizes. The copy test works on small made-up tables in a temporary folder, so it does not
 * depend on the shipped contents.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>

#include "app_state.h"
#include "first_run_tables.h"
#include "number_text.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kShipped = QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/");

double num(const QString& text) { return numtext::readNumber(text); }

struct Tables {
    CommaTable types{StockTypeTable::FieldCount};
    CommaTable sizes{StockSizeTable::FieldCount};
};

// Uses EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
// function that returns one. After a failed read the caller still gets the tables, so it has to
// check the row count itself.
Tables readShipped(const QString& folder)
{
    Tables t;
    QString error;
    ReadWriteStockTypes(0, t.types, folder + "DEF1.TBL", &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ReadWriteStockSizes(0, t.sizes, folder + "DEF2.TBL", &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return t;
}

TEST(ShippedTables, DefaultCopiesAreTheFirstRunTables)
{
    for (const char* name : {"DEF1", "DEF2"}) {
        const QByteArray org = readFile(kShipped + name + "ORG.TBL");
        // Two empty results would compare equal below, so emptiness is ruled out first.
        EXPECT_FALSE(org.isEmpty());
        EXPECT_EQ(org, readFile(kShipped + "DefaultTable/" + name + ".TBL")) << name;
        EXPECT_TRUE(org.endsWith(",\r\n")) << name;
    }
}

TEST(ShippedTables, EveryStockTypeIsUsableAndWeighsWhatSteelWeighs)
{
    for (const char* folder : {"DefaultTable/", "OptionTable1/"}) {
        const Tables t = readShipped(kShipped + folder);
        // Guards the loop: a table without rows would otherwise pass the row checks without making
        // any.
        ASSERT_GT(t.types.rows(), 40) << folder;
        QSet<QString> shapesSeen;
        QHash<QString, double> sectionWeights;   // grade|section -> unit weight
        // Rows and fields of a CommaTable count from 1, so the last row is included.
        for (int r = 1; r <= t.types.rows(); ++r) {
            const QString grade = t.types(StockTypeTable::Grade, r);
            const QString name = t.types(StockTypeTable::MaterialName, r);
            const QString shape = t.types(StockTypeTable::StockShapeType, r);
            const double a = num(t.types(StockTypeTable::A, r));
            const double b = num(t.types(StockTypeTable::B, r));
            const double weight = num(t.types(StockTypeTable::UnitWeight, r));
            const std::string row = QString("%1 %2 %3").arg(grade, name, shape).toStdString();
            shapesSeen.insert(shape);
            // Names become "grade[name]" and "name[X*Y]" texts: no separators inside.
            for (const QString& text : {grade, name})
                EXPECT_FALSE(text.contains('[') || text.contains(']') || text.contains('*') || text.contains(','))
                    << row;
            // Every row of a grade opens a section of a run, and the section's pieces are cut in
            // the first of them. In the default tables every row of a grade is a section of its
            // own; the edition's products share their grade's sections (every aluminium profile
            // is "*"), and rows of one section weigh the same, whichever of them cuts.
            const QString section = BuildSectionSizeText(shape, t.types(StockTypeTable::A, r),
                                                          t.types(StockTypeTable::B, r), "*");
            const QString key = grade + "|" + section;
            // The first row of a section records its weight and later rows must match it exactly.
            // The folder check makes any repeat in the default tables a failure, even at equal
            // weight.
            if (sectionWeights.contains(key)) {
                EXPECT_NE(QString(folder), "DefaultTable/") << row;
                EXPECT_EQ(sectionWeights.value(key), weight) << row;
            }
            sectionWeights.insert(key, weight);
            if (shape == "①板") {
                EXPECT_GT(a, 0) << row;
                // A plate weighs density times thickness per square metre: 9 mm at 7.85 gives
                // 70.65 kg/m².
                const double density = grade.startsWith("SUS") ? 7.93 : 7.85;   // kg/m² per mm
                EXPECT_NEAR(weight, density * a, 0.001) << row;
            } else if (shape == "②棒") {
                // 0.006165 is π/4 * 0.00785, the weight of a round bar per mm² of squared
                // diameter. A 25 mm bar gives about 3.853 kg/m. The tolerance grows with the
                // weight, here to about 0.029.
                EXPECT_NEAR(weight, 0.006165 * b * b, 0.01 + 0.005 * weight) << row;   // kg/m
            } else if (shape == "③パイプ") {
                // A is the wall and B the outer diameter, so b - a is the mean diameter, and
                // 0.02466 is π * 0.00785. A 2.3 mm wall on 25 mm gives about 1.287 kg/m.
                EXPECT_NEAR(weight, 0.02466 * a * (b - a), 0.01) << row;
            } else if (shape == "④帯板") {
                const double density = grade == "集成材" ? 0.0005 : 0.00785;   // kg/m per mm²
                // The section area is thickness times width: 9 * 50 mm in steel gives 3.5325 kg/m.
                EXPECT_NEAR(weight, density * a * b, 0.006) << row;
            } else {
                // A section steel's weight does not follow from A and B, so only the shape name is
                // checked, which also catches an unknown shape.
                EXPECT_EQ(shape, "⑤型鋼") << row;
            }
            // Every stock name has standard sizes to offer.
            bool hasSize = false;
            // Names are matched with SameKey, so differences in width, case or spaces between the
            // two tables do not count as a missing size.
            for (int s = 1; s <= t.sizes.rows(); ++s)
                hasSize = hasSize || SameKey(t.sizes(StockSizeTable::MaterialName, s), name);
            EXPECT_TRUE(hasSize) << row;
        }
        EXPECT_EQ(shapesSeen.size(), 5) << folder;
    }
}

TEST(ShippedTables, PlatesComeInTheStandardSizes)
{
    const Tables t = readShipped(kShipped + "DefaultTable/");
    for (const char* name : {"SS400板", "SPHC板", "SUS304板"}) {
        QSet<QString> sizes;
        for (int s = 1; s <= t.sizes.rows(); ++s)
            if (t.sizes(StockSizeTable::MaterialName, s) == QString::fromUtf8(name))
                sizes.insert(t.sizes(StockSizeTable::X, s) + "*" + t.sizes(StockSizeTable::Y, s));
        // The sets ignore order and repeats but must match exactly. Sizes are compared as text, so
        // "914.0" would not pass for "914".
        EXPECT_EQ(sizes, QSet<QString>({"914*1829", "1219*2438", "1219*3048", "1524*3048"})) << name;
    }
}

TEST(FirstRunTables, CopiedOnlyWhenMissingFromTheEditionsFolder)
{
    struct Case { bool obx; bool def2There; const char* source; };
    // DEF1 is missing in both cases. In the second, DEF2 already exists and must survive while
    // DEF1 is still copied.
    const Case cases[] = {{false, false, "DefaultTable/"}, {true, true, "OptionTable1/"}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const QString table = dir.path() + "/";
        ASSERT_TRUE(writeFile(table + "DefaultTable/DEF1.TBL", "default1,\r\n"));
        ASSERT_TRUE(writeFile(table + "DefaultTable/DEF2.TBL", "default2,\r\n"));
        ASSERT_TRUE(writeFile(table + "OptionTable1/DEF1.TBL", "option1,\r\n"));
        ASSERT_TRUE(writeFile(table + "OptionTable1/DEF2.TBL", "option2,\r\n"));
        if (c.def2There) {
            ASSERT_TRUE(writeFile(table + "DEF2.TBL", "mine,\r\n"));
        }
        // A table that is already there does not make the call report failure.
        EXPECT_TRUE(CopyFirstRunTables(table, c.obx));
        EXPECT_EQ(readFile(table + "DEF1.TBL"), readFile(table + c.source + "DEF1.TBL"));
        EXPECT_EQ(readFile(table + "DEF2.TBL"), c.def2There ? QByteArray("mine,\r\n") : readFile(table + c.source + "DEF2.TBL"));
    }
    testsupport::TempDir empty;
    EXPECT_FALSE(CopyFirstRunTables(empty.path() + "/", false));   // no source: reported, nothing made
    EXPECT_FALSE(QFileInfo::exists(empty.file("DEF1.TBL")));
}

}  // namespace
