#include "table_forms.h"

#include "form.h"
#include "frm_inp_def1.h"
#include "frm_inp_def2.h"

void registerTableForms()
{
    forms::registerForm(QStringLiteral("frmInpDef1"), [] { return new frmInpDef1; });
    forms::registerForm(QStringLiteral("frmInpDef2"), [] { return new frmInpDef2; });
}
