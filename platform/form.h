#pragma once
// The forms runtime: every window of the program is a Form with the life cycle the screens are
// written against.
//
//  - Load: a form is loaded when it is first shown (or loaded explicitly); Form_Load runs then,
//    once per loading. An unloaded form is gone: showing its name again loads a new one.
//  - Activate: Form_Activate runs each time the form becomes the program's active form: after
//    it was shown, and again when a form above it (a modal one, say) goes away. Message boxes
//    are not forms and do not count. It runs from the event loop, after the code that showed
//    the form has returned, so an opener can show the next form and unload itself first.
//  - QueryUnload, Unload: unload(mode) asks Form_QueryUnload (cancel, mode) and Form_Unload
//    (cancel); either may refuse. The mode tells the user's close box or system menu
//    (ControlMenu) from the program's own unload (Code). A handler may unload its own form
//    (a close box that presses 戻る): the outer unload then simply finishes.
//    An unloaded form is hidden at once and deleted later, never inside its own handler.
//  - Show: modeless returns at once; modal returns when the form has been unloaded (or
//    hidden), with the other forms blocked meanwhile.
//
// Forms are found by name among the loaded ones (find("frmAna3")), and made by name through
// registered factories (show("frmMenu")), so an opener needs no header of the form it opens and
// a test can register a probe form under any name.
//
// A form is a plain main window, not a dialog: no button is a default button unless set, and
// ESC does nothing unless a cancel button is set or the form handles the key itself.
// Geometry is in twips (see twips.h); controls go on client(), the area below the menu bar.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

#include <QAbstractButton>
class QEventLoop;

namespace forms {

enum class UnloadMode : int {
    ControlMenu = 0,   // the user: close box, system menu, Alt+F4
    Code = 1,          // the program: unload() / forms::unload()
    AppWindows = 2,    // the desktop session ends
    TaskManager = 3,
};

enum class ShowMode : int { Modeless = 0, Modal = 1 };

// Shift state of the key events: 1 Shift, 2 Ctrl, 4 Alt, added up.
enum ShiftMask : int { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

// Key codes of the key events (the desktop's virtual key numbers).
namespace key {
enum : int {
    Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
    PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
    Insert = 45, Delete = 46, F1 = 112,
    // letters A..Z are 65..90, digits 0..9 are 48..57
};
}  // namespace key

// The key code of a Qt key, 0 for keys without one.
int keyCodeOf(int qtKey);

class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // The form's name ("frmStart"), by which it is registered and found.
    QString formName() const { return m_name; }

    // Free text for the form's own use and for other forms to hand it a word ("Init", "New").
    QString Tag;

    // When true the form sees every key of its controls first (Form_KeyDown, Form_KeyPress),
    // except Tab and Shift+Tab while another control can take the focus: they move it first.
    bool KeyPreview = false;

    bool isLoaded() const { return m_state == State::Loaded; }
    bool isModal() const { return m_modalLoop != nullptr; }

    // Loads the form when it is not loaded (Form_Load runs); true when it is loaded afterwards.
    bool load();

    // Loads when needed and shows the form; Modal returns when the form has gone.
    void showForm(ShowMode mode = ShowMode::Modeless);

    // Unloads the form; false when Form_QueryUnload or Form_Unload refused.
    bool unload(UnloadMode mode = UnloadMode::Code);

    // The area below the menu bar in which the controls are placed.
    QWidget* client() const { return m_client; }

    // Outer position and size (window frame and menu bar included) and inner size, in twips.
    int leftTwips() const;
    int topTwips() const;
    int widthTwips() const;
    int heightTwips() const;
    int scaleWidthTwips() const;
    int scaleHeightTwips() const;
    void moveTwips(int left, int top);
    void setWidthTwips(int width);     // outer width
    void setHeightTwips(int height);   // outer height
    // Outer minus inner height: title bar, borders and menu bar, in twips.
    int nonClientHeightTwips() const;

    // Normal window state, centred on the whole screen it is on.
    void centerForm();

    // Enter clicks the default button (unless a push button has the focus: that one is
    // clicked); ESC clicks the cancel button. Neither is set unless a form sets it.
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool& cancel, UnloadMode mode) { (void)cancel; (void)mode; }
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    virtual void Form_Resize() {}
    // With KeyPreview: a key code set to 0 swallows the key.
    virtual void Form_KeyDown(int& keyCode, int shift) { (void)keyCode; (void)shift; }
    // With KeyPreview: the character typed; 0 swallows it, another value replaces it.
    virtual void Form_KeyPress(int& keyAscii) { (void)keyAscii; }

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Created, Loading, Loaded, Unloading, Unloaded };
    friend struct Runtime;
    friend void endProgram(int);

    void finishUnload();
    int menuHeightPixels() const;
    bool previewKey(QObject* receiver, QKeyEvent* event);

    QString m_name;
    State m_state = State::Created;
    QWidget* m_client = nullptr;
    QEventLoop* m_modalLoop = nullptr;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    bool m_sendingReplacement = false;
};

using Factory = std::function<Form*()>;

// Makes forms of this name with the factory (replacing an earlier one); tests register probes.
void registerForm(const QString& name, Factory factory);
void unregisterForm(const QString& name);
bool isRegistered(const QString& name);

// The loaded form of this name, or nullptr.
Form* find(const QString& name);

// A new form of this name from its factory, not loaded (Form_Load has not run), owned by the
// caller; nullptr when no factory is registered. For looking at a form's design.
Form* create(const QString& name);

// The loaded form of this name, loaded through its factory when needed; nullptr when no
// factory is registered or its Form_Load unloaded it again.
Form* load(const QString& name);

// Loads when needed and shows; false when there is no such form.
bool show(const QString& name, ShowMode mode = ShowMode::Modeless);

// Unloads the form of this name if it is loaded; false only when it refused.
bool unload(const QString& name, UnloadMode mode = UnloadMode::Code);

// All loaded forms, in the order they were loaded.
QList<Form*> loadedForms();

// The form that last received Form_Activate (nullptr when none is loaded).
Form* activeForm();

// Whether a control takes the focus by Tab in its window: it accepts the tab focus, is enabled
// and is shown there. Tab and Shift+Tab reach KeyPreview while no other control of the window
// does; the grid forms' tab order (FocusNextControl) passes over the controls that do not.
bool takesTabFocus(const QWidget* control, const QWidget* window);

// Ends the program at once: every form is hidden and dropped without further events and the
// desktop loop (and any modal loop) ends with the code. The caller returns straight away.
void endProgram(int code = 0);

// What endProgram does once the forms are gone; by default it ends the application's event
// loops. Tests install their own to see the end without ending.
void setEndHandler(std::function<void(int)> handler);

}  // namespace forms
