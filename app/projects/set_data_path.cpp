/*
 * Shows the mounted volumes and their folders as a tree and lets the user pick one as the data
 * path or, with BrowseMode 1, as the import folder. Folders are read one level at a time:
 * BuildDriveTree opens the levels down to the current DataPath, and a click on a node opens that
 * node. Each node keeps its path, image key and a flag telling whether its children were read. A
 * click puts the path into DataPath and the status text, and Command1_Click takes its result from
 * the status text.
 */
#include "set_data_path.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <dirent.h>

#include "app_state.h"
#include "busy_cursor.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "list_layout.h"
#include "message_box.h"
#include "settings_file.h"
#include "storable_text.h"
#include "twips.h"
#include "volumes.h"

namespace {

// An empty path becomes "/". The closing slash makes prefix tests respect folder borders:
// "/data/ab/" does not start with "/data/a/".
QString withSlash(const QString& path) { return path.endsWith('/') ? path : path + '/'; }

// Whether the folder can be listed at all (an empty readable folder can).
bool canList(const QString& folder)
{
    // QDir returns an empty list both for an empty folder and for one it cannot read, so opening
    // the folder directly tells them apart.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

// The keys must match the imageKey of the volumes and the "Close" and "Open" that ExpandFolderNode
// looks up; an unknown key yields an empty icon, not an error.
QHash<QString, QIcon> makeImages()
{
    QStyle* style = QApplication::style();
    QHash<QString, QIcon> images;
    images.insert(QStringLiteral("HD"), style->standardIcon(QStyle::SP_DriveHDIcon));
    images.insert(QStringLiteral("FD"), style->standardIcon(QStyle::SP_DriveFDIcon));
    images.insert(QStringLiteral("CD"), style->standardIcon(QStyle::SP_DriveCDIcon));
    images.insert(QStringLiteral("NET"), style->standardIcon(QStyle::SP_DriveNetIcon));
    images.insert(QStringLiteral("Unknown"), style->standardIcon(QStyle::SP_ComputerIcon));
    images.insert(QStringLiteral("Close"), style->standardIcon(QStyle::SP_DirClosedIcon));
    images.insert(QStringLiteral("Open"), style->standardIcon(QStyle::SP_DirOpenIcon));
    return images;
}

}  // namespace

SetDataPath::SetDataPath() : Form(QStringLiteral("SetDataPath"))
{
    setWindowTitle(QStringLiteral("データパス設定"));
    ImageList = makeImages();

    TreeView = new forms::ListView(client());
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setIconSize(QSize(16, 16));
    // A single click already reads and opens a node; with this left on, a double-click would also
    // toggle it.
    TreeView->setExpandsOnDoubleClick(false);
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView_NodeClick(item); });
    connect(TreeView, &forms::ListView::keyboardChosen, this, [this](QTreeWidgetItem* item) { TreeView_NodeClick(item); });

    StatusBar1 = new QStatusBar(client());
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);

    Command1.add(0, new QPushButton(QStringLiteral("ＯＫ"), client()));
    Command1.add(1, new QPushButton(QStringLiteral("キャンセル"), client()));
    for (int i : {0, 1}) {
        Command1(i)->setAutoDefault(false);
        twips::resize(Command1(i), 1215, 375);
    }
    Command1.connectEach(&QPushButton::clicked, this, [this](int index) { Command1_Click(index); });
}

void SetDataPath::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        resize(size.width() * 3 / 5, size.height() * 3 / 5);
    }
    // With BrowseMode 0 the settings are read before the tree is built, since BuildDriveTree
    // starts from DataPath. In other modes the DataPath already in memory is used.
    if (appState().BrowseMode == 0)
        ReadWriteIni(0);
    BuildDriveTree();
    setStatusText(appState().DataPath);
    centerForm();
}

void SetDataPath::setStatusText(const QString& text) { StatusPanel1->setText(text); }

QString SetDataPath::NodeToPath(const QTreeWidgetItem* node)
{
    return node ? withSlash(node->data(0, PathRole).toString()) : QString();
}

// Searches breadth first through the nodes that exist so far. A folder whose parent was not yet
// expanded gives nullptr, even if it is on the disk.
QTreeWidgetItem* SetDataPath::nodeOf(const QString& path) const
{
    const QString wanted = withSlash(path);
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        pending.append(TreeView->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeFirst();
        if (NodeToPath(item) == wanted)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    return nullptr;
}

void SetDataPath::BuildDriveTree()
{
    const QString target = withSlash(appState().DataPath);
    busycursor::Scope hourglass;
    TreeView->clear();

    const QList<volumes::Volume> all = volumes::mounted();
    // The volume that holds the target: the deepest mount point on its way.
    int home = -1;
    for (int i = 0; i < all.size(); ++i) {
        // With "/" and "/home/" mounted and the target "/home/u/", both are prefixes and the
        // longer "/home/" wins. Just that volume is opened below; the others stay closed until
        // clicked.
        if (target.startsWith(all[i].mountPoint) && (home < 0 || all[i].mountPoint.size() > all[home].mountPoint.size()))
            home = i;
    }
    for (int i = 0; i < all.size(); ++i) {
        const volumes::Volume& v = all[i];
        auto* node = new QTreeWidgetItem(TreeView, QStringList(volumes::nodeText(v)));
        node->setData(0, PathRole, v.mountPoint);
        node->setData(0, ImageKeyRole, v.imageKey);
        node->setData(0, ExpandedRole, false);
        node->setIcon(0, ImageList.value(v.imageKey));
        if (i != home)
            continue;
        // The target ends in a slash, so this matches a mount point that is written with one too.
        if (target == v.mountPoint) {
            TreeView->setCurrentItem(node);
            ExpandFolderNode(node);
            continue;
        }
        // Walk down the folders on the way to the target.
        QTreeWidgetItem* current = node;
        // For "/home/u/" below "/", the first pass moves to "/home/" and the second finds the
        // target. next stays null on a match and also when no child lies on the way, so either
        // ends the loop. If the target no longer exists, its deepest listed ancestor is left open
        // and nothing gets selected.
        while (current) {
            ExpandFolderNode(current);
            QTreeWidgetItem* next = nullptr;
            for (int c = 0; c < current->childCount(); ++c) {
                QTreeWidgetItem* child = current->child(c);
                const QString path = NodeToPath(child);
                if (path == target) {
                    TreeView->setCurrentItem(child);
                    ExpandFolderNode(child);
                    TreeView->scrollToItem(child);
                    break;
                }
                if (target.startsWith(path)) {
                    next = child;
                    break;
                }
            }
            current = next;
        }
    }
    TreeView->raise();
    // Form_Load can build the tree before the form is shown, and focus is taken only once the tree
    // is visible.
    if (TreeView->isVisible())
        TreeView->setFocus();
}

// Appends children without clearing earlier ones, so it must succeed at most once per node or the
// folders appear twice. TreeView_NodeClick checks ExpandedRole for this, and BuildDriveTree calls
// it on nodes it has just made.
void SetDataPath::ExpandFolderNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    busycursor::Scope hourglass;
    const QString path = NodeToPath(node);
    if (!canList(path))
        return;   // not listed: tried again on the next click
    // Hidden folders are left out because QDir::Hidden is not requested.
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by exact comparison, so "ABC" comes before
        // "abc" and the order does not depend on the disk.
        return c != 0 ? c < 0 : a < b;
    });
    QIcon folderIcon;
    folderIcon.addPixmap(ImageList.value(QStringLiteral("Close")).pixmap(16, 16), QIcon::Normal);
    // The Selected mode makes the view show the open folder for the selected row without any code
    // on selection changes.
    folderIcon.addPixmap(ImageList.value(QStringLiteral("Open")).pixmap(16, 16), QIcon::Selected);
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(node, QStringList(name));
        child->setData(0, PathRole, path + name + '/');
        child->setData(0, ImageKeyRole, QStringLiteral("Close"));
        child->setData(0, ExpandedRole, false);
        child->setIcon(0, folderIcon);
    }
    // Set for a folder without subfolders too, so it is not read again; a folder that could not be
    // listed returned earlier and keeps false.
    node->setData(0, ExpandedRole, true);
    node->setExpanded(true);
}

void SetDataPath::TreeView_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    TreeView->setCurrentItem(node);
    if (!node->data(0, ExpandedRole).toBool())
        ExpandFolderNode(node);
    const QString path = NodeToPath(node);
    // A path VOKT.INI could not hold is refused: the data path stays the last one taken.
    const QString refusal =
        storabletext::refusal(appState().BrowseMode == 1 ? QStringLiteral("フォルダ名") : QStringLiteral("データパス"), path);
    if (!refusal.isEmpty()) {
        msgbox::show(msgbox::kProgramTitle, refusal, msgbox::Buttons::Ok, msgbox::Icon::Warning);
        return;
    }
    // Takes effect on the click itself; ＯＫ later writes it to the settings.
    appState().DataPath = path;
    // The closing slash is dropped for display, "/home/u/" becoming "/home/u", while the root
    // stays "/". Command1_Click puts the slash back with withSlash.
    setStatusText(path.size() > 1 ? path.left(path.size() - 1) : path);
}

void SetDataPath::Command1_Click(int Index)
{
    ApplicationState& s = appState();
    // In this mode the answer goes into LastImportFolder, where an empty string means cancelled,
    // and neither the settings file nor frmStart is touched.
    if (s.BrowseMode == 1) {
        if (Index == 0)
            s.LastImportFolder = withSlash(statusText());
        else if (Index == 1)
            s.LastImportFolder.clear();
        else
            return;
        unload();
        return;
    }
    if (Index == 0) {
        s.DataPath = withSlash(statusText());
        writeSettingsIni();
    } else if (Index != 1) {
        return;
    }
    // The next form is opened before this one unloads, so if it fails to open, this form stays on
    // the screen.
    if (openForm(QStringLiteral("frmStart")))
        unload();
}

void SetDataPath::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    (void)cancel;
    // Closing through the control menu follows the same path as キャンセル, so the import folder is
    // cleared or frmStart is opened.
    if (mode == forms::UnloadMode::ControlMenu)
        Command1_Click(1);
}

void SetDataPath::Form_Resize()
{
    if (isMinimized())
        return;
    const int inner = scaleWidthTwips();
    // The size hint is in pixels and the layout counts in twips, so it is converted first.
    const int statusHeight = twips::fromPixelsY(StatusBar1->sizeHint().height(), this);
    const listlayout::TreeFormBoxes b = listlayout::layOutTreeForm(inner, scaleHeightTwips(), statusHeight);
    twips::setGeometry(StatusBar1, 0, scaleHeightTwips() - statusHeight, inner, statusHeight);
    twips::setGeometry(Command1(0), b.ok.left, b.ok.top, b.ok.width, b.ok.height);
    twips::setGeometry(Command1(1), b.cancel.left, b.cancel.top, b.cancel.width, b.cancel.height);
    twips::setGeometry(TreeView, b.tree.left, b.tree.top, b.tree.width, b.tree.height);
}
