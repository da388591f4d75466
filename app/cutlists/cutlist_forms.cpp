/*
 * Ties each form name to a factory, so registering creates no editor; each call of a factory makes
 * a new one.
 */
#include "cutlist_forms.h"

#include "frm_inp3.h"
#include "frm_inp4.h"
#include "frm_inp5.h"

void registerCutListForms()
{
    forms::registerForm(QStringLiteral("frmInp3"), [] { return new frmInp3; });
    forms::registerForm(QStringLiteral("frmInp4"), [] { return new frmInp4; });
    forms::registerForm(QStringLiteral("frmInp5"), [] { return new frmInp5; });
}
