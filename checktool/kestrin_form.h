#pragma once
// KestrinForm: the help window listing Kestrin's options, sized to its widest label and
// centred on the screen; and the message box that shows a report.

#include <QLabel>
#include <string>

#include "control_array.h"
#include "form.h"

class KestrinForm : public forms::Form {
    Q_OBJECT
public:
    // legalNotice: the line at the bottom right (the tool's legal notice unless given).
    explicit KestrinForm(const QString& legalNotice = QString());

    // Lab(0) the title, Lab(1) to Lab(9) the options and notes.
    forms::ControlArray<QLabel> Lab;
    QLabel* LegalNotice = nullptr;

protected:
    // Fills the captions, sizes the window to the widest label with the left margin on both
    // sides, centres the title, right-aligns the legal notice and centres the window.
    void Form_Load() override;

private:
    QString m_legalNotice;
};

// The report in a message box titled "Kestrin Program" with the information icon and OK.
void ShowCheckReport(const std::string& report);
