// Form placement, guide boxes, message boxes and sounds over platform/ (window_place,
// guide_box, message_box, sounds).

#include "dovalib.h"

#include "cp932.h"
#include "guide_box.h"
#include "message_box.h"
#include "sounds.h"
#include "window_place.h"

#include <QLabel>
#include <QString>

#include <cmath>

namespace {

// Bells and clicks sound while this is on (-1); BellSwitch turns it off (0).
int16_t g_soundSwitch = -1;

// Windows message-box flags the boxes of the library always carry (task modal, to the front);
// the service shows every box modal for the program and in front anyway.
constexpr uint32_t kTaskModal = 0x2000;
constexpr uint32_t kSetForeground = 0x10000;
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kIconWarning = 0x30;
constexpr uint32_t kIconInformation = 0x40;

int32_t messageBox(std::string_view caption, const QString& text, uint32_t flags)
{
    return msgbox::show(msgbox::fromFlags(cp932::decode(caption), text, flags | kTaskModal | kSetForeground));
}

// A number truncated toward zero and cut to 32 bits; NaN and infinities give 0.
int32_t truncated(double n)
{
    if (!std::isfinite(n))
        return 0;
    return int32_t(uint32_t(int64_t(std::fmod(std::trunc(n), 4294967296.0))));
}

void showGuide(QWidget* form, QLabel* box, std::string_view text)
{
    guidebox::show(form, box, cp932::decode(text));
}

}  // namespace

void CenterForm(QWidget* form)
{
    placement::centerForm(form);
}

void SetLeftPositionCenter(QWidget* object, QWidget* reference)
{
    placement::setLeftPositionCenter(object, reference);
}

void SetTopPositionCenter(QWidget* object, QWidget* reference)
{
    placement::setTopPositionCenter(object, reference);
}

void SetLeftPositionCenterF(QWidget* control, QWidget* container)
{
    placement::setLeftPositionCenterF(control, container);
}

void SetTopPositionCenterF(QWidget* control, QWidget* container)
{
    placement::setTopPositionCenterF(control, container);
}

void SetLeftPositionCenterS(QWidget* object, QWidget* other)
{
    placement::setLeftPositionCenterS(object, other);
}

void SetTopPositionCenterS(QWidget* object, QWidget* other)
{
    placement::setTopPositionCenterS(object, other);
}

std::string GetWindowPlace(QWidget* form)
{
    placement::WindowPlacement p;
    if (!placement::readWindowPlacement(form, p))
        return {};
    const QByteArray text = placement::formatWindowPlace(p);
    return std::string(text.constData(), size_t(text.size()));
}

int32_t SetWindowPlace(QWidget* form, std::string_view placeText)
{
    const QByteArray text(placeText.data(), qsizetype(placeText.size()));
    return placement::applyWindowPlacement(form, placement::parseWindowPlace(text)) ? 1 : 0;
}

void DisplayGuide(QWidget* form, QLabel* guideBox, std::string_view text)
{
    if (!form || !guideBox)
        return;
    showGuide(form, guideBox, text);
    Sleep001(180);
    guidebox::hide(form, guideBox);
}

void DisplayGuideCont(QWidget* form, QLabel* guideBox, std::string_view text)
{
    if (!form || !guideBox)
        return;
    if (text.empty())
        guidebox::hide(form, guideBox);
    else
        showGuide(form, guideBox, text);
}

int32_t ErrorMessage(std::string_view caption, std::string_view text)
{
    return messageBox(caption, cp932::decode(text), kIconError);
}

int32_t WarningMessage(std::string_view caption, std::string_view text)
{
    return messageBox(caption, cp932::decode(text), kIconWarning);
}

int32_t Question(std::string_view caption, std::string_view text, double buttons)
{
    // Added, not combined: the caller's code is taken as it is, as the original did.
    return messageBox(caption, cp932::decode(text), kIconQuestion + uint32_t(truncated(buttons)));
}

int32_t Underdevelopment(std::string_view caption)
{
    return messageBox(caption, QStringLiteral("未開発地につき、立入禁止！！！"), kIconInformation);
}

void Ebel()
{
    if (g_soundSwitch)
        sounds::bell(sounds::Bell::Error);
}

void Nbel()
{
    if (g_soundSwitch)
        sounds::bell(sounds::Bell::Normal);
}

void Wbel()
{
    if (g_soundSwitch)
        sounds::bell(sounds::Bell::Question);
}

void ClickSound(double n)
{
    if (!g_soundSwitch)
        return;
    // The sound's number is 500 + n in 16 bits; 500 to 503 are the four clicks.
    const auto number = int16_t(uint16_t(500u + uint32_t(truncated(n))));
    sounds::click(number - 500);
}

void BellSwitch(double on)
{
    g_soundSwitch = on == 0 ? 0 : -1;
}
