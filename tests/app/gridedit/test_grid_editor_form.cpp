#include "cut_list_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "form.h"
#include "grid_edit.h"
#include "grid_editor_form.h"
#include "grid_editor_keys.h"
#include "gui_fixture.h"
#include "test_support.h"

namespace {

using testsupport::drain;

// A grid editor as a table editor sets it up: three text columns, 1000 rows, no combo box and
// no sort; what it hands over is only its configuration.
class TableEditor : public GridEditorForm {
public:
    // Does the set-up that a concrete editor form owes its base: menu, column rules, capacity and
    // grid size. The edit menu is added before the configuration is handed over.
    TableEditor() : GridEditorForm(QStringLiteral("frmTableProbe"), false)
    {
        KeyPreview = true;
        menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
        addEditMenu();
        celledit::GridEditConfig config;
        // The empty first entry belongs to the fixed column 0, so entries 1 to 3 line up with the
        // grid's columns 1 to 3.
        config.columns = {{},
                          {.editor = celledit::CellEditor::TextBox, .keyClasses = QStringLiteral("a-e.0")},
                          {.editor = celledit::CellEditor::TextBox, .keyClasses = QStringLiteral(".0")},
                          {.editor = celledit::CellEditor::TextBox, .keyClasses = QStringLiteral(".0")}};
        config.capacity = 1000;
        setEditConfig(config);
        Grid->setCols(4);
        // Row 0 is the header, so 1000 data rows need 1001 grid rows and the last data row is
        // number 1000.
        Grid->setRows(config.capacity + 1);
        Grid->setFixedRows(1);
        Grid->setFixedCols(1);
        resize(600, 400);
        Grid->setGeometry(0, 0, 580, 360);
    }

protected:
    // Activation can come more than once, and GridReady turns to -1 on the first so that later
    // ones leave an open edit alone. The box is placed on the current cell and hidden again, and
    // the grid gets the focus to receive the first key.
    void Form_Activate() override
    {
        if (GridReady == -1)
            return;
        GridReady = -1;
        ShowEditBoxOnCell(*Grid, *InpBox);
        hideEditor(InpBox);
        Grid->SetFocus();
    }
};

class GridEditor : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The factory has to be registered before the form is shown by name. The window must then
        // be active, or press() would find no focus widget to send keys to.
        registerStandIn("frmTableProbe", [] { return new TableEditor; });
        forms::show("frmTableProbe");
        drain();
        f = dynamic_cast<TableEditor*>(forms::find("frmTableProbe"));
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        drain();
    }
    // Sends the key where a user's key would go, so a test can follow the focus from grid to edit
    // box without naming the widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    TableEditor* f = nullptr;
};

TEST_F(GridEditor, WithoutASortRuleTheMenuHasNoSortEntry)
{
    QStringList shown;
    // Hidden entries are skipped, so an entry that exists but is not shown passes as absent.
    for (QAction* item : f->mnuEdit->actions())
        if (item->isVisible())
            shown.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(shown, QStringList({"切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "-", "行挿入(&I)", "行削除(&D)"}));

    // Ctrl+A stays the text box's own select-all, and no row moves.
    FlexGrid* g = f->Grid;
    // The rows are out of order, B before A and 9 before 1, so a sort by either column would swap
    // them.
    g->setTextMatrix(1, 1, "B");
    g->setTextMatrix(1, 2, "9");
    g->setTextMatrix(2, 1, "A");
    g->setTextMatrix(2, 2, "1");
    // The first letter goes to the grid and opens the editor, the second goes to the editor
    // itself. Both must be there for select-all to return "xy".
    QTest::keyClick(g, Qt::Key_X);
    QTest::keyClick(f->InpBox, Qt::Key_Y);
    ASSERT_TRUE(f->InpBox->hasFocus());
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->InpBox->selectedText(), "xy");
    EXPECT_EQ(g->TextMatrix(2, 1), "A");
    EXPECT_EQ(g->TextMatrix(1, 2), "9");
    EXPECT_EQ(f->GridChanged, 0);
}

TEST_F(GridEditor, TheCommandsWorkOnAFormWithoutAComboBox)
{
    FlexGrid* g = f->Grid;
    g->setRow(2);
    g->setCol(1);
    // Inserting a row would push the last one out, so text in row 1000 makes the insert refuse
    // with a message naming the capacity.
    g->setTextMatrix(1000, 1, "last");
    g->setTextMatrix(1, 1, "first");
    press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "最大データ数＝１０００です。これ以上挿入できません。");

    g->setRow(1);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clip.text(), "first");
    // The cut has to empty the cell and the edit box lying over it; a stale box could write its
    // old text back.
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    EXPECT_EQ(f->InpBox->text(), "");
    // Four values meet three columns: a, b and c are stored and d is dropped without a message.
    clip.setText("a\tb\tc\td");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, 3), "c");
    EXPECT_EQ(f->InpBox->text(), "a");
    EXPECT_EQ(f->GridChanged, -1);
    ASSERT_EQ(boxes.shown.size(), 1u);   // nothing was left out below the grid
}

// ---- the cut-list editors ----

class CutListKeys : public cutlistfixture::CutListForms {};

// ESC never becomes cell text and cancels an open edit, in each cut list.
TEST_F(CutListKeys, EscCancelsAnEditAndNeverBecomesText)
{
    struct Case {
        const char* form;
        int comboColumn;
    };
    // The combo box sits in column 3 on the first form and in column 2 on the other two.
    for (const Case& c : {Case{"frmInp3", 3}, Case{"frmInp4", 2}, Case{"frmInp5", 2}}) {
        SCOPED_TRACE(c.form);
        auto* f = open<GridEditorForm>(c.form);
        ASSERT_NE(f, nullptr);
        goTo(f, 5, 1);
        f->Grid->setTextMatrix(1, 1, "A");
        f->Grid->setTextMatrix(1, c.comboColumn, "kept");
        gridkeys::expectEscCancelsEdits(f, c.comboColumn);
        // The form is unloaded and the pending events run before the next one opens, so two
        // editors never compete for the focus.
        f->unload();
        drain();
    }
}

}  // namespace
