/*
 * Lays out the about box in the constructor from fixed twip measures and puts in the icon and the
 * version text when the form loads. Its one button leads to unload(), which closes the box.
 */
#include "frm_version.h"

#include <QFrame>

#include "frm_icon.h"
#include "program_version.h"
#include "twips.h"

frmVersion::frmVersion() : Form(QStringLiteral("frmVersion"))
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto* frame = new QFrame(client());
    frame->setFrameShape(QFrame::Box);
    twips::setGeometry(frame, 120, 120, 5400, 1800);

    Image1 = new QLabel(frame);
    twips::setGeometry(Image1, 240, 360, 720, 720);
    Label4 = new QLabel(QStringLiteral("VOKT For Windows"), frame);
    twips::setGeometry(Label4, 1200, 240, 3960, 360);
    Label1 = new QLabel(frame);
    twips::setGeometry(Label1, 1200, 720, 3960, 360);
    Label2 = new QLabel(QStringLiteral("－板取り最適化プログラム－"), frame);
    twips::setGeometry(Label2, 1200, 1200, 3960, 360);

    Command1 = new QPushButton(QStringLiteral("ＯＫ"), client());
    twips::setGeometry(Command1, 2040, 2040, 1560, 420);
    connect(Command1, &QPushButton::clicked, this, [this] { unload(); });
    setDefaultButton(Command1);
    // The same button is registered as default and as cancel button, so both roles end in the one
    // unload().
    setCancelButton(Command1);

    // The width is the frame's 5400 plus 120 on either side; the button ends at 2040 + 420 = 2460,
    // which leaves 180 below it.
    resize(twips::toPixelsX(5640, this), twips::toPixelsY(2640, this));
}

void frmVersion::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    Image1->setPixmap(frmIcon::Icon().pixmap(twips::toPixelsX(720, this)));
    Label1->setText(programversion::aboutText());
    centerForm();
}
