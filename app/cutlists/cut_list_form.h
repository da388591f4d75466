#pragma once
// CutListForm: the form of a cut-list editor (the plate, bar and frame lists), a grid editor
// with the cut lists' window layout. On every resize (not while minimized) the window is kept
// at its minimum size, the header bands are laid over their groups of grid columns, the grid is
// stretched across the window and cut to whole rows, the buttons are kept along the bottom edge
// and VisibleRows is set. The arithmetic is cutlistlayout::layOut; an editor hands over its
// constants and the controls to place with setWindowLayout and needs no Form_Resize of its own
// (one that places more controls calls this one first).

#include <QWidget>
#include <vector>

#include "cut_list_layout.h"
#include "grid_editor_form.h"

// What the layout of one cut-list editor places, and the sizes (twips) the form gives those
// controls; the layout moves them without resizing the buttons.
struct CutListWindow {
    cutlistlayout::CutListLayoutSpec spec;
    std::vector<QWidget*> bands;        // one per column group of the layout, left to right
    std::vector<QWidget*> navigation;   // from the right edge leftwards: 次へ, 前画面, ...
    QWidget* print = nullptr;           // 印刷
    int bandHeight = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
};

class CutListForm : public GridEditorForm {
    Q_OBJECT
protected:
    CutListForm(const QString& name, bool withCombo);

    void setWindowLayout(CutListWindow window);
    void Form_Resize() override;

private:
    CutListWindow m_window;
};
