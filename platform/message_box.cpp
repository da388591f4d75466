#include "message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace msgbox {

Request fromFlags(const QString& title, const QString& text, uint32_t flags)
{
    Request r;
    r.title = title;
    r.text = text;
    const uint32_t set = flags & 0x0F;
    r.buttons = set <= 5 ? Buttons(set) : Buttons::Ok;
    const uint32_t icon = flags & 0xF0;
    r.icon = icon <= 0x40 ? Icon(icon) : Icon::None;
    r.defaultButton = int((flags >> 8) & 0x03);
    return r;
}

std::vector<int32_t> resultsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {IdOk};
    case Buttons::OkCancel: return {IdOk, IdCancel};
    case Buttons::AbortRetryIgnore: return {IdAbort, IdRetry, IdIgnore};
    case Buttons::YesNoCancel: return {IdYes, IdNo, IdCancel};
    case Buttons::YesNo: return {IdYes, IdNo};
    case Buttons::RetryCancel: return {IdRetry, IdCancel};
    }
    return {IdOk};
}

int32_t closeResultOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return IdOk;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return IdCancel;
    case Buttons::AbortRetryIgnore:
    case Buttons::YesNo: return 0;
    }
    return 0;
}

namespace {

int32_t defaultResult(const Request& r)
{
    const std::vector<int32_t> results = resultsOf(r.buttons);
    const int i = r.defaultButton >= 0 && r.defaultButton < int(results.size()) ? r.defaultButton : 0;
    return results[size_t(i)];
}

QMessageBox::StandardButton standardButton(int32_t result)
{
    switch (result) {
    case IdOk: return QMessageBox::Ok;
    case IdCancel: return QMessageBox::Cancel;
    case IdAbort: return QMessageBox::Abort;
    case IdRetry: return QMessageBox::Retry;
    case IdIgnore: return QMessageBox::Ignore;
    case IdYes: return QMessageBox::Yes;
    case IdNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box that, like its Windows model, cannot be closed without a button when it has neither
// OK alone nor Cancel among its buttons.
class Box : public QMessageBox {
public:
    explicit Box(bool closable, QWidget* owner) : QMessageBox(owner), m_closable(closable) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!m_closable && e->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (!m_closable) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool m_closable;
};

MessageBoxService* g_service = nullptr;

}  // namespace

int minimumWidthFor(const QString& title)
{
    // The window manager draws the title in its own font, beside its own icon and buttons. Title
    // fonts of common window managers are bold and up to half again the application's size, so
    // the title is measured in such a font, with room for an icon and four buttons in it.
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.5);
    else
        font.setPixelSize(font.pixelSize() * 3 / 2);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

int32_t QtMessageBoxes::show(const Request& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultResult(request);   // no desktop to show it on: as if Enter was pressed
    const int32_t closeResult = closeResultOf(request.buttons);
    Box box(closeResult != 0, request.owner);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(request.icon));
    box.setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);
    if (closeResult == 0)
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    // A window manager draws the title in the box's frame and cuts it short ("ＶＯＫ…ows") when
    // the box is narrower: the box is kept wide enough for the whole title in the frame's font,
    // with room for the frame's icon and buttons (minimumWidthFor).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(minimumWidthFor(request.title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());

    // Added one by one so the buttons stand in Windows order whatever the desktop's layout.
    const std::vector<int32_t> results = resultsOf(request.buttons);
    std::vector<std::pair<QAbstractButton*, int32_t>> buttons;
    for (int32_t result : results) {
        buttons.emplace_back(box.addButton(standardButton(result)), result);
    }
    const int32_t def = defaultResult(request);
    for (auto& [b, result] : buttons) {
        if (result == def)
            box.setDefaultButton(static_cast<QPushButton*>(b));
        if (result == closeResult)
            box.setEscapeButton(b);
    }

    box.show();
    box.raise();
    box.activateWindow();
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, result] : buttons)
        if (b == clicked)
            return result;
    return closeResult != 0 ? closeResult : def;
}

int32_t ScriptedMessageBoxes::show(const Request& request)
{
    shown.push_back(request);
    if (answers.empty())
        return defaultResult(request);
    const int32_t a = answers.front();
    answers.pop_front();
    const std::vector<int32_t> results = resultsOf(request.buttons);
    if (std::find(results.begin(), results.end(), a) == results.end())
        throw std::logic_error("scripted answer " + std::to_string(a) + " is not a button of the box \""
                               + request.text.toStdString() + "\"");
    return a;
}

MessageBoxService& service()
{
    static QtMessageBoxes real;
    return g_service ? *g_service : real;
}

void setService(MessageBoxService* s)
{
    g_service = s;
}

int32_t show(const Request& request)
{
    return service().show(request);
}

int32_t show(const QString& title, const QString& text, Buttons buttons, Icon icon, int defaultButton)
{
    Request r;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    return show(r);
}

}  // namespace msgbox
