#pragma once
// What the shared routines of the core (frame conversion, member-list import) show while they
// work, without knowing any window: the calling form implements this with message boxes and
// its progress panel; tests pass a recording one. Every call comes from the caller's thread.

#include <QString>

class CoreObserver {
public:
    // Icons numbered as the Windows message-box flags, so a form can hand them on unchanged.
    enum class Icon { None = 0, Critical = 0x10, Question = 0x20, Warning = 0x30, Information = 0x40 };

    virtual ~CoreObserver() = default;

    // A message box with an OK button only.
    virtual void message(const QString& text, const QString& title, Icon icon)
    {
        (void)text;
        (void)title;
        (void)icon;
    }

    // The progress panel (StatusBar): brought to the front and shown, or sent back and hidden,
    // and drawn with a percentage and a text (DrawProgress).
    virtual void showProgress(bool visible) { (void)visible; }
    virtual void drawProgress(double percent, const QString& text)
    {
        (void)percent;
        (void)text;
    }

    // Let pending window events run (repaints, ESC). Called between lines of long loops.
    virtual void letEventsRun() {}
};
