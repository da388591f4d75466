/*
 * Asks for the member list and returns before the screen is touched when none is chosen; otherwise
 * runs CreateModels between beginCreation and endCreation, so the buttons come back once it
 * returns.
 */
#include "model_creation_run.h"

#include "file_dialogs.h"
#include "form_core_observer.h"
#include "frm_inp1.h"
#include "model_creation.h"
#include "picture_box.h"
#include "trim_text.h"

void CreateModelsFromCsv(frmInp1& screen)
{
    filedialogs::Request request;
    request.title = QString::fromUtf8(modelcreation::DialogTitle);
    request.filter = QString::fromUtf8(modelcreation::DialogFilter);
    request.defaultExt = QStringLiteral("CSV");
    request.fileMustExist = true;
    request.owner = &screen;
    const std::optional<QString> chosen = filedialogs::getOpenFileName(request);
    // A name that NoSpc trims to nothing counts as a cancel.
    if (!chosen || NoSpc(*chosen).isEmpty())
        return;

    screen.beginCreation();
    FormCoreObserver observer(screen.StatusBar);
    CreateModels(observer, *chosen);
    screen.endCreation();
}
