#pragma once
// Registers the cutting optimiser's forms by name: the run window frmAna2 and the
// remaining-remnants list frmZanRes.

void registerOptimiserForms();
