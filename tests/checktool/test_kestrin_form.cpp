// The help window offscreen: captions, fonts, the width that follows the widest label, the
// centred title and the right-aligned legal notice; and the report's message box.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPointer>
#include <QScreen>

#include "check_report.h"
#include "help_text.h"
#include "kestrin_form.h"
#include "message_box.h"
#include "twips.h"

namespace {

struct LoadedForm {
    QPointer<KestrinForm> form;
    explicit LoadedForm(const QString& legal = QString()) : form(new KestrinForm(legal)) { form->load(); }
    ~LoadedForm()
    {
        if (form) {
            form->unload();
            delete form.data();
        }
    }
};

int widestLabel(KestrinForm& form)
{
    int widest = twips::width(form.LegalNotice);
    for (int i = 0; i <= 9; ++i)
        widest = std::max(widest, twips::width(form.Lab(i)));
    return widest;
}

void expectLayout(KestrinForm& form)
{
    const int scaleWidth = form.scaleWidthTwips();
    EXPECT_EQ(scaleWidth, widestLabel(form) + 2 * 180);
    EXPECT_EQ(form.scaleHeightTwips(), 4770);
    // Title centred, legal notice right-aligned with the left margin (to the pixel).
    const int pixel = twips::perPixelX(&form);
    EXPECT_NEAR(twips::left(form.Lab(0)), (scaleWidth - twips::width(form.Lab(0))) / 2, pixel);
    EXPECT_NEAR(twips::left(form.LegalNotice), scaleWidth - twips::width(form.LegalNotice) - 180, pixel);
    EXPECT_EQ(twips::left(form.Lab(5)), 180);
}

TEST(KestrinForm, CaptionsAndPlaces)
{
    LoadedForm loaded;
    KestrinForm& form = *loaded.form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kestrin Program"));
    EXPECT_EQ(form.Lab.count(), 10);
    EXPECT_EQ(form.Lab(0)->text(), QStringLiteral("--- Command Line Options ---"));
    EXPECT_EQ(form.Lab(2)->text(),
              QStringLiteral("/osname : OS(Windows)の名前を調べます\n           → \"Win98\", \"Win98SE\", "
                             "\"WinNT0.0\", \"Win2K\",\"WinMe\", \"WinXP\", \"WinVISTA\""));
    EXPECT_EQ(form.Lab(9)->text(), QStringLiteral("/ram    : マシーンの設置メモリ容量を調べます\n           → \"0,000MB\""));
    EXPECT_EQ(form.Lab(6)->text(), QStringLiteral("結果はExeと同じ場所の \"Kestrin.log\" に出力します"));
    EXPECT_EQ(form.LegalNotice->text(), kestrin::LegalNotice());

    const int tops[10] = {90, 420, 870, 1320, 3360, 3660, 3870, 4080, 1770, 2220};
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(twips::top(form.Lab(i)), tops[i]) << i;
    EXPECT_EQ(twips::top(form.LegalNotice), 4440);

    // The option labels in the fixed-pitch gothic face at 9 points; the notice keeps the
    // window's font.
    EXPECT_EQ(QFontInfo(form.Lab(1)->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(form.Lab(1)->font().pointSize(), 9);
    EXPECT_EQ(form.LegalNotice->font(), form.font());
    expectLayout(form);
}

TEST(KestrinForm, WidthFollowsTheWidestLabel)
{
    LoadedForm plain;
    // The list of names under /osname is the widest of the ten.
    EXPECT_EQ(widestLabel(*plain.form), twips::width(plain.form->Lab(2)));

    LoadedForm wide(QString(160, QChar('W')));
    EXPECT_EQ(widestLabel(*wide.form), twips::width(wide.form->LegalNotice));
    EXPECT_GT(wide.form->scaleWidthTwips(), plain.form->scaleWidthTwips());
    expectLayout(*wide.form);
    EXPECT_EQ(twips::left(wide.form->LegalNotice), 180);
}

TEST(KestrinForm, CentredOnTheScreen)
{
    // Centred while loading, before the window manager adds its frame.
    LoadedForm loaded;
    KestrinForm& form = *loaded.form;
    const QRect screen = form.screen()->geometry();
    EXPECT_NEAR(form.x(), screen.x() + (screen.width() - form.frameGeometry().width()) / 2, 1);
    EXPECT_NEAR(form.y(), screen.y() + (screen.height() - form.frameGeometry().height()) / 2, 1);
}

TEST(KestrinForm, ReportInAMessageBox)
{
    msgbox::ScriptedMessageBoxes boxes;
    msgbox::setService(&boxes);
    ShowCheckReport("OS(Windows) Version : NG\r\nMomory : 512MB\r\n");
    msgbox::setService(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Kestrin Program"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("OS(Windows) Version : NG\nMomory : 512MB\n"));
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Information);
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::Ok);
}

}  // namespace
