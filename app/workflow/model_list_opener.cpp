#include "model_list_opener.h"

#include <QVariant>

#include "form.h"
#include "form_helpers.h"
#include "select_project.h"

bool showModelList(const QString& caller)
{
    const QString name = QStringLiteral("SelectProject");
    if (!forms::isRegistered(name))
        return openForm(name, forms::ShowMode::Modal);
    // A list whose loading ends at once has still handed its answer back.
    forms::Form* list = forms::load(name);
    if (!list)
        return true;
    if (auto* models = dynamic_cast<SelectProject*>(list))
        models->Caller = caller;
    else
        list->setProperty("Caller", caller);
    list->showForm(forms::ShowMode::Modal);
    return true;
}
