#include "importer_forms.h"

#include "form.h"
#include "frm_read_obx_xls.h"

void registerImporterForms()
{
    forms::registerForm(QStringLiteral("frmReadOBXXLS"), [] { return new frmReadOBXXLS; });
}
