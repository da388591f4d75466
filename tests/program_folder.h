#pragma once
// A program folder of the test's own: a temporary folder that VOKT_HOME names, with TABLE/,
// WORK/ and DATA/ made and the application state pointing at them as the start leaves it. When
// it goes, the state is cleared and VOKT_HOME unset again.

#include <QDir>
#include <QString>

#include "app_state.h"
#include "test_support.h"

namespace testsupport {

class ProgramFolder {
public:
    // inside: a folder within the temporary folder that is the program folder ("" the temporary
    // folder itself), for tests that look at what lies beside the program folder.
    explicit ProgramFolder(const QString& inside = QString())
        : m_path(inside.isEmpty() ? m_top.path() : m_top.file(inside))
    {
        qputenv("VOKT_HOME", m_path.toUtf8());
        resetApplicationState();
        appfolders::setUp();
    }
    ~ProgramFolder()
    {
        resetApplicationState();
        qunsetenv("VOKT_HOME");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The program folder without the final "/", and a path below it.
    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_path + "/" + name; }
    // The temporary folder the program folder lies in.
    QString top() const { return m_top.path(); }

    // DataPath at DATA/, the project and the model (none when empty) current, their folders made.
    void useProject(const QString& project, const QString& model = QString()) const
    {
        ApplicationState& s = appState();
        s.DataPath = file("DATA/");
        s.ProjectName = project;
        s.ModelName = model;
        QDir().mkpath(s.DataPath + project + "/" + model);
    }

private:
    TempDir m_top;
    QString m_path;
};

}  // namespace testsupport
