/*
 * Stores the optimiser's callbacks in public fields that a test reads after the run, and lets the
 * test steer the run through stopAfterEvents. letEventsRun drives both the event count that
 * stopRequested compares and the gap timing.
 */
#pragma once
// An observer that keeps what the optimiser showed.

#include "optimiser_observer.h"

#include <QStringList>
#include <chrono>
#include <map>

class RecordingOptimiserObserver : public OptimiserObserver {
public:
    std::map<Label, QString> captions;
    std::map<Label, bool> visible;
    QStringList warnings;   // "title: text"
    QStringList progressTexts;
    int progressDraws = 0;
    bool progressShown = false;
    int eventsLetRun = 0;
    int stopAfterEvents = -1;   // stopRequested() turns true after this many events
    double longestEventGapMs = 0;   // the longest time between two calls of letEventsRun

    void setCaption(Label label, const QString& caption) override { captions[label] = caption; }
    void setVisible(Label label, bool v) override { visible[label] = v; }
    void showProgress(bool v) override { progressShown = v; }
    void drawProgress(double, const QString& text) override
    {
        ++progressDraws;
        // A text equal to the last one is dropped, so A, A, B is kept as A, B while progressDraws
        // counts 3.
        if (progressTexts.isEmpty() || progressTexts.last() != text)
            progressTexts << text;
    }
    void warning(const QString& text, const QString& title) override
    {
        warnings << title + ": " + text;
    }
    void letEventsRun() override
    {
        const auto now = std::chrono::steady_clock::now();
        // The first call has no earlier time to measure from, so the gap starts with the second.
        if (eventsLetRun > 0)
            longestEventGapMs = std::max(
                longestEventGapMs, std::chrono::duration<double, std::milli>(now - m_lastEvents).count());
        m_lastEvents = now;
        ++eventsLetRun;
    }
    // A negative limit switches stopping off; 0 stops at the first query.
    bool stopRequested() override { return stopAfterEvents >= 0 && eventsLetRun >= stopAfterEvents; }

private:
    std::chrono::steady_clock::time_point m_lastEvents;
};
