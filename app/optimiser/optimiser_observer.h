#pragma once
// What the optimisers show while they work, without knowing any window: the run window
// implements this with its labels, its progress panel and message boxes; tests pass a
// recording one. All calls come from the thread that called the optimiser.

#include <QString>
#include <chrono>

// How often the optimisers let events run while they work: well below the 50 ms the run window
// promises, so that on a busy machine (a thread woken a scheduling slice late) two steps one
// after the other still stay within it.
inline constexpr std::chrono::milliseconds kEventInterval{10};

class OptimiserObserver {
public:
    // The run window's labels that a pass writes (Label1(0) is the first element of Label1,
    // Label5(0), Label7(0) and Label8(0) likewise).
    enum class Label { Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9 };

    virtual ~OptimiserObserver() = default;

    virtual void setCaption(Label label, const QString& caption) { (void)label; (void)caption; }
    virtual void setVisible(Label label, bool visible) { (void)label; (void)visible; }

    // The progress panel (StatusBar): shown in front of the window or hidden, and drawn with a
    // percentage and a text (DrawProgress).
    virtual void showProgress(bool visible) { (void)visible; }
    virtual void drawProgress(double percent, const QString& text) { (void)percent; (void)text; }

    // Repaint the run window now.
    virtual void repaint() {}

    // A message box with the warning icon. The optimisers do not call it while
    // appState().BatchRunning is set.
    virtual void warning(const QString& text, const QString& title) { (void)text; (void)title; }

    // Let pending window events run (repaints, the ESC key of a batch). Called at least every
    // 50 ms while a pass works.
    virtual void letEventsRun() {}

    // True when the host needs the pass to end at once (the program is being closed). The pass
    // then ends without a message: the section being laid out keeps a zero header and the
    // sections not reached lose their files. ESC never sets it: a batch stops only after the
    // current model.
    virtual bool stopRequested() { return false; }
};
