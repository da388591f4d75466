/*
 * Registers a factory under each form's name; a form is built when its factory is called, not
 * here.
 */
#include "project_forms.h"

#include "form.h"
#include "select_project.h"
#include "set_data_path.h"
#include "set_job_name.h"

void registerProjectForms()
{
    forms::registerForm(QStringLiteral("SetJobName"), [] { return new SetJobName; });
    forms::registerForm(QStringLiteral("SelectProject"), [] { return new SelectProject; });
    forms::registerForm(QStringLiteral("SetDataPath"), [] { return new SetDataPath; });
}
