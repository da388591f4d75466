#pragma once
// frmInpDef3 (残材の登録): the editor of the current project's remnant registrations,
// Zanzaiv3.DAT in the project folder, shown modeless by the model menu (which unloads itself).
// One row per remnant: code, grade and section size (chosen from the stock-type table), X, Y
// and the count on hand. 登録, キャンセル, the close box and the File menu are
// TableEditorForm's; every way out shows the model menu again.
//
// Without a current project (or with its folder gone) the editor refuses at once and goes back
// to the menu, so that no remnant file is read or written anywhere else. A remnant file that
// cannot be read is reported and the editor goes back too, keeping the file as it is.

#include <QLabel>

#include "remnant_table.h"
#include "table_editor_form.h"

class frmInpDef3 : public TableEditorForm {
    Q_OBJECT
public:
    frmInpDef3();

    QLabel* Label1;   // ※棒取りの場合の寸法は、X寸法(mm)のみ入力してください。

    CommaTable StockTypes;            // the stock-type table as read at load
    remnants::StockChoices Choices;   // GradeList and SectionSizeList

    // The remnant editor's TableEditorSpec: Zanzaiv3.DAT of the project through
    // ReadWriteRemnants and its grid.
    static TableEditorSpec remnantSpec();

    // Refills InputCombo for a combo column of a row: the grades for column 2, the section
    // sizes of the row's grade for column 3.
    void FillCombo(int col, int row);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void fillCombo(int col, int row) override { FillCombo(col, row); }
    void leave() override;
    std::optional<tableedit::CellFailure> findFailure() const override;

private:
    QString m_stockTypesError;
};
