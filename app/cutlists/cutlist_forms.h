#pragma once
// Registers the cut-list editors by name: the plate cut list frmInp3, the bar cut list
// frmInp4 (also the read-only view of a frame model's bar list) and the window-frame list frmInp5.

void registerCutListForms();
