#pragma once
// Trimming of texts taken from files, grids and text boxes.

#include <QString>

// The text without leading and trailing NUL, backspace, tab, blank and full-width blank
// (U+3000); inner characters stay.
QString NoSpc(const QString& text);
