#pragma once
// Registers the forms of the customer data importers by name.

void registerImporterForms();
