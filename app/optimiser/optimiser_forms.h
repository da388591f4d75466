#pragma once
// Registers the cutting optimiser's forms by name: the run window frmAna2 and the
// remaining-remnants list frmZanRes; installs the plate and bar run drivers in the run window.

void registerOptimiserForms();
