/*
 * Paints a widget from a backing image that image() re-creates whenever the widget's size has
 * changed, so painting, clearing and resizing all share that method.
 */
#include "picture_box.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QImage& PictureBox::image()
{
    if (m_image.size() != size()) {
        // At least 1 by 1, since an empty QImage could not be painted on.
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(BackColor);
        if (!m_image.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_image);
        }
        m_image = grown;
    }
    return m_image;
}

void PictureBox::cls() { image().fill(BackColor); }

void PictureBox::refresh()
{
    if (isVisible())
        repaint();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    image();
}
