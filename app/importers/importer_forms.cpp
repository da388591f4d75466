#include "importer_forms.h"

#include "form.h"
#include "frm_read_marlo_csv.h"

void registerImporterForms()
{
    forms::registerForm(QStringLiteral("frmReadMarloCSV"), [] { return new frmReadMarloCSV; });
}
