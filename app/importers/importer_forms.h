#pragma once
// The forms of the customer data importers, registered by the names the main window opens.

// Registers frmReadMarloCSV and frmReadOBXXLS.
void registerImporterForms();
