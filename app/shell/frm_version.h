#pragma once
// frmVersion: the about box, shown modal from the main window's help menu.

#include <QLabel>
#include <QPushButton>

#include "form.h"

class frmVersion : public forms::Form {
    Q_OBJECT
public:
    frmVersion();
    QLabel* Image1;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
protected:
    void Form_Load() override;
};
