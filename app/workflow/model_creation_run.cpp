#include "model_creation_run.h"

#include <QWidget>

#include "app_state.h"
#include "file_dialogs.h"
#include "form_core_observer.h"
#include "model_creation.h"
#include "picture_box.h"
#include "trim_text.h"

namespace {

void enable(QWidget* control, bool enabled)
{
    if (control)
        control->setEnabled(enabled);
}

}  // namespace

void CreateModelsFromCsv(const ModelScreenControls& screen)
{
    filedialogs::Request request;
    request.title = QString::fromUtf8(modelcreation::DialogTitle);
    request.filter = QString::fromUtf8(modelcreation::DialogFilter);
    request.defaultExt = QStringLiteral("CSV");
    request.fileMustExist = true;
    request.owner = screen.owner;
    const std::optional<QString> chosen = filedialogs::getOpenFileName(request);
    if (!chosen || NoSpc(*chosen).isEmpty())
        return;

    ApplicationState& s = appState();
    if (screen.CreatingModels)
        *screen.CreatingModels = -1;
    s.AbortRequested = 0;
    const bool nextWasEnabled = screen.Command2_0 && screen.Command2_0->isEnabled();
    for (QWidget* control : {screen.Command1_0, screen.CmndCSV, screen.cmdPrn, screen.Command2_0})
        enable(control, false);

    FormCoreObserver observer(screen.StatusBar);
    CreateModels(observer, *chosen);

    enable(screen.Command1_0, true);
    enable(screen.CmndCSV, true);
    enable(screen.cmdPrn, nextWasEnabled);
    enable(screen.Command2_0, nextWasEnabled);
    if (screen.CreatingModels)
        *screen.CreatingModels = 0;
}
