#pragma once
// The form that the project list (SetJobName) and the model list (SelectProject) share: a
// report-style list of folders with a menu and a right-click pop-up, the draggable new-name
// panel with its name check, filling and sorting the list, deleting a listed folder, and the
// layout. The two lists add their own columns, buttons and hand-overs.
//
// Controls keep the names of the design: ListView, Frame1 with Label1(2) and Label2, Command2
// (新規), Command1(0) and Command1(1), the panel InputBase with Label(0), Label(1), Text and
// Cmnd(0) ＯＫ / Cmnd(1) 戻る, and mnuFile with mniNew and mniDel.

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "control_array.h"
#include "folder_lists.h"
#include "form.h"
#include "list_view.h"

class QRubberBand;

// What one list shows and says.
struct ListFormSpec {
    QString caption;                                    // "物件名選択"
    QStringList columns;                                // column titles
    std::vector<std::pair<int, int>> columnShares;      // width of each: w × first / second
    std::vector<folderlists::ColumnOrder> orders;       // how each column sorts
    int initialSortColumn = 0;                          // the order after every filling
    QString frameLabel;                                 // Label1(2)
    QString panelPrompt;                                // Label(0)
    QString suffix;                                     // ".ITA" as the folder name takes it
    QString suffixCaption;                              // Label(1): ".ＩＴＡ"
    int suffixLabelLeft = 1440;
    int panelOkLeft = 4920, panelOkWidth = 990;
    int panelBackLeft = 6000, panelBackWidth = 1095;
    QString rightButton;                                // Command1(0)
    QString secondButton;                               // Command1(1)
    int secondGap = 150;
    QString emptyNameMessage;
    QString unusableNameMessage;
    QString deleteWhat;                                 // "物件" or "モデル"
    QString createFailedMessage;
    bool disablePanelWhileDragging = true;
};

class ListFormBase : public forms::Form {
    Q_OBJECT
public:
    ListFormBase(const QString& name, const ListFormSpec& spec);
    ~ListFormBase() override;

    forms::ListView* ListView;            // a row chosen with the keyboard acts as a click
    QGroupBox* Frame1;
    forms::ControlArray<QLabel> Label1;   // 2: the frame's caption
    QLabel* Label2;                       // the chosen name
    QPushButton* Command2;                // 新規
    forms::ControlArray<QPushButton> Command1;
    QFrame* InputBase;                    // the new-name panel
    forms::ControlArray<QLabel> Label;    // 0 prompt, 1 suffix
    QLineEdit* Text;                      // the new name
    forms::ControlArray<QPushButton> Cmnd;   // 0 ＯＫ, 1 戻る
    QMenu* mnuFile;
    QAction* mniNew;
    QAction* mniDel;

    // The current project's or model's name, selected when the list is filled.
    QString PreselectName;

    // The rows in the order shown.
    const std::vector<folderlists::ListRow>& rows() const { return m_rows; }
    // The selected row's index, -1 when none is selected.
    int selectedRow() const;
    void selectRow(int index);

    virtual void Command1_Click(int Index) = 0;
    void Command2_Click();
    void Cmnd_Click(int Index);
    void mniDel_Click();
    void mniNew_Click();
    void ListView_Click();
    void ListView_DblClick();
    void ListView_ColumnClick(int column);
    // Right button: selects the row under the pointer and pops up the File menu there.
    void ListView_RightClick(const QPoint& viewportPos);
    // The press on the panel's own surface that starts a drag, at (x, y) twips in the panel.
    void InputBase_MouseDown(int x, int y);
    // The panel dropped on the list at (x, y) twips in the list's own coordinates.
    void ListView_DragDrop(int x, int y);
    // A drop anywhere else: the panel stays where it was and is usable again.
    void cancelDrag();

    // Empties the list and fills it again from the folders, preselects and sorts.
    void fillList();

protected:
    void Form_Activate() override;
    void Form_Resize() override;

    // Sets the form's size (2/3 of the screen), adds the columns, marks the form "Init".
    void prepareForm();

    // The folder whose subfolders are listed.
    virtual QString parentFolder() const = 0;
    virtual std::vector<folderlists::ListRow> readRows() const = 0;
    // A row matched PreselectName while filling (the last match wins).
    virtual void rowPreselected(const folderlists::ListRow& row) = 0;
    // A row was clicked while the panel was not in use.
    virtual void rowClicked(const folderlists::ListRow& row) = 0;
    // The button that takes the selected row (次画面 or ＯＫ), pressed by a double-click and by
    // the panel's match.
    virtual int takeButton() const = 0;
    // Buttons while the panel opens, closes through 戻る (accepted false) or ＯＫ (true).
    virtual void panelOpened() = 0;
    virtual void panelClosed(bool accepted) = 0;
    // The panel's new folder exists now: hand it over.
    virtual void handOverNew(const QString& folder) = 0;
    // Whether the row may be deleted; the menu entry is off for a row that may not.
    virtual bool canDelete(const folderlists::ListRow& row) const { (void)row; return true; }
    // A listed folder was deleted.
    virtual void rowDeleted(const folderlists::ListRow& row) = 0;

    void updateMenu();

    // A listed folder whose name VOKT.INI could not hold (made outside the program) cannot be
    // taken: says so and returns true.
    bool refuseUnheldFolder(const QString& folder);

private:
    void populate(const QString& selectFolder);
    void showMessage(const QString& text);
    bool panelInUse() const;
    bool eventOf(QObject* watched, QEvent* event);
    bool dragEvent(QObject* watched, QEvent* event);
    void endDrag();
    void finishDrag(const QPoint& globalPos);
    void pressButton(int index);

    ListFormSpec m_spec;
    std::vector<folderlists::ListRow> m_rows;
    int m_sortColumn = 0;
    bool m_dragging = false;
    QPoint m_grabPixels;
    QRubberBand* m_outline = nullptr;
    QObject* m_dragHook = nullptr;   // sees the application's mouse events while dragging
};
