/*
 * Drives the folder tree that picks the data path, on real folders in a temporary directory and a
 * fixed list of four volumes. Before the form is shown, a test puts a path into the shared
 * application state, and mostly into VOKT.INI too, because the tree opens at that path. It then
 * clicks nodes or buttons and compares the state, the status text and the settings file. Shown
 * plainly, the form ends by saving or discarding the choice and bringing up frmStart; in browse
 * mode it answers through LastImportFolder instead.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "app_state.h"
#include "form.h"
#include "gui_fixture.h"
#include "message_box.h"
#include "project_forms.h"
#include "set_data_path.h"
#include "settings_file.h"
#include "start_up.h"
#include "test_support.h"
#include "twips.h"
#include "volumes.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

using testsupport::drain;

// Takes the direct children only, in the order the tree holds them, so comparing the result checks
// sorting as well as content.
QStringList childTexts(const QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// The program folder lies inside the temporary folder, beside the volumes.
class DataPathTree : public testsupport::GuiFixture<> {
protected:
    DataPathTree() : GuiFixture(QStringLiteral("prog")) {}
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Forms are shown by name, so both registrations have to come before the first show.
        registerShellForms();
        registerProjectForms();
        // mkpath also makes the parents vol and vol/DATA. The mixed case of SUB, b and A lets the
        // sort order show.
        for (const char* rel : {"vol/DATA/SUB/deep", "vol/DATA/b", "vol/DATA/A", "vol/.hidden", "ram"})
            QDir().mkpath(path(rel));
        ASSERT_TRUE(writeFile(path("vol/DATA/file.txt"), "not a folder"));
        const QString t = home.top();
        // The positions matter: tests fetch the volumes by index, 0 for "/" up to 3 for vol. The
        // lambda outlives SetUp, so it holds its own copy of the folder name.
        volumes::setSource([t] {
            return QList<volumes::Volume>{{"/", "", "HD"},
                                          {t + "/cd/", "", "CD"},   // no disc: cannot be listed
                                          {t + "/ram/", "", "Unknown"},
                                          {t + "/vol/", "DATA", "HD"}};
        });
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        // The source is global and would otherwise stay in force for later tests in the same
        // process.
        volumes::setSource(nullptr);
    }
    // Relative to the temporary folder, not to the program folder, so the settings file is
    // path("prog/VOKT.INI"). A trailing slash in rel is kept, which matters because paths are
    // compared as exact strings.
    QString path(const QString& rel) const { return home.top() + "/" + rel; }
    void saveDataPath(const QString& dataPath)
    {
        appState().DataPath = dataPath;
        appState().LastImportFolder = dataPath;
        // ReadWriteIni writes the state to the file with 1 and reads it back with 0.
        ReadWriteIni(1);
    }
    // Gives null when no form of that name is open. The events are drained first, so that the tree
    // has settled before a test looks at it.
    SetDataPath* shownTree()
    {
        forms::show("SetDataPath");
        drain();
        return dynamic_cast<SetDataPath*>(forms::find("SetDataPath"));
    }
    // Shows the tree modally in browse mode, as the importer does, and lets act work on it.
    void browse(const std::function<void(SetDataPath*)>& act)
    {
        appState().BrowseMode = 1;
        // The modal show below returns only once the form has closed, so the work is queued before
        // it and the timer fires inside the modal event loop.
        QTimer::singleShot(0, [&] {
            QCoreApplication::processEvents();
            auto* tree = dynamic_cast<SetDataPath*>(forms::find("SetDataPath"));
            if (!tree) {
                ADD_FAILURE() << "no tree";
                return;
            }
            act(tree);
            // A form left open would keep the modal show from returning and hang the test. It is
            // looked up again because act may have closed the form behind tree.
            if (forms::find("SetDataPath")) {
                ADD_FAILURE() << "the tree stayed open";
                forms::find("SetDataPath")->unload();
            }
        });
        forms::show("SetDataPath", forms::ShowMode::Modal);
        // The state is shared, so a later plain show would otherwise open in browse mode.
        appState().BrowseMode = 0;
    }
};

TEST_F(DataPathTree, OpensDownToTheDataPathWithVolumesAndSortedFolders)
{
    saveDataPath(path("vol/DATA/SUB/"));
    SetDataPath* f = shownTree();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "データパス設定");
    ASSERT_EQ(f->TreeView->topLevelItemCount(), 4);
    QTreeWidgetItem* vol = f->TreeView->topLevelItem(3);
    // The node shows the mount point without its slash and with the label in brackets; NodeToPath
    // drops the label and puts the slash back.
    EXPECT_EQ(vol->text(0), path("vol") + " [DATA]");
    EXPECT_EQ(SetDataPath::NodeToPath(vol), path("vol/"));
    struct Case { int index; const char* key; };
    for (const Case& c : {Case{0, "HD"}, Case{1, "CD"}, Case{2, "Unknown"}, Case{3, "HD"}})
        EXPECT_EQ(f->TreeView->topLevelItem(c.index)->data(0, SetDataPath::ImageKeyRole).toString(), c.key);
    EXPECT_EQ(f->TreeView->topLevelItem(0)->childCount(), 0);   // only the data path's volume opens

    EXPECT_EQ(childTexts(vol), QStringList({"DATA"}));   // no hidden folders, no files
    QTreeWidgetItem* data = vol->child(0);
    // The order ignores case: a plain character comparison would put SUB before b.
    EXPECT_EQ(childTexts(data), QStringList({"A", "b", "SUB"}));
    QTreeWidgetItem* sub = f->nodeOf(path("vol/DATA/SUB"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(f->TreeView->selectedItems(), QList<QTreeWidgetItem*>({sub}));
    EXPECT_EQ(childTexts(sub), QStringList({"deep"}));
    // deep is listed as a child of SUB but has not been opened itself.
    EXPECT_EQ(sub->child(0)->data(0, SetDataPath::ImageKeyRole).toString(), "Close");
    // On opening, the status shows the data path with its trailing slash; after a click it shows
    // the folder without one.
    EXPECT_EQ(f->statusText(), path("vol/DATA/SUB/"));
}

TEST_F(DataPathTree, EachClickSetsTheDataPathAtOnce)
{
    saveDataPath(path("vol/DATA/"));
    SetDataPath* f = shownTree();
    QTreeWidgetItem* b = f->nodeOf(path("vol/DATA/b"));
    ASSERT_NE(b, nullptr);
    // Item views take mouse events on their viewport, and visualItemRect is in viewport
    // coordinates.
    QTest::mouseClick(f->TreeView->viewport(), Qt::LeftButton, {}, f->TreeView->visualItemRect(b).center());
    EXPECT_EQ(appState().DataPath, path("vol/DATA/b/"));
    EXPECT_EQ(f->statusText(), path("vol/DATA/b"));
    EXPECT_EQ(f->TreeView->currentItem(), b);

    struct Case { const char* node; QString status; };
    // The root keeps its slash in the status, since cutting it would leave nothing; vol appears
    // without its label.
    const Case cases[] = {{"vol", path("vol")}, {"/", "/"}, {"vol/DATA/SUB", path("vol/DATA/SUB")}};
    for (const Case& c : cases) {
        // path() puts the temporary folder in front, so it cannot name the root volume, which is
        // fetched by index.
        QTreeWidgetItem* node = QString(c.node) == "/" ? f->TreeView->topLevelItem(0) : f->nodeOf(path(c.node));
        ASSERT_NE(node, nullptr) << c.node;
        f->TreeView_NodeClick(node);
        EXPECT_EQ(f->statusText(), c.status) << c.node;
        EXPECT_EQ(appState().DataPath, SetDataPath::NodeToPath(node)) << c.node;
    }

    // A second click lists nothing twice; a volume that cannot be listed is tried again.
    QTreeWidgetItem* sub = f->nodeOf(path("vol/DATA/SUB"));
    f->TreeView_NodeClick(sub);
    EXPECT_EQ(childTexts(sub), QStringList({"deep"}));
    QTreeWidgetItem* cd = f->TreeView->topLevelItem(1);
    f->TreeView_NodeClick(cd);
    EXPECT_EQ(cd->childCount(), 0);
    // The flag stays false after a failed listing, and that is what lets the click after mkpath
    // list cd again.
    EXPECT_FALSE(cd->data(0, SetDataPath::ExpandedRole).toBool());
    QDir().mkpath(path("cd/disc"));
    f->TreeView_NodeClick(cd);
    EXPECT_EQ(childTexts(cd), QStringList({"disc"}));
    // An empty folder that can be listed counts as listed.
    QTreeWidgetItem* ram = f->TreeView->topLevelItem(2);
    f->TreeView_NodeClick(ram);
    // With no children to count, only the flag tells an empty folder from one that could not be
    // listed.
    EXPECT_TRUE(ram->data(0, SetDataPath::ExpandedRole).toBool());
}

// A folder whose path VOKT.INI could not hold is refused where it is clicked: the data path and
// the status stay the last ones taken, and ＯＫ keeps that one.
TEST_F(DataPathTree, AFolderCp932CannotHoldIsRefused)
{
    // CP932 has no ü but does hold データ, so the message must name the ü alone.
    QDir().mkpath(path("vol/DATA/jürgen/データ"));
    saveDataPath(path("vol/DATA/"));
    SetDataPath* f = shownTree();
    QTreeWidgetItem* bad = f->nodeOf(path("vol/DATA/jürgen"));
    ASSERT_NE(bad, nullptr);
    QTest::mouseClick(f->TreeView->viewport(), Qt::LeftButton, {}, f->TreeView->visualItemRect(bad).center());
    drain();
    // Stops the test here when no box was shown, as the next line indexes the first one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("データパスに使用できない文字「ü」が含まれています！！！"));
    EXPECT_EQ(appState().DataPath, path("vol/DATA/"));
    EXPECT_EQ(f->statusText(), path("vol/DATA/"));   // as shown when the tree opened
    f->Command1(0)->click();
    drain();
    // Cleared so that the comparison shows what the file holds and not what was left in memory.
    appState().DataPath.clear();
    ReadWriteIni(0);
    EXPECT_EQ(appState().DataPath, path("vol/DATA/"));
}

// A folder chosen with the arrow keys is taken as a click takes it.
TEST_F(DataPathTree, ArrowKeysChooseAFolderAsAClickDoes)
{
    saveDataPath(path("vol/DATA/"));
    SetDataPath* f = shownTree();
    QTreeWidgetItem* data = f->nodeOf(path("vol/DATA"));
    // Key_Down moves on from the current item, so reaching A and then b depends on starting at
    // DATA with its folders open.
    ASSERT_EQ(f->TreeView->currentItem(), data);
    f->TreeView->setFocus();
    QTest::keyClick(f->TreeView, Qt::Key_Down);   // the first folder inside: A
    EXPECT_EQ(appState().DataPath, path("vol/DATA/A/"));
    EXPECT_EQ(f->statusText(), path("vol/DATA/A"));
    QTest::keyClick(f->TreeView, Qt::Key_Down);
    EXPECT_EQ(appState().DataPath, path("vol/DATA/b/"));
    EXPECT_EQ(f->statusText(), path("vol/DATA/b"));
}

// Three rounds on one settings file: OK without a click, OK after a click, then Cancel and the
// close box after a click.
TEST_F(DataPathTree, OkKeepsTheFolderAndCancelLeavesTheSavedOne)
{
    saveDataPath(path("vol/DATA/"));
    SetDataPath* f = shownTree();
    f->Command1(0)->click();   // no click: the data path stays
    drain();
    EXPECT_EQ(appState().DataPath, path("vol/DATA/"));
    // The data path is the file's first line, in quotes. Lines end in CR LF, so splitting at the
    // line feed leaves the "\r".
    EXPECT_EQ(readFile(path("prog/VOKT.INI")).split('\n').value(0), "\"" + path("vol/DATA/").toUtf8() + "\"\r");
    EXPECT_EQ(forms::find("SetDataPath"), nullptr);
    ASSERT_NE(forms::find("frmStart"), nullptr);
    // Unloaded so that the next check for frmStart can only find one opened by the next round.
    forms::find("frmStart")->unload();
    drain();

    f = shownTree();
    f->TreeView_NodeClick(f->nodeOf(path("vol/DATA/SUB")));
    f->Command1(0)->click();
    drain();
    EXPECT_EQ(readFile(path("prog/VOKT.INI")).split('\n').value(0), "\"" + path("vol/DATA/SUB/").toUtf8() + "\"\r");
    forms::find("frmStart")->unload();
    drain();

    // Holds SUB as the data path. The clicks on b below change the state only, so these bytes must
    // stay the same.
    const QByteArray ini = readFile(path("prog/VOKT.INI"));
    for (bool closeBox : {false, true}) {
        f = shownTree();
        f->TreeView_NodeClick(f->nodeOf(path("vol/DATA/b")));
        EXPECT_EQ(appState().DataPath, path("vol/DATA/b/"));
        if (closeBox)
            f->close();
        else
            f->Command1(1)->click();
        drain();
        EXPECT_EQ(readFile(path("prog/VOKT.INI")), ini);
        EXPECT_EQ(forms::find("SetDataPath"), nullptr);
        ASSERT_NE(forms::find("frmStart"), nullptr);
        EXPECT_EQ(appState().DataPath, path("vol/DATA/SUB/"));   // the main window read it back
        forms::find("frmStart")->unload();
        drain();
    }
}

TEST_F(DataPathTree, BrowseModeHandsTheFolderBackWithoutTouchingTheSettings)
{
    // Removed first, so that its absence at the end shows that none of the cases wrote it.
    QFile::remove(path("prog/VOKT.INI"));
    struct Case { const char* click; int button; bool closeBox; QString expected; };
    // OK hands back the clicked folder, or the opening path when nothing was clicked; Cancel and
    // the close box hand back an empty string. With closeBox set, button is not used.
    const Case cases[] = {
        {"vol/DATA/SUB", 0, false, path("vol/DATA/SUB/")},
        {nullptr, 0, false, path("vol/DATA/")},
        {"vol/DATA/b", 1, false, ""},
        {"vol/DATA/b", 1, true, ""},
    };
    for (const Case& c : cases) {
        appState().DataPath = path("vol/DATA/");
        // Differs from each expected value, so a field left untouched fails the check.
        appState().LastImportFolder = "before";
        browse([&](SetDataPath* f) {
            EXPECT_EQ(f->statusText(), path("vol/DATA/"));
            if (c.click)
                f->TreeView_NodeClick(f->nodeOf(path(c.click)));
            if (c.closeBox)
                f->close();
            else
                f->Command1(c.button)->click();
        });
        EXPECT_EQ(appState().LastImportFolder, c.expected) << (c.click ? c.click : "no click");
        EXPECT_EQ(forms::find("frmStart"), nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(path("prog/VOKT.INI")));
}

// Neither gone nor x exists, so the walk stops at DATA: its folders are listed, but it is not
// selected in place of the target.
TEST_F(DataPathTree, AMissingTargetOpensDownToItsDeepestFolder)
{
    appState().DataPath = path("vol/DATA/gone/x/");
    browse([&](SetDataPath* f) {
        QTreeWidgetItem* data = f->nodeOf(path("vol/DATA"));
        // A failed ASSERT leaves only this lambda; browse then finds the tree still open and
        // unloads it.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(childTexts(data), QStringList({"A", "b", "SUB"}));
        EXPECT_TRUE(f->TreeView->selectedItems().isEmpty());
        f->Command1(1)->click();
    });
}

TEST_F(DataPathTree, TheTreeNeverGetsANegativeSize)
{
    saveDataPath(path("vol/DATA/"));
    SetDataPath* f = shownTree();
    f->resize(twips::toPixelsX(9000, f), twips::toPixelsY(6000, f));
    drain();
    const int w = f->scaleWidthTwips();
    // One pixel in twips is the tolerance, because positions are rounded to whole pixels.
    const int px = twips::perPixelX(f);
    // The buttons are placed from the right edge in steps of 1215 + 100 twips: for w = 9000 their
    // left edges are 7685 and 6370.
    EXPECT_NEAR(twips::left(f->Command1(1)), w - 1215 - 100, px);
    EXPECT_NEAR(twips::left(f->Command1(0)), w - 1215 - 100 - 1215 - 100, px);
    EXPECT_NEAR(twips::width(f->TreeView), w - 100, px);
    EXPECT_NEAR(twips::height(f->TreeView), twips::top(f->Command1(0)) - 100, px);
    EXPECT_NEAR(twips::width(f->StatusBar1), w, px);

    // At 96 dpi, 4 pixels are 60 twips, so the tree width of w - 100 would come to -40.
    f->resize(4, 4);
    drain();
    EXPECT_GE(f->TreeView->width(), 0);
    EXPECT_GE(f->TreeView->height(), 0);
}

}  // namespace
