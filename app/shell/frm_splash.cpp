/*
 * Lays out the start screen in the constructor and completes it on loading, when the icon and the
 * version text are set and the window is centred. The labels are children of the frame, so their
 * positions count from its corner and not from the window's.
 */
#include "frm_splash.h"

#include <QFont>
#include <QFrame>

#include "frm_icon.h"
#include "program_version.h"
#include "twips.h"

frmSplash::frmSplash() : Form(QStringLiteral("frmSplash"))
{
    setWindowTitle(QStringLiteral("VOKT For Windows"));
    auto* frame = new QFrame(client());
    frame->setFrameShape(QFrame::Box);
    twips::setGeometry(frame, 120, 120, 6600, 3600);

    auto* title = new QLabel(QStringLiteral("板取り最適化プログラム"), frame);
    title->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 14));
    title->setAlignment(Qt::AlignCenter);
    twips::setGeometry(title, 240, 360, 6120, 480);

    lblProductName = new QLabel(QStringLiteral("ＶＯＫＴ"), frame);
    lblProductName->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 32, QFont::Bold));
    lblProductName->setAlignment(Qt::AlignCenter);
    twips::setGeometry(lblProductName, 240, 960, 6120, 960);

    lblPlatform = new QLabel(QStringLiteral("Window-2000/XP(SP2以上）"), frame);
    lblPlatform->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    lblPlatform->setAlignment(Qt::AlignCenter);
    twips::setGeometry(lblPlatform, 240, 2280, 6120, 360);

    // Stays empty until Form_Load puts the version text in.
    lblVersion = new QLabel(frame);
    lblVersion->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    lblVersion->setAlignment(Qt::AlignCenter);
    twips::setGeometry(lblVersion, 240, 2760, 6120, 360);

    // Leaves a margin of 120 twips on each side of the frame: 120 + 6600 + 120 = 6840 and 120 +
    // 3600 + 120 = 3840.
    resize(twips::toPixelsX(6840, this), twips::toPixelsY(3840, this));
}

void frmSplash::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    lblVersion->setText(programversion::splashText());
    centerForm();
}
