#pragma once
// A CoreObserver for tests: records every call in order as one line of text, and the messages
// apart, so a test can compare what a routine showed.

#include <QString>
#include <QStringList>
#include <vector>

#include "core_observer.h"

class RecordingCoreObserver : public CoreObserver {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
    };

    void message(const QString& text, const QString& title, Icon icon) override
    {
        messages.push_back({text, title, icon});
        calls << QStringLiteral("message");
    }
    void showProgress(bool visible) override { calls << (visible ? QStringLiteral("show") : QStringLiteral("hide")); }
    void drawProgress(double percent, const QString& text) override
    {
        calls << QStringLiteral("draw %1").arg(percent);
        progressTexts << text;
    }
    void letEventsRun() override { ++eventRuns; }

    std::vector<Message> messages;
    QStringList calls;          // "message", "show", "hide", "draw <percent>"
    QStringList progressTexts;  // the text of every drawProgress
    int eventRuns = 0;
};
