/*
 * Compares the current item before and after the base key handling; an unmoved one emits nothing.
 */
#include "list_view.h"

namespace forms {

void ListView::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    if (after && after != before)
        emit keyboardChosen(after);
}

}  // namespace forms
