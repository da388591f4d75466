/*
 * Ties each importer form's name to a factory that creates a new instance on request.
 */
#include "importer_forms.h"

#include "form.h"
#include "frm_read_marlo_csv.h"
#include "frm_read_obx_xls.h"

void registerImporterForms()
{
    forms::registerForm(QStringLiteral("frmReadMarloCSV"), [] { return new frmReadMarloCSV; });
    forms::registerForm(QStringLiteral("frmReadOBXXLS"), [] { return new frmReadOBXXLS; });
}
