/*
 * Exercises the form runtime: loading, activation, unloading, modal display, key handling, control
 * arrays, twips geometry and the event pump. Probe forms append their events to a log owned by the
 * fixture, and the tests compare that log with the expected order. Activation and deletion are
 * deferred, so drain() marks the point where they have happened; what is checked before it is the
 * state straight after the call. Forms are created with new and go away after they are unloaded,
 * which is why tests that look at a form after draining hold a QPointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "control_array.h"
#include "event_pump.h"
#include "form.h"
#include "test_support.h"
#include "twips.h"

using forms::Form;
using forms::ShowMode;
using forms::UnloadMode;

namespace {

// A form that writes down what happens to it.
class Probe : public Form {
public:
    explicit Probe(const QString& name, QStringList* log) : Form(name), m_log(log) {}

    std::function<void(bool&, UnloadMode)> onQueryUnload;
    std::function<void()> onActivate;
    bool refuseUnload = false;

protected:
    void Form_Load() override { m_log->append(formName() + ":Load"); }
    void Form_Activate() override
    {
        m_log->append(formName() + ":Activate");
        if (onActivate)
            onActivate();
    }
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override
    {
        m_log->append(formName() + ":QueryUnload" + QString::number(int(mode)));
        // Runs after the entry is logged, so a handler that unloads the form again adds its
        // entries behind this one.
        if (onQueryUnload)
            onQueryUnload(cancel, mode);
    }
    void Form_Unload(bool& cancel) override
    {
        m_log->append(formName() + ":Unload");
        // The attempt is logged even when it is refused; a refusal shows in the result of
        // unload(), not in the log.
        cancel = refuseUnload;
    }

private:
    // Borrowed from the fixture, so a probe must be gone before the fixture is.
    QStringList* m_log;
};

using testsupport::drain;

// Gives each test an empty log and leaves no forms, factories or end handler behind for the next
// one. Factories and handlers capture the fixture or locals of a test, so they must not outlive
// it.
class FormRuntime : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (Form* f : forms::loadedForms())
            f->unload();
        // Unloaded forms are deleted from the event loop; draining here does that while the log
        // they point to still exists.
        drain();
        for (const char* n : {"frmA", "frmB", "frmAna3"})
            forms::unregisterForm(QString::fromLatin1(n));
        forms::setEndHandler(nullptr);
    }
    Probe* make(const char* name)
    {
        return new Probe(QString::fromLatin1(name), &log);
    }
    void registerProbe(const char* name)
    {
        // The factory keeps the bare pointer and uses it at a later show or load, so name has to
        // be a string literal or live as long.
        forms::registerForm(QString::fromLatin1(name), [this, name] { return make(name); });
    }
    QStringList log;
};

TEST_F(FormRuntime, ShowLoadsOnceAndActivatesAfterTheOpenerReturns)
{
    Probe* a = make("frmA");
    a->showForm();
    EXPECT_EQ(log, QStringList({"frmA:Load"}));   // activation waits for the event loop
    drain();
    a->showForm();                                 // already loaded and active: nothing new
    drain();
    EXPECT_EQ(log, QStringList({"frmA:Load", "frmA:Activate"}));
    EXPECT_EQ(forms::activeForm(), a);
}

TEST_F(FormRuntime, ModalFormReturnsWhenUnloadedAndTheFormBelowIsActivatedAgain)
{
    Probe* a = make("frmA");
    a->showForm();
    drain();
    Probe* b = make("frmB");
    // The modal form unloads itself on its first activation, as the run window does.
    b->onActivate = [b] { b->unload(); };
    // The form may already be deleted when the modal call returns, so the check below asks for
    // null before it touches the form.
    QPointer<Probe> watch(b);
    b->showForm(ShowMode::Modal);
    EXPECT_TRUE(watch.isNull() || !watch->isLoaded());
    drain();
    // The digit after QueryUnload is the numeric UnloadMode: 1 for an unload from code, 0 for the
    // close box. The last entry is the second activation of frmA, once the modal form is gone.
    EXPECT_EQ(log, QStringList({"frmA:Load", "frmA:Activate", "frmB:Load", "frmB:Activate",
                                "frmB:QueryUnload1", "frmB:Unload", "frmA:Activate"}));
    EXPECT_TRUE(watch.isNull());
}

TEST_F(FormRuntime, CloseBoxAndCodeUnloadGiveTheirReasons)
{
    // Crosses who starts the unload with whether the handler cancels. For example {true, true,
    // "0", true} closes by the box, is asked with reason 0, cancels, and must stay loaded and
    // visible.
    struct Case { bool userClose; bool cancel; const char* reason; bool staysLoaded; };
    const Case cases[] = {
        {true, false, "0", false},
        {true, true, "0", true},
        {false, false, "1", false},
        {false, true, "1", true},
    };
    for (const Case& c : cases) {
        log.clear();
        Probe* a = make("frmA");
        a->showForm();
        a->onQueryUnload = [&](bool& cancel, UnloadMode) { cancel = c.cancel; };
        if (c.userClose)
            a->close();
        else
            EXPECT_EQ(a->unload(), !c.cancel);
        // Entry 0 is the Load. No events ran since showForm(), so the activation is not logged yet
        // and entry 1 is the query.
        EXPECT_EQ(log.value(1), QString("frmA:QueryUnload") + c.reason);
        EXPECT_EQ(a->isLoaded(), c.staysLoaded);
        EXPECT_EQ(a->isVisible(), c.staysLoaded);
        EXPECT_EQ(forms::find("frmA") != nullptr, c.staysLoaded);
        // Drops the cancelling handler so that the unload below succeeds for the cases that kept
        // their form. Where the form was already unloaded the pointer is still good, since
        // deletion waits for drain().
        a->onQueryUnload = nullptr;
        a->unload();
        drain();
    }
}

TEST_F(FormRuntime, CloseBoxThatUnloadsItsOwnFormFinishesOnce)
{
    Probe* a = make("frmA");
    a->showForm();
    drain();
    registerProbe("frmB");
    // The close box presses 戻る: show the next form, unload this one from code.
    a->onQueryUnload = [a](bool&, UnloadMode mode) {
        // The unload below asks again with the code reason and re-enters this handler; the test on
        // the mode stops it from recursing.
        if (mode == UnloadMode::ControlMenu) {
            forms::show("frmB");
            a->unload();
        }
    };
    QPointer<Probe> watch(a);
    a->close();
    EXPECT_FALSE(watch.isNull());   // deleted later, never inside its own handler
    EXPECT_FALSE(a->isLoaded());
    drain();
    EXPECT_TRUE(watch.isNull());
    // The inner unload completes within the outer query, so Unload appears once, although the
    // close box still has its own unload to finish. frmB loads inside the handler but activates
    // only when events run.
    EXPECT_EQ(log, QStringList({"frmA:Load", "frmA:Activate", "frmA:QueryUnload0", "frmB:Load",
                                "frmA:QueryUnload1", "frmA:Unload", "frmB:Activate"}));
}

TEST_F(FormRuntime, UnloadRefusedByTheUnloadHandlerKeepsTheForm)
{
    Probe* a = make("frmA");
    a->showForm();
    a->refuseUnload = true;
    EXPECT_FALSE(a->unload());
    EXPECT_TRUE(a->isLoaded());
    EXPECT_EQ(forms::find("frmA"), a);
    // Lets the form go again; otherwise the unload below and the one in TearDown would be refused
    // too.
    a->refuseUnload = false;
    EXPECT_TRUE(a->unload());
}

TEST_F(FormRuntime, FormsAreMadeFoundAndUnloadedByName)
{
    EXPECT_FALSE(forms::show("frmAna3"));   // nothing registered under the name
    registerProbe("frmAna3");
    ASSERT_TRUE(forms::show("frmAna3"));
    Form* first = forms::find("frmAna3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->formName(), "frmAna3");
    EXPECT_EQ(forms::load("frmAna3"), first);   // loaded once
    // Marks this instance, so the empty Tag found later proves that a new form was made and not
    // the old one shown again.
    first->Tag = "x";
    EXPECT_TRUE(forms::unload("frmAna3"));
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    EXPECT_TRUE(forms::unload("frmAna3"));      // not loaded: nothing to do
    drain();
    ASSERT_TRUE(forms::show("frmAna3"));        // loaded anew: a new form, a new Load
    EXPECT_EQ(forms::find("frmAna3")->Tag, "");
    EXPECT_EQ(log.count("frmAna3:Load"), 2);
}

TEST_F(FormRuntime, CreateMakesAFormOfTheNameWithoutLoadingIt)
{
    EXPECT_EQ(forms::create("frmB"), nullptr);
    // A factory may make a form under another name: it takes the name it was made by.
    forms::registerForm("frmB", [this] { return make("frmOther"); });
    // A form that was never loaded is not in the runtime's list and nobody unloads it, so the
    // caller owns it and deletes it here.
    std::unique_ptr<Form> made(forms::create("frmB"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->formName(), "frmB");
    EXPECT_FALSE(made->isLoaded());
    EXPECT_EQ(forms::find("frmB"), nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FormRuntime, EndProgramDropsEveryFormWithoutEventsAndEndsModalLoops)
{
    int ended = -1;
    forms::setEndHandler([&](int code) { ended = code; });
    Probe* a = make("frmA");
    a->showForm();
    Probe* b = make("frmB");
    // Ends the program from inside the modal loop, so showForm() below has to return without frmB
    // ever being unloaded by its handlers.
    b->onActivate = [] { forms::endProgram(3); };
    b->showForm(ShowMode::Modal);   // returns because the program ends
    EXPECT_EQ(ended, 3);
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_FALSE(log.contains("frmA:QueryUnload1"));
    EXPECT_FALSE(log.contains("frmB:Unload"));
}

TEST_F(FormRuntime, EnterAndEscDoNothingUnlessTheFormAsksForThem)
{
    Probe* a = make("frmA");
    auto* edit = new QLineEdit(a->client());
    auto* ok = new QPushButton("OK", a->client());
    auto* cancel = new QPushButton("Cancel", a->client());
    int oks = 0, cancels = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    a->showForm();
    drain();
    // An auto-default button in a dialog would be clicked by Enter even without
    // setDefaultButton().
    EXPECT_FALSE(ok->autoDefault());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(oks + cancels, 0);
    EXPECT_TRUE(a->isLoaded());   // ESC does not close a form
    a->setDefaultButton(ok);
    a->setCancelButton(cancel);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
}

// Records each key before changing it, so the lists show what the form was given and the edit's
// text shows what was let through. Setting the code to 0 swallows the key; any other value
// replaces it.
class KeyProbe : public Form {
public:
    KeyProbe() : Form("frmKeys") { KeyPreview = true; }
    QList<std::pair<int, int>> downs;
    QList<int> presses;
protected:
    void Form_KeyDown(int& keyCode, int shift) override
    {
        downs.append({keyCode, shift});
        if (keyCode == forms::key::Delete)
            keyCode = 0;
    }
    void Form_KeyPress(int& keyAscii) override
    {
        // Lower case becomes upper case by subtracting 32: 'a' is 97 and turns into 'A', 65.
        presses.append(keyAscii);
        if (keyAscii == '\t')   // as a filter of typed characters would
            keyAscii = 0;
        else if (keyAscii >= 'a' && keyAscii <= 'z')
            keyAscii -= 32;
        else if (keyAscii == '#')
            keyAscii = 0;
    }
};

TEST_F(FormRuntime, KeyPreviewSeesKeysFirstAndCanSwallowOrReplaceThem)
{
    auto* f = new KeyProbe;
    auto* edit = new QLineEdit(f->client());
    f->showForm();
    drain();
    edit->setFocus();
    QTest::keyClicks(edit, "a#b");
    // The a is replaced by A, the # is dropped and the b becomes B.
    EXPECT_EQ(edit->text(), "AB");
    // With the cursor in front of the A, a Delete that got through would leave just "B".
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);   // swallowed by Form_KeyDown
    EXPECT_EQ(edit->text(), "AB");
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_FALSE(f->downs.isEmpty());
    EXPECT_EQ(f->downs.last(), std::make_pair(int(forms::key::Insert), int(forms::CtrlKey)));
    EXPECT_EQ(f->downs.first().first, 'A');   // the key code of the letter, not the character
    f->unload();
}

// Tab and Shift+Tab move the focus before the form's key handlers see them, even when the
// handlers would drop a tab; only with no other control to go to are they the form's keys.
TEST_F(FormRuntime, TabMovesTheFocusBeforeKeyPreview)
{
    auto* f = new KeyProbe;
    auto* first = new QLineEdit(f->client());
    auto* second = new QLineEdit(f->client());
    auto* button = new QPushButton(f->client());
    button->setFocusPolicy(Qt::NoFocus);   // never a stop of the tab order
    f->showForm();
    drain();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(first->hasFocus());
    // Shift+Tab can arrive as Backtab or as Tab with Shift, and both must go backwards. With two
    // stops, going back from the first wraps round to the second.
    QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(second->hasFocus());
    // Counts Tab whatever the modifiers, so a Shift+Tab that leaked through to the form would be
    // caught as well.
    const auto tabsSeen = [f] {
        return std::count_if(f->downs.begin(), f->downs.end(), [](auto d) { return d.first == forms::key::Tab; });
    };
    EXPECT_EQ(tabsSeen(), 0);
    EXPECT_TRUE(f->presses.isEmpty());

    // Ctrl+Tab is not a focus key: the form sees it.
    QTest::keyClick(second, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabsSeen(), 1);
    EXPECT_EQ(f->downs.last(), std::make_pair(int(forms::key::Tab), int(forms::CtrlKey)));

    // The only control left that takes the focus: Tab is a key of the form, which drops it.
    first->setEnabled(false);
    f->downs.clear();
    f->presses.clear();
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(f->downs, (QList<std::pair<int, int>>{{int(forms::key::Tab), 0}}));
    // The key-down handler leaves Tab alone, so it goes on to the key-press handler, which sets it
    // to 0; that keeps the tab character out of the text.
    EXPECT_EQ(f->presses, QList<int>{'\t'});
    EXPECT_EQ(second->text(), QString());
    f->unload();
}

TEST_F(FormRuntime, ControlArrayClicksCarryTheirIndex)
{
    Probe* a = make("frmA");
    forms::ControlArray<QPushButton> Command1;
    // Index 3 is left out on purpose: the lookup there gives null, and the upper bound 4 is the
    // highest index in use, not the count less one.
    for (int i : {0, 1, 2, 4})
        Command1.add(i, new QPushButton(a->client()));
    QList<int> clicked;
    Command1.connectEach(&QPushButton::clicked, a, [&](int index) { clicked.append(index); });
    Command1(4)->click();
    Command1(0)->click();
    EXPECT_EQ(clicked, QList<int>({4, 0}));
    EXPECT_EQ(Command1(3), nullptr);
    EXPECT_EQ(Command1.uBound(), 4);
    EXPECT_EQ(Command1.count(), 4);
    EXPECT_EQ(Command1.indexOf(Command1(2)), 2);
    a->unload();
}

TEST_F(FormRuntime, TwipsGeometryReadsBackWhatWasSet)
{
    Probe* a = make("frmA");
    // An inch is 1440 twips, so at 96 dots per inch a pixel is 15 twips.
    EXPECT_EQ(twips::perPixelX(a), 1440 / qRound(a->screen()->logicalDotsPerInchX()));
    auto* button = new QPushButton(a->client());
    twips::setGeometry(button, 360, 1340, 6135, 1000);
    // At 15 twips per pixel, 1340 lands on pixel 89, which by itself would read back as 1335.
    // Getting 1340 shows that the values set are remembered and not worked out from the pixels.
    EXPECT_EQ(twips::geometry(button), QRect(360, 1340, 6135, 1000));
    const int tpp = twips::perPixelY(button);
    EXPECT_EQ(button->y(), qRound(1340.0 / tpp));
    twips::setTop(button, 2440);
    EXPECT_EQ(twips::top(button), 2440);
    // Moving the top must not disturb the remembered height, which is no whole number of pixels at
    // 15 twips either.
    EXPECT_EQ(twips::height(button), 1000);
    button->move(10, 20);   // moved by something else: read from the pixels
    // The widget no longer stands where the remembered top put it, so that value is dropped: pixel
    // 20 gives 300 at 15 twips per pixel.
    EXPECT_EQ(twips::top(button), 20 * tpp);
    a->unload();
}

TEST_F(FormRuntime, OuterHeightIsInnerHeightPlusTheNonClientPart)
{
    Probe* a = make("frmA");
    a->menuBar()->addAction("menu");
    a->showForm();
    drain();
    const int nonClient = a->nonClientHeightTwips();
    EXPECT_GT(nonClient, 0);   // the menu bar at least
    a->setHeightTwips(3000 + nonClient);
    // Window heights are whole pixels, so the result may be off by up to one pixel's worth of
    // twips.
    EXPECT_NEAR(a->scaleHeightTwips(), 3000, twips::perPixelY(a));
    EXPECT_NEAR(a->heightTwips(), 3000 + nonClient, twips::perPixelY(a));
    a->unload();
}

TEST_F(FormRuntime, EventPumpHandlerCanBeReplaced)
{
    int calls = 0;
    events::setHandler([&] { ++calls; });
    events::doEvents();
    events::doEvents();
    // Clearing the handler brings back the normal pump: the timer below runs and calls stays at 2.
    // It also removes a lambda that refers to a local of this test.
    events::setHandler(nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    events::doEvents();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ran);

    // The pump that keeps the user's input waiting uses the same handler, and runs timers.
    events::setHandler([&] { ++calls; });
    events::doEventsWithoutInput();
    events::setHandler(nullptr);
    EXPECT_EQ(calls, 3);
    ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    events::doEventsWithoutInput();
    EXPECT_TRUE(ran);
}

}  // namespace
