#pragma once
// The list and tree controls of the forms (the report-style list view of the project and model
// lists, the folder tree of the data path tree): a QTreeWidget that, as its Windows models do,
// reports a row or node chosen with the keyboard (arrow, Home/End and page keys, typing the
// start of a name) the way it reports a click, so a keyboard user gets what a click gives.
// Choices made by the program (setCurrentItem) raise nothing.

#include <QTreeWidget>

namespace forms {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

signals:
    // The current item was moved to item by a key.
    void keyboardChosen(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms
