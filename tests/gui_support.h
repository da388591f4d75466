#pragma once
// What the GUI tests do as the user does: open a form and wait until it is active, type keys
// where the focus is.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include "form.h"
#include "test_support.h"

namespace testsupport {

// Shows the form of this name and waits until it is active and its first activation has run;
// null when no form of type F has the name.
template <class F>
F* showForm(const char* name)
{
    forms::show(QString::fromLatin1(name));
    drain();
    auto* f = dynamic_cast<F*>(forms::find(QString::fromLatin1(name)));
    if (!f)
        return nullptr;
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    drain();
    return f;
}

// Keys go where the focus is, as the user's do.
inline void typeKeys(const char* keys)
{
    for (const char* k = keys; *k; ++k)
        QTest::keyClick(QApplication::focusWidget(), *k);
}
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}  // namespace testsupport
