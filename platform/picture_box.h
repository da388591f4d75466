#pragma once
// A picture box: a control that keeps what is drawn on it in a persistent image (so it
// survives repaints), with a background and a foreground colour and a font. Drawing code
// paints into image() and calls refresh(). Progress bars and drawn panels use it.

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QColor BackColor = Qt::white;
    QColor ForeColor = Qt::black;

    // The persistent image, always the size of the control.
    QImage& image();
    // Fills the image with BackColor.
    void cls();
    // Shows the image now.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
};
