#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "flex_grid.h"

namespace {

// A window with a grid and a line edit after it in the tab order; every grid event is logged
// with the current cell at the moment it is raised.
struct GridFixture : public ::testing::Test {
    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    QLineEdit* after = nullptr;
    std::vector<std::string> log;

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        grid = new FlexGrid(window.get());
        after = new QLineEdit(window.get());
        grid->setGeometry(0, 0, 400, 200);
        after->setGeometry(0, 210, 100, 20);
        window->resize(420, 240);
        grid->setRows(21);
        grid->setCols(5);
        grid->setRowHeight(-1, 300);
        for (int c = 0; c < 5; ++c)
            grid->setColWidth(c, 900);
        for (int r = 0; r < 21; ++r)
            for (int c = 0; c < 5; ++c)
                grid->setTextMatrix(r, c, QString("%1,%2").arg(r).arg(c));
        grid->onLeaveCell = [this] { add("Leave", grid->Row(), grid->Col()); };
        grid->onRowColChange = [this] { add("Change", grid->Row(), grid->Col()); };
        grid->onScroll = [this] { add("Scroll", grid->TopRow()); };
        grid->onGotFocus = [this] { add("GotFocus"); };
        grid->onDblClick = [this] { add("DblClick", grid->Row(), grid->Col()); };
        grid->onKeyDown = [this](int& code, int shift) { add("KeyDown", code, shift); };
        grid->onKeyPress = [this](int& ascii) { add("KeyPress", ascii); };
        grid->onMouseDown = [this](int button, int shift, int, int) { add("MouseDown", button, shift); };
    }

    void show()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void add(const char* name, int a = -1, int b = -1)
    {
        std::string s = name;
        if (a != -1)
            s += " " + std::to_string(a);
        if (b != -1)
            s += "," + std::to_string(b);
        log.push_back(s);
    }

    // Centre of a cell in viewport pixels.
    QPoint cellCentre(int row, int col) const
    {
        const int tppX = 1440 / int(grid->logicalDpiX());
        const int tppY = 1440 / int(grid->logicalDpiY());
        const QPoint origin = grid->viewport()->pos();
        return QPoint(grid->ColPos(col) / tppX - origin.x() + grid->CellWidth() / tppX / 2,
                      grid->RowPos(row) / tppY - origin.y() + grid->CellHeight() / tppY / 2);
    }

    void dragTo(const QPoint& pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, grid->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
};

using Log = std::vector<std::string>;

TEST_F(GridFixture, DefaultsAndShape)
{
    FlexGrid fresh;
    EXPECT_EQ(fresh.Rows(), 2);
    EXPECT_EQ(fresh.Cols(), 2);
    EXPECT_EQ(fresh.FixedRows(), 1);
    EXPECT_EQ(fresh.FixedCols(), 1);
    EXPECT_EQ(fresh.Row(), 1);
    EXPECT_EQ(fresh.Col(), 1);

    // Growing and shrinking keeps the texts of the cells that remain.
    grid->setCols(7);
    EXPECT_EQ(grid->TextMatrix(3, 4), "3,4");
    EXPECT_EQ(grid->TextMatrix(3, 6), "");
    grid->setRows(6001);
    EXPECT_EQ(grid->TextMatrix(20, 4), "20,4");
    grid->setRows(10);
    EXPECT_EQ(grid->TextMatrix(9, 1), "9,1");
    EXPECT_EQ(grid->TextMatrix(10, 1), "");   // out of the grid: empty, no failure
    grid->setTextMatrix(50, 1, "ignored");
    EXPECT_EQ(grid->Rows(), 10);
}

TEST_F(GridFixture, AGridOfOnlyItsHeaderRowKeepsItFixed)
{
    show();
    grid->setRows(1);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 2), "0,2");
    grid->SetFocus();
    log.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->viewport()->width() / 2, 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->viewport()->width() / 2, 60));
    EXPECT_EQ(grid->Row(), 0);   // nothing to move to
    EXPECT_EQ(log, (Log{"KeyDown 40,0", "MouseDown 1,0", "MouseDown 1,0"}));

    // Data rows again: the header stays fixed and the current cell comes back to the data.
    grid->setRows(4);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");

    grid->setRows(0);   // fewer rows than fixed ones lower them
    EXPECT_EQ(grid->FixedRows(), 0);
}

TEST_F(GridFixture, TextClipAndColours)
{
    grid->setRow(2);
    grid->setCol(1);
    grid->setText("abc");
    EXPECT_EQ(grid->TextMatrix(2, 1), "abc");
    EXPECT_EQ(grid->Clip(), "abc");

    grid->setRowSel(3);
    grid->setColSel(3);
    EXPECT_EQ(grid->Clip(), QString("abc\t2,2\t2,3\r3,1\t3,2\t3,3"));

    // A block wider and taller than the selection: the rest is dropped; missing pieces keep
    // their cells.
    grid->setClip(QString("a\tb\tc\td\re\rf\tg"));
    EXPECT_EQ(grid->Clip(), QString("a\tb\tc\re\t3,2\t3,3"));
    EXPECT_EQ(grid->TextMatrix(2, 4), "2,4");
    EXPECT_EQ(grid->TextMatrix(4, 1), "4,1");

    // The same block selected the other way round reads the same.
    grid->setRow(3);
    grid->setCol(3);
    grid->setRowSel(2);
    grid->setColSel(1);
    EXPECT_EQ(grid->Clip(), QString("a\tb\tc\re\t3,2\t3,3"));

    log.clear();
    grid->setCellForeColorAt(7, 0, Qt::red);
    EXPECT_EQ(grid->cellForeColorAt(7, 0), QColor(Qt::red));
    EXPECT_FALSE(grid->cellForeColorAt(8, 0).isValid());
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(GridFixture, CellBackColourOfTheCurrentCellAndOfAnyCell)
{
    EXPECT_EQ(grid->CellBackColor(), QColor(255, 255, 255));   // a fresh cell reads white
    EXPECT_EQ(grid->cellBackColorAt(0, 0), QColor(255, 255, 255));

    grid->setRow(2);
    grid->setCol(3);
    grid->setCellBackColor(QColor(0, 0, 255));
    EXPECT_EQ(grid->cellBackColorAt(2, 3), QColor(0, 0, 255));
    EXPECT_EQ(grid->cellBackColorAt(2, 2), QColor(255, 255, 255));

    log.clear();
    grid->setCellBackColorAt(5, 1, QColor(255, 0, 0));   // any cell: the current one stays
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_TRUE(log.empty());
    grid->setRow(5);
    grid->setCol(1);
    EXPECT_EQ(grid->CellBackColor(), QColor(255, 0, 0));

    // Reshaping keeps the colours of the cells that remain; an invalid colour is the default.
    grid->setRows(4);
    grid->setRows(21);
    EXPECT_EQ(grid->cellBackColorAt(2, 3), QColor(0, 0, 255));
    EXPECT_EQ(grid->cellBackColorAt(5, 1), QColor(255, 255, 255));
    grid->setCellBackColorAt(2, 3, QColor());
    EXPECT_EQ(grid->cellBackColorAt(2, 3), QColor(255, 255, 255));
    grid->setCellBackColorAt(99, 1, Qt::red);   // out of the grid: ignored
    EXPECT_EQ(grid->cellBackColorAt(99, 1), QColor(255, 255, 255));
}

TEST_F(GridFixture, CellsAreDrawnInTheirBackColourUnlessSelected)
{
    show();
    for (int r = 1; r < 21; ++r)
        for (int c = 1; c < 5; ++c)
            grid->setTextMatrix(r, c, QString());
    grid->setCellBackColorAt(3, 2, QColor(0, 0, 255));
    grid->setCellBackColorAt(4, 2, QColor(0, 0, 255));
    grid->setCellForeColorAt(3, 2, QColor(255, 255, 255));
    grid->setRow(3);
    grid->setCol(2);   // the current cell shows its own colours too
    auto colourAt = [&](int row, int col) {
        const QPoint c = cellCentre(row, col);
        return QColor(grid->viewport()->grab().toImage().pixel(c.x() - 10, c.y() - 3));   // clear of a focus frame
    };
    EXPECT_EQ(colourAt(3, 2), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(4, 2), QColor(0, 0, 255));
    EXPECT_NE(colourAt(4, 3), QColor(0, 0, 255));

    // A selected block is highlighted over the cell's own background.
    const QColor plain = colourAt(4, 3);
    grid->setRowSel(4);
    grid->setColSel(3);
    EXPECT_NE(colourAt(4, 3), plain);
    EXPECT_EQ(colourAt(4, 2), colourAt(4, 3));
}

TEST_F(GridFixture, GeometryInTwips)
{
    show();
    grid->setColWidth(2, 1500);
    grid->setColAlignment(2, 7);
    EXPECT_EQ(grid->ColWidth(2), 1500);
    EXPECT_EQ(grid->ColAlignment(2), 7);
    EXPECT_EQ(grid->RowHeight(5), 300);
    EXPECT_EQ(grid->ColPos(2) - grid->ColPos(1), 900);
    EXPECT_EQ(grid->ColPos(3) - grid->ColPos(2), 1500);
    grid->setRow(4);
    grid->setCol(2);
    EXPECT_EQ(grid->CellLeft(), grid->ColPos(2));
    EXPECT_EQ(grid->CellTop(), grid->RowPos(4));
    EXPECT_EQ(grid->CellWidth(), 1500);
    EXPECT_EQ(grid->CellHeight(), 300);

    // After scrolling, the top row lies straight under the fixed row.
    grid->setTopRow(6);
    EXPECT_EQ(grid->RowPos(6), grid->RowPos(0) + 300);

    // The cell's pixel rectangle in the parent is where CellLeft/CellTop put it.
    const int tpp = 1440 / int(grid->logicalDpiX());
    grid->setRow(7);
    const QRect pixels(grid->x() + grid->CellLeft() / tpp, grid->y() + grid->CellTop() / tpp, grid->CellWidth() / tpp,
                       grid->CellHeight() / tpp);
    const QPoint inGrid = grid->viewport()->mapTo(window.get(), cellCentre(7, 2));
    EXPECT_TRUE(pixels.contains(inGrid));

    grid->setLeft(150);
    grid->setWidth(4500);
    EXPECT_EQ(grid->Left(), 150);
    EXPECT_EQ(grid->Width(), 4500);
}

TEST_F(GridFixture, TheFocusedCurrentCellIsFramedWhateverTheStyle)
{
    show();
    for (int r = 1; r < 21; ++r)
        for (int c = 1; c < 5; ++c)
            grid->setTextMatrix(r, c, QString());
    grid->setRow(2);
    grid->setCol(2);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    const QImage image = grid->viewport()->grab().toImage();
    // Count dark pixels inside the current cell, away from the grid lines: only the focus
    // frame can make them, since the cell is empty.
    const QPoint centre = cellCentre(2, 2);
    const int halfW = grid->CellWidth() / (1440 / int(grid->logicalDpiX())) / 2;
    const int halfH = grid->CellHeight() / (1440 / int(grid->logicalDpiY())) / 2;
    auto darkIn = [&](const QImage& img) {
        int dark = 0;
        for (int y = centre.y() - halfH + 1; y < centre.y() + halfH - 1; ++y)
            for (int x = centre.x() - halfW + 1; x < centre.x() + halfW - 1; ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    EXPECT_GT(darkIn(image), 20);

    after->setFocus();  // without the focus the frame goes
    EXPECT_EQ(darkIn(grid->viewport()->grab().toImage()), 0);
}

TEST_F(GridFixture, CodeMovesRaiseLeaveThenChangeOnlyOnChange)
{
    grid->setRow(3);
    grid->setCol(2);
    EXPECT_EQ(log, (Log{"Leave 1,1", "Change 3,1", "Leave 3,1", "Change 3,2"}));

    log.clear();
    grid->setRowSel(5);
    grid->setColSel(4);
    grid->setRow(3);   // same value: no events, but the selection collapses
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid->RowSel(), 3);
    EXPECT_EQ(grid->ColSel(), 2);

    grid->setCol(0);   // code may make a fixed cell current
    EXPECT_EQ(grid->Col(), 0);
    grid->setRow(99);  // out of range: ignored
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(GridFixture, KeyboardMovesAndTypedKeys)
{
    show();
    grid->SetFocus();
    log.clear();

    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);   // at the first data row: no move
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Left); // the fixed column is never made current by the user
    EXPECT_EQ(log, (Log{"KeyDown 40,0", "Leave 1,1", "Change 2,1", "KeyDown 39,0", "Leave 2,1", "Change 2,2",
                        "KeyDown 38,0", "Leave 2,2", "Change 1,2", "KeyDown 38,0", "KeyDown 37,0", "Leave 1,2",
                        "Change 1,1", "KeyDown 37,0"}));

    log.clear();
    QTest::keyClick(grid, Qt::Key_A);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);   // a shortcut: no typed character
    EXPECT_EQ(log, (Log{"KeyDown 65,0", "KeyPress 97", "KeyDown 13,0", "KeyPress 13", "KeyDown 8,0", "KeyPress 8",
                        "KeyDown 17,2", "KeyDown 67,2"}));

    // A key code set to 0 in the key-down handler swallows the key: no move, no character.
    log.clear();
    grid->onKeyDown = [this](int& code, int shift) {
        add("KeyDown", code, shift);
        code = 0;
    };
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_B);
    EXPECT_EQ(log, (Log{"KeyDown 40,0", "KeyDown 66,0"}));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridFixture, TypedTextFollowsTheFocusIntoAnOpenedEditor)
{
    show();
    grid->SetFocus();
    log.clear();
    // Like a form that opens its text box on the first typed character.
    grid->onKeyPress = [this](int& ascii) {
        add("KeyPress", ascii);
        after->setText(QString(QChar(ascii)));
        after->setFocus();
    };
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本"));
    QApplication::sendEvent(grid, &commit);
    EXPECT_EQ(after->text(), QString::fromUtf8("日本"));
    EXPECT_EQ(log, (Log{"KeyPress " + std::to_string(QChar(u'日').unicode())}));

    grid->SetFocus();
    log.clear();
    QTest::keyClick(grid, Qt::Key_Delete);   // not a character
    EXPECT_EQ(log, (Log{"KeyDown 46,0"}));
}

TEST_F(GridFixture, ShiftArrowsExtendTheSelectionFromTheAnchor)
{
    show();
    grid->SetFocus();
    grid->setRow(4);
    grid->setCol(2);
    log.clear();
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(log, (Log{"KeyDown 16,1", "KeyDown 40,1", "KeyDown 16,1", "KeyDown 39,1"}));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->RowSel(), 5);
    EXPECT_EQ(grid->ColSel(), 3);
}

TEST_F(GridFixture, TabFollowsTheTabOrder)
{
    show();
    grid->SetFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridFixture, MousePressFocusesThenMovesThenReports)
{
    show();
    after->setFocus();
    log.clear();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 2));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 2));
    EXPECT_EQ(log, (Log{"GotFocus", "Leave 1,1", "Change 3,2", "MouseDown 1,0"}));

    // The right button does not move the cell.
    log.clear();
    QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier, cellCentre(5, 4));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::NoModifier, cellCentre(5, 4));
    EXPECT_EQ(log, (Log{"MouseDown 2,0"}));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);

    // A press on the fixed row or column is reported but moves nothing.
    log.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(0, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 0));
    EXPECT_EQ(log, (Log{"MouseDown 1,0", "MouseDown 1,0"}));

    log.clear();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 2));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "DblClick 3,2");
}

TEST_F(GridFixture, DragKeepsTheCurrentCellAsAnchor)
{
    show();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 3));
    log.clear();
    dragTo(cellCentre(2, 1));
    dragTo(cellCentre(2, 1) + QPoint(0, 1));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(2, 1));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->RowSel(), 2);
    EXPECT_EQ(grid->ColSel(), 1);
    EXPECT_EQ(grid->Clip(), QString("2,1\t2,2\t2,3\r3,1\t3,2\t3,3\r4,1\t4,2\t4,3"));
    for (const std::string& e : log)
        EXPECT_EQ(e.rfind("Leave", 0), std::string::npos) << "a drag raised " << e;

    // Shift+click extends from the current cell too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(5, 4));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->RowSel(), 5);
    EXPECT_EQ(grid->ColSel(), 4);
}

TEST_F(GridFixture, ScrollsByWholeRows)
{
    show();
    const int shown = grid->visibleScrollRows();
    ASSERT_GT(shown, 2);
    ASSERT_LT(shown, 20);
    EXPECT_TRUE(grid->rowIsVisible(shown));
    EXPECT_FALSE(grid->rowIsVisible(shown + 1));

    log.clear();
    grid->setTopRow(5);
    EXPECT_EQ(log, (Log{"Scroll 5"}));
    grid->setTopRow(5);
    EXPECT_EQ(log.size(), 1u);
    grid->setTopRow(20);   // clamped so that the last row stands at the bottom
    EXPECT_EQ(grid->TopRow(), 21 - shown);
    EXPECT_TRUE(grid->rowIsVisible(20));

    // Moving the cell from code does not scroll; the keyboard brings the cell into view.
    grid->setTopRow(1);
    log.clear();
    grid->setRow(18);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->SetFocus();
    grid->setRow(shown);
    log.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(log, (Log{"KeyDown 40,0", "Leave " + std::to_string(shown) + ",1", "Scroll 2",
                        "Change " + std::to_string(shown + 1) + ",1"}));
}

TEST(FlexGridSize, PaintsOnlyTheVisibleCellsOfALargeGrid)
{
    QWidget window;
    auto* grid = new FlexGrid(&window);
    grid->setGeometry(0, 0, 600, 400);
    grid->setRows(6001);
    grid->setCols(7);
    grid->setRowHeight(-1, 315);
    for (int r = 1; r < 6001; ++r) {
        grid->setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < 7; ++c)
            grid->setTextMatrix(r, c, QString("row %1").arg(r));
    }
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const int rowsShown = grid->visibleScrollRows() + 2;   // the fixed row and a partly shown one
    grid->viewport()->grab();
    EXPECT_GT(grid->paintedCellCount(), 0);
    EXPECT_LE(grid->paintedCellCount(), rowsShown * 7);

    grid->setTopRow(5990);
    EXPECT_EQ(grid->TopRow(), 6001 - grid->visibleScrollRows());
    grid->viewport()->grab();
    EXPECT_LE(grid->paintedCellCount(), rowsShown * 7);

    // A whole-column block of the large grid reads and writes in one go.
    grid->setRow(1);
    grid->setCol(1);
    grid->setRowSel(6000);
    EXPECT_EQ(grid->Clip().count('\r'), 5999);
}

}  // namespace
