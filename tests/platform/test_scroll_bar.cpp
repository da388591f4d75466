#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "scroll_bar.h"

namespace {

// A horizontal bar from 1 to 5 (small and large step 1, as a page bar), at 3 before each key.
TEST(ScrollBar, KeysMoveAsOnTheDesktop)
{
    forms::ScrollBar bar(Qt::Horizontal);
    bar.setRange(1, 5);
    bar.setPageStep(1);
    bar.show();
    QSignalSpy changed(&bar, &QScrollBar::valueChanged);

    struct Case { Qt::Key key; int value; };
    const Case cases[] = {
        {Qt::Key_Left, 2}, {Qt::Key_Up, 2}, {Qt::Key_Right, 4}, {Qt::Key_Down, 4},
        {Qt::Key_PageUp, 2}, {Qt::Key_PageDown, 4}, {Qt::Key_Home, 1}, {Qt::Key_End, 5},
    };
    for (const Case& c : cases) {
        bar.setValue(3);
        changed.clear();
        QTest::keyClick(&bar, c.key);
        EXPECT_EQ(bar.value(), c.value) << c.key;
        EXPECT_EQ(changed.count(), 1) << c.key;
    }
    // At an end the bar stays; with Ctrl the key is not the bar's.
    bar.setValue(5);
    QTest::keyClick(&bar, Qt::Key_PageDown);
    EXPECT_EQ(bar.value(), 5);
    bar.setValue(3);
    QTest::keyClick(&bar, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar.value(), 3);
}

TEST(ScrollBar, IsAStopOfTheTabOrder)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* bar = new forms::ScrollBar(Qt::Horizontal, &window);
    auto* after = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

}  // namespace
