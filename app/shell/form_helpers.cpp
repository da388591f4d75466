/*
 * Gathers what several screens need: drawing a progress bar, opening forms by name, checking text
 * before it is stored, and writing the settings. Failures are told to the user here in message
 * boxes, so a caller has at most a bool to act on. Two pieces of state outlast a call: the
 * percentage drawn last, kept inside DrawProgress, and the counter and flag through which
 * SettingsIniAction tells writeSettingsIni whether a failure was already shown.
 */
#include "form_helpers.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "app_state.h"
#include "desktop_open.h"
#include "message_box.h"
#include "model_caption.h"
#include "picture_box.h"
#include "settings_file.h"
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
    // Keeps the writes inside the image; an empty area, as for a bar of width 0, changes no pixel.
    const QRect r = area.intersected(image.rect());
    // On white the operation gives the colour itself, and on the colour it gives white: with
    // 0x0000FF, a pixel 0xFFFFFF becomes 0x0000FF and a pixel 0x0000FF becomes 0xFFFFFF. Text in
    // the bar's colour so stays readable under the bar.
    const QRgb c = colour.rgb() & 0xFFFFFF;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // A QRgb takes 32 bits, so the image must have a format of four bytes a pixel.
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
    // The test looks at the percent given, not at p: 0 itself is redrawn, while 0.3, which rounds
    // to 0, is skipped when 0 was drawn last.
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
        // The painter ends with this block, before notXorFill writes to the pixels directly.
        QPainter painter(&image);
        painter.setFont(picture.font());
        painter.fillRect(QRect(x, y, tw, th), picture.BackColor);
        painter.setPen(picture.ForeColor);
        painter.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, shown);
    }
    if (p != 0) {
        // The bar's width follows the unrounded percent.
        const int width = int(std::lround(image.width() * std::min(percent, 100.0) / 100.0));
        notXorFill(image, QRect(0, 0, width, image.height()), picture.ForeColor);
    } else {
        // With a white BackColor this changes no pixel; with another one, the pixels of that
        // colour turn white.
        notXorFill(image, image.rect(), picture.BackColor);
    }
    picture.refresh();
    lastDrawn = p;
}

void ShowManual()
{
    // The name is appended without a separator, so programFolder() has to end with one.
    const QString manual = appfolders::programFolder() + QStringLiteral("マニュアル.pdf");
    if (!QFileInfo(manual).isFile()) {
        msgbox::show(msgbox::kProgramTitle, manual + QStringLiteral(" が見つかりません！！！"));
        return;
    }
    if (!desktopopen::openFile(manual))
        msgbox::show(msgbox::kProgramTitle,
                     QStringLiteral("Acrobat Reader がインストールされていないため、ヘルプを表示できません！！！"));
}

// Forms such as frmMenu and frmStart set the same captions in their constructors, so a change
// there has to be repeated in this table.
QString screenCaption(const QString& name)
{
    // The captions the forms give themselves when they are made, before a screen adds the
    // project and model to its caption or switches it by mode.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("frmStart"), QStringLiteral("VOKT　板取り最適化プログラム")},
        {QStringLiteral("frmSplash"), QStringLiteral("VOKT For Windows")},
        {QStringLiteral("frmMenu"), QStringLiteral("板取りメニュー")},
        {QStringLiteral("frmTableMenu"), QStringLiteral("テーブル設定メニュー")},
        {QStringLiteral("frmVersion"), QStringLiteral("バージョン情報")},
        {QStringLiteral("SetJobName"), QStringLiteral("物件名選択")},
        {QStringLiteral("SelectProject"), QStringLiteral("モデル名選択")},
        {QStringLiteral("SetDataPath"), QStringLiteral("データパス設定")},
        {QStringLiteral("frmInp1"), QStringLiteral("【データ入力】")},
        {QStringLiteral("frmInp2"), QStringLiteral("【作業管理データ】")},
        {QStringLiteral("frmInp3"), QStringLiteral("【板取り入力データ】")},
        {QStringLiteral("frmInp4"), QStringLiteral("【棒取り入力データ】")},
        {QStringLiteral("frmInp5"), QStringLiteral("【棒取り入力データ  窓枠寸法】")},
        {QStringLiteral("frmInpItem"), QStringLiteral("項目設定")},
        {QStringLiteral("frmInpDef1"), QStringLiteral("定板種別定義")},
        {QStringLiteral("frmInpDef2"), QStringLiteral("定板サイズ定義")},
        {QStringLiteral("frmInpDef3"), QStringLiteral("残材の登録")},
        {QStringLiteral("frmAna1"), QStringLiteral("【入力全データ保存】")},
        {QStringLiteral("frmAna2"), QStringLiteral("【板取り実行】")},
        {QStringLiteral("frmAna3"), QStringLiteral("結果確認")},
        {QStringLiteral("frmPrinterSet"), QStringLiteral("プリンタ設定")},
        {QStringLiteral("frmZanRes"), QStringLiteral("残材の残り一覧")},
        {QStringLiteral("frmReadMarloCSV"), QStringLiteral("板取データ取込")},
        {QStringLiteral("frmReadOBXXLS"), QStringLiteral("歩留解析表取込")},
    };
    return captions.value(name);
}

bool openForm(const QString& name, forms::ShowMode mode)
{
    if (!forms::isRegistered(name)) {
        // A guard only: start-up registers every screen the program opens.
        const QString caption = screenCaption(name);
        const QString text = caption.isEmpty() ? QStringLiteral("この画面はまだ用意されていません。")
                                               : QStringLiteral("この画面（%1）はまだ用意されていません。").arg(caption);
        msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::Ok, msgbox::Icon::Information);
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
    // A box that is disabled or hidden within its window is not given the focus; the text is
    // refused all the same.
    if (box->isVisibleTo(box->window()) && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {

int g_settingsIniActions = 0;              // SettingsIniAction objects alive
bool g_settingsIniFailureShown = false;   // a failed write was shown in the action

}  // namespace

bool writeSettingsIni()
{
    QString why;
    ReadWriteIni(1, &why);
    // ReadWriteIni reports a failure only through this text, so empty means written.
    if (why.isEmpty())
        return true;
    if (!g_settingsIniFailureShown) {
        // Outside an action the flag stays false, so each failure there gets its own box. It is
        // set before the box opens, so a write failing meanwhile in the same action stays silent.
        g_settingsIniFailureShown = g_settingsIniActions > 0;
        msgbox::show(msgbox::kProgramTitle, settingsfile::writeFailureText(why), msgbox::Buttons::Ok,
                     msgbox::Icon::Warning);
    }
    return false;
}

SettingsIniAction::SettingsIniAction() { ++g_settingsIniActions; }

SettingsIniAction::~SettingsIniAction()
{
    // With two nested actions the count runs 1, 2, 1, 0: the flag survives the end of the inner
    // one and is cleared with the outer one.
    if (--g_settingsIniActions == 0)
        g_settingsIniFailureShown = false;
}
