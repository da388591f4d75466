/*
 * Calls the registration routines of the program's forms and reports, and installs the paper
 * query, in one fixed sequence. It takes no arguments and returns nothing, so a caller learns
 * nothing about the outcome.
 */
#include "program_parts.h"

#include "bar_result_report.h"
#include "cutlist_forms.h"
#include "frm_ana3.h"
#include "importer_forms.h"
#include "optimiser_forms.h"
#include "plate_result_report.h"
#include "print_output.h"
#include "project_forms.h"
#include "start_up.h"
#include "table_forms.h"
#include "workflow_forms.h"

void registerProgramParts()
{
    registerShellForms();
    registerOptimiserForms();
    registerPreviewForms();
    registerCutListForms();
    registerTableForms();
    registerWorkflowForms();
    registerPlateResultReport();
    registerBarResultReport();
    printoutput::installPaperQuery();
    registerProjectForms();
    registerImporterForms();
}
