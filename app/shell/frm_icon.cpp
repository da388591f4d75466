/*
 * Draws the application icon in four sizes on the first call of Icon() and hands out that one icon
 * from then on; the first call needs a running QGuiApplication, since it paints on pixmaps.
 */
#include "frm_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

frmIcon::frmIcon() : Form(QStringLiteral("frmIcon")) { setWindowIcon(Icon()); }

QIcon frmIcon::Icon()
{
    static const QIcon icon = [] {
        QIcon result;
        for (int size : {16, 32, 48, 64}) {
            QPixmap pm(size, size);
            pm.fill(QColor(0x1F, 0x4E, 0x9A));
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            // A plate with one strip cut off: the program's subject in two strokes.
            p.fillRect(QRectF(size * 0.12, size * 0.12, size * 0.76, size * 0.76), QColor(0xDD, 0xE4, 0xEE));
            // Both bars have the background's colour, so they look like gaps in the plate; the
            // upright one ends where the level one starts, at 0.56 of the size.
            p.fillRect(QRectF(size * 0.12, size * 0.56, size * 0.76, size * 0.06), QColor(0x1F, 0x4E, 0x9A));
            p.fillRect(QRectF(size * 0.44, size * 0.12, size * 0.06, size * 0.44), QColor(0x1F, 0x4E, 0x9A));
            result.addPixmap(pm);
        }
        return result;
    }();
    return icon;
}
