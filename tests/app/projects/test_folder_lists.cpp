/*
 * Tests the listing, sorting, creating and deleting of project and model folders on real files in
 * a temporary directory. The fixture builds DATA and WORK there and points the global application
 * state at them; its helpers then add folders, title files and result files. Listed rows carry the
 * folder name, the texts shown and one time per column, and sorting works on either the texts or
 * the times. Dates are set last, since writing into a folder changes its date.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app_state.h"
#include "folder_lists.h"
#include "lock_fixture.h"
#include "test_support.h"
#include "text_lines.h"
#include "time_fixture.h"

using folderlists::ColumnOrder;
using folderlists::kNoTime;
using folderlists::ListRow;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class FolderLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        appState().WorkFolder = root.path() + "/WORK/";
        appState().DataPath = data();
        QDir().mkpath(data());
        QDir().mkpath(root.path() + "/WORK");
    }
    void TearDown() override { resetApplicationState(); }
    // Without an argument the path ends in a slash, as the tests rely on when they append a name
    // to it.
    QString data(const QString& rel = QString()) const { return root.path() + "/DATA/" + rel; }
    // A failed assert in a helper leaves only the helper; the test itself goes on.
    void folder(const QString& rel) { ASSERT_TRUE(QDir().mkpath(data(rel))); }
    // A model folder with an optional title file and result files.
    void model(const QString& rel, const char* title, const QStringList& files)
    {
        folder(rel);
        // A null title leaves the file out altogether, which is not the same as an empty title.
        if (title) {
            // The title is the second line, after a number and before the company.
            TextLineWriter w;
            w.numberLine(int32_t(0));
            w.textLine(QString::fromUtf8(title));
            w.textLine("会社");
            ASSERT_TRUE(w.commit(data(rel + "/TITLEv3.DAT")));
        }
        for (const QString& f : files)
            ASSERT_TRUE(writeFile(data(rel + "/" + f), "r"));
    }

    testsupport::TempDir root;
};

TEST_F(FolderLists, ListsFoldersWithTheSuffixInAnyCaseInNameOrder)
{
    folder("b.ITA");
    folder("A.ita");
    folder(".hidden.ITA");
    folder(".ITA");            // no name before the suffix
    folder("c.MDL");
    folder("d.ITA.bak");
    ASSERT_TRUE(writeFile(data("X.ITA"), "a file"));
    // A link to a folder is listed like a folder, while one to a missing target is left out.
    ASSERT_TRUE(QFile::link(data("b.ITA"), data("link.ITA")));
    ASSERT_TRUE(QFile::link(data("gone"), data("dangling.ITA")));
    // Plain character order: the dot comes before "A", and "A" before "b". Hidden folders are
    // listed, the file X.ITA is not.
    EXPECT_EQ(folderlists::listFolders(data(), ".ITA"), QStringList({".hidden.ITA", "A.ita", "b.ITA", "link.ITA"}));
    EXPECT_EQ(folderlists::listFolders(data(), ".MDL"), QStringList({"c.MDL"}));
    EXPECT_TRUE(folderlists::listFolders(data("missing"), ".ITA").isEmpty());
    // An empty path gives an empty list rather than the folders of the current directory.
    EXPECT_TRUE(folderlists::listFolders(QString(), ".ITA").isEmpty());

    EXPECT_EQ(folderlists::nameOf("A.ita", ".ITA"), "A");
    EXPECT_EQ(folderlists::preselectNameOf("abc.ita", ".ITA"), "abc");
    // Without the suffix there is nothing to preselect, so the result is empty instead of the name
    // unchanged.
    EXPECT_EQ(folderlists::preselectNameOf("abc", ".ITA"), "");
}

TEST_F(FolderLists, ProjectRowsCarryTheirOwnFolderDates)
{
    folder("old.ITA/M.MDL");
    folder("new.ITA");
    const QDateTime old(QDate(2007, 3, 5), QTime(9, 4, 0));
    const QDateTime late(QDate(2024, 12, 31), QTime(23, 59, 7));
    // Has to follow the creation of M.MDL, which would renew the date of old.ITA.
    ASSERT_TRUE(timefixture::setModified(data("old.ITA"), old));
    ASSERT_TRUE(timefixture::setModified(data("new.ITA"), late));

    const std::vector<ListRow> rows = folderlists::projectRows(data());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].folder, "new.ITA");
    // Project dates are written without leading zeros and with a slash after the day, so second 7
    // shows as "7".
    EXPECT_EQ(rows[0].texts, QStringList({"new", "2024/12/31/ 23:59:7"}));
    // times runs parallel to texts: index 1 is the date column, and the name column at index 0
    // holds kNoTime.
    EXPECT_EQ(rows[0].times[1], late.toMSecsSinceEpoch());
    EXPECT_EQ(rows[1].texts, QStringList({"old", "2007/3/5/ 9:4:0"}));
    EXPECT_EQ(rows[1].times[0], kNoTime);
}

TEST_F(FolderLists, ResultFilesAreFoundByTheirExactNames)
{
    struct Case { QStringList files; const char* found; };
    // A result needs METDxPRM.OUT and at least one section file whose name matches exactly,
    // including case. With both METSxN1.OUT and METDxN1.OUT there, the latter is returned; an
    // empty string means no result.
    const Case cases[] = {
        {{"METDxPRM.OUT", "KANRIv3.DAT"}, ""},
        {{"METDxPRM.OUT", "METSxN1.OUT", "METDxN1.OUT"}, "METDxN1.OUT"},
        {{"METDxPRM.OUT", "METHxN2.OUT"}, "METHxN2.OUT"},
        {{"METDxPRM.OUT", "metsxn1.out"}, ""},
        {{"METDxPRM.OUT", "old-METHxN12.OUT", "METSxN01.OUT"}, ""},   // names no reader opens
        {{"METDxPRM.OUT", "METDxN1.OUT.txt", "METSxN3.OUT"}, "METSxN3.OUT"},
        // Section files without METDxPRM.OUT, which a run writes last: a run that did not finish.
        {{"METHxN2.OUT"}, ""},
        {{"METDxN1.OUT", "METSxN1.OUT"}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own numbered folder, so files of one cannot count for the next.
        const QString rel = QString("P.ITA/M%1.MDL").arg(++n);
        model(rel, nullptr, c.files);
        EXPECT_EQ(folderlists::findResultFile(data(rel + "/")), c.found) << n;
    }
}

TEST_F(FolderLists, ModelRowsShowTitleAndDatesAndFollowTheScreenMode)
{
    // The blanks around this title are expected to be gone in the row.
    model("P.ITA/M1.MDL", "  タイトル１  ", {"METSxN1.OUT", "METDxPRM.OUT"});
    model("P.ITA/M2.MDL", "二", {"METDxPRM.OUT"});
    model("P.ITA/m3.mdl", nullptr, {});
    ASSERT_TRUE(timefixture::setModified(data("P.ITA/M1.MDL/TITLEv3.DAT"), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 7))));
    ASSERT_TRUE(timefixture::setModified(data("P.ITA/M1.MDL/METSxN1.OUT"), QDateTime(QDate(2025, 1, 2), QTime(0, 0, 0))));

    // Modes 1 and 2 list all three models; mode 3 keeps only those with a result file, which is M1
    // alone.
    const std::vector<ListRow> all = folderlists::modelRows(data("P.ITA"), 1);
    ASSERT_EQ(all.size(), 3u);
    // Second 7 shows as 06, since title times come out in even seconds. Unlike project dates they
    // have leading zeros, and the result column shows the day only.
    EXPECT_EQ(all[0].texts, QStringList({"M1", "タイトル１", "2024/12/31 23:59:06", "2025/01/02"}));
    // Only name and title are compared, because the title file of M2 carries the time of the test
    // run.
    EXPECT_EQ(all[1].texts.mid(0, 2), QStringList({"M2", "二"}));
    // M2 has METDxPRM.OUT but no section file, so its result date stays empty.
    EXPECT_EQ(all[1].texts[3], "");
    EXPECT_EQ(all[1].times[3], kNoTime);
    // The folder name keeps its own case and suffix, as it is on disk; the text beside it drops
    // the suffix.
    EXPECT_EQ(all[2].folder, "m3.mdl");
    EXPECT_EQ(all[2].texts, QStringList({"m3", "", "", ""}));

    const std::vector<ListRow> results = folderlists::modelRows(data("P.ITA"), 3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].folder, "M1.MDL");
    EXPECT_EQ(folderlists::modelRows(data("P.ITA"), 2).size(), 3u);
}

TEST_F(FolderLists, SortsTextsWithoutCaseAndTimesNewestFirst)
{
    const auto row = [](const char* name, const char* title, qint64 time) {
        // The date text stays empty, so only the times can put the rows in order.
        return ListRow{QString(name) + ".MDL", {name, title, ""}, {kNoTime, kNoTime, time}};
    };
    // As texts, "2007/9/30" would rank above "2007/10/1", because 9 is greater than 1. Sorting by
    // time has to put October first.
    const qint64 sep30 = QDateTime(QDate(2007, 9, 30), QTime(8, 0)).toMSecsSinceEpoch();
    const qint64 oct1 = QDateTime(QDate(2007, 10, 1), QTime(8, 0)).toMSecsSinceEpoch();
    const std::vector<ColumnOrder> orders = {ColumnOrder::TextAscending, ColumnOrder::TextAscending,
                                             ColumnOrder::TimeDescending};
    std::vector<ListRow> rows = {row("b", "x", sep30), row("A", "x", kNoTime), row("c", "y", oct1)};
    const auto names = [&rows] {
        QStringList out;
        for (const ListRow& r : rows)
            out << r.texts[0];
        return out;
    };
    folderlists::sortRows(rows, orders, 2);
    EXPECT_EQ(names(), QStringList({"c", "b", "A"}));   // October before September; no date last
    folderlists::sortRows(rows, orders, 0);
    EXPECT_EQ(names(), QStringList({"A", "b", "c"}));
    folderlists::sortRows(rows, orders, 1);
    EXPECT_EQ(names(), QStringList({"A", "b", "c"}));   // equal titles keep their order
    // There is no column 7, and the rows stay as they were.
    folderlists::sortRows(rows, orders, 7);
    EXPECT_EQ(names(), QStringList({"A", "b", "c"}));

    // The search ignores case and gives the index in the present order, or -1 when no name
    // matches.
    EXPECT_EQ(folderlists::findRowByName(rows, "B"), 1);
    EXPECT_EQ(folderlists::findRowByName(rows, "a"), 0);
    EXPECT_EQ(folderlists::findRowByName(rows, "d"), -1);
}

TEST_F(FolderLists, CreatesOneFolderAndNothingElse)
{
    folder("abc.ITA");
    ASSERT_TRUE(writeFile(data("F.ITA"), "a file"));
    QString error;
    EXPECT_TRUE(folderlists::createFolder(data(), "新.ITA", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(data("新.ITA")).isDir());
    EXPECT_TRUE(error.isEmpty());

    struct Case { QString parent; const char* folder; };
    // Each refusal must leave the disk as it was and set a message.
    const Case refused[] = {
        {data(), "abc.ITA"},          // exists
        {data(), "F.ITA"},            // a file of that name
        {data(), "../x.ITA"},         // not one component
        {data("missing/"), "y.ITA"},  // no parents are made
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(folderlists::createFolder(c.parent, c.folder, &error)) << c.folder;
        EXPECT_FALSE(error.isEmpty()) << c.folder;
    }
    // Neither the folder outside the parent nor the missing parent may have appeared.
    EXPECT_FALSE(QFileInfo(root.path() + "/x.ITA").exists());
    EXPECT_FALSE(QFileInfo(data("missing")).exists());
    EXPECT_EQ(readFile(data("F.ITA")), "a file");
}

// A new project or model is a write into its parent: what killed imports and model creations
// left there goes once stale; fresh ones may belong to work still going and stay.
// A new project or model folder takes along what killed imports and saves left in its parent
// once stale: the program's own temporary folders, which carry its mark. A fresh one may belong
// to work still going; and nothing of the user's goes, whatever its name and age.
TEST_F(FolderLists, ANewFolderTakesOnlyTheProgramsOwnStaleLeftoversAlong)
{
    struct Parent {
        QString folder;
        QString made;
        QStringList users;   // folders of the user's, of the forms of the program's temporaries
    };
    // Serves as parent of the second case, and so also turns up in the listing of the first.
    folder("P.ITA");
    const Parent parents[] = {
        {data(), "N.ITA", {"WORK-aside-01.ITA", ".vokt-tmp-mydata", ".model-AB.ITA"}},
        {data("P.ITA/"), "M.MDL", {"WORK-aside-AB.MDL", ".model-AB.MDL", ".vokt-tmp-mydata"}},
    };
    for (const Parent& p : parents) {
        SCOPED_TRACE(p.made.toStdString());
        // Two leftovers of the same form; only the first is made old, so age is the only thing
        // that tells them apart.
        const QString stale = testsupport::killedBuild(p.folder, ".vokt-tmp-");
        const QString fresh = testsupport::killedBuild(p.folder, ".vokt-tmp-");
        ASSERT_FALSE(stale.isEmpty());
        ASSERT_FALSE(fresh.isEmpty());
        ASSERT_TRUE(testsupport::makeOld(p.folder + stale));
        for (const QString& user : p.users) {
            ASSERT_TRUE(writeFile(p.folder + user + "/TITLEv3.DAT", "mine"));
            // Aged after the file is written, since adding a file renews the date of the folder.
            // The user's folders are thus as old as the stale leftover and must still stay.
            ASSERT_TRUE(testsupport::makeOld(p.folder + user));
        }

        EXPECT_TRUE(folderlists::createFolder(p.folder, p.made));
        // Everything but the stale leftover: the user's folders, the fresh leftover and the new
        // folder.
        QStringList expected = p.users;
        expected << fresh << p.made;
        if (p.made == "N.ITA")
            expected << "P.ITA";
        expected.sort();
        // Hidden entries are included, because the names of the temporary folders begin with a
        // dot.
        EXPECT_EQ(QDir(p.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(' ').toStdString(),
                  expected.join(' ').toStdString());
        for (const QString& user : p.users)
            EXPECT_EQ(readFile(p.folder + user + "/TITLEv3.DAT"), "mine") << user.toStdString();
    }
}

TEST_F(FolderLists, DeletesOnlyADirectChildWithEverythingInIt)
{
    // Puts the files two levels below M1.MDL, so the delete has to go down through nested folders.
    model("P.ITA/M1.MDL/deep/er", "t", {"METSxN1.OUT"});
    ASSERT_TRUE(writeFile(root.path() + "/victim.ITA/keep.txt", "mine"));
    QString error;
    // These names lead out of the parent, or mean the parent itself or the folder above it; none
    // is a direct child.
    for (const char* bad : {"../victim.ITA", "", ".", ".."}) {
        EXPECT_FALSE(folderlists::deleteFolder(data(), bad, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    // An empty parent must be refused too, rather than read as the current directory.
    EXPECT_FALSE(folderlists::deleteFolder(QString(), "P.ITA", &error));
    EXPECT_EQ(readFile(root.path() + "/victim.ITA/keep.txt"), "mine");
    EXPECT_TRUE(QFileInfo(data("P.ITA/M1.MDL")).isDir());

    // Removing a model leaves its project in place; the project then goes by the same call one
    // level up.
    EXPECT_TRUE(folderlists::deleteFolder(data("P.ITA"), "M1.MDL", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M1.MDL")));
    EXPECT_TRUE(QFileInfo(data("P.ITA")).isDir());
    EXPECT_TRUE(folderlists::deleteFolder(data(), "P.ITA", &error));
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA")));
}

TEST_F(FolderLists, APartialDeleteNamesTheFileThatStayed)
{
    model("P.ITA/M1.MDL", "t", {"METSxN1.OUT"});
    // Destroyed at the end of the test body, before the fixture removes its temporary directory,
    // so the file can be deleted again by then.
    lockfixture::UndeletableFile lock(data("P.ITA/M1.MDL/METSxN1.OUT"));
    // Happens for root on a file system that does not take the immutable flag: the read-only
    // folder is not tried for root, as it would not hold.
    if (!lock.locked())
        GTEST_SKIP() << "no way to keep a file from being deleted here";
    QString error;
    // Deletes the project, not the model, so the failure has to be reported from a level further
    // down.
    EXPECT_FALSE(folderlists::deleteFolder(data(), "P.ITA", &error));
    // Which files remain depends on the kind of lock, so any file still in the folder may be the
    // one named.
    EXPECT_TRUE(lockfixture::namesAFileThatStayed(error, data("P.ITA/M1.MDL"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(data("P.ITA/M1.MDL")).isDir());
}

}  // namespace
