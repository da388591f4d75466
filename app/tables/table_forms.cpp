#include "table_forms.h"

#include "form.h"
#include "frm_inp_def1.h"

void registerTableForms()
{
    forms::registerForm(QStringLiteral("frmInpDef1"), [] { return new frmInpDef1; });
}
