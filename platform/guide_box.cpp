/*
 * Measures the text in twips, sizes the label around it, then centres, fills and paints it.
 */
#include "guide_box.h"

#include "window_place.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace guidebox {

bool show(QWidget* form, QLabel* box, const QString& text)
{
    if (!form || !box)
        return false;
    box->clear();
    // Plain text keeps markup literal, so the characters drawn are the ones measured below.
    box->setTextFormat(Qt::PlainText);
    box->setAlignment(Qt::AlignCenter);
    box->setWordWrap(false);

    const QFontMetrics fm(box->font());
    const int tppX = placement::twipsPerPixelX(box);
    const int tppY = placement::twipsPerPixelY(box);
    const double textWidth = double(fm.horizontalAdvance(text)) * tppX;
    const double textHeight = double(fm.height()) * tppY;
    // Outer minus inner width is the border: 60 twips of it around a 1000-twip text give 1160.
    const double width = placement::widthOf(box) - placement::scaleWidthOf(box) + textWidth * 1.1;
    const double height = placement::heightOf(box) - placement::scaleHeightOf(box) + textHeight * 2.2;
    box->resize(int(std::lround(width / tppX)), int(std::lround(height / tppY)));

    // Centring depends on the new size, so it follows the resize.
    placement::setLeftPositionCenterF(box, form);
    placement::setTopPositionCenterF(box, form);
    box->setText(text);
    box->raise();
    box->show();
    box->repaint();
    form->repaint();
    return true;
}

void hide(QWidget* form, QLabel* box)
{
    if (box)
        box->hide();
    if (form)
        form->repaint();
}

}  // namespace guidebox
