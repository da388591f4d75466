/*
 * Hands forms::registerForm one factory per name, each making a new form when called.
 */
#include "optimiser_forms.h"

#include "frm_ana2.h"
#include "frm_zan_res.h"

void registerOptimiserForms()
{
    forms::registerForm(QStringLiteral("frmAna2"), [] { return new frmAna2; });
    forms::registerForm(QStringLiteral("frmZanRes"), [] { return new frmZanRes; });
}
