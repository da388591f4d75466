#pragma once
// The CoreObserver of a form: messages as message boxes, progress on the form's progress
// panel (a picture box, drawn with DrawProgress), and events let run through the event pump.

#include <QPointer>

#include "core_observer.h"

class PictureBox;

class FormCoreObserver : public CoreObserver {
public:
    // progress may be null: the progress calls then do nothing.
    explicit FormCoreObserver(PictureBox* progress = nullptr) : m_progress(progress) {}

    void message(const QString& text, const QString& title, Icon icon) override;
    void showProgress(bool visible) override;
    void drawProgress(double percent, const QString& text) override;
    void letEventsRun() override;

private:
    QPointer<PictureBox> m_progress;
};
