#pragma once
// SetJobName: the project list. The main window opens it modeless; it hands a project to the
// model menu (次画面, a double-click, or the new-name panel) or goes back to the main window
// (メニューへ, the close box).

#include "list_form_base.h"

class SetJobName : public ListFormBase {
    Q_OBJECT
public:
    SetJobName();

    // Whether 次画面 was enabled when the new-name panel opened.
    bool SavedNextEnabled = false;

    void Command1_Click(int Index) override;   // 0 次画面, 1 メニューへ

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;

    QString parentFolder() const override;
    std::vector<folderlists::ListRow> readRows() const override;
    void rowPreselected(const folderlists::ListRow& row) override;
    void rowClicked(const folderlists::ListRow& row) override;
    int takeButton() const override { return 0; }
    void panelOpened() override;
    void panelClosed(bool accepted) override;
    void handOverNew(const QString& folder) override;
    void rowDeleted(const folderlists::ListRow& row) override;

private:
    void handOver(const QString& folder);
};
