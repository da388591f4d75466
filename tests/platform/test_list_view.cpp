#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "list_view.h"

namespace {

// Keys that move the current row report it; the program's own moves do not.
TEST(ListView, RowsChosenWithTheKeyboardAreReported)
{
    forms::ListView list;
    list.setColumnCount(1);
    for (const char* name : {"alpha", "beta", "gamma"})
        new QTreeWidgetItem(&list, QStringList(QString::fromLatin1(name)));
    list.show();
    QSignalSpy chosen(&list, &forms::ListView::keyboardChosen);

    list.setCurrentItem(list.topLevelItem(0));
    EXPECT_EQ(chosen.count(), 0);

    struct Case { int key; const char* text; int row; };
    const Case cases[] = {
        {Qt::Key_Down, "", 1}, {Qt::Key_End, "", 2}, {Qt::Key_Up, "", 1}, {Qt::Key_Home, "", 0},
        {0, "g", 2},   // typing the start of a name
    };
    for (const Case& c : cases) {
        chosen.clear();
        if (c.key)
            QTest::keyClick(&list, Qt::Key(c.key));
        else
            QTest::keyClicks(&list, QString::fromLatin1(c.text));
        ASSERT_EQ(chosen.count(), 1) << c.key << c.text;
        EXPECT_EQ(chosen[0][0].value<QTreeWidgetItem*>(), list.topLevelItem(c.row));
    }
    // A key that moves nothing reports nothing.
    chosen.clear();
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(chosen.count(), 0);
}

}  // namespace
