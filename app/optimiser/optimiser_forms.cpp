#include "optimiser_forms.h"

#include "frm_ana2.h"
#include "frm_zan_res.h"
#include "run_drivers.h"

namespace {

// The run window hands the drivers what its load step read and reports through itself.
SectionRunContext contextOf(frmAna2& window)
{
    SectionRunContext context;
    context.conditions = window.Conditions;
    context.observer = &window;
    return context;
}

}  // namespace

void registerOptimiserForms()
{
    forms::registerForm(QStringLiteral("frmAna2"), [] { return new frmAna2; });
    forms::registerForm(QStringLiteral("frmZanRes"), [] { return new frmZanRes; });
    frmAna2::setRunDrivers([](frmAna2& w) { return CntxVOKTxEXEC1(contextOf(w)); },
                           [](frmAna2& w) { return CntxVOKTxEXEC2(contextOf(w)); });
}
