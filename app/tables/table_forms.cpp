/*
 * Ties each table editor's form name to a factory, so a form is constructed only when its factory
 * is called.
 */
#include "table_forms.h"

#include "form.h"
#include "frm_inp_def1.h"
#include "frm_inp_def2.h"
#include "frm_inp_def3.h"

void registerTableForms()
{
    forms::registerForm(QStringLiteral("frmInpDef1"), [] { return new frmInpDef1; });
    forms::registerForm(QStringLiteral("frmInpDef2"), [] { return new frmInpDef2; });
    forms::registerForm(QStringLiteral("frmInpDef3"), [] { return new frmInpDef3; });
}
