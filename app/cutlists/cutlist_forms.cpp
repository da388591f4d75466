#include "cutlist_forms.h"

#include "frm_inp3.h"

void registerCutListForms()
{
    forms::registerForm(QStringLiteral("frmInp3"), [] { return new frmInp3; });
}
