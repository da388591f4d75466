#pragma once
// Registers the forms of the stock-table editors by name (frmInpDef1).
void registerTableForms();
