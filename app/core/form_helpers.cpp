/*
 * Shared helpers for the program's windows: titles, a progress picture, the manual, opening
 * windows by name and checking typed text. They work apart from each other, and the only state
 * kept between calls is the last percentage drawn. Problems are shown to the user in message boxes
 * here, so callers get at most a true or false back.
 */
#include "form_helpers.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "app_state.h"
#include "desktop_open.h"
#include "message_box.h"
#include "model_caption.h"
#include "picture_box.h"
#include "storable_text.h"

void SetModelCaption(QWidget* form)
{
    form->setWindowTitle(ModelCaptionText(form->windowTitle()));
}

QString AdjustCaption(const QString& caption) { return caption; }

namespace {

// Raster operation not-xor: each pixel becomes the complement of colour XOR the pixel.
void notXorFill(QImage& image, const QRect& area, const QColor& colour)
{
    // Clipping to the image keeps scanLine and the pixel index in range; an area wholly outside
    // gives an empty rectangle and the loops do not run.
    const QRect r = area.intersected(image.rect());
    const QRgb c = colour.rgb() & 0xFFFFFF;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] = 0xFF000000u | (~(c ^ line[x]) & 0xFFFFFFu);
    }
}

}  // namespace

void DrawProgress(PictureBox& picture, double percent, const QString& text)
{
    // The last percentage drawn, shared by every picture for the whole run.
    static int lastDrawn = 0;
    int p = 0;
    if (percent < 0)
        p = 0;
    else if (percent > 100)
        p = 100;
    else
        p = int(std::floor(percent + 0.5));
    // A repeat of the same whole percent is not redrawn, even if the text differs: 41.6 after 42.3
    // returns here, as both round to 42. Exactly 0 is drawn regardless, which lets a new run start
    // with a cleared picture.
    if (percent != 0 && p == lastDrawn)
        return;

    picture.cls();
    QImage& image = picture.image();
    const QString shown = text.isEmpty() ? QString::number(p) + "%" : text;
    const QFontMetrics metrics(picture.font());
    const int tw = metrics.horizontalAdvance(shown);
    const int th = metrics.height();
    const int x = (image.width() - tw) / 2;
    const int y = (image.height() - th) / 2;
    {
        QPainter painter(&image);
        painter.setFont(picture.font());
        painter.fillRect(QRect(x, y, tw, th), picture.BackColor);
        painter.setPen(picture.ForeColor);
        painter.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, shown);
    }
    // Combining the bar with the finished text keeps the text readable on both sides of the bar's
    // edge: with a black ForeColor, white ground under the bar turns black and black letters turn
    // white.
    if (p != 0) {
        // The bar's width follows the unrounded percent.
        const int width = int(std::lround(image.width() * std::min(percent, 100.0) / 100.0));
        notXorFill(image, QRect(0, 0, width, image.height()), picture.ForeColor);
    } else {
        notXorFill(image, image.rect(), picture.BackColor);
    }
    picture.refresh();
    lastDrawn = p;
}

void ShowManual()
{
    const QString manual = appfolders::programFolder() + QStringLiteral("マニュアル.pdf");
    if (!QFileInfo(manual).isFile()) {
        msgbox::show(msgbox::kProgramTitle, manual + QStringLiteral(" が見つかりません！！！"));
        return;
    }
    if (!desktopopen::openFile(manual))
        msgbox::show(msgbox::kProgramTitle,
                     QStringLiteral("Acrobat Reader がインストールされていないため、ヘルプを表示できません！！！"));
}

bool openForm(const QString& name, forms::ShowMode mode)
{
    if (!forms::isRegistered(name)) {
        msgbox::show(msgbox::kProgramTitle, QStringLiteral("この画面（%1）はまだ用意されていません。").arg(name),
                     msgbox::Buttons::Ok, msgbox::Icon::Information);
        return false;
    }
    return forms::show(name, mode);
}

bool refuseUnheldText(QLineEdit* box, const QString& what, const QString& title)
{
    const QString refusal = storabletext::refusal(what, box->text());
    if (refusal.isEmpty())
        return false;
    msgbox::show(title, refusal, msgbox::Buttons::Ok, msgbox::Icon::Warning);
    // Focus goes back only to a box that can take it; the refusal stands either way, and true
    // tells the caller to stop.
    if (box->isVisibleTo(box->window()) && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    return true;
}
