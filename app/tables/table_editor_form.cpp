/*
 * Runs a grid editor window over one comma table file, with the TableEditorSpec supplying the
 * columns, texts, reader, writer and layout. Form_Load builds the grid and sets Tag, and the first
 * Form_Activate reads the table into it through showTable. Rows go back out through CheckInput and
 * then collectRows, either to the table's own file or to a path the user picks. GridChanged
 * decides whether キャンセル asks before leaving, and m_busy shuts out the commands while runBusy
 * works.
 */
#include "table_editor_form.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "app_state.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "message_box.h"
#include "system_error.h"
#include "twips.h"

namespace {

const QString kChangedQuestion = QStringLiteral("データは変更されています。保存しますか。");

}  // namespace

TableEditorForm::TableEditorForm(const QString& name, bool withCombo, TableEditorSpec spec)
    : GridEditorForm(name, withCombo), m_spec(std::move(spec))
{
    // The parameter spec has been moved from by now, so the body must read m_spec.
    setWindowTitle(m_spec.caption);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    setFont(font);
    KeyPreview = true;

    // The indexes 1 to 3 given here are the case labels in mniFile_Click; change both together.
    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniFile.add(1, mnuFile->addAction(QStringLiteral("定義ファイル読み込み(&O)")));
    mniFile.add(2, mnuFile->addAction(m_spec.saveAsCaption));
    mniFile.add(3, mnuFile->addAction(QStringLiteral("印刷(&P)")));
    mniFile.connectEach(&QAction::triggered, this, [this](int index) { mniFile_Click(index); });
    // Cut, copy, paste, insert and delete rows; the tables have no sort entry (their editing
    // configuration has no sort rule).
    addEditMenu();

    Command1 = new QPushButton(QStringLiteral("登録"), client());
    Command2 = new QPushButton(QStringLiteral("キャンセル"), client());
    for (QPushButton* button : {Command1, Command2}) {
        button->setAutoDefault(false);
        twips::resize(button, 1215, 495);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Only the pointers are kept. Until this is called m_window is empty, and Form_Resize then places
// just the grid and the two buttons.
void TableEditorForm::setWindowControls(TableWindow window) { m_window = std::move(window); }

celledit::CellReader TableEditorForm::gridCells() const
{
    // The reader captures this and looks into the grid at each call, so it sees the current cells
    // and must not outlive the form.
    return [this](int row, int col) { return Grid->TextMatrix(row, col); };
}

// ---- loading ----------------------------------------------------------------------------

void TableEditorForm::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    setWindowTitle(AdjustCaption(windowTitle()));
    // SetupGrid comes before sizeWindow, which derives the window's width from the finished grid.
    SetupGrid();
    sizeWindow();
    centerForm();
    // Marks the table as still to be read; Form_Activate acts only on this value.
    Tag = QStringLiteral("Init");
}

void TableEditorForm::SetupGrid()
{
    const int cols = int(m_spec.columns.size());
    Grid->setCols(cols);
    // One row more than the capacity, for the header: 1000 data rows make 1001 grid rows.
    Grid->setRows(editConfig().capacity + 1);
    Grid->setFixedCols(1);
    Grid->setFixedRows(1);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        const TableEditorSpec::Column& column = m_spec.columns[std::size_t(c)];
        const int width = gridedit::columnWidth(font(), column.sample, column.factor, this);
        Grid->setColAlignment(c, column.alignment);
        Grid->setColWidth(c, width);
        Grid->setTextMatrix(0, c, column.header);
        total += width;
    }
    // Wider than the columns by 300 twips and 3 pixels: columns of 6000 at 15 twips a pixel give
    // 6000 + 300 + 45 = 6345.
    Grid->setWidth(total + 300 + 3 * twips::perPixelX(this));
    // Row -1 stands for all rows. A spec that asks for the combo's height still gets InpBox's when
    // the form was made without a combo.
    Grid->setRowHeight(-1, twips::height(m_spec.rowsAsHighAsCombo && InputCombo ? static_cast<QWidget*>(InputCombo)
                                                                               : InpBox));
    for (int r = 1; r < Grid->Rows(); ++r)
        Grid->setTextMatrix(r, 0, QString::number(r));
}

void TableEditorForm::sizeWindow()
{
    // The bracket is the width of the window frame, so the client area becomes the grid plus 500,
    // which is the layout's margin of 250 on both sides. With a grid of 6345 and a frame of 240
    // the window is 7085 wide.
    setWidthTwips(Grid->Width() + 500 + (widthTwips() - scaleWidthTwips()));
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setHeightTwips(s->geometry().height() * twips::perPixelY(this) * 3 / 4);
}

// Takes data rows, while Rows() counts the header too. From 1001 grid rows, growGrid(1200) goes to
// 1201 and numbers only the new rows 1001 to 1200; a smaller request changes nothing, so the grid
// never shrinks here.
void TableEditorForm::growGrid(int rows)
{
    const int first = Grid->Rows();
    if (rows + 1 <= first)
        return;
    Grid->setRows(rows + 1);
    // Every row as high as the header row, set at once (row by row would re-measure the grid
    // for each row).
    Grid->setRowHeight(-1, Grid->RowHeight(0));
    for (int r = first; r < Grid->Rows(); ++r)
        Grid->setTextMatrix(r, 0, QString::number(r));
}

void TableEditorForm::showTable(const CommaTable& table)
{
    const int n = table.rows();
    // Growing must come first, because dataRows() below is read from the grid. A table of 40000
    // rows grows it to 32767, and shown is then cut to that.
    growGrid(tableedit::gridRowsFor(n));
    const int shown = std::min(n, dataRows());
    const int cols = Grid->Cols();
    // Runs over the whole grid, not just the table's rows, so that nothing of an earlier, longer
    // table stays behind. Mind the argument order: the grid takes row then column, the table
    // column then row.
    for (int r = 1; r <= dataRows(); ++r) {
        for (int c = 1; c < cols; ++c)
            Grid->setTextMatrix(r, c, r <= shown && c <= m_spec.fields ? table.value(c, r) : QString());
    }

    // GridReady stays 0 while the current cell passes through intermediate positions; placeEditor
    // is called once both coordinates are final.
    GridReady = 0;
    Grid->setTopRow(1);
    Grid->setCol(1);
    Grid->setRow(1);
    GridReady = -1;
    placeEditor();
    if (n > shown)
        msgbox::show(msgbox::kProgramTitle, tableedit::rowsLeftOutText(n), msgbox::Buttons::Ok, msgbox::Icon::Warning);
}

void TableEditorForm::Form_Activate()
{
    if (Tag != QStringLiteral("Init"))
        return;
    // Cleared before anything that can show a message box, so that a further activation does not
    // read the table again over the user's edits.
    Tag.clear();

    CommaTable table(m_spec.fields);
    QString error;
    // No path means the table's own file.
    m_spec.read(table, std::nullopt, &error);
    if (!error.isEmpty()) {
        msgbox::show(msgbox::kProgramTitle, tableedit::readFailedText(m_spec.fileLabel, error), msgbox::Buttons::Ok,
                     msgbox::Icon::Critical);
        if (m_spec.leaveWhenUnreadable) {
            leave();
            return;
        }
        // Whatever a failed read left in the table is dropped, so the editor opens empty rather
        // than with part of a file.
        table = CommaTable(m_spec.fields);
    }
    showTable(table);
    Grid->SetFocus();
    // Reset last, so that filling the grid does not count as a change by the user.
    GridChanged = 0;
}

// ---- checking, storing and leaving ------------------------------------------------------

bool TableEditorForm::CheckInput()
{
    const std::optional<tableedit::CellFailure> failure = findFailure();
    if (!failure)
        return true;
    msgbox::show(msgbox::kProgramTitle, failure->message, msgbox::Buttons::Ok, msgbox::Icon::Critical);
    Grid->scrollIntoView(failure->row, failure->col);
    Grid->setCol(failure->col);
    Grid->setRow(failure->row);
    Grid->SetFocus();
    return false;
}

// Call only after CheckInput has passed: collectRows skips rows whose column 1 is empty, and the
// check is what reports such rows when they still hold text in other columns.
bool TableEditorForm::store()
{
    CommaTable table = tableedit::collectRows(gridCells(), dataRows(), m_spec.fields);
    QString error;
    m_spec.write(table, std::nullopt, &error);
    if (error.isEmpty())
        return true;
    msgbox::show(msgbox::kProgramTitle, tableedit::saveFailedText(m_spec.fileLabel, error), msgbox::Buttons::Ok,
                 msgbox::Icon::Critical);
    return false;
}

void TableEditorForm::leave() { unload(); }

void TableEditorForm::Command1_Click()
{
    // The order matters: nothing is written unless the check passed, and a failure of either step
    // keeps the form open with the user's rows.
    if (m_busy || !CheckInput() || !store())
        return;
    leave();
}

void TableEditorForm::Command2_Click()
{
    if (m_busy)
        return;
    // GridChanged uses -1 for true. Yes takes the full 登録 path, so a failed check or write leaves
    // the form open; any other answer drops the changes.
    if (GridChanged == -1) {
        if (msgbox::show(msgbox::kProgramTitle, kChangedQuestion, msgbox::Buttons::YesNo, msgbox::Icon::Warning) ==
            msgbox::IdYes) {
            Command1_Click();
            return;
        }
    }
    leave();
}

void TableEditorForm::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // Only the close box is treated as キャンセル; other unload modes go ahead without a question.
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    if (m_busy) {
        cancel = true;
        return;
    }
    // Commits the cell being typed first, so that the change test and the check see its text.
    takeFocusFromEditor();
    Command2_Click();
    // Gone when it stored or the user chose not to; still here when the check or the write
    // failed, and then the close is refused.
    cancel = isLoaded();
}

// Calls must not nest: the flag is a plain bool, and an inner call would clear it while the outer
// work is still running.
void TableEditorForm::runBusy(const std::function<void()>& work)
{
    m_busy = true;
    work();
    m_busy = false;
}

// ---- the File menu ----------------------------------------------------------------------

void TableEditorForm::mniFile_Click(int index)
{
    if (m_busy)
        return;
    // A menu leaves the focus where it was: what is being typed in a cell is part of the grid
    // that is saved or printed, as it is for 登録.
    if (index == 2 || index == 3)
        takeFocusFromEditor();
    switch (index) {
    case 1:
        openTableFile();
        break;
    case 2:
        saveTableAs();
        break;
    case 3:
        printGrid();
        break;
    default:
        break;
    }
}

filedialogs::Request TableEditorForm::fileRequest(const QString& title) const
{
    filedialogs::Request request;
    request.title = title;
    request.fileName = m_spec.dialogFileName;
    request.initialFolder = m_spec.dialogFolder ? m_spec.dialogFolder() : QString();
    request.filter = m_spec.filter;
    request.defaultExt = m_spec.defaultExt;
    // The request wants a non-const owner, while this method is const because it changes nothing
    // in the form.
    request.owner = const_cast<TableEditorForm*>(this);
    return request;
}

void TableEditorForm::openTableFile()
{
    filedialogs::Request request = fileRequest(m_spec.openTitle);
    request.fileMustExist = true;
    const std::optional<QString> answer = filedialogs::getOpenFileName(request);
    if (!answer)
        return;
    // A name as typed that exists is taken as it is, even without an extension.
    QString path = answer->trimmed();
    if (!QFileInfo::exists(path))
        path = tableedit::chosenPath(path, m_spec.defaultExt);

    // The reader is never asked for a missing file: the stock tables' readers would put a copy
    // of the factory table there.
    CommaTable table(m_spec.fields);
    QString error;
    if (!QFileInfo::exists(path))
        error = syserror::describe(ENOENT, path);
    else
        m_spec.read(table, path, &error);
    if (!error.isEmpty()) {
        msgbox::show(msgbox::kProgramTitle, tableedit::fileReadFailedText(path, error), msgbox::Buttons::Ok,
                     msgbox::Icon::Critical);
        return;
    }
    showTable(table);
    // Set after showTable: the rows now come from another file and are not yet in the editor's own
    // table, so キャンセル has to ask.
    GridChanged = -1;
}

void TableEditorForm::saveTableAs()
{
    filedialogs::Request request = fileRequest(QStringLiteral("別名で保存"));
    request.fileMustExist = false;
    request.overwritePrompt = false;   // asked below, after the check
    const std::optional<QString> answer = filedialogs::getSaveFileName(request);
    // A cancelled dialog ends here without running the check, so no message about a cell appears.
    if (!answer || !CheckInput())
        return;
    const QString path = tableedit::chosenPath(*answer, m_spec.defaultExt);
    // Asked about the completed path, since a typed "DEF9" becomes "DEF9.TBL" and that is the file
    // at risk. The final 1 makes No the default button.
    if (QFileInfo(path).isFile() &&
        msgbox::show(msgbox::kProgramTitle, tableedit::replaceQuestionText(path), msgbox::Buttons::YesNo,
                     msgbox::Icon::Warning, 1) != msgbox::IdYes)
        return;

    CommaTable table = tableedit::collectRows(gridCells(), dataRows(), m_spec.fields);
    QString error;
    // GridChanged is left alone, because a copy elsewhere does not store the editor's own table.
    m_spec.write(table, path, &error);
    if (!error.isEmpty())
        msgbox::show(msgbox::kProgramTitle, tableedit::fileSaveFailedText(path, error), msgbox::Buttons::Ok,
                     msgbox::Icon::Critical);
}

void TableEditorForm::printGrid()
{
    // Set before the preview opens, as it tells the preview what to print. The modal call returns
    // when the preview is closed, and the unload then discards it.
    appState().PrintKind = m_spec.printKind;
    openForm(QStringLiteral("frmAna3"), forms::ShowMode::Modal);
    forms::unload(QStringLiteral("frmAna3"));
}

// ---- layout -----------------------------------------------------------------------------

void TableEditorForm::Form_Resize()
{
    if (isMinimized())
        return;
    const tablelayout::TableLayoutSpec& spec = m_spec.layout;
    // The minimum applies to the outer window, so it is enforced before the client area is
    // measured below.
    if (widthTwips() < spec.minWidth)
        setWidthTwips(spec.minWidth);
    if (heightTwips() < spec.minHeight)
        setHeightTwips(spec.minHeight);

    tablelayout::LayoutInput in;
    in.innerWidth = scaleWidthTwips();
    in.innerHeight = scaleHeightTwips();
    for (int c = 0; c < Grid->Cols(); ++c)
        in.colWidths.push_back(Grid->ColWidth(c));
    in.rowHeight = Grid->RowHeight(0);
    in.fixedRows = Grid->FixedRows();
    // The present width goes in and, for a grid that does not stretch, comes back unchanged, so
    // repeated resizes do not alter it.
    in.gridWidth = Grid->Width();
    // The first label's height is used for the whole label row.
    in.labelHeight = m_window.labels.empty() ? 0 : twips::height(m_window.labels.front());
    in.buttonWidth = twips::width(Command1);
    in.buttonHeight = twips::height(Command1);
    in.leftControlHeight = m_window.leftControl ? twips::height(m_window.leftControl) : 0;
    in.pictureWidth = m_window.picture ? twips::width(m_window.picture) : 0;
    in.progressHeight = m_window.progress ? twips::height(m_window.progress) : 0;
    in.twipsPerPixelY = twips::perPixelY(this);
    const tablelayout::Layout layout = tablelayout::layOut(spec, in);

    // The smaller count guards both lists when the form hands over fewer or more labels than the
    // layout has groups.
    for (std::size_t i = 0; i < std::min(m_window.labels.size(), layout.labels.size()); ++i) {
        const tablelayout::Rect& r = layout.labels[i];
        twips::setGeometry(m_window.labels[i], r.left, r.top, r.width, r.height);
    }
    twips::setGeometry(Grid, layout.grid.left, layout.grid.top, layout.grid.width, layout.grid.height);
    twips::move(Command1, layout.command1.left, layout.command1.top);
    twips::move(Command2, layout.command2.left, layout.command2.top);
    if (m_window.leftControl)
        twips::move(m_window.leftControl, layout.leftControl.left, layout.leftControl.top);
    // Both tests are needed: without spec.picture the layout leaves this rectangle unset, and
    // applying it would misplace the control.
    if (m_window.picture && spec.picture) {
        const tablelayout::Rect& r = layout.picture;
        twips::setGeometry(m_window.picture, r.left, r.top, r.width, r.height);
    }
    if (m_window.progress && spec.progressPanel) {
        const tablelayout::Rect& r = layout.progress;
        twips::setGeometry(m_window.progress, r.left, r.top, r.width, r.height);
    }
    VisibleRows = int16_t(layout.visibleRows);
}
