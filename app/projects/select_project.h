#pragma once
// SelectProject: the model list of the current project, shown modally. It hands the chosen
// model back in ModelName ("" for none) and writes VOKT.INI however it closes.
//
// The opener says who it is (Caller): a model created here marks the model screen frmInp1
// with the tag "New" only when frmInp1 is the caller; the save dialog's caller gets no mark.

#include <QSet>

#include "list_form_base.h"

class SelectProject : public ListFormBase {
    Q_OBJECT
public:
    SelectProject();

    // The name of the opening form ("frmInp1" for the model screen, "frmAna1" for the save
    // dialog).
    QString Caller;

    void Command1_Click(int Index) override;   // 0 キャンセル, 1 ＯＫ

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

    QString parentFolder() const override;
    std::vector<folderlists::ListRow> readRows() const override;
    void rowPreselected(const folderlists::ListRow& row) override;
    void rowClicked(const folderlists::ListRow& row) override;
    int takeButton() const override { return 1; }
    void panelOpened() override;
    void panelClosed(bool accepted) override;
    void handOverNew(const QString& folder) override;
    bool canDelete(const folderlists::ListRow& row) const override;
    void rowDeleted(const folderlists::ListRow& row) override;

private:
    bool m_hasProject = false;
    QSet<QString> m_openModels;   // the model whose working copy WORK/ holds
};

// Shows the model list modally for the caller and returns the ModelName it hands back.
QString SelectModel(const QString& caller);
