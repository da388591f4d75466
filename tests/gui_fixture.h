#pragma once
// The fixture of the GUI tests: a program folder of the test's own (program_folder.h), message
// boxes answered from a script, file dialogs answered by the test, an in-memory clipboard, and
// the program's end seen without ending. A test registers the program's forms it needs itself
// (registerShellForms(), ...) and its stand-ins through registerStandIn(). At the end every form
// still loaded is dropped without running its handlers, the stand-ins are unregistered and
// every service is the program's own again.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "clipboard_service.h"
#include "event_pump.h"
#include "file_dialogs.h"
#include "form.h"
#include "message_box.h"
#include "program_folder.h"
#include "test_support.h"

namespace testsupport {

// The services of a GUI test, apart from its program folder (for a fixture that has one of its
// own): installServices() in SetUp, removeServices() in TearDown.
class GuiServices {
public:
    struct Dialog {
        filedialogs::Kind kind;
        filedialogs::Request request;
    };

    void installServices()
    {
        msgbox::setService(&boxes);
        filedialogs::setHandler([this](filedialogs::Kind kind, const filedialogs::Request& request) {
            dialogs.push_back({kind, request});
            return dialogAnswer;
        });
        clipboard::setBackend(&clip);
        forms::setEndHandler([](int) {});
    }
    void removeServices()
    {
        forms::setEndHandler([](int) {});
        forms::endProgram(0);   // drops what is left without running its handlers
        drain();
        forms::setEndHandler(nullptr);
        for (const QString& name : testForms)
            forms::unregisterForm(name);
        testForms.clear();
        events::setHandler(nullptr);
        filedialogs::setHandler(nullptr);
        clipboard::setBackend(nullptr);
        msgbox::setService(nullptr);
    }

    // Unloads every form still loaded as closing it does (its handlers run), for a test whose
    // forms put things back as they go; then lets the events run.
    static void unloadForms(int rounds = 3)
    {
        for (forms::Form* f : forms::loadedForms())
            f->unload();
        drain(rounds);
    }

    // A stand-in for a screen the test does not drive, registered for this test only.
    void registerStandIn(const QString& name, forms::Factory factory)
    {
        testForms << name;
        forms::registerForm(name, std::move(factory));
    }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const msgbox::Request& r : boxes.shown)
            out << r.text;
        return out;
    }
    QString lastBox() const { return boxes.shown.empty() ? QString() : boxes.shown.back().text; }

    msgbox::ScriptedMessageBoxes boxes;
    std::vector<Dialog> dialogs;           // every file dialog shown, in order
    std::optional<QString> dialogAnswer;   // the path each answers; none: cancelled
    clipboard::MemoryClipboard clip;
    QStringList testForms;                 // the form names unregistered at the end
};

// Home: the program folder, a ProgramFolder or a fixture's own kind of one; the fixture's
// arguments go to its constructor.
template <class Home = ProgramFolder>
class GuiFixture : public ::testing::Test, public GuiServices {
protected:
    template <class... Args>
    explicit GuiFixture(Args&&... homeArguments) : home(std::forward<Args>(homeArguments)...)
    {
    }
    void SetUp() override { installServices(); }
    void TearDown() override { removeServices(); }

    Home home;
};

}  // namespace testsupport
