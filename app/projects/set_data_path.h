#pragma once
// SetDataPath: the data path tree. The mounted volumes at the top, their folders below,
// listed when a node is first clicked. Every click on a folder makes it DataPath at once.
//
// Normal mode (BrowseMode 0): the main window opens it modeless; ＯＫ keeps the shown folder as
// DataPath in VOKT.INI; both buttons return to the main window.
// Browse mode (BrowseMode 1): shown modally as a folder picker; ＯＫ hands the folder back in
// LastImportFolder (ending with "/"), キャンセル and the close box hand back ""; VOKT.INI is
// neither read nor written.

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "control_array.h"
#include "form.h"
#include "list_view.h"

class SetDataPath : public forms::Form {
    Q_OBJECT
public:
    SetDataPath();

    // Data of each node: its folder (ending with "/"), its picture and whether it was listed.
    enum Role { PathRole = Qt::UserRole, ImageKeyRole, ExpandedRole };

    forms::ListView* TreeView;   // a folder chosen with the keyboard acts as a click
    QStatusBar* StatusBar1;
    QLabel* StatusPanel1;                        // the status bar's first panel
    forms::ControlArray<QPushButton> Command1;   // 0 ＯＫ, 1 キャンセル
    QHash<QString, QIcon> ImageList;             // HD FD CD NET Unknown Close Open

    void BuildDriveTree();
    // Lists the folders of the node as its children once; a folder that cannot be listed is
    // tried again on the next click.
    void ExpandFolderNode(QTreeWidgetItem* node);
    // The node's folder, ending with "/".
    static QString NodeToPath(const QTreeWidgetItem* node);
    void TreeView_NodeClick(QTreeWidgetItem* node);
    void Command1_Click(int Index);

    QString statusText() const { return StatusPanel1->text(); }
    // The node whose folder is path (with or without the final "/"), nullptr when not shown.
    QTreeWidgetItem* nodeOf(const QString& path) const;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void setStatusText(const QString& text);
};
