#include "workflow_forms.h"

#include "form.h"
#include "frm_ana1.h"
#include "frm_inp1.h"

void registerWorkflowForms()
{
    forms::registerForm(QStringLiteral("frmInp1"), [] { return new frmInp1; });
    forms::registerForm(QStringLiteral("frmAna1"), [] { return new frmAna1; });
}
