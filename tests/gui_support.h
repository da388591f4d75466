#pragma once
// What the GUI tests do as the user does: open a form and wait until it is active, act on a
// modal form once it shows, type keys where the focus is.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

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

// Runs act on the form of this name once it is shown and has filled itself (its Tag is no
// longer "Init"), inside the modal show that the caller's next click starts. A form that does
// not show, or is still open after act, fails the test (and is unloaded).
template <class F>
void whenShown(const QString& name, std::function<void(F*)> act)
{
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [self = std::weak_ptr(step), name, act](int tries) {
        auto* form = dynamic_cast<F*>(forms::find(name));
        if ((!form || form->Tag == QLatin1String("Init")) && tries < 50) {
            QTimer::singleShot(0, [again = self.lock(), tries] { (*again)(tries + 1); });
            return;
        }
        if (!form) {
            ADD_FAILURE() << "no form " << name.toStdString();
            return;
        }
        act(form);
        if (forms::Form* still = forms::find(name)) {
            ADD_FAILURE() << name.toStdString() << " stayed open";
            still->unload();
        }
    };
    QTimer::singleShot(0, [step] { (*step)(0); });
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
