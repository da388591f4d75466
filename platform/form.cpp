/*
 * Runs the life cycle of forms: a process-wide Runtime holds the loaded forms, their stacking
 * order and the factories, while each Form tracks its own state from Created to Unloaded. Showing
 * by name finds or makes a form, runs Form_Load and displays it, with a nested event loop for a
 * modal show. Showing, unloading and user activation update the order and post a queued check,
 * which hands Form_Activate to the topmost visible form. Handlers may unload or delete their own
 * form, so the load, unload and key paths test a QPointer and the state after calling one.
 */
#include "form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "twips.h"
#include "window_place.h"

namespace forms {

// Process-wide bookkeeping: loaded forms, the order in which they were last brought to the
// front (the last one is on top), the form that last got Form_Activate, and the factories.
struct Runtime {
    // In load order; a form enters before its Form_Load runs, so readers of this list must check
    // its state.
    QList<QPointer<Form>> loaded;
    QList<QPointer<Form>> zOrder;
    QPointer<Form> lastActivated;
    QHash<QString, Factory> factories;
    std::function<void(int)> endHandler;
    // True while a check is queued, so several shows and unloads in one handler lead to a single
    // check.
    bool checkPosted = false;

    static Runtime& get()
    {
        static Runtime r;
        return r;
    }

    // Drops the entries of destroyed forms; code that dereferences list entries without a null
    // test calls this first.
    void prune()
    {
        loaded.removeIf([](const QPointer<Form>& f) { return f.isNull(); });
        zOrder.removeIf([](const QPointer<Form>& f) { return f.isNull(); });
    }

    void bringToFront(Form* f)
    {
        zOrder.removeAll(f);
        zOrder.append(f);
    }

    void remove(Form* f)
    {
        loaded.removeAll(f);
        zOrder.removeAll(f);
    }

    // Queued rather than called directly, so the check sees the final state after the current
    // handler returns: an opener that shows a form and then unloads itself causes one activation,
    // not two.
    void postActivationCheck()
    {
        if (checkPosted || !QCoreApplication::instance())
            return;
        checkPosted = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { get().checkActivation(); }, Qt::QueuedConnection);
    }

    // The topmost visible loaded form becomes the active one; it gets Form_Activate when it
    // was not the active one already.
    void checkActivation()
    {
        // Cleared before the handler runs, so a form shown inside Form_Activate can post a fresh
        // check.
        checkPosted = false;
        prune();
        Form* top = nullptr;
        // The end of the list is the front. With A, B, C in the list and C hidden, the search
        // passes over C and stops at B.
        for (qsizetype i = zOrder.size() - 1; i >= 0; --i) {
            Form* f = zOrder[i];
            if (f->isLoaded() && f->isVisible()) {
                top = f;
                break;
            }
        }
        if (top == lastActivated)
            return;
        // Stored before the call, so activeForm() already returns this form inside its
        // Form_Activate.
        lastActivated = top;
        if (top)
            top->Form_Activate();
    }

    static void rename(Form* f, const QString& name) { f->m_name = name; }
    static bool isLoading(const Form* f) { return f->m_state == Form::State::Loading; }
};

int keyCodeOf(int k)
{
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;   // same numbers as the letters and digits
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab: case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return key::Return;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Alt: return key::Menu;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    default: return 0;
    }
}

namespace {

// Adds up the mask bits, so Shift with Alt gives 1 + 4 = 5; other modifiers are dropped.
int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? ShiftKey : 0) | (m & Qt::ControlModifier ? CtrlKey : 0) |
           (m & Qt::AltModifier ? AltKey : 0);
}

// Tab or Shift+Tab, the keys that move the focus (with Ctrl or Alt they are other commands).
bool isFocusMoveKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Whether a control of the window other than the focused one takes the focus by Tab.
bool hasOtherTabStop(const QWidget* window, const QWidget* focused)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    return std::any_of(controls.begin(), controls.end(),
                       [&](const QWidget* w) { return w != focused && takesTabFocus(w, window); });
}

}  // namespace

Form::Form(const QString& name, QWidget* parent) : QMainWindow(parent), m_name(name)
{
    // Forms unload themselves before the next one shows; the program ends only through its
    // exit command, never because no window happens to be open for a moment.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setObjectName(name);
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    // Installed on the application, so this form sees the events of every widget, other windows
    // included; previewKey sorts out its own.
    qApp->installEventFilter(this);
}

Form::~Form()
{
    // A form may be deleted while its modal show is still waiting; ending the loop lets showForm
    // return, where a QPointer tells it that the form is gone.
    Runtime::get().remove(this);
    if (m_modalLoop)
        m_modalLoop->exit();
}

bool Form::load()
{
    if (m_state == State::Loaded)
        return true;
    // A form that is loading, unloading or unloaded cannot be loaded again; a new object is needed
    // after an unload.
    if (m_state != State::Created)
        return false;
    m_state = State::Loading;
    // Entered before Form_Load so that find() already returns this form to code called from there.
    Runtime::get().loaded.append(this);
    QPointer<Form> self(this);
    Form_Load();
    // Form_Load may have unloaded or deleted the form; marking it Loaded then would revive a form
    // that is on its way out.
    if (!self || m_state != State::Loading)
        return false;
    m_state = State::Loaded;
    return true;
}

void Form::showForm(ShowMode mode)
{
    if (!load())
        return;
    Runtime& rt = Runtime::get();
    rt.bringToFront(this);
    // A form already waiting in a modal loop is just brought forward, since a second loop would
    // overwrite m_modalLoop.
    if (mode == ShowMode::Modeless || m_modalLoop) {
        show();
        raise();
        activateWindow();
        rt.postActivationCheck();
        return;
    }
    // Qt applies a changed modality only when the window is shown, so a visible form is hidden
    // first.
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    rt.postActivationCheck();
    // Showing delivers events at once, and a handler may already have hidden or unloaded the form.
    // Entering the loop then would wait for an end that has already passed.
    if (!isLoaded() || !isVisible())
        return;
    QEventLoop loop;
    // Points to a local object, valid only while exec() runs. Hiding, unloading, destruction and
    // endProgram all end the wait through it.
    m_modalLoop = &loop;
    QPointer<Form> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self) {
        self->m_modalLoop = nullptr;
        // The form was hidden but stays loaded, so it goes back to non-modal; otherwise a later
        // modeless show would still block the other windows.
        if (self->isLoaded() && !self->isVisible())
            self->setWindowModality(Qt::NonModal);
    }
}

bool Form::unload(UnloadMode mode)
{
    // Never loaded, so no unload handler is asked.
    if (m_state == State::Created) {
        m_state = State::Unloaded;
        deleteLater();
        return true;
    }
    // An unload called again from inside Form_Unload finds the state Unloading and stops here, so
    // the handlers do not run twice.
    if (m_state != State::Loaded && m_state != State::Loading)
        return true;
    QPointer<Form> self(this);
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (!self)
        return true;
    // The handler may have unloaded the form itself (a close box that presses a back button).
    if (m_state != State::Loaded && m_state != State::Loading)
        return true;
    if (cancel)
        return false;
    // A refusal restores this state, which is Loading when the unload came from Form_Load.
    const State before = m_state;
    m_state = State::Unloading;
    Form_Unload(cancel);
    if (!self)
        return true;
    // endProgram, called from Form_Unload, has already dropped the form.
    if (m_state != State::Unloading)
        return true;
    if (cancel) {
        m_state = before;
        return false;
    }
    finishUnload();
    return true;
}

// The state changes before hide(), so events sent while hiding find a form that is no longer
// loaded. Deletion is deferred because the caller may be one of the form's own handlers, and the
// final check activates the form now on top.
void Form::finishUnload()
{
    m_state = State::Unloaded;
    Runtime& rt = Runtime::get();
    rt.remove(this);
    if (m_modalLoop)
        m_modalLoop->exit();
    hide();
    deleteLater();
    rt.postActivationCheck();
}

void Form::closeEvent(QCloseEvent* event)
{
    // The runtime never closes a form through Qt: every close event is the user's close box,
    // system menu or Alt+F4. The form hides itself if its unload goes through.
    event->ignore();
    if (isLoaded())
        unload(UnloadMode::ControlMenu);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Sizes set during Form_Load do not reach Form_Resize, because the form is not Loaded yet.
    if (isLoaded())
        Form_Resize();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Qt push buttons do not click on Enter in a plain window, so the focused one is clicked
        // here, ahead of the default button.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused && focused->window() == this && focused->isEnabled()) {
            focused->click();
            return;
        }
        if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible()) {
            m_defaultButton->click();
            return;
        }
    } else if (k == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible()) {
            m_cancelButton->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

bool Form::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate: {
        // The user brought this form to the front. While a modal window is up, only that one
        // counts; message boxes coming and going change nothing.
        QWidget* modal = QApplication::activeModalWidget();
        if (isLoaded() && (!modal || modal == this)) {
            Runtime::get().bringToFront(this);
            Runtime::get().postActivationCheck();
        }
        break;
    }
    case QEvent::Hide:
        // Hidden by the program (not minimised by the user): a modal show ends.
        if (m_modalLoop && !event->spontaneous())
            m_modalLoop->exit();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The flag lets a replaced character pass to its control without being previewed a second
    // time.
    if (event->type() == QEvent::KeyPress && KeyPreview && isLoaded() && !m_sendingReplacement)
        return previewKey(watched, static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool Form::previewKey(QObject* receiver, QKeyEvent* event)
{
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || w->window() != this)
        return false;
    // A key that a control ignores travels on to its parents; preview it only once, at the
    // widget that received it first.
    QWidget* focus = QApplication::focusWidget();
    // Without a focus widget the window itself is the first receiver.
    if (focus ? focus != w : w != this)
        return false;
    // Tab and Shift+Tab move the focus before the form sees a key; only a form without another
    // control to move to gets them as keys.
    if (isFocusMoveKey(event) && hasOtherTabStop(this, focus))
        return false;
    QPointer<Form> self(this);
    int keyCode = keyCodeOf(event->key());
    // Keys without a code skip Form_KeyDown but may still reach Form_KeyPress through their text.
    if (keyCode != 0) {
        Form_KeyDown(keyCode, shiftOf(event->modifiers()));
        // Returning true consumes the key. Only a code of 0 counts: changing it to another value
        // leaves the event as it was.
        if (!self || !isLoaded() || keyCode == 0)
            return true;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const int typed = text.at(0).unicode();
    int ascii = typed;
    Form_KeyPress(ascii);
    if (!self || !isLoaded() || ascii == 0)
        return true;
    if (ascii == typed)
        return false;
    // Turning a typed a (97) into 65 sends the same control a press with the text A and no key
    // number, and the original event is swallowed.
    QKeyEvent replacement(QEvent::KeyPress, 0, event->modifiers(), QString(QChar(ascii)));
    m_sendingReplacement = true;
    QApplication::sendEvent(receiver, &replacement);
    // The control's reaction may have deleted the form, so the flag is cleared only if it still
    // exists.
    if (self)
        m_sendingReplacement = false;
    return true;
}

int Form::menuHeightPixels() const
{
    QWidget* menu = menuWidget();
    if (!menu || menu->isHidden())
        return 0;
    if (auto* bar = qobject_cast<QMenuBar*>(menu); bar && bar->actions().isEmpty())
        return 0;
    // Until the window is shown the layout has not sized the menu bar, so its size hint stands in.
    return isVisible() ? menu->height() : menu->sizeHint().height();
}

int Form::nonClientHeightTwips() const
{
    const int frame = frameGeometry().height() - geometry().height();
    return twips::fromPixelsY(frame + menuHeightPixels(), this);
}

int Form::leftTwips() const { return twips::fromPixelsX(frameGeometry().x(), this); }
int Form::topTwips() const { return twips::fromPixelsY(frameGeometry().y(), this); }
int Form::widthTwips() const { return twips::fromPixelsX(frameGeometry().width(), this); }
int Form::heightTwips() const { return twips::fromPixelsY(frameGeometry().height(), this); }
int Form::scaleWidthTwips() const { return twips::fromPixelsX(geometry().width(), this); }
// The window's inner area still contains the menu bar, which is taken off to leave the height of
// client().
int Form::scaleHeightTwips() const { return twips::fromPixelsY(geometry().height() - menuHeightPixels(), this); }

void Form::moveTwips(int left, int top) { move(twips::toPixelsX(left, this), twips::toPixelsY(top, this)); }

void Form::setWidthTwips(int width)
{
    const int frame = frameGeometry().width() - geometry().width();
    // resize() takes the inner size, so the frame comes off: an outer width worth 300 pixels with
    // 10 of frame gives 290. At least one pixel remains when the width asked for is smaller than
    // the frame.
    resize(qMax(1, twips::toPixelsX(width, this) - frame), geometry().height());
}

void Form::setHeightTwips(int height)
{
    const int frame = frameGeometry().height() - geometry().height();
    resize(geometry().width(), qMax(1, twips::toPixelsY(height, this) - frame));
}

void Form::centerForm() { placement::centerForm(this); }

void registerForm(const QString& name, Factory factory) { Runtime::get().factories.insert(name, std::move(factory)); }
void unregisterForm(const QString& name) { Runtime::get().factories.remove(name); }
bool isRegistered(const QString& name) { return Runtime::get().factories.contains(name); }

Form* find(const QString& name)
{
    Runtime& rt = Runtime::get();
    rt.prune();
    // Forms being unloaded are passed over, so their name can be loaded anew before the old object
    // is deleted. With several of one name, the earliest loaded wins.
    for (const QPointer<Form>& f : rt.loaded)
        if (f->formName() == name && (f->isLoaded() || Runtime::isLoading(f)))
            return f;
    return nullptr;
}

Form* create(const QString& name)
{
    const auto it = Runtime::get().factories.constFind(name);
    if (it == Runtime::get().factories.constEnd() || !*it)
        return nullptr;
    Form* f = (*it)();
    if (f)
        Runtime::rename(f, name);
    return f;
}

Form* load(const QString& name)
{
    if (Form* f = find(name))
        return f;
    Form* f = create(name);
    if (!f)
        return nullptr;
    // Form_Load can lead to the form's deletion, so the result goes through a guarded pointer.
    QPointer<Form> guard(f);
    if (!f->load())
        return nullptr;
    return guard;
}

bool show(const QString& name, ShowMode mode)
{
    Form* f = load(name);
    if (!f)
        return false;
    f->showForm(mode);
    return true;
}

bool unload(const QString& name, UnloadMode mode)
{
    Form* f = find(name);
    return f ? f->unload(mode) : true;
}

QList<Form*> loadedForms()
{
    Runtime& rt = Runtime::get();
    rt.prune();
    QList<Form*> out;
    for (const QPointer<Form>& f : rt.loaded)
        if (f->isLoaded())
            out.append(f);
    return out;
}

Form* activeForm() { return Runtime::get().lastActivated; }

bool takesTabFocus(const QWidget* control, const QWidget* window)
{
    // isVisibleTo asks whether the control would show once the window does, so the answer also
    // holds for a window still hidden.
    return (control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(window);
}

void endProgram(int code)
{
    Runtime& rt = Runtime::get();
    rt.prune();
    // Works on a copy and empties the shared lists first, so code run by hiding a form finds none
    // loaded. Setting Unloaded before hide() keeps the unload handlers out, and the guarded
    // pointers cover forms deleted along the way.
    const QList<QPointer<Form>> all = rt.loaded;
    rt.loaded.clear();
    rt.zOrder.clear();
    rt.lastActivated = nullptr;
    for (const QPointer<Form>& f : all) {
        if (!f)
            continue;
        f->m_state = Form::State::Unloaded;
        if (f->m_modalLoop)
            f->m_modalLoop->exit();
        f->hide();
        f->deleteLater();
    }
    if (rt.endHandler)
        rt.endHandler(code);
    else
        QCoreApplication::exit(code);
}

void setEndHandler(std::function<void(int)> handler) { Runtime::get().endHandler = std::move(handler); }

}  // namespace forms
