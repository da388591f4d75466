/*
 * Checks the decoding of a flag word into a request, the result number of each button, and the two
 * services that answer requests. The scripted service is installed with setService() and reached
 * through the free show(), while the Qt service is called directly and runs a real modal box. That
 * call blocks until the box closes, so each Qt test queues its checks and its click or key press
 * with onNextBox() before it calls show().
 */
#include <gtest/gtest.h>

#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace msgbox;

namespace {

// Runs the action on the message box that the next exec() brings up.
void onNextBox(std::function<void(QMessageBox*)> action)
{
    // A zero timer fires only once an event loop runs, and here that is the loop of the modal box
    // itself. The action has to be queued before show() and must end the box, or show() never
    // returns.
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        action(box);
    });
}

// Null when the box lacks that standard button, so ask only for buttons that the request's flags
// bring.
QAbstractButton* buttonOf(QMessageBox* box, QMessageBox::StandardButton which)
{
    return box->button(which);
}

}  // namespace

TEST(MessageBoxFlags, ReadLikeWindowsFlags)
{
    struct Case { uint32_t flags; Buttons buttons; Icon icon; int defaultButton; };
    // The low digit picks the button set, the next hex digit the icon, and 256 or 512 the default
    // button, counted from 0. So 3 | 0x20 | 256 gives Yes/No/Cancel, the question icon and index
    // 1, the second button.
    const Case cases[] = {
        {0, Buttons::Ok, Icon::None, 0},
        {4, Buttons::YesNo, Icon::None, 0},
        {3 | 0x20 | 256, Buttons::YesNoCancel, Icon::Question, 1},
        {1 | 0x10, Buttons::OkCancel, Icon::Critical, 0},
        {2 | 0x30 | 512, Buttons::AbortRetryIgnore, Icon::Warning, 2},
        {5 | 0x40, Buttons::RetryCancel, Icon::Information, 0},
        {6 | 0x50, Buttons::Ok, Icon::None, 0},              // unknown set and icon
        {4 | 0x1000 | 0x10000, Buttons::YesNo, Icon::None, 0},  // modality bits are ignored
    };
    for (const Case& c : cases) {
        const Request r = fromFlags("t", "x", c.flags);
        EXPECT_EQ(r.buttons, c.buttons) << c.flags;
        EXPECT_EQ(r.icon, c.icon) << c.flags;
        EXPECT_EQ(r.defaultButton, c.defaultButton) << c.flags;
    }
}

TEST(MessageBoxFlags, ButtonResults)
{
    struct Case { Buttons buttons; std::vector<int32_t> results; int32_t onClose; };
    // Results stand in button order, the order that defaultButton counts in. A close result of 0
    // marks the sets that closing cannot answer: Abort/Retry/Ignore and Yes/No.
    const Case cases[] = {
        {Buttons::Ok, {1}, 1},
        {Buttons::OkCancel, {1, 2}, 2},
        {Buttons::AbortRetryIgnore, {3, 4, 5}, 0},
        {Buttons::YesNoCancel, {6, 7, 2}, 2},
        {Buttons::YesNo, {6, 7}, 0},
        {Buttons::RetryCancel, {4, 2}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultsOf(c.buttons), c.results) << int(c.buttons);
        EXPECT_EQ(closeResultOf(c.buttons), c.onClose) << int(c.buttons);
    }
}

TEST(ScriptedMessageBoxesTest, AnswersFromTheQueueAndRecords)
{
    ScriptedMessageBoxes boxes;
    setService(&boxes);
    // One answer serves one show(), so the queue is empty again after the next call.
    boxes.answer(IdNo);
    EXPECT_EQ(show(kProgramTitle, "保存しますか？", Buttons::YesNo, Icon::Question), IdNo);
    // Empty queue: the default button.
    EXPECT_EQ(show("t", "x", Buttons::YesNoCancel, Icon::None, 1), IdNo);
    // Index 5 lies beyond the two buttons and falls back to the first, Retry.
    EXPECT_EQ(show("t", "x", Buttons::RetryCancel, Icon::None, 5), IdRetry);
    boxes.answer(IdYes);
    // Yes is no button of OK/Cancel, so the queued answer is refused with an exception. The
    // request is recorded all the same, which makes it the fourth in the list below.
    EXPECT_THROW(show("t", "x", Buttons::OkCancel), std::logic_error);
    // The service is a plain pointer to a local, so it is taken out before boxes goes out of
    // scope.
    setService(nullptr);

    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("ＶＯＫＴ For Windows"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("保存しますか？"));
    EXPECT_EQ(boxes.shown[0].icon, Icon::Question);
    EXPECT_EQ(&service() == &boxes, false);
}

TEST(QtMessageBoxesTest, ShowsTitleTextIconAndButtons)
{
    QtMessageBoxes boxes;
    onNextBox([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->text(), "<b>not markup</b>");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 3);
        // 256 means index 1, and in Abort, Retry, Ignore that is Retry.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Retry));
        // Ignore is not the default, so IdIgnore below can only come from this click.
        buttonOf(box, QMessageBox::Ignore)->click();
    });
    Request r = fromFlags("Title", "<b>not markup</b>", 2 | 0x30 | 256);
    EXPECT_EQ(boxes.show(r), IdIgnore);
}

// A short text under a long title, with and without an icon: the box is wide enough for the
// whole title in a window manager's title font (bold, up to half again the application's
// size) beside the frame's icon and buttons, which would otherwise cut it ("VOKT Fo… indows").
TEST(QtMessageBoxesTest, TheBoxIsAsWideAsItsTitle)
{
    QtMessageBoxes boxes;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    const QFontMetrics metrics(titleFont);
    for (const Icon icon : {Icon::None, Icon::Information}) {
        for (const QString& title : {QStringLiteral("VOKT For Windows"), QStringLiteral("ＶＯＫＴ For Windows")}) {
            SCOPED_TRACE(title.toStdString() + " icon " + std::to_string(int(icon)));
            int width = 0;
            onNextBox([&](QMessageBox* box) {
                width = box->width();
                buttonOf(box, QMessageBox::Ok)->click();
            });
            Request r;
            r.title = title;
            r.text = QStringLiteral("取込終了");
            r.icon = icon;
            EXPECT_EQ(boxes.show(r), IdOk);
            // Four title heights stand for the room that the frame's icon and buttons take beside
            // the title.
            EXPECT_GE(width, metrics.horizontalAdvance(title) + 4 * metrics.height());
            EXPECT_GE(width, minimumWidthFor(title));
        }
    }
}

TEST(QtMessageBoxesTest, EnterPressesTheDefaultButton)
{
    QtMessageBoxes boxes;
    onNextBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    // Flags 4 | 256 make the second button, No, the default; plain 3 below leaves it at the first,
    // Yes.
    EXPECT_EQ(boxes.show(fromFlags("t", "x", 4 | 256)), IdNo);
    onNextBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(boxes.show(fromFlags("t", "x", 3)), IdYes);
}

TEST(QtMessageBoxesTest, EscapeActsAsOnWindows)
{
    QtMessageBoxes boxes;
    struct Case { uint32_t flags; int32_t result; };
    // Each of these sets has a close result, and Esc gives it: OK when that is the only button,
    // otherwise Cancel.
    for (const Case& c : {Case{0, IdOk}, Case{1, IdCancel}, Case{3, IdCancel}, Case{5, IdCancel}}) {
        onNextBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(boxes.show(fromFlags("t", "x", c.flags)), c.result) << c.flags;
    }

    // Yes/No has no way out but its buttons: Esc and the close box leave it open.
    onNextBox([](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        EXPECT_TRUE(box->isVisible());
        // The click is what finally ends exec(), as the two attempts before it must have failed.
        buttonOf(box, QMessageBox::Yes)->click();
    });
    EXPECT_EQ(boxes.show(fromFlags("t", "x", 4)), IdYes);
}
