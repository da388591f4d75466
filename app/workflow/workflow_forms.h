#pragma once
// Registers the model workflow's forms by name: the model screen frmInp1 and the
// save-all-input dialog frmAna1.

void registerWorkflowForms();
