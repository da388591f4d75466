/*
 * Drives the grid editing helpers with real widgets and checks what they leave behind: editor
 * geometry, event order, clipboard text and focus. The shared fixture builds an unshown window,
 * and the tests that depend on painted positions or on scrolling call show() first, while the copy
 * and paste tests work on hidden widgets. Clipboard traffic goes to an in-memory backend that is
 * installed in SetUp and taken out in TearDown. Event tests hook the grid once, clear the log
 * after placing the cell, and then compare the whole log. The last two tests build their own
 * windows, because they are about tab indexes and menu shortcuts rather than the grid.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "clipboard_service.h"
#include "flex_grid.h"
#include "grid_edit.h"
#include "twips.h"

namespace {

using Log = std::vector<std::string>;

// A window holding a grid of 6001 rows by 7 columns, a text box and a combo box beside it.
struct GridEditFixture : public ::testing::Test {
    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    QLineEdit* box = nullptr;
    QComboBox* combo = nullptr;
    clipboard::MemoryClipboard memory;
    Log log;

    // The memory clipboard goes in before any widget exists, so nothing in a test reaches the
    // desktop's clipboard through the service. The seven columns of 1200 twips take 8400 of the
    // grid's 9000, so a test can move across them without scrolling sideways.
    void SetUp() override
    {
        clipboard::setBackend(&memory);
        window = std::make_unique<QWidget>();
        window->resize(700, 400);
        grid = new FlexGrid(window.get());
        twips::setGeometry(grid, 150, 300, 9000, 4500);
        grid->setRows(6001);
        grid->setCols(7);
        grid->setRowHeight(-1, 315);
        for (int c = 0; c < 7; ++c)
            grid->setColWidth(c, 1200);
        // A cell's text is its own position, so a wrong row or column shows up in the failure
        // text. Rows after 30 stay empty.
        for (int r = 1; r <= 30; ++r)
            for (int c = 1; c < 7; ++c)
                grid->setTextMatrix(r, c, QString("%1,%2").arg(r).arg(c));
        box = new QLineEdit(window.get());
        combo = new QComboBox(window.get());
        combo->setEditable(true);
        combo->addItems({"1:矩形", "2:円"});
        twips::setGeometry(combo, 0, 0, 1000, 300);
    }

    // The service holds a pointer to a member of this fixture, so it must let go before the
    // fixture is destroyed.
    void TearDown() override { clipboard::setBackend(nullptr); }

    // Focus checks need an active window, hence the wait. The assertion returns from this helper
    // alone; the calling test would carry on after a failure here.
    void show()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void logEvents()
    {
        // Row and column are read when the event fires, not when the hook is set. "Leave"
        // therefore logs the cell being left and "Change" the cell arrived at.
        grid->onLeaveCell = [this] { add("Leave", grid->Row(), grid->Col()); };
        grid->onRowColChange = [this] { add("Change", grid->Row(), grid->Col()); };
        grid->onScroll = [this] { add("Scroll", grid->TopRow()); };
    }

    // A second number of -1 means there is none: ("Scroll", 2) logs "Scroll 2", while ("Leave", 7,
    // 6) logs "Leave 7,6".
    void add(const char* name, int a, int b = -1)
    {
        log.push_back(std::string(name) + " " + std::to_string(a) + (b == -1 ? "" : "," + std::to_string(b)));
    }

    // The current cell's rectangle in the window, in pixels, as the grid paints it.
    QRect cellRectInWindow() const
    {
        // The grid reports cell positions in twips from its own corner. They are divided down to
        // pixels and shifted by the grid's place, because the editors are children of the window
        // and not of the grid.
        const int tpp = twips::perPixelX(grid);
        return QRect(grid->x() + grid->CellLeft() / tpp, grid->y() + grid->CellTop() / tpp, grid->CellWidth() / tpp,
                     grid->CellHeight() / tpp);
    }
};

TEST_F(GridEditFixture, EditBoxCoversTheCurrentCell)
{
    show();
    grid->setFocus();
    // Scrolled so that row 4 comes first, row 6 is the third row below the header; a position
    // worked out from the row number alone would miss it.
    grid->setTopRow(4);
    grid->setRow(6);
    grid->setCol(3);
    grid->setColSel(5);
    ShowEditBoxOnCell(*grid, *box);
    EXPECT_EQ(box->geometry(), cellRectInWindow());
    EXPECT_EQ(box->text(), "6,3");
    // Placing the box must not take the focus or collapse the selection, which still reaches from
    // column 3 to column 5.
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->ColSel(), 5);

    // The top-left pixel of the box is the top-left pixel of the painted cell.
    const QPoint cellInViewport = grid->viewport()->mapFrom(window.get(), box->geometry().topLeft());
    EXPECT_GE(cellInViewport.x(), 0);
    // One row height, 315 twips, is the header's share, so the box may not start above that.
    EXPECT_GE(cellInViewport.y(), twips::toPixelsY(315, grid));
}

TEST_F(GridEditFixture, ComboTakesTheCellAndItsListEntry)
{
    show();
    const int height = combo->height();
    struct Case { const char* text; int index; };
    // An entry is picked only by its full text. "3", the empty text and "2:円" with a trailing
    // blank match nothing and give -1, yet the edit field still shows the cell's text. The
    // unmatched texts come after matched ones, so an index left over from the case before would be
    // noticed.
    const Case cases[] = {{"2:円", 1}, {"1:矩形", 0}, {"3", -1}, {"", -1}, {"2:円 ", -1}};
    grid->setRow(2);
    grid->setCol(3);
    for (const Case& c : cases) {
        grid->setText(QString::fromUtf8(c.text));
        ShowComboOnCell(*grid, *combo);
        EXPECT_EQ(combo->currentIndex(), c.index) << c.text;
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.text));
    }
    // The combo box takes the position and width of the cell but keeps the height it had before
    // the first placing.
    const QRect cell = cellRectInWindow();
    EXPECT_EQ(combo->geometry().topLeft(), cell.topLeft());
    EXPECT_EQ(combo->width(), cell.width());
    EXPECT_EQ(combo->height(), height);
}

TEST_F(GridEditFixture, EnterMovesThroughTheEventsInOrder)
{
    show();
    logEvents();
    grid->setRow(7);
    grid->setCol(6);
    // Placing the start cell fires events too, so the log is emptied just before the step under
    // test.
    log.clear();
    MoveToNextCell(*grid, 10);   // row 7 of rows 1..10 shown: next row, no scroll
    // From the last column the row changes first and the column second, as two separate moves.
    // That gives two Leave/Change pairs with 8,6 as the stop between them.
    EXPECT_EQ(log, (Log{"Leave 7,6", "Change 8,6", "Leave 8,6", "Change 8,1"}));

    grid->setCol(6);
    grid->setRow(9);
    log.clear();
    MoveToNextCell(*grid, 10);   // the scroll point: scroll one row, then move
    // With ten rows shown from row 1 the bottom row is 10, and scrolling starts one row earlier,
    // at 9. The scroll comes before the first Leave. Afterwards rows 2 to 11 are shown, so row 10
    // is again one above the bottom and the next step scrolls too.
    EXPECT_EQ(log, (Log{"Scroll 2", "Leave 9,6", "Change 10,6", "Leave 10,6", "Change 10,1"}));

    grid->setCol(6);
    log.clear();
    MoveToNextCell(*grid, 10);   // keeps scrolling from row 10 on
    EXPECT_EQ(log, (Log{"Scroll 3", "Leave 10,6", "Change 11,6", "Leave 11,6", "Change 11,1"}));

    log.clear();
    MoveToNextCell(*grid, 10);
    // Away from the last column there is a single move within the row and no scroll.
    EXPECT_EQ(log, (Log{"Leave 11,1", "Change 11,2"}));

    grid->setTopRow(5990);
    grid->setRow(6000);
    grid->setCol(6);
    log.clear();
    MoveToNextCell(*grid, 10);   // the last cell stays
    // Not even a Leave may fire, since handlers would take it for a real move.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid->Row(), 6000);
}

TEST_F(GridEditFixture, CopyGridBlock)
{
    // Dragged upwards from (3,2) to (2,1): the same text as dragged downwards.
    grid->setRow(3);
    grid->setCol(2);
    grid->setRowSel(2);
    grid->setColSel(1);
    int key = 67, shift = 2;
    ClipboardKeys(grid, key, shift);
    // ClipboardKeys takes key and shift by reference and sets both to 0 when it has dealt with the
    // key, so nothing handles it a second time.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(shift, 0);
    // Tabs part the columns and a lone CR parts the rows, with no CR after the last row.
    EXPECT_EQ(memory.text(), QString("2,1\t2,2\r3,1\t3,2"));

    // Setting the row ends the block selection, so the copy yields one cell's text without
    // separators.
    grid->setRow(5);
    grid->setText("abc");
    key = 67;
    shift = 2 | 1;   // other shift bits do not matter
    ClipboardKeys(grid, key, shift);
    EXPECT_EQ(memory.text(), "abc");
}

TEST_F(GridEditFixture, PasteIntoGridKeepsCellAndSelection)
{
    struct Case {
        const char* name;
        QString text;
        int row, col;
        std::vector<std::pair<std::pair<int, int>, QString>> expected;   // cells after the paste
    };
    // Made from a QChar because a plain literal turned into a QString would end at its first NUL.
    const QString nul(QChar(0));
    // The first case also checks the row below the block: 7,4 keeps its text, so the closing CR LF
    // does not count as another row. At cell 6000,6 there is room for one value, so "p" is stored
    // and the rest falls off the edge. A NUL inside the text becomes a blank.
    const std::vector<Case> cases = {
        {"CR LF block", "1\t2\r\n3\t4\r\n", 5, 4, {{{5, 4}, "1"}, {{5, 5}, "2"}, {{6, 4}, "3"}, {{6, 5}, "4"}, {{7, 4}, "7,4"}}},
        {"CR LF block at the last row and column", "p\tq\r\nr\ts\r\n", 6000, 6, {{{6000, 6}, "p"}}},
        {"LF block at the last row and column", "p\tq\nr\ts\n", 6000, 6, {{{6000, 6}, "p"}}},
        {"NUL at the last row and column", "a" + nul + "b", 6000, 6, {{{6000, 6}, "a b"}}},
        {"blanks change nothing", "   ", 3, 3, {{{3, 3}, "3,3"}}},
    };
    for (const Case& c : cases) {
        grid->setRow(c.row);
        grid->setCol(c.col);
        grid->setTopRow(c.row);
        memory.setText(c.text);
        int key = 86, shift = 2;
        ClipboardKeys(grid, key, shift);
        EXPECT_EQ(key, 0) << c.name;
        for (const auto& [cell, text] : c.expected)
            EXPECT_EQ(grid->TextMatrix(cell.first, cell.second), text) << c.name;
        // A block paste writes several cells but must end where it began, with the selection back
        // to that single cell.
        EXPECT_EQ(grid->Row(), c.row) << c.name;
        EXPECT_EQ(grid->Col(), c.col) << c.name;
        EXPECT_EQ(grid->RowSel(), c.row) << c.name;
        EXPECT_EQ(grid->ColSel(), c.col) << c.name;
    }
}

TEST_F(GridEditFixture, TextBoxCopyAndPaste)
{
    box->setText("hello world");
    box->setSelection(6, 5);
    int key = 67, shift = 2;
    ClipboardKeys(box, key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(memory.text(), "world");

    memory.setText("there");
    box->setSelection(0, 5);
    key = 86;
    shift = 2;
    ClipboardKeys(box, key, shift);
    EXPECT_EQ(box->text(), "there world");

    // Pasting nothing over a selection deletes it, so "there world" becomes " world". A grid cell
    // behaves differently: blanks leave its text as it was.
    memory.clear();
    box->setSelection(0, 5);
    key = 86;
    shift = 2;
    ClipboardKeys(box, key, shift);   // an empty clipboard pastes an empty text
    EXPECT_EQ(box->text(), " world");
}

TEST_F(GridEditFixture, OtherControlsAndKeysAreLeftAlone)
{
    memory.setText("keep");
    struct Case { QWidget* control; int key, shift; };
    // Untouched key and shift values tell the caller that the key is still to be handled. The line
    // edit inside the combo box is a QLineEdit by type, yet it must be left alone like the combo
    // box itself.
    const Case cases[] = {
        {combo, 67, 2},       // a combo box is neither a text box nor a grid
        {combo->lineEdit(), 86, 2},
        {window.get(), 67, 2},
        {grid, 88, 2},        // Ctrl+X is not a clipboard key here
        {grid, 67, 0},        // C without Ctrl
        {box, 86, 1},
        {nullptr, 67, 2},
    };
    for (const Case& c : cases) {
        int key = c.key, shift = c.shift;
        ClipboardKeys(c.control, key, shift);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
    }
    EXPECT_EQ(memory.text(), "keep");
    EXPECT_EQ(grid->TextMatrix(1, 1), "1,1");
}

// Walks the focus by tab index: 0, 1, past the disabled 2 to 3, past the hidden 4 and back to 0.
// The hidden box is created before the combo box but has the higher index, so creation order gives
// a different sequence.
TEST(GridEditFocus, FocusNextControlFollowsTabIndexes)
{
    QWidget form;
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    auto* disabled = new QLineEdit(&form);
    auto* hidden = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    auto* noIndex = new QLineEdit(&form);
    combo->setEditable(true);
    gridedit::setTabIndex(b, 1);
    gridedit::setTabIndex(a, 0);
    gridedit::setTabIndex(disabled, 2);
    gridedit::setTabIndex(combo, 3);
    gridedit::setTabIndex(hidden, 4);
    disabled->setEnabled(false);
    // An explicitly hidden child stays hidden when its parent is shown later.
    hidden->hide();
    const int y[] = {0, 30, 60, 90, 120, 150};
    QWidget* all[] = {a, b, disabled, hidden, combo, noIndex};
    for (int i = 0; i < 6; ++i)
        all[i]->setGeometry(0, y[i], 100, 25);
    form.resize(120, 200);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    a->setFocus();
    FocusNextControl();
    EXPECT_TRUE(b->hasFocus());
    FocusNextControl();   // the disabled one is skipped
    // In an editable combo box either the box or its inner line edit may report the focus. The
    // next step has to start from index 3 in both cases.
    EXPECT_TRUE(combo->hasFocus() || combo->lineEdit()->hasFocus());
    FocusNextControl();   // the hidden one is skipped and the focus wraps round
    EXPECT_TRUE(a->hasFocus());

    noIndex->setFocus();  // a control without a tab index counts as before all others
    FocusNextControl();
    EXPECT_TRUE(a->hasFocus());

    gridedit::applyTabOrder(&form);
    EXPECT_EQ(a->nextInFocusChain(), b);
}

// A focused line edit normally claims Ctrl+C and Delete before the menu shortcuts see them. The
// two boxes differ in the filter alone, so the counters show what it changes.
TEST(GridEditShortcuts, FormShortcutsReachTheFormFromAnEditor)
{
    QMainWindow form;
    QMenu* edit = form.menuBar()->addMenu("編集(&E)");
    int copies = 0, deletes = 0;
    QAction* copy = edit->addAction("コピー(&C)");
    copy->setShortcut(QKeySequence("Ctrl+C"));
    QObject::connect(copy, &QAction::triggered, [&] { ++copies; });
    QAction* del = edit->addAction("行削除(&D)");
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    QObject::connect(del, &QAction::triggered, [&] { ++deletes; });
    auto* central = new QWidget(&form);
    auto* plain = new QLineEdit(central);
    auto* kept = new QLineEdit(central);
    kept->move(0, 40);
    form.setCentralWidget(central);
    gridedit::keepFormShortcuts(kept);
    form.show();
    form.activateWindow();
    // Window shortcuts fire only while their window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Without the filter the line edit takes the keys for itself.
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(plain, Qt::Key_Delete);
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(deletes, 0);

    kept->setText("abc");
    kept->setFocus();
    QTest::keyClick(kept, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(kept, Qt::Key_Delete);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(deletes, 1);
    // Delete went to the menu action and must not also edit the text.
    EXPECT_EQ(kept->text(), "abc");

    // Keys the form has no shortcut for still reach the editor.
    kept->setCursorPosition(0);
    QTest::keyClick(kept, Qt::Key_X);
    EXPECT_EQ(kept->text(), "xabc");
}

}  // namespace
