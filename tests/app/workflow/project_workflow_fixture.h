#pragma once
// The fixture of the tests that walk through a project's models on the real forms (model menu,
// model screen, run window, save dialog): the GUI fixture on a program folder with project P.ITA
// current, and probe forms for the screens of other subsystems (model list, conditions form,
// preview, remnant list).

#include <gtest/gtest.h>

#include <QTimer>
#include <QVariant>
#include <functional>

#include "app_state.h"
#include "form.h"
#include "frm_ana2.h"
#include "frm_inp1.h"
#include "gui_fixture.h"
#include "gui_support.h"
#include "message_box.h"
#include "optimiser_forms.h"
#include "project_forms.h"
#include "select_project.h"
#include "settings_file.h"
#include "start_up.h"
#include "test_support.h"
#include "workflow_fixture.h"
#include "workflow_forms.h"

namespace workflowfixture {

using testsupport::drain;

// A stand-in for a form of another subsystem: on activation it notes its name and what the
// application state says, runs the test's action, and unloads (or only hides) itself.
class Probe : public forms::Form {
public:
    enum class Then { Stay, Unload, Hide };
    Probe(const QString& name, QStringList* log, Then then, std::function<void(Probe&)> action)
        : Form(name), m_log(log), m_then(then), m_action(std::move(action))
    {
    }

protected:
    void Form_Activate() override
    {
        if (m_done)
            return;
        m_done = true;
        const ApplicationState& s = appState();
        m_log->append(QString("%1 PrintKind %2 ModelKind %3 Caller %4")
                          .arg(formName())
                          .arg(s.PrintKind)
                          .arg(s.ModelKind)
                          .arg(property("Caller").toString()));
        if (m_action)
            m_action(*this);
        if (m_then == Then::Unload)
            unload();
        else if (m_then == Then::Hide)
            hide();
    }

private:
    QStringList* m_log;
    Then m_then;
    std::function<void(Probe&)> m_action;
    bool m_done = false;
};

class ProjectWorkflow : public testsupport::GuiFixture<ProjectHome> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        registerShellForms();
        registerOptimiserForms();
        registerWorkflowForms();
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        frmAna2::setRunDrivers(nullptr, nullptr);
        frmInp1::setModelCreator(nullptr);
    }

    void probe(const QString& name, Probe::Then then, std::function<void(Probe&)> action = {})
    {
        registerStandIn(name, [this, name, then, action] { return new Probe(name, &log, then, action); });
    }

    // The model list: hands back the model the test names ("" cancels), as the list does,
    // through ModelName and VOKT.INI. A name given with create makes the folder first and,
    // for the model screen as caller, marks it "New".
    void modelList(const QString& chosen, bool create = false)
    {
        probe("SelectProject", Probe::Then::Unload, [this, chosen, create](Probe& list) {
            ApplicationState& s = appState();
            if (create) {
                QDir().mkpath(home.model(chosen));
                if (list.property("Caller").toString() == "frmInp1")
                    if (forms::Form* screen = forms::find("frmInp1"))
                        screen->Tag = "New";
            }
            s.ModelName = chosen;
            ReadWriteIni(1);
        });
    }

    // The real model list: act works on it once it has filled its list, inside the modal show
    // that the next click starts.
    void actOnModelList(std::function<void(SelectProject*)> act)
    {
        testForms << "SetJobName" << "SelectProject" << "SetDataPath";
        registerProjectForms();
        testsupport::whenShown<SelectProject>("SelectProject", std::move(act));
    }

    // The current model, written to VOKT.INI as the model list leaves it.
    void makeCurrent(const QString& model)
    {
        appState().ModelName = model;
        ReadWriteIni(1);
    }

    QStringList log;
};

}  // namespace workflowfixture
