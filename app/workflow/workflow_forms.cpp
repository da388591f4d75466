/*
 * Stores one factory per form name, so each form is built when its lambda is called and not here,
 * and gives frmInp1 the function that makes its models.
 */
#include "workflow_forms.h"

#include "form.h"
#include "frm_ana1.h"
#include "frm_inp1.h"
#include "frm_inp2.h"
#include "frm_inp_item.h"
#include "model_creation_run.h"

void registerWorkflowForms()
{
    forms::registerForm(QStringLiteral("frmInp1"), [] { return new frmInp1; });
    forms::registerForm(QStringLiteral("frmAna1"), [] { return new frmAna1; });
    forms::registerForm(QStringLiteral("frmInp2"), [] { return new frmInp2; });
    forms::registerForm(QStringLiteral("frmInpItem"), [] { return new frmInpItem; });
    frmInp1::setModelCreator(CreateModelsFromCsv);
}
