// Dovalib's form placement, guide boxes, message boxes and sounds, on offscreen widgets.
#include <gtest/gtest.h>

#include "dovalib.h"
#include "message_box.h"
#include "sounds.h"
#include "test_support.h"
#include "window_place.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace std::string_literals;

namespace {

std::string sj(const char* utf8)
{
    // Dovalib takes its texts in Shift-JIS, while the literals in this file are UTF-8.
    const QByteArray b = testsupport::sjis(utf8);
    return std::string(b.constData(), size_t(b.size()));
}

// A shown form whose outer frame is the given rectangle.
void placeOuter(QWidget& form, const QRect& outer)
{
    // Shown first, because the size of the window frame is not known until the form is on the
    // screen.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // resize() sets the area inside the frame, so the frame's share is taken off; move() already
    // places the outer corner.
    form.resize(outer.size() - (form.frameGeometry().size() - form.size()));
    form.move(outer.topLeft());
}

}  // namespace

TEST(DovalibForms, CenterFormOnTheWholeScreen)
{
    QWidget form;
    placeOuter(form, {0, 0, 400, 266});
    // The expected position rests on this ratio: 400 pixels are 6000 twips.
    ASSERT_EQ(placement::twipsPerPixelX(&form), 15);
    CenterForm(&form);
    const QRect screen = form.screen()->geometry();
    // ((width px × 15) - 6000) × 0.5 twips, back in pixels.
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint((screen.width() - 400) / 2, (screen.height() - 266) / 2));
    // A null form has to be accepted without a crash; there is no result to compare.
    CenterForm(nullptr);
}

TEST(DovalibForms, CentringObjects)
{
    QWidget container;
    container.resize(400, 300);
    QWidget control(&container), reference(&container);
    control.resize(60, 40);
    reference.setGeometry(100, 50, 120, 80);

    // The F variants centre a child inside its container, in the container's own coordinates: (400
    // - 60) / 2 = 170 and (300 - 40) / 2 = 130.
    SetLeftPositionCenterF(&control, &container);
    SetTopPositionCenterF(&control, &container);
    EXPECT_EQ(control.pos(), QPoint(170, 130));
    // The plain variants centre over a sibling and so add its position: 100 + (120 - 60) / 2 = 130
    // and 50 + (80 - 40) / 2 = 70.
    SetLeftPositionCenter(&control, &reference);
    SetTopPositionCenter(&control, &reference);
    EXPECT_EQ(control.pos(), QPoint(130, 70));
    // The S variants use the size of the reference but not its position, which leaves 30 and 20.
    SetLeftPositionCenterS(&control, &reference);
    SetTopPositionCenterS(&control, &reference);
    EXPECT_EQ(control.pos(), QPoint(30, 20));
    // With either widget null the control stays where it is.
    SetLeftPositionCenter(nullptr, &reference);
    SetTopPositionCenterS(&control, nullptr);
    EXPECT_EQ(control.pos(), QPoint(30, 20));
}

TEST(DovalibForms, WindowPlaceText)
{
    QWidget form;
    placeOuter(form, {100, 200, 800, 500});
    const std::string text = GetWindowPlace(&form);
    // The text ends with left, right, top and bottom, not with a width and height: 100 + 800 = 900
    // and 200 + 500 = 700. The closing NUL is part of the string, hence 17 characters.
    EXPECT_EQ(text.substr(text.size() - 17), ",100,900,200,700\0"s);
    EXPECT_EQ(GetWindowPlace(nullptr), "");

    // Moved away first, so that the place checked below can only come from the text.
    form.move(0, 0);
    EXPECT_NE(SetWindowPlace(&form, "0,1,-1,-1,-1,-1,150,950,250,750"), 0);
    EXPECT_FALSE(form.isVisible());   // hidden, whatever show state the text holds
    form.show();
    EXPECT_EQ(form.frameGeometry(), QRect(150, 250, 800, 500));
    // Text from GetWindowPlace goes back in unchanged, its closing NUL included.
    EXPECT_NE(SetWindowPlace(&form, text), 0);
    form.show();
    EXPECT_EQ(form.frameGeometry(), QRect(100, 200, 800, 500));
    EXPECT_EQ(SetWindowPlace(nullptr, text), 0);
}

TEST(DovalibForms, GuideBoxes)
{
    QWidget form;
    form.resize(600, 400);
    QLabel box(&form);
    // Hidden explicitly, as showing the form would otherwise show this child with it.
    box.hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    DisplayGuideCont(&form, &box, sj("計算中です"));
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("計算中です"));
    // An empty text is how a lasting guide box is taken down.
    DisplayGuideCont(&form, &box, "");
    EXPECT_FALSE(box.isVisible());

    // The call returns after the box has gone, so the caller is held up for that time. The text
    // stays in the hidden label.
    DisplayGuide(&form, &box, sj("保存しました"));   // shown for 1.8 s, then hidden
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("保存しました"));
    DisplayGuide(nullptr, &box, "x");
}

TEST(DovalibForms, MessageBoxes)
{
    msgbox::ScriptedMessageBoxes boxes;
    msgbox::setService(&boxes);
    EXPECT_EQ(ErrorMessage(sj("ＶＯＫＴ For Windows"), sj("ファイルがありません")), 1);
    EXPECT_EQ(WarningMessage("Caption", "Text"), 1);
    boxes.answer(msgbox::IdNo);
    // 4 asks for Yes and No, and the 7 that comes back is the number of the No button queued
    // above.
    EXPECT_EQ(Question("Q", sj("削除しますか？"), 4), 7);
    // The style 259.9 is cut to 259, which is 256 for the second button as default plus 3 for Yes,
    // No and Cancel. Rounded to 260 it would ask for Yes and No instead.
    EXPECT_EQ(Question("Q", "x", 3 + 256.9), 7);   // no answer queued: the second button
    EXPECT_EQ(Underdevelopment("U"), 1);
    // The service is taken out before the ASSERT below, which could leave the test while it still
    // pointed to the local object.
    msgbox::setService(nullptr);

    // The loop below indexes by this count, so a missing box has to stop the test here.
    ASSERT_EQ(boxes.shown.size(), 5u);
    struct Expected { QString title; QString text; msgbox::Buttons buttons; msgbox::Icon icon; int def; };
    const Expected expected[] = {
        {QStringLiteral("ＶＯＫＴ For Windows"), QStringLiteral("ファイルがありません"), msgbox::Buttons::Ok,
         msgbox::Icon::Critical, 0},
        {"Caption", "Text", msgbox::Buttons::Ok, msgbox::Icon::Warning, 0},
        {"Q", QStringLiteral("削除しますか？"), msgbox::Buttons::YesNo, msgbox::Icon::Question, 0},
        {"Q", "x", msgbox::Buttons::YesNoCancel, msgbox::Icon::Question, 1},
        {"U", QStringLiteral("未開発地につき、立入禁止！！！"), msgbox::Buttons::Ok, msgbox::Icon::Information, 0},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes.shown[i].title, expected[i].title) << i;
        EXPECT_EQ(boxes.shown[i].text, expected[i].text) << i;
        EXPECT_EQ(boxes.shown[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(boxes.shown[i].icon, expected[i].icon) << i;
        EXPECT_EQ(boxes.shown[i].defaultButton, expected[i].def) << i;
        EXPECT_EQ(boxes.shown[i].owner, nullptr) << i;
    }
}

TEST(DovalibForms, BellsClicksAndTheSwitch)
{
    sounds::RecordingSounds rec;
    sounds::setService(&rec);
    Ebel();
    Nbel();
    Wbel();
    // The argument is cut to a whole number, so 2.9 plays click 2. Sounds are looked up at 500
    // plus that number, and one that does not exist falls back to a bell.
    ClickSound(2.9);
    ClickSound(0);
    ClickSound(7);
    ClickSound(-1);
    // Switched off, the three bells and the click that follow record nothing.
    BellSwitch(0);
    Ebel();
    Nbel();
    Wbel();
    ClickSound(1);
    // Any nonzero value switches the sounds on; unlike the click number, 0.5 is not cut to 0.
    BellSwitch(0.5);
    ClickSound(3);
    sounds::setService(nullptr);

    using sounds::Bell;
    // Three bells and four clicks before the switch, and one click after it is on again.
    ASSERT_EQ(rec.events.size(), 8u);
    EXPECT_EQ(rec.events[0].bell, Bell::Error);
    EXPECT_EQ(rec.events[1].bell, Bell::Normal);
    EXPECT_EQ(rec.events[2].bell, Bell::Question);
    EXPECT_EQ(rec.events[3].wave, sounds::clickWave(2));
    EXPECT_EQ(rec.events[4].wave, sounds::clickWave(0));
    EXPECT_TRUE(rec.events[5].isBell);   // no sound 507: the normal bell
    EXPECT_EQ(rec.events[5].bell, Bell::Normal);
    EXPECT_TRUE(rec.events[6].isBell);   // nor 499
    EXPECT_EQ(rec.events[7].wave, sounds::clickWave(3));
}
