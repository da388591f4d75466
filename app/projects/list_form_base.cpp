/*
 * Runs a window with a sortable list of folders and a panel for typing a new name; the texts,
 * columns and sort orders come from the ListFormSpec, and hooks such as readRows, rowClicked and
 * handOverNew supply what differs. prepareForm sets Tag to "Init", and the next Form_Activate
 * fills the list and clears it. m_rows and the items of ListView must stay in the same order,
 * because the index of the selected item is used directly in m_rows; sorting is therefore followed
 * by populate. Opening the panel disables the file menu, closing it enables the menu again. Mouse,
 * key and focus events arrive through event filters: eventOf in normal work, dragEvent while the
 * panel is dragged.
 */
#include "list_form_base.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>

#include "frm_icon.h"
#include "list_layout.h"
#include "message_box.h"
#include "new_name.h"
#include "stock_matching.h"
#include "storable_text.h"
#include "trim_text.h"
#include "twips.h"

using folderlists::ListRow;

namespace {

// Hands the events of one widget to a function; true from it swallows the event.
class EventHook : public QObject {
public:
    // The hook is a child of its target and goes when the target goes, so a plain new without a
    // kept pointer is enough for the widgets of the form.
    EventHook(QObject* target, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(target), m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_handler;
};

QPushButton* makeButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ListFormBase::ListFormBase(const QString& name, const ListFormSpec& spec) : Form(name), m_spec(spec)
{
    setWindowTitle(spec.caption);

    ListView = new forms::ListView(client());
    ListView->setRootIsDecorated(false);
    ListView->setItemsExpandable(false);
    ListView->setUniformRowHeights(true);
    ListView->setAllColumnsShowFocus(true);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setContextMenuPolicy(Qt::NoContextMenu);
    ListView->setColumnCount(int(spec.columns.size()));
    ListView->setHeaderLabels(spec.columns);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setStretchLastSection(false);
    ListView->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse clicks on a row are not connected here: they come through eventOf on release, and
    // keyboardChosen brings the keyboard's choice to the same ListView_Click.
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int column) { ListView_ColumnClick(column); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListView_DblClick(); });
    connect(ListView, &forms::ListView::keyboardChosen, this, [this] { ListView_Click(); });
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { updateMenu(); });

    Frame1 = new QGroupBox(client());
    auto* frameCaption = new QLabel(spec.frameLabel, Frame1);
    twips::setGeometry(frameCaption, 240, 360, 1200, 300);
    Label1.add(2, frameCaption);
    Label2 = new QLabel(Frame1);
    twips::setGeometry(Label2, 1440, 360, 4000, 300);

    Command2 = makeButton(QStringLiteral("新規"), client());
    // Index 0 is the right button and 1 the second one; Command1_Click, pressButton and takeButton
    // all speak of them by this index.
    Command1.add(0, makeButton(spec.rightButton, client()));
    Command1.add(1, makeButton(spec.secondButton, client()));
    for (QPushButton* b : {Command2, Command1(0), Command1(1)})
        twips::resize(b, 1335, 615);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Command1.connectEach(&QPushButton::clicked, this, [this](int index) { Command1_Click(index); });

    InputBase = new QFrame(client());
    InputBase->setFrameShape(QFrame::Panel);
    InputBase->setFrameShadow(QFrame::Raised);
    InputBase->setAutoFillBackground(true);
    twips::resize(InputBase, 7335, 1935);
    auto* prompt = new QLabel(spec.panelPrompt, InputBase);
    twips::setGeometry(prompt, 240, 240, 1200, 300);
    Label.add(0, prompt);
    auto* suffix = new QLabel(spec.suffixCaption, InputBase);
    twips::setGeometry(suffix, spec.suffixLabelLeft, 240, 1200, 300);
    Label.add(1, suffix);
    Text = new QLineEdit(InputBase);
    twips::setGeometry(Text, 240, 600, 6855, 405);
    Cmnd.add(0, makeButton(QStringLiteral("ＯＫ"), InputBase));
    Cmnd.add(1, makeButton(QStringLiteral("戻る"), InputBase));
    twips::setGeometry(Cmnd(0), spec.panelOkLeft, 1200, spec.panelOkWidth, 555);
    twips::setGeometry(Cmnd(1), spec.panelBackLeft, 1200, spec.panelBackWidth, 555);
    Cmnd.connectEach(&QPushButton::clicked, this, [this](int index) { Cmnd_Click(index); });
    // The hidden state tells the other methods that no name is being entered, so the panel has to
    // start hidden.
    InputBase->hide();

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniNew = mnuFile->addAction(QStringLiteral("新規(&N)"));
    mniDel = mnuFile->addAction(QStringLiteral("削除(&D)"));
    connect(mniNew, &QAction::triggered, this, [this] { mniNew_Click(); });
    connect(mniDel, &QAction::triggered, this, [this] { mniDel_Click(); });

    const auto hook = [this](QObject* watched, QEvent* event) { return eventOf(watched, event); };
    // The viewport is hooked apart from the list because a scroll area gets its mouse events
    // there, while focus events go to the list itself.
    for (QObject* target : {static_cast<QObject*>(Text), static_cast<QObject*>(ListView),
                            static_cast<QObject*>(ListView->viewport()), static_cast<QObject*>(InputBase),
                            static_cast<QObject*>(client())})
        new EventHook(target, hook);
}

ListFormBase::~ListFormBase()
{
    // This hook belongs to qApp and not to a widget of the form. If the form went during a drag
    // and left it behind, it would go on calling dragEvent on a form that no longer exists.
    delete m_dragHook;
}

void ListFormBase::prepareForm()
{
    setWindowIcon(frmIcon::Icon());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Two thirds of the screen each way: 1920 x 1080 gives 1280 x 720.
        const QSize size = screen->size();
        resize(size.width() * 2 / 3, size.height() * 2 / 3);
    }
    centerForm();
    // Column widths from the inner width less the width of 8 screen pixels and 500 twips.
    const int w = scaleWidthTwips() - 8 * twips::perPixelX(this) - 500;
    for (size_t i = 0; i < m_spec.columnShares.size(); ++i) {
        // A column takes part/whole of w: with w = 9000 twips and a share of 2 in 5 it gets 3600.
        // The conversion to double keeps the division from cutting off early.
        const auto [part, whole] = m_spec.columnShares[i];
        ListView->setColumnWidth(int(i), twips::toPixelsX(double(w) * part / whole, this));
    }
    m_sortColumn = m_spec.initialSortColumn;
    Tag = QStringLiteral("Init");
}

void ListFormBase::Form_Activate()
{
    // Activation comes again whenever the user returns to the window. Only the first one after
    // prepareForm reads the folders; later ones leave the list and its selection alone.
    if (Tag != QLatin1String("Init"))
        return;
    fillList();
    ListView->setFocus();
    Tag.clear();
}

int ListFormBase::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    if (selected.isEmpty())
        return -1;
    // The index is also the row's place in m_rows, as long as populate has run since the last
    // change of m_rows.
    return ListView->indexOfTopLevelItem(selected.first());
}

void ListFormBase::selectRow(int index)
{
    // An index outside the list gives no item, and the selection stays as it was.
    QTreeWidgetItem* item = ListView->topLevelItem(index);
    if (!item)
        return;
    ListView->setCurrentItem(item);
    item->setSelected(true);
    ListView->scrollToItem(item);
}

void ListFormBase::fillList()
{
    m_rows = readRows();
    QString selected;
    if (!PreselectName.isEmpty()) {
        // The folder is remembered and not the index, because the sort below moves the rows. The
        // loop does not stop at a match: rowPreselected is called for each matching row, and the
        // last one is selected.
        for (const ListRow& row : m_rows) {
            if (SameKey(row.texts.value(0), PreselectName)) {
                selected = row.folder;
                rowPreselected(row);
            }
        }
    }
    // A refill returns to the initial sort column, so an order chosen by clicking a title does not
    // outlast a deletion.
    m_sortColumn = m_spec.initialSortColumn;
    folderlists::sortRows(m_rows, m_spec.orders, m_sortColumn);
    populate(selected);
}

void ListFormBase::populate(const QString& selectFolder)
{
    // Clearing and refilling would send itemSelectionChanged while items and m_rows do not match,
    // and updateMenu would then look up a wrong row. With the signals blocked, updateMenu has to
    // be called by hand at the end.
    const QSignalBlocker block(ListView);
    ListView->clear();
    QTreeWidgetItem* chosen = nullptr;
    for (const ListRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(ListView, row.texts);
        item->setData(0, Qt::UserRole, row.folder);
        if (!selectFolder.isEmpty() && row.folder == selectFolder)
            chosen = item;
    }
    // Without a folder to select, the list ends with no selected and no current row.
    ListView->clearSelection();
    ListView->setCurrentItem(nullptr);
    if (chosen) {
        ListView->setCurrentItem(chosen);
        chosen->setSelected(true);
        ListView->scrollToItem(chosen);
    }
    updateMenu();
}

void ListFormBase::ListView_ColumnClick(int column)
{
    if (column < 0 || column >= int(m_spec.orders.size()))
        return;
    const int selected = selectedRow();
    // Taken before the sort, while the index still fits m_rows; populate then finds the same
    // folder at its new place.
    const QString folder = selected >= 0 ? m_rows[size_t(selected)].folder : QString();
    m_sortColumn = column;
    folderlists::sortRows(m_rows, m_spec.orders, m_sortColumn);
    populate(folder);
}

// isHidden() tells whether the panel itself was hidden, whatever the state of the window around
// it. A panel disabled for a drag does not count as in use, so the list does not send the focus to
// Text meanwhile.
bool ListFormBase::panelInUse() const { return !InputBase->isHidden() && InputBase->isEnabled(); }

void ListFormBase::ListView_Click()
{
    // While a name is being typed, a click on the list leads back to the text field and does not
    // reach rowClicked.
    if (panelInUse()) {
        Text->setFocus();
        return;
    }
    const int row = selectedRow();
    if (row >= 0)
        rowClicked(m_rows[size_t(row)]);
}

void ListFormBase::ListView_DblClick()
{
    const int row = selectedRow();
    // Here a shown panel is enough to stop the double click, even one that is disabled.
    if (row < 0 || !InputBase->isHidden())
        return;
    // The name goes into Label2 before the button is pressed, so Command1_Click finds it there.
    Label2->setText(m_rows[size_t(row)].texts.value(0));
    pressButton(takeButton());
}

void ListFormBase::pressButton(int index)
{
    // A press acts like a click: a disabled button does nothing.
    if (QPushButton* b = Command1(index); b && b->isEnabled())
        Command1_Click(index);
}

void ListFormBase::ListView_RightClick(const QPoint& viewportPos)
{
    // Every row whose height takes in the pointer (top and bottom edge included) is selected
    // in turn, wherever the pointer stands across the row.
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView->topLevelItem(i);
        const QRect r = ListView->visualItemRect(item);
        // The lower edge is one pixel past the row: a row with top 20 and height 20 takes in 20 to
        // 40, and the next one starts at 40. At y = 40 both match, and as the list holds a single
        // selection the lower row, set last, remains.
        if (r.isValid() && viewportPos.y() >= r.top() && viewportPos.y() <= r.top() + r.height()) {
            ListView->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    // While the panel is open the menu is disabled, so a right click still selects the row but
    // shows nothing.
    if (mnuFile->isEnabled())
        mnuFile->popup(ListView->viewport()->mapToGlobal(viewportPos));
}

void ListFormBase::updateMenu()
{
    const int row = selectedRow();
    // With no row selected the entry stays enabled, and mniDel_Click then returns without doing
    // anything.
    mniDel->setEnabled(row < 0 || canDelete(m_rows[size_t(row)]));
    mniNew->setEnabled(Command2->isEnabled() && !Command2->isHidden());
}

void ListFormBase::mniNew_Click()
{
    // Asked again here because updateMenu runs at certain moments only, and Command2 may have
    // changed since.
    if (Command2->isEnabled() && !Command2->isHidden())
        Command2_Click();
}

void ListFormBase::Command2_Click()
{
    Label2->clear();
    mnuFile->setEnabled(false);
    InputBase->show();
    InputBase->raise();
    InputBase->setEnabled(true);
    // Called with the panel shown and enabled but before the text is selected, so a name the hook
    // puts into Text is selected whole and typing replaces it.
    panelOpened();
    Text->setFocus();
    Text->selectAll();
}

void ListFormBase::showMessage(const QString& text)
{
    msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::Ok, msgbox::Icon::None);
}

bool ListFormBase::refuseUnheldFolder(const QString& folder)
{
    // True means the folder was refused and the user has already been told, so the caller only has
    // to stop. An empty refusal text means the folder can be used.
    const QString refusal = storabletext::refusal(m_spec.deleteWhat + QStringLiteral("名"), folder);
    if (refusal.isEmpty())
        return false;
    showMessage(refusal);
    return true;
}

void ListFormBase::Cmnd_Click(int Index)
{
    // 戻る closes the panel without looking at the text; panelClosed gets false here and true after
    // ＯＫ.
    if (Index == 1) {
        InputBase->hide();
        panelClosed(false);
        mnuFile->setEnabled(true);
        updateMenu();
        return;
    }
    if (Index != 0)
        return;

    const QString name = NoSpc(Text->text());
    // The trimmed name is written back, so the user sees exactly what is checked and created.
    Text->setText(name);
    // The check takes in the suffix and the longest name in bytes that the parent folder allows.
    // On a refusal the panel stays open with the text in it.
    switch (newname::checkNewName(name, m_spec.suffix, newname::maxNameBytesOf(parentFolder()))) {
    case newname::Check::Empty:
        showMessage(m_spec.emptyNameMessage);
        Text->setFocus();
        return;
    case newname::Check::Unusable:
        showMessage(m_spec.unusableNameMessage);
        Text->setFocus();
        return;
    case newname::Check::Usable:
        break;
    }

    // A listed folder of that name in any letter case is taken as it is listed.
    const int match = folderlists::findRowByName(m_rows, name);
    // m_rows is as old as the last fillList. A folder that appeared since then is not found here;
    // createFolder then fails on the existing name and the user sees the reason.
    if (match < 0) {
        QString error;
        if (!folderlists::createFolder(parentFolder(), name + m_spec.suffix, &error)) {
            showMessage(m_spec.createFailedMessage + QStringLiteral("\r\n") + error);
            Text->setFocus();
            return;
        }
    }
    // The panel has to be hidden before the list gets the focus: while it is in use, eventOf
    // answers a focus on the list by sending it back to Text.
    InputBase->hide();
    panelClosed(true);
    mnuFile->setEnabled(true);
    updateMenu();
    ListView->setFocus();
    if (match >= 0) {
        selectRow(match);
        // pressButton passes over a disabled button, so it is enabled first and the typed name of
        // a listed folder opens like a chosen row.
        Command1(takeButton())->setEnabled(true);
        pressButton(takeButton());
        return;
    }
    // The list is not read again here; the new folder is passed on by its name, "abc" with the
    // suffix ".ITA" as "abc.ITA".
    handOverNew(name + m_spec.suffix);
}

void ListFormBase::mniDel_Click()
{
    const int index = selectedRow();
    if (index < 0)
        return;
    // A copy, because the row is used after the message box has waited for the user and must not
    // depend on m_rows staying unchanged.
    const ListRow row = m_rows[size_t(index)];
    if (!canDelete(row))
        return;
    const QString name = row.texts.value(0);
    const int answer = msgbox::show(msgbox::kProgramTitle,
                                    m_spec.deleteWhat + QStringLiteral(" [") + name + QStringLiteral("] を全て削除してよいですか。"),
                                    msgbox::Buttons::OkCancel, msgbox::Icon::Warning);
    if (answer != msgbox::IdOk)
        return;
    QString error;
    if (folderlists::deleteFolder(parentFolder(), row.folder, &error)) {
        rowDeleted(row);
    } else {
        msgbox::show(msgbox::kProgramTitle,
                     m_spec.deleteWhat + QStringLiteral(" [") + name + QStringLiteral("] を削除できませんでした。\r\n") + error,
                     msgbox::Buttons::Ok, msgbox::Icon::Warning);
    }
    // Read again after a failure too, since a deletion that stopped halfway may have removed the
    // files the dates and titles came from.
    fillList();
}

void ListFormBase::InputBase_MouseDown(int x, int y)
{
    // Disabling the panel also makes panelInUse false for the time of the drag; both ways of
    // ending the drag enable it again.
    if (m_spec.disablePanelWhileDragging)
        InputBase->setEnabled(false);
    // The grab point is stored in twips as "x,y" for ListView_DragDrop, which splits it at the
    // comma. m_grabPixels holds the same point in pixels for moving the outline.
    InputBase->setProperty("Tag", QString::number(x) + QLatin1Char(',') + QString::number(y));
    m_dragging = true;
    // Until the button is released every move and the release, wherever they land, belong
    // to the drag.
    if (!m_dragHook)
        m_dragHook = new EventHook(qApp, [this](QObject* watched, QEvent* event) { return dragEvent(watched, event); });
    m_grabPixels = QPoint(twips::toPixelsX(x, this), twips::toPixelsY(y, this));
    // The outline is made at the first drag and only hidden afterwards. It alone follows the
    // mouse; the panel stays put until the drop.
    if (!m_outline)
        m_outline = new QRubberBand(QRubberBand::Rectangle, client());
    m_outline->setGeometry(InputBase->geometry());
    m_outline->show();
    m_outline->raise();
}

void ListFormBase::endDrag()
{
    m_dragging = false;
    if (m_outline)
        m_outline->hide();
    if (m_dragHook) {
        // The filter is removed at once but deleted later, because endDrag is usually reached from
        // inside this hook's own handler, and deleting it there would destroy the function that is
        // still running.
        qApp->removeEventFilter(m_dragHook);
        m_dragHook->deleteLater();
        m_dragHook = nullptr;
    }
    // Released only if the client area still holds the mouse, which eventOf gave it at the start
    // of the drag.
    if (client()->mouseGrabber() == client())
        client()->releaseMouse();
}

void ListFormBase::ListView_DragDrop(int x, int y)
{
    const QString tag = InputBase->property("Tag").toString();
    const qsizetype comma = tag.indexOf(QLatin1Char(','));
    const int grabX = tag.left(comma).toInt();
    const int grabY = tag.mid(comma + 1).toInt();
    endDrag();
    // With a grab point of 120,90, a drop at 3000,2000 and 15 twips to the pixel, the panel moves
    // to 2895,1925.
    twips::move(InputBase, x - grabX + twips::perPixelX(this), y - grabY + twips::perPixelY(this));
    // Enabled before the focus is set, since a field inside a disabled panel cannot take it.
    InputBase->setEnabled(true);
    Text->setFocus();
}

void ListFormBase::cancelDrag()
{
    // Only the outline has moved, so ending the drag leaves the panel where it stood.
    endDrag();
    InputBase->setEnabled(true);
    Text->setFocus();
}

void ListFormBase::finishDrag(const QPoint& globalPos)
{
    const QPoint onList = ListView->mapFromGlobal(globalPos);
    // A release outside the list, over the buttons or outside the window for instance, cancels the
    // move.
    if (ListView->rect().contains(onList))
        ListView_DragDrop(twips::fromPixelsX(onList.x(), this), twips::fromPixelsY(onList.y(), this));
    else
        cancelDrag();
}

bool ListFormBase::dragEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A filter on qApp also sees the events Qt sends to window objects before the widgets get
    // them. Handling those too would treat one mouse movement twice.
    if (!m_dragging || !watched->isWidgetType() || (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseMove) {
        // Subtracting the grab point keeps the outline under the pointer at the spot where it was
        // taken.
        if (m_outline)
            m_outline->move(client()->mapFromGlobal(global) - m_grabPixels);
    } else if (mouse->button() == Qt::LeftButton) {
        finishDrag(global);
    }
    // Swallowed even when another button is released: that does not end the drag, and the widget
    // under the pointer must not react to it.
    return true;
}

bool ListFormBase::eventOf(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Returning false lets the field handle the event as usual; only Enter is kept from it.
    if (watched == Text) {
        if (type == QEvent::FocusIn) {
            Text->selectAll();
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter moves on to the panel's ＯＫ; a second Enter presses it.
                for (int i : Cmnd.indexes())
                    if (Cmnd(i)->text().contains(QStringLiteral("ＯＫ")))
                        Cmnd(i)->setFocus();
                return true;
            }
        }
        return false;
    }
    // This covers ways of reaching the list without a click, such as the Tab key: while the panel
    // is in use the focus returns to Text.
    if (watched == ListView && type == QEvent::FocusIn) {
        if (panelInUse())
            Text->setFocus();
        return false;
    }
    if (watched == ListView->viewport()) {
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            // The press is swallowed, so the selection made by ListView_RightClick is not changed
            // by the list's own handling.
            ListView_RightClick(mouse->position().toPoint());
            return true;
        }
        // The list selects a row on the press, so by the release selectedRow gives the clicked
        // row. The event is passed on for the list's own work.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            ListView_Click();
        return false;
    }
    if (watched == InputBase && type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // A drag starts only on the bare surface of the panel; a press on a label, the field or a
        // button finds a child and goes its normal way.
        if (mouse->button() == Qt::LeftButton && InputBase->isEnabled() && !InputBase->childAt(at)) {
            InputBase_MouseDown(twips::fromPixelsX(at.x(), this), twips::fromPixelsY(at.y(), this));
            // The client area takes the mouse because the panel may just have been disabled, and a
            // disabled widget gets no mouse events.
            client()->grabMouse();
            return true;
        }
    }
    return false;
}

void ListFormBase::Form_Resize()
{
    // A minimised window has no useful size, and the minimum below would be forced on it.
    if (isMinimized())
        return;
    // A form made smaller springs back to the smallest size.
    if (heightTwips() < listlayout::kMinOuterHeight)
        setHeightTwips(listlayout::kMinOuterHeight);
    if (widthTwips() < listlayout::kMinOuterWidth)
        setWidthTwips(listlayout::kMinOuterWidth);
    listlayout::ListFormSizes sizes;
    // Read after the minimum has been applied, so the boxes are computed from the size the form
    // really has.
    sizes.innerWidth = scaleWidthTwips();
    sizes.innerHeight = scaleHeightTwips();
    sizes.secondGap = m_spec.secondGap;
    const listlayout::ListFormBoxes b = listlayout::layOutListForm(sizes);
    const auto place = [](QWidget* w, const listlayout::Box& box) {
        twips::setGeometry(w, box.left, box.top, box.width, box.height);
    };
    place(Command1(0), b.right);
    place(Command1(1), b.second);
    place(Command2, b.newButton);
    place(Frame1, b.frame);
    place(ListView, b.list);
    // The box comes from the sizes of the form alone, so a panel the user has dragged returns to
    // its computed place on a resize.
    place(InputBase, b.panel);
    // 1440 is the label's left edge and 240 the margin on the right: a frame of 5000 twips gives
    // 3320, and one of 1500 would give -180 and is held at 0.
    twips::setWidth(Label2, qMax(0, b.frame.width - 1440 - 240));
}
