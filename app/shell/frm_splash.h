#pragma once
// frmSplash: the start screen, shown for three seconds while the program starts.

#include <QLabel>

#include "form.h"

class frmSplash : public forms::Form {
    Q_OBJECT
public:
    frmSplash();
    QLabel* lblProductName;
    QLabel* lblPlatform;
    QLabel* lblVersion;
protected:
    void Form_Load() override;
};
