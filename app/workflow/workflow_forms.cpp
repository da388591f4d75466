#include "workflow_forms.h"

#include "frm_inp2.h"
#include "frm_inp_item.h"

void registerWorkflowForms()
{
    forms::registerForm(QStringLiteral("frmInp2"), [] { return new frmInp2; });
    forms::registerForm(QStringLiteral("frmInpItem"), [] { return new frmInpItem; });
}
