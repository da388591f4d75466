#pragma once
// Registers the cut-list editors by name: the plate cut list frmInp3.

void registerCutListForms();
