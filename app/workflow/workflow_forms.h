#pragma once
// Registers the model workflow's forms by name: the model screen frmInp1, the save-all-input
// dialog frmAna1, the cutting-conditions form frmInp2 and the item-name editor frmInpItem; and
// installs the model screen's model creation from a CSV member list.

void registerWorkflowForms();
