#pragma once
// Registers the forms of the stock-table editors by name (frmInpDef1, frmInpDef2, frmInpDef3).
void registerTableForms();
