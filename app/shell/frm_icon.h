#pragma once
// frmIcon: never shown; it only carries the application icon, which every form takes into
// its own icon when it loads.

#include <QIcon>

#include "form.h"

class frmIcon : public forms::Form {
    Q_OBJECT
public:
    frmIcon();
    // The application icon (drawn once, then kept).
    static QIcon Icon();
};
