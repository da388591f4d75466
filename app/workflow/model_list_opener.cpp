#include "model_list_opener.h"

#include <QVariant>

#include "form.h"
#include "form_helpers.h"

bool showModelList(const QString& caller)
{
    const QString name = QStringLiteral("SelectProject");
    if (!forms::isRegistered(name))
        return openForm(name, forms::ShowMode::Modal);
    // A list whose loading ends at once (no project) has still handed its answer back.
    if (forms::Form* list = forms::load(name)) {
        list->setProperty("Caller", caller);
        list->showForm(forms::ShowMode::Modal);
    }
    return true;
}
