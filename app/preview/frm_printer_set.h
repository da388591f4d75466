#pragma once
// frmPrinterSet (プリンタ設定): the printer, paper size and orientation of the printouts,
// shown modally by the preview. The printer list holds the installed printers in the system's
// order and, last, "PDF ファイル" (printing into a PDF file the user names); while the print
// system cannot be asked (down, or silent past its limit: print_output.h), the stored printer
// stands in for the installed ones. The paper list holds the sizes A4 and A3 that the picked
// printer takes, tried on a probe print document that the user never sees.
//
// The dialog keeps no settings of its own: a picked printer or paper is stored in PrnDeviceName
// and PrnPaperSize at once (キャンセル does not take it back), only the orientation waits for OK.
// OK stores all three and sets the preview's Tag to "x", on which the preview builds its
// document again. OK is disabled while either list has no selection.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "control_array.h"
#include "form.h"
#include "print_document.h"

class frmPrinterSet : public forms::Form {
    Q_OBJECT
public:
    frmPrinterSet();

    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* Combo1;                           // printers
    QGroupBox* Frame2;
    QLabel* Label2;
    QComboBox* Combo2;                           // paper sizes, each with its code (9 A4, 8 A3)
    QGroupBox* Frame3;
    QLabel* Picture1;                            // the picture of the orientation chosen
    forms::ControlArray<QRadioButton> Option1;   // 0 縦, 1 横
    QPushButton* OK;
    QPushButton* CANCEL;
    PrintDocument vsPrinter1;                    // the probe on which paper sizes are tried

    // Puts a paper size on a print document and returns its Error (0: taken). 256 is a user
    // size of 594 × 840 mm; any other code is set as the paper size.
    static int16_t SetPaperSize(PrintDocument& component, int16_t code);

    // Fills the paper list with the sizes the printer of PrnDeviceName takes and selects the
    // stored size when it is among them, otherwise the first.
    void FillPaperSizes();

    void Combo1_Click();
    void Combo2_Click();
    void Option1_Click(int Index);
    void OK_Click();
    void CANCEL_Click();

    // The two pictures of the ImageList: 1 a portrait page, 2 a landscape page.
    static QPixmap orientationPicture(int image, const QSize& size);

protected:
    void Form_Load() override;

private:
    void showPicture(int image);
    void updateOk();
};

// Registers frmPrinterSet with the forms runtime.
void registerPrinterSetForm();
