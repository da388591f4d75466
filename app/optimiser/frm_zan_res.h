#pragma once
// frmZanRes: the remaining-remnants list of the model's last run (残材の残り一覧), opened
// modally from the model screen's results mode. The list fills on the first activation; it can
// be copied (Ctrl+C, the Edit menu, the grid's right-button menu) and printed through the
// preview (PrintKind 30), which reads this form's Grid. Nothing is written back.

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "flex_grid.h"
#include "form.h"

class frmZanRes : public forms::Form {
    Q_OBJECT
public:
    frmZanRes();

    FlexGrid* Grid;
    QPushButton* Command1;    // 戻る
    QMenu* mnuFile;
    QAction* mnuPrint;
    QMenu* mnuEdit;           // also the grid's right-button menu
    QAction* mnuCopyItem;

    // Columns, widths, alignments, headers and row heights; data rows beyond 100 are added
    // when the list is longer.
    void SetupRemnantGrid(int dataRows = 100);

    void Command1_Click();
    void mnuCopyItem_Click();
    void mnuPrint_Click();
    void Grid_MouseDown(int button, int shift, int x, int y);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void fillList();
};
