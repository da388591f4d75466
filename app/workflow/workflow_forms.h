#pragma once
// Registers the model workflow's forms by name: the cutting-conditions form frmInp2 and the
// item-name editor frmInpItem.

void registerWorkflowForms();
