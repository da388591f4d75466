#pragma once
// The program's version (major.minor.revision, from the build) in the forms' two notations.

#include <QString>

namespace programversion {

int major();
int minor();
int revision();

// "Version 5.0.6": the start screen.
QString splashText();
// "Version 5.00 [Rev.6]": the about box (minor with two digits).
QString aboutText();

}  // namespace programversion
