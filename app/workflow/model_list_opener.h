#pragma once
// Opening the model list SelectProject by name, telling it who opens it.

#include <QString>

// Shows the model list modally with its caller set to the opener's form name ("frmInp1" or
// "frmAna1"): a model the list creates marks the model screen "New" only when the model
// screen opened it. The list hands the chosen model back in ModelName ("" when nothing was
// chosen). A stand-in form registered under the list's name gets the caller as its "Caller"
// property. false when no list is part of this build (a message box says so): the opener then
// changes nothing.
bool showModelList(const QString& caller);
