/*
 * Runs the screen on which a cut list is edited, from loading to checking, saving and leaving.
 * What differs between lists comes in through the file specification, the fit columns, and calls
 * such as cellsOf, recordsOfGrid and firstFailure. loadModel sets Tag to "Init", and the next
 * activation fills the grid and clears it. From then on edits recolour the row numbers by fit
 * class, and going on or back checks the list, writes it and merges GridChanged into the
 * application's DataChanged.
 */
#include "cut_list_form.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "app_state.h"
#include "cut_list_file.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "message_box.h"
#include "trim_text.h"
#include "twips.h"

namespace {

const QString kLeaveUnsavedQuestion = QStringLiteral("データに不具合がありますが、保存せずに全画面にもどりますか？");

// Without frames the argument is absent altogether, which is not the same as passing an empty
// text.
std::optional<QString> framesArgument(bool frames)
{
    return frames ? std::optional<QString>(QStringLiteral("WAKU")) : std::nullopt;
}

}  // namespace

CutListForm::CutListForm(const QString& name, bool withCombo, FitColumns fit)
    : GridEditorForm(name, withCombo), m_fit(fit)
{
}

void CutListForm::setUpForm(const QString& caption, CutListFileSpec file)
{
    setWindowTitle(caption);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    setFont(font);
    // file is moved from here, so later code has to use the stored specification.
    setListFile(std::move(file));

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniFile.add(1, mnuFile->addAction(QStringLiteral("印刷(&P)")));
    addEditMenu();
    mniFile.connectEach(&QAction::triggered, this, [this](int index) { mniFile_Click(index); });

    // Rows are as high as the combo box in the form's font.
    InputCombo->adjustSize();
}

QPushButton* CutListForm::addButton(const QString& caption)
{
    auto* button = new QPushButton(caption, client());
    button->setAutoDefault(false);
    twips::resize(button, kCutListButtonWidth, kCutListButtonHeight);
    return button;
}

void CutListForm::addPrintButton()
{
    cmdPrn = addButton(QStringLiteral("印刷"));
    connect(cmdPrn, &QPushButton::clicked, this, [this] { cmdPrn_Click(); });
}

QLabel* CutListForm::addBand(const QString& text)
{
    auto* band = new QLabel(text, client());
    band->setFrameShape(QFrame::Box);
    band->setAlignment(Qt::AlignCenter);
    // The width is provisional: Form_Resize gives the bands listed in the window layout their real
    // geometry.
    twips::resize(band, 1000, kCutListBandHeight);
    return band;
}

// Form_Resize places nothing until a layout with a print button has been handed over here.
void CutListForm::setWindowLayout(CutListWindow window) { m_window = std::move(window); }

// The reader looks into the grid at each call, so it sees later edits. It holds a pointer to this
// form and must not outlive it.
celledit::CellReader CutListForm::cells() const
{
    return [this](int r, int c) { return Grid->TextMatrix(r, c); };
}

// ---- loading ----------------------------------------------------------------------------

CuttingConditions CutListForm::loadModel()
{
    // Arms Form_Activate, which does nothing unless Tag holds this text.
    Tag = QStringLiteral("Init");
    setWindowIcon(frmIcon::Icon());
    SetModelCaption(this);

    ReadWriteStockTypes(0, StockTypes);
    CuttingConditions conditions;
    ReadWriteCuttingConditions(0, conditions);
    // Must be ready before the first activation, as fillList classifies each record with it.
    Fit = loadFitContext(conditions);
    return conditions;
}

// Prepares a header row, the given number of data rows and a fixed column of row numbers.
// setUpForm has to run first, because the column widths depend on the form's font and the row
// height on the combo box.
void CutListForm::setUpColumns(const std::vector<CutListColumn>& columns, int rows)
{
    const int count = int(columns.size());
    Grid->setCols(count);
    Grid->setRows(rows + 1);
    Grid->setFixedCols(1);
    Grid->setFixedRows(1);

    int total = 0;
    for (int c = 0; c < count; ++c) {
        const CutListColumn& column = columns[std::size_t(c)];
        const int width = gridedit::columnWidth(font(), QString::fromUtf8(column.sample), column.factor, this);
        Grid->setColAlignment(c, column.alignment);
        Grid->setColWidth(c, width);
        total += width;
    }
    Grid->setWidth(total + 300 + 3 * twips::perPixelX(this));
    for (int c = 0; c < count; ++c)
        Grid->setTextMatrix(0, c, QString::fromUtf8(columns[std::size_t(c)].header));

    // Rows are as high as the combo box in the form's font.
    Grid->setRowHeight(-1, twips::height(InputCombo));
    for (int r = 1; r < Grid->Rows(); ++r)
        Grid->setTextMatrix(r, 0, QString::number(r));
}

// Fits the width to the grid, so setUpColumns must have run. The height becomes three quarters of
// the screen's: at 15 twips per pixel, 1080 pixels give 12150 twips. Without a screen the height
// stays.
void CutListForm::setFirstSize(bool withGridLeft)
{
    setWidthTwips(Grid->Width() + (withGridLeft ? Grid->Left() : 0) + 5 * twips::perPixelX(this));
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setHeightTwips(s->geometry().height() * twips::perPixelY(this) * 3 / 4);
    centerForm();
}

void CutListForm::Form_Activate()
{
    // A window is activated again whenever the user returns to it; filling the grid then would
    // overwrite the edits.
    if (Tag != QStringLiteral("Init"))
        return;
    // GridReady stays 0 while code, not the user, changes the grid, as in ReclassifyRow.
    GridReady = 0;
    fillList();
    Grid->setTopRow(1);
    Grid->setRow(1);
    Grid->setCol(1);
    GridReady = -1;
    // The editor is laid over the first cell, hidden and given the cell's text, so it agrees with
    // the current cell before the user types.
    ShowEditBoxOnCell(*Grid, *InpBox);
    hideEditor(InpBox);
    InpBox->setText(Grid->Text());
    Grid->SetFocus();
    // Cleared after the filling, so that nothing set on the way counts as an edit of the user.
    GridChanged = 0;
    Tag.clear();
}

void CutListForm::fillList()
{
    int16_t count = 0;
    std::vector<CutPieceRecord> records;
    QString error;
    ReadWriteCutList(0, count, records, framesArgument(m_file.frames), &error);
    if (!error.isEmpty())
        msgbox::show(msgbox::kProgramTitle, m_file.dataName + QStringLiteral("を読み込めませんでした。\r\n") + error,
                     msgbox::Buttons::Ok, msgbox::Icon::Critical);

    // A list longer than the grid (written by the member-list import or the frame conversion,
    // say) makes it grow.
    growTo(count);
    // Element 0 of records is unused, so record i belongs in grid row i.
    for (int i = 1; i <= count; ++i) {
        const CutPieceRecord& record = records[std::size_t(i)];
        const std::vector<QString> texts = cellsOf(record);
        for (int c = 1; c < int(texts.size()) && c < Grid->Cols(); ++c)
            Grid->setTextMatrix(i, c, texts[std::size_t(c)]);
        // The stored section text is padded with blanks and has to be trimmed before it is
        // classified.
        const int16_t cls = classifyPiece(Fit, record.X, record.Y, NoSpc(record.sectionSizeText()));
        // Class 0 needs no call, as the first filling has no earlier colour to replace.
        if (cls != 0)
            setRowNumberColour(i, cls);
    }
}

// Only ever adds rows. dataRows leaves out the header: a grid of 6000 data rows has Rows() 6001,
// and a list of 6200 sets it to 6201 and numbers rows 6001 to 6200.
void CutListForm::growTo(int dataRows)
{
    if (dataRows <= Grid->Rows() - 1)
        return;
    // New rows take the height set for every row (setUpColumns); setting each row's height
    // again would re-measure the whole grid once per row.
    const int first = Grid->Rows();
    Grid->setRows(dataRows + 1);
    for (int r = first; r < Grid->Rows(); ++r)
        Grid->setTextMatrix(r, 0, QString::number(r));
}

// ---- the fit of the rows -----------------------------------------------------------------

void CutListForm::setRowNumberColour(int row, int16_t fitClass)
{
    const uint32_t w = rowNumberColour(fitClass);
    // The lowest byte is red, the next green and the third blue, so 0x0000FF gives pure red. A
    // value with the top bit set is not read as such a triple; it yields an invalid QColor.
    const QColor colour = (w & 0x80000000u) ? QColor() : QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
    Grid->setCellForeColorAt(row, 0, colour);
}

// Works from the cell texts rather than from a stored record, so an edit counts before it is
// saved.
int16_t CutListForm::fitClassOfRow(int row) const
{
    const FitInput in = fitInputOfRow(m_fit, cells(), row);
    return classifyPiece(Fit, in.X, in.Y, in.section);
}

void CutListForm::ReclassifyRow(int row)
{
    GridReady = 0;
    setRowNumberColour(row, fitClassOfRow(row));
    GridReady = -1;
}

void CutListForm::cellCommitted(int row, int col, CommitBy by)
{
    // Only the columns the fit is computed from can change the class.
    if (!m_fit.isSizeColumn(col))
        return;
    // Leaving the cell reclassifies only a piece (a row with a mark); the editor losing the
    // focus reclassifies whatever the row holds.
    if (by == CommitBy::LeavingCell && NoSpc(Grid->TextMatrix(row, 1)).isEmpty())
        return;
    ReclassifyRow(row);
}

void CutListForm::rowsChanged(int first, int last)
{
    const int end = std::min(last, Grid->Rows() - 1);
    // The range is cut to the data rows, so a caller may pass one that touches the header or runs
    // past the end.
    for (int row = std::max(first, Grid->FixedRows()); row <= end; ++row) {
        const bool piece = !NoSpc(Grid->TextMatrix(row, 1)).isEmpty();
        // A row without a mark is set to class 0 explicitly, or it would keep the colour of the
        // piece that stood there before.
        setRowNumberColour(row, piece ? fitClassOfRow(row) : int16_t(0));
    }
}

// ---- checking, saving and leaving --------------------------------------------------------

bool CutListForm::CheckInput(int16_t quiet)
{
    // quiet affects only the report, not the result: with 0 the failure is shown, with another
    // value the caller just gets false.
    const auto failure = firstFailure();
    if (!failure)
        return true;
    if (quiet == 0)
        showFailure(*failure);
    return false;
}

// Leads the user to the faulty cell, which becomes the current one and is ready for correction.
void CutListForm::showFailure(const celledit::CellFailure& failure)
{
    msgbox::show(msgbox::kProgramTitle, failure.message, msgbox::Buttons::Ok, msgbox::Icon::Critical);
    Grid->scrollIntoView(failure.row, failure.col);
    Grid->setCol(failure.col);
    Grid->setRow(failure.row);
    Grid->SetFocus();
}

bool CutListForm::writeList(std::vector<CutPieceRecord>& records, bool frames, const QString& dataName)
{
    // Element 0 is not a piece, so four elements mean a count of 3. Even an empty list must bring
    // that element, and the count has to fit 16 bits.
    int16_t count = int16_t(records.size() - 1);
    QString error;
    ReadWriteCutList(1, count, records, framesArgument(frames), &error);
    if (!error.isEmpty()) {
        msgbox::show(msgbox::kProgramTitle, dataName + QStringLiteral("を保存できませんでした。\r\n") + error,
                     msgbox::Buttons::Ok, msgbox::Icon::Critical);
        return false;
    }
    return true;
}

// Writes the whole list as the grid now shows it. goNext demands Saved while goBack is stopped
// only by Failed, so any other result allows going back but not on.
CutListForm::SaveResult CutListForm::saveList()
{
    std::vector<CutPieceRecord> records = recordsOfGrid();
    return writeList(records, m_file.frames, m_file.dataName) ? SaveResult::Saved : SaveResult::Failed;
}

void CutListForm::leaveFor(const QString& name)
{
    // The other screen is opened first; if that fails, this one stays loaded.
    if (openForm(name))
        unload();
}

void CutListForm::goNext()
{
    if (!CheckInput(0) || saveList() != SaveResult::Saved)
        return;
    ApplicationState& st = appState();
    // The bitwise or keeps a change noted earlier even when GridChanged is 0 here. The cast is
    // needed because the operands are promoted to int.
    st.DataChanged = int16_t(st.DataChanged | GridChanged);
    leaveFor(QStringLiteral("frmAna1"));
}

// Leaves CloseRefused at 1 when the user has to stay, which Form_QueryUnload reads after the call.
void CutListForm::goBack()
{
    ApplicationState& st = appState();
    CloseRefused = 0;
    // Checked quietly, because a faulty list first brings up the question whether to leave without
    // saving.
    if (CheckInput(1)) {
        // A list without frames goes back all the same; one that was not written stays.
        if (saveList() == SaveResult::Failed) {
            CloseRefused = 1;
            return;
        }
        st.DataChanged = int16_t(st.DataChanged | GridChanged);
        leaveFor(QStringLiteral("frmInp2"));
        return;
    }
    if (msgbox::show(msgbox::kProgramTitle, kLeaveUnsavedQuestion, msgbox::Buttons::YesNo, msgbox::Icon::Critical) ==
        msgbox::IdYes) {
        if (!discardSaved()) {
            CloseRefused = 1;
            return;
        }
        leaveFor(QStringLiteral("frmInp2"));
        return;
    }
    // The user chose to stay, so the check is repeated aloud to show the failure and select its
    // cell.
    CheckInput(0);
    CloseRefused = 1;
}

void CutListForm::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // Only a close from the control menu is turned into going back; other ways of unloading pass
    // without a check.
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    // What is being typed in a cell is part of the list that is checked and saved.
    takeFocusFromEditor();
    goBack();
    // The form is still here when the user chose to stay or the previous screen could not be
    // shown; it has unloaded itself when it went back.
    cancel = CloseRefused != 0 || isLoaded();
}

void CutListForm::cmdPrn_Click() { printList(); }

void CutListForm::mniFile_Click(int index)
{
    // 1 is the index under which setUpForm added the print action.
    if (index == 1)
        cmdPrn_Click();
}

void CutListForm::printList()
{
    // Set before frmAna3 opens, since the opening call passes only a name and a mode.
    appState().PrintKind = m_file.printKind;
    openForm(QStringLiteral("frmAna3"), forms::ShowMode::Modal);
    for (forms::Form* f : forms::loadedForms()) {
        if (f->formName() == QStringLiteral("frmAna3")) {
            // The loop ends right after this, so it does not walk on through forms that have just
            // changed.
            f->unload();
            break;
        }
    }
}

// ---- window layout ----------------------------------------------------------------------

void CutListForm::Form_Resize()
{
    // Nothing to place before the form has handed over its controls.
    if (isMinimized() || !m_window.print)
        return;
    const cutlistlayout::CutListLayoutSpec& spec = m_window.spec;
    // The minimum size is enforced before anything is measured, so that the inner sizes read below
    // belong to the corrected window.
    if (widthTwips() < spec.minWidth)
        setWidthTwips(spec.minWidth);
    if (heightTwips() < spec.minHeight)
        setHeightTwips(spec.minHeight);

    cutlistlayout::LayoutInput in;
    in.innerWidth = scaleWidthTwips();
    in.innerHeight = scaleHeightTwips();
    for (int c = 0; c < Grid->Cols(); ++c)
        in.colWidths.push_back(Grid->ColWidth(c));
    in.rowHeight = Grid->RowHeight(0);
    in.fixedRows = Grid->FixedRows();
    in.bandHeight = m_window.bandHeight;
    in.buttonWidth = m_window.buttonWidth;
    in.buttonHeight = m_window.buttonHeight;
    in.navigationButtons = int(m_window.navigation.size());
    in.twipsPerPixelY = twips::perPixelY(this);
    const cutlistlayout::Layout layout = cutlistlayout::layOut(spec, in);

    // Bands without a rectangle, or rectangles without a band, are skipped.
    for (std::size_t i = 0; i < std::min(m_window.bands.size(), layout.bands.size()); ++i) {
        const cutlistlayout::Rect& r = layout.bands[i];
        twips::setGeometry(m_window.bands[i], r.left, r.top, r.width, r.height);
    }
    twips::setGeometry(Grid, layout.grid.left, layout.grid.top, layout.grid.width, layout.grid.height);
    // Relies on layOut returning a rectangle for each button counted in navigationButtons, in the
    // same order. The buttons are only moved and keep their size.
    for (std::size_t i = 0; i < m_window.navigation.size(); ++i) {
        const cutlistlayout::Rect& r = layout.navigation[i];
        twips::move(m_window.navigation[i], r.left, r.top);
    }
    twips::move(m_window.print, layout.print.left, layout.print.top);
    VisibleRows = int16_t(layout.visibleRows);
}
