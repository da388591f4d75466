#include "cut_list_form.h"

#include <algorithm>
#include <utility>

#include "twips.h"

CutListForm::CutListForm(const QString& name, bool withCombo) : GridEditorForm(name, withCombo) {}

void CutListForm::setWindowLayout(CutListWindow window) { m_window = std::move(window); }

void CutListForm::Form_Resize()
{
    // Nothing to place before the form has handed over its controls.
    if (isMinimized() || !m_window.print)
        return;
    const cutlistlayout::CutListLayoutSpec& spec = m_window.spec;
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

    for (std::size_t i = 0; i < std::min(m_window.bands.size(), layout.bands.size()); ++i) {
        const cutlistlayout::Rect& r = layout.bands[i];
        twips::setGeometry(m_window.bands[i], r.left, r.top, r.width, r.height);
    }
    twips::setGeometry(Grid, layout.grid.left, layout.grid.top, layout.grid.width, layout.grid.height);
    for (std::size_t i = 0; i < m_window.navigation.size(); ++i) {
        const cutlistlayout::Rect& r = layout.navigation[i];
        twips::move(m_window.navigation[i], r.left, r.top);
    }
    twips::move(m_window.print, layout.print.left, layout.print.top);
    VisibleRows = int16_t(layout.visibleRows);
}
