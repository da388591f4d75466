/*
 * Checks window placement arithmetic, first on plain numbers and then on real widgets. Positions
 * are worked out in twips and turned back into pixels when a widget moves, so the expected values
 * pass through both units. A saved placement is a text of ten numbers that is read from a form,
 * formatted, parsed and applied again. Tests that measure the outer frame first show the form and
 * wait until it is exposed, since the frame is not settled before that.
 */
#include <gtest/gtest.h>

#include "guide_box.h"
#include "window_place.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>

using namespace placement;

// 1440 twips per inch divided by the dpi, fraction dropped: 1440 / 97 = 14.8 gives 14. A dpi of 0
// gives 15, as for 96 dpi, instead of a division by zero.
TEST(Twips, PerPixelIsWholeTwipsByIntegerDivision)
{
    struct Case { int dpi; int tpp; };
    for (const Case& c : {Case{96, 15}, Case{120, 12}, Case{144, 10}, Case{72, 20}, Case{97, 14}, Case{0, 15}})
        EXPECT_EQ(twipsPerPixel(c.dpi), c.tpp) << c.dpi;
}

TEST(CenterForm, Arithmetic)
{
    // Across: 1024 × 15 = 15360 twips, less 6000, halved is 4680. Down: 768 × 15 = 11520, less
    // 4000, halved is 3760.
    EXPECT_EQ(centeredOnScreen({1024, 768}, 15, 15, 6000, 4000), QPointF(4680, 3760));
    // Half a twip is kept: (15360 - 6001) / 2 = 4679.5.
    EXPECT_EQ(centeredOnScreen({1280, 1024}, 12, 12, 6001, 4000), QPointF(4679.5, 4144));
}

TEST(CenterForm, CentresAWindowOnItsWholeScreen)
{
    QWidget form;
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(centerForm(&form));

    const QRect screen = form.screen()->geometry();
    const int tpp = twipsPerPixelX(&form);
    // The outer frame is centred (the offscreen platform draws a frame too).
    const QSize outer = form.frameGeometry().size();
    EXPECT_EQ(widthOf(&form), outer.width() * tpp);
    const QPointF at = centeredOnScreen(screen.size(), tpp, twipsPerPixelY(&form), outer.width() * tpp,
                                        outer.height() * tpp);
    // Rounding comes last, on the pixel value. The screen's corner is added because a screen need
    // not start at (0, 0).
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint(std::lround(at.x() / tpp), std::lround(at.y() / tpp)));
    EXPECT_FALSE(centerForm(nullptr));
}

TEST(CenterForm, RestoresAMaximizedFormFirst)
{
    QWidget form;
    form.resize(300, 200);
    form.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(centerForm(&form));
    // Lets pending window events run, so that the state and geometry below are the restored ones.
    QTest::qWait(0);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.size(), QSize(300, 200));
    const QRect screen = form.screen()->geometry();
    const QSize outer = form.frameGeometry().size();
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                                    (screen.height() - outer.height()) / 2));
}

TEST(CenterObjects, ByAnotherObjectAndInAContainer)
{
    // 15 twips per pixel offscreen (96 dpi); sizes chosen to be whole pixels.
    QWidget form;
    ASSERT_EQ(twipsPerPixelX(&form), 15);
    form.resize(400, 300);
    QFrame frame(&form);
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    frame.setLineWidth(2);
    frame.setGeometry(10, 20, 200, 100);
    QWidget inFrame(&frame);
    inFrame.resize(60, 40);
    QWidget reference(&form);
    reference.setGeometry(100, 50, 120, 80);
    QWidget object(&form);
    object.resize(60, 40);

    setLeftPositionCenterF(&inFrame, &frame);   // (196 px × 15 - 900) × 0.5 = 1020 twips
    setTopPositionCenterF(&inFrame, &frame);    // (96 px × 15 - 600) × 0.5 = 420 twips
    EXPECT_EQ(leftOf(&inFrame), 1020);
    EXPECT_EQ(topOf(&inFrame), 420);
    EXPECT_EQ(inFrame.pos(), QPoint(2 + 68, 2 + 28));   // inside the frame's border

    // The reference is a sibling, so its own position counts: 1950 / 15 = 130 px and 1050 / 15 =
    // 70 px.
    setLeftPositionCenter(&object, &reference);   // 1500 + (1800 - 900) × 0.5
    setTopPositionCenter(&object, &reference);    // 750 + (1200 - 600) × 0.5
    EXPECT_EQ(object.pos(), QPoint(130, 70));

    // The S forms leave the reference's position out: 450 / 15 = 30 px and 300 / 15 = 20 px.
    setLeftPositionCenterS(&object, &reference);   // (1800 - 900) × 0.5
    setTopPositionCenterS(&object, &reference);    // (1200 - 600) × 0.5
    EXPECT_EQ(object.pos(), QPoint(30, 20));

    // The form has no border to subtract: (6000 - 900) × 0.5 = 2550 twips, 170 px.
    setLeftPositionCenterF(&object, &form);
    EXPECT_EQ(object.pos().x(), 170);
    // Either pointer may be null; the call has to return without touching it.
    setLeftPositionCenterF(nullptr, &form);
    setLeftPositionCenterF(&object, nullptr);
}

TEST(WindowPlaceText, Parse)
{
    struct Case { QByteArray text; WindowPlacement expected; };
    // Missing, empty or non-numeric fields become 0, "-4y" keeps its leading number, an eleventh
    // field is ignored, and values too large for an int stop at its limits.
    const Case cases[] = {
        {QByteArray("0,1,-1,-1,-1,-1,100,900,200,700\0", 32), {0, 1, -1, -1, -1, -1, 100, 900, 200, 700}},
        {"0,1,-1,-1,-1,-1", {0, 1, -1, -1, -1, -1, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {" 2, +3,x,,-4y,5,6,7,8,9,10,11", {2, 3, 0, 0, -4, 5, 6, 7, 8, 9}},
        {"99999999999,-99999999999", {2147483647, -2147483647 - 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseWindowPlace(c.text), c.expected) << c.text.constData();
}

TEST(WindowPlaceText, FormatEndsWithNul)
{
    // The length 32 is passed explicitly so that the closing NUL counts: 31 characters of text
    // plus one.
    EXPECT_EQ(formatWindowPlace({0, 1, -1, -1, -1, -1, 100, 900, 200, 700}),
              QByteArray("0,1,-1,-1,-1,-1,100,900,200,700\0", 32));
}

TEST(WindowPlacementOfForms, ReadGivesTheNormalRectangleRightBeforeTop)
{
    QWidget form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Outer frame from (100, 200) to (900, 700).
    const QSize frame = form.frameGeometry().size() - form.size();
    // The frame's share is taken off, so that the outer size comes to 800 by 500.
    form.resize(QSize(800, 500) - frame);
    form.move(100, 200);
    WindowPlacement p;
    ASSERT_TRUE(readWindowPlacement(&form, p));
    EXPECT_TRUE(formatWindowPlace(p).endsWith(QByteArray(",100,900,200,700\0", 17)));
    EXPECT_EQ(p.showCmd, 1);
    EXPECT_FALSE(readWindowPlacement(nullptr, p));
}

TEST(WindowPlacementOfForms, ApplyHidesTheFormAndPlacesIt)
{
    QWidget form;
    form.setGeometry(10, 10, 200, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    ASSERT_TRUE(applyWindowPlacement(&form, parseWindowPlace("0,1,-1,-1,-1,-1,100,900,200,700")));
    EXPECT_FALSE(form.isVisible());
    // Applying leaves the form hidden, so it is shown again before its frame is measured.
    form.show();
    EXPECT_EQ(form.frameGeometry(), QRect(QPoint(100, 200), QSize(800, 500)));

    // What is read back and applied again gives the same rectangle.
    WindowPlacement p;
    readWindowPlacement(&form, p);
    // Moves the form away first, so that the match below can only come from the second apply.
    form.setGeometry(0, 0, 50, 50);
    applyWindowPlacement(&form, parseWindowPlace(formatWindowPlace(p)));
    form.show();
    EXPECT_EQ(form.frameGeometry(), QRect(100, 200, 800, 500));
    EXPECT_FALSE(applyWindowPlacement(nullptr, p));
}

TEST(GuideBox, SizedByItsTextAndCentredOnTheForm)
{
    QWidget form;
    form.resize(600, 400);
    QLabel box(&form);
    box.setFrameStyle(QFrame::Box | QFrame::Plain);
    box.setLineWidth(1);
    box.hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const QString text = QStringLiteral("データを保存しました。") + QString(300, QLatin1Char('x'));
    ASSERT_TRUE(guidebox::show(&form, &box, text));
    const QFontMetrics fm(box.font());
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), text);   // no length limit
    // The 2 is the one-pixel border on both sides; the text's width gets a tenth more.
    EXPECT_EQ(box.width(), 2 + std::lround(fm.horizontalAdvance(text) * 1.1));
    EXPECT_EQ(box.height(), 2 + std::lround(fm.height() * 2.2));
    // One pixel of tolerance, as the centre of an even height falls between two pixels.
    EXPECT_LE(std::abs(box.geometry().center().y() - form.rect().center().y()), 1);

    guidebox::hide(&form, &box);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(guidebox::show(nullptr, &box, text));
}
