/*
 * Drives the program's windows as a user would and checks layout, navigation, files left behind,
 * progress drawing and start-up. A test sets the application state, or writes it to VOKT.INI
 * through openModel, shows a form by name, clicks, and drains the event queue before it looks at
 * the loaded forms, the recorded boxes, the log or the disk. Options go into the state before the
 * form is shown, because the layout has to follow them. The last tests call Main itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

#include "app_state.h"
#include "atomic_file.h"
#include "busy_cursor.h"
#include "desktop_open.h"
#include "form.h"
#include "form_helpers.h"
#include "frm_menu.h"
#include "frm_splash.h"
#include "frm_start.h"
#include "frm_table_menu.h"
#include "frm_version.h"
#include "gui_fixture.h"
#include "message_box.h"
#include "picture_box.h"
#include "print_output.h"
#include "settings_file.h"
#include "start_up.h"
#include "test_support.h"
#include "twips.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

using testsupport::drain;

// A stand-in for a screen of a later subsystem: it notes its activation and what the
// application state said then.
class Probe : public forms::Form {
public:
    Probe(const QString& name, QStringList* log) : Form(name), m_log(log) {}
    bool unloadOnActivate = false;
protected:
    void Form_Activate() override
    {
        // A typical entry is "frmInp1 mode 2"; the suffix is added while the table menu is still
        // loaded. The note is written before the unload, so a probe that closes itself is logged
        // too.
        m_log->append(QString("%1 mode %2%3").arg(formName()).arg(appState().ScreenMode)
                          .arg(forms::find("frmTableMenu") ? " over the table menu" : ""));
        if (unloadOnActivate)
            unload();
    }
private:
    QStringList* m_log;
};

class ShellForms : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        registerShellForms();
        // Takes the exit code instead of letting the program end, so a test can go on and look at
        // what the exit left.
        forms::setEndHandler([this](int code) { ended = code; });
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        // The manual test's handler captures that test's locals by reference, so it must not stay
        // installed after the test.
        desktopopen::setHandler(nullptr);
    }
    QString program(const QString& rel = QString()) const { return home.file(rel); }
    // The factory captures this fixture, so the probes of a test write to its own log. A later
    // screen without a probe stays unregistered, which is how a test gets the "not there" message.
    void registerProbe(const QString& name, bool unloadOnActivate = false)
    {
        registerStandIn(name, [this, name, unloadOnActivate] {
            auto* p = new Probe(name, &log);
            p->unloadOnActivate = unloadOnActivate;
            return p;
        });
    }
    template <class F>
    F* shown(const char* name)
    {
        forms::show(QString::fromLatin1(name));
        drain();
        // Null when the form did not load or is of another type; the pointer is good only until
        // the form is unloaded and the events are drained.
        return dynamic_cast<F*>(forms::find(QString::fromLatin1(name)));
    }
    // The current project and model with their folders, written to VOKT.INI.
    void openModel()
    {
        home.useProject("ABC.ITA", "M1.MDL");
        appState().LastImportFolder = program("DATA/ABC.ITA/");
        ReadWriteIni(1);
        ASSERT_TRUE(writeFile(program("WORK/KANRIv3.DAT"), "work"));
        ASSERT_TRUE(writeFile(program("WORK/sub/x.dat"), "work"));
    }
    QList<QByteArray> iniLines() const
    {
        QList<QByteArray> lines = readFile(program("VOKT.INI")).split('\n');
        // Drops the carriage return that splitting at the line feed leaves behind. A line feed at
        // the end of the file gives one more, empty entry, so the tests ask for at least four
        // lines rather than exactly four.
        for (QByteArray& l : lines)
            l = l.trimmed();
        return lines;
    }
    bool workIsEmpty() const
    {
        // The folder itself has to be there: QDir calls a missing folder empty as well. Hidden
        // entries count, so a forgotten temporary file would show.
        return QFileInfo(program("WORK")).isDir() &&
               QDir(program("WORK")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QStringList log;
    // -1 means that no end was asked for, as 0 is a real exit code.
    int ended = -1;
};

TEST_F(ShellForms, MainWindowLaysItsButtonsOutByEdition)
{
    // A top of -1 marks a hidden button. Without an importer button 1 is hidden and those below
    // move up one step of 1100 twips, button 2 from 2440 to 1340, and the frame shrinks from 5840
    // to 4740. With both options set the first one decides the importer.
    struct Case { int marlo; int obx; QList<int> tops; int frame; const char* importer; };
    const Case cases[] = {
        {0, 0, {240, -1, 1340, 2440, 3540}, 4740, nullptr},
        {1, 0, {240, 1340, 2440, 3540, 4640}, 5840, "板取データ取込"},
        {0, 1, {240, 1340, 2440, 3540, 4640}, 5840, "歩留解析表取込"},
        {1, 1, {240, 1340, 2440, 3540, 4640}, 5840, "板取データ取込"},
    };
    for (const Case& c : cases) {
        appState().MarloOption = int16_t(c.marlo);
        appState().ObxOption = int16_t(c.obx);
        auto* f = shown<frmStart>("frmStart");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "VOKT　板取り最適化プログラム");
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(!f->Command1(i)->isHidden(), c.tops[i] >= 0) << c.marlo << c.obx << " button " << i;
            if (c.tops[i] >= 0) {
                EXPECT_EQ(twips::top(f->Command1(i)), c.tops[i]) << c.marlo << c.obx << " button " << i;
            }
        }
        EXPECT_EQ(twips::height(f->Frame1), c.frame);
        EXPECT_EQ(f->ItaRead->isVisible(), c.importer != nullptr);
        if (c.importer) {
            EXPECT_EQ(f->Command1(1)->text(), QString::fromUtf8(c.importer));
            EXPECT_EQ(f->ItaRead->text(), QString::fromUtf8(c.importer) + "(R)");
        }
        // The client area ends 200 twips below the frame.
        EXPECT_NEAR(f->scaleHeightTwips(), twips::top(f->Frame1) + c.frame + 200, twips::perPixelY(f));
        f->unload();
        drain();
    }
}

TEST_F(ShellForms, MainWindowShowsEveryMenuTitleInEveryEdition)
{
    // With the importer's title the bar is wider than the design width; no title may end up
    // behind the bar's overflow button, and the frame and buttons keep their margins.
    struct Case { int marlo; int obx; };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
        appState().MarloOption = int16_t(c.marlo);
        appState().ObxOption = int16_t(c.obx);
        auto* f = shown<frmStart>("frmStart");
        ASSERT_NE(f, nullptr);
        QMenuBar* bar = f->menuBar();
        for (QAction* a : bar->actions()) {
            if (a->isVisible()) {
                EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(a)))
                    << c.marlo << c.obx << " " << a->text().toStdString();
            }
        }
        const QWidget* client = f->Frame1->parentWidget();
        // right() is the last pixel inside the rectangle, hence the extra -1: a frame at x 10 and
        // 280 wide in a client area of 300 has right() 289, which leaves 300 - 289 - 1 = 10, the
        // same margin as on the left.
        EXPECT_NEAR(client->width() - f->Frame1->geometry().right() - 1, f->Frame1->x(), 1) << c.marlo << c.obx;
        for (int i = 0; i < 5; ++i) {
            const QRect b = f->Command1(i)->geometry();
            EXPECT_NEAR(f->Frame1->width() - b.right() - 1, b.x(), 1) << c.marlo << c.obx << " button " << i;
        }
        f->unload();
        drain();
    }
}

TEST_F(ShellForms, MenuButtonsUseTheirFontAndSize)
{
    struct Case { const char* form; const char* family; double points; };
    const Case cases[] = {
        {"frmStart", "ＭＳ Ｐゴシック", 15.75},
        {"frmMenu", "ＭＳ ゴシック", 15.75},
        {"frmTableMenu", "ＭＳ ゴシック", 12},
    };
    for (const Case& c : cases) {
        forms::Form* f = forms::load(QString::fromLatin1(c.form));
        ASSERT_NE(f, nullptr) << c.form;
        const QList<QPushButton*> buttons = f->findChildren<QPushButton*>();
        ASSERT_FALSE(buttons.isEmpty()) << c.form;
        for (QPushButton* button : buttons) {
            EXPECT_EQ(button->font().family(), QString::fromUtf8(c.family)) << c.form;
            EXPECT_DOUBLE_EQ(button->font().pointSizeF(), c.points) << c.form;
        }
        f->unload();
        drain();
    }
}

TEST_F(ShellForms, MainWindowOpensTheImporterOfItsEditionByName)
{
    registerProbe("frmReadMarloCSV");
    registerProbe("frmReadOBXXLS");
    appState().MarloOption = 1;
    appState().ObxOption = 1;
    auto* f = shown<frmStart>("frmStart");
    f->ItaRead->trigger();
    drain();
    EXPECT_NE(forms::find("frmReadMarloCSV"), nullptr);
    EXPECT_EQ(forms::find("frmReadOBXXLS"), nullptr);
    EXPECT_EQ(forms::find("frmStart"), nullptr);   // the main window closes itself
}

// The guard behind every opening by name (start-up registers every screen): the box names the
// screen by its caption, never by the form's internal name.
TEST_F(ShellForms, ScreenNotThereSaysSoByItsCaptionAndTheOpenerStays)
{
    auto* f = shown<frmStart>("frmStart");
    // No screen is registered behind this button here, so the opening fails and the main window
    // must not close itself as it does when the importer opens.
    f->Command1(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "この画面（物件名選択）はまだ用意されていません。");
    EXPECT_EQ(boxes.shown[0].title, msgbox::kProgramTitle);
    EXPECT_EQ(forms::find("frmStart"), f);
    EXPECT_TRUE(f->isVisible());

    EXPECT_FALSE(openForm("frmNoSuchScreen"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "この画面はまだ用意されていません。");
}

TEST_F(ShellForms, MainWindowCopiesMissingTablesFromTheEditionsFolder)
{
    struct Case { int obx; const char* source; };
    for (const Case& c : {Case{0, "DefaultTable"}, Case{1, "OptionTable1"}}) {
        for (const char* folder : {"DefaultTable", "OptionTable1"}) {
            // The content begins with the folder's name, so the copied table tells which folder it
            // came from.
            ASSERT_TRUE(writeFile(program("TABLE/%1/DEF1.TBL").arg(folder), QByteArray(folder) + ",1,\r\n"));
            ASSERT_TRUE(writeFile(program("TABLE/%1/DEF2.TBL").arg(folder), QByteArray(folder) + ",2,\r\n"));
        }
        QFile::remove(program("TABLE/DEF1.TBL"));
        ASSERT_TRUE(writeFile(program("TABLE/DEF2.TBL"), "mine,\r\n"));
        appState().ObxOption = int16_t(c.obx);
        shown<frmStart>("frmStart")->unload();
        drain();
        EXPECT_EQ(readFile(program("TABLE/DEF1.TBL")), QByteArray(c.source) + ",1,\r\n");
        EXPECT_EQ(readFile(program("TABLE/DEF2.TBL")), "mine,\r\n");   // never overwritten
    }
}

TEST_F(ShellForms, ExitEmptiesWorkAndForgetsProjectAndModel)
{
    enum How { Button, Menu, CloseBox };
    for (How how : {Button, Menu, CloseBox}) {
        openModel();
        auto* f = shown<frmStart>("frmStart");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(appState().ProjectName, "ABC.ITA");   // read back from VOKT.INI
        ended = -1;
        if (how == Button)
            f->Command1(4)->click();
        else if (how == Menu)
            f->mnuEND->trigger();
        else
            f->close();
        drain();
        EXPECT_EQ(ended, 0) << how;
        EXPECT_TRUE(workIsEmpty()) << how;
        const QList<QByteArray> lines = iniLines();
        ASSERT_GE(lines.size(), 4);
        // The lines hold the data folder, project, model and last import folder, in quotes. Only
        // project and model are blanked: the two folders survive the exit.
        EXPECT_EQ(lines[0], "\"" + program("DATA/").toUtf8() + "\"");
        EXPECT_EQ(lines[1], "\"\"");
        EXPECT_EQ(lines[2], "\"\"");
        EXPECT_EQ(lines[3], "\"" + program("DATA/ABC.ITA/").toUtf8() + "\"");
        EXPECT_TRUE(forms::loadedForms().isEmpty());
    }
}

TEST_F(ShellForms, MainWindowSnapsBackToItsHeight)
{
    auto* f = shown<frmStart>("frmStart");
    const QSize before = f->geometry().size();
    // The width may change and stays at +40; only the height is put back, after the larger size
    // here and the smaller one below.
    f->resize(before.width() + 40, before.height() + 120);
    drain();
    EXPECT_EQ(f->geometry().height(), before.height());
    EXPECT_EQ(f->geometry().width(), before.width() + 40);
    f->resize(before.width(), before.height() - 60);
    drain();
    EXPECT_EQ(f->geometry().height(), before.height());
}

TEST_F(ShellForms, ModelMenuFollowsTheRemnantOption)
{
    // Without the remnant option button 3 is hidden, so the back button moves up by 1200 twips,
    // from 5280 to 4080, and the frame shrinks by the same amount, from 6580 to 5380.
    struct Case { int remnant; int backTop; int frame; };
    for (const Case& c : {Case{1, 5280, 6580}, Case{0, 4080, 5380}}) {
        appState().RemnantOption = int16_t(c.remnant);
        auto* f = shown<frmMenu>("frmMenu");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "板取りメニュー");
        EXPECT_EQ(!f->Command1(3)->isHidden(), c.remnant == 1);
        EXPECT_EQ(twips::top(f->Command1(4)), c.backTop);
        EXPECT_EQ(twips::height(f->Frame1), c.frame);
        // One pixel of tolerance, because the height is held in whole pixels while the expected
        // value is in twips.
        EXPECT_NEAR(f->scaleHeightTwips(), twips::top(f->Frame1) + c.frame + 250, twips::perPixelY(f));
        f->unload();
        drain();
    }
}

TEST_F(ShellForms, ModelMenuShowsTheProjectWhileItsFolderExists)
{
    openModel();
    auto* f = shown<frmMenu>("frmMenu");
    EXPECT_EQ(f->Label2(0)->text(), program("DATA/"));
    EXPECT_EQ(f->Label2(1)->text(), "ABC");
    f->unload();
    drain();
    // The state and VOKT.INI still name the project; only its folder is gone, and that alone has
    // to blank the label.
    QDir(program("DATA/ABC.ITA")).removeRecursively();
    f = shown<frmMenu>("frmMenu");
    EXPECT_EQ(f->Label2(1)->text(), "");
}

TEST_F(ShellForms, ModelMenuCloseBoxActsAsBack)
{
    for (bool closeBox : {false, true}) {
        openModel();
        auto* f = shown<frmMenu>("frmMenu");
        if (closeBox)
            f->close();
        else
            f->Command1(4)->click();
        drain();
        EXPECT_EQ(appState().ScreenMode, 5);
        EXPECT_TRUE(workIsEmpty());
        const QList<QByteArray> lines = iniLines();
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[1], "\"ABC.ITA\"");   // the project stays
        // The model is forgotten here but the project is kept, unlike the exit from the main
        // window, which blanks both.
        EXPECT_EQ(lines[2], "\"\"");
        EXPECT_EQ(forms::find("frmMenu"), nullptr);
        ASSERT_NE(forms::find("frmStart"), nullptr);
        EXPECT_TRUE(forms::find("frmStart")->isVisible());
        forms::find("frmStart")->unload(forms::UnloadMode::Code);
        drain();
    }
}

TEST_F(ShellForms, ModelMenuHandsOverByNameWithTheScreenMode)
{
    registerProbe("frmInp1");
    registerProbe("frmInpDef3");
    struct Case { int button; const char* form; };
    for (const Case& c : {Case{1, "frmInp1"}, Case{3, "frmInpDef3"}}) {
        log.clear();
        auto* f = shown<frmMenu>("frmMenu");
        f->Command1(c.button)->click();
        drain();
        EXPECT_EQ(forms::find("frmMenu"), nullptr);
        // The mode is the button's index plus 1 and is set by the time the screen is activated:
        // button 1 gives "frmInp1 mode 2", button 3 "frmInpDef3 mode 4".
        EXPECT_EQ(log, QStringList({QString("%1 mode %2").arg(c.form).arg(c.button + 1)}));
        forms::unload(c.form);
        drain();
    }
}

TEST_F(ShellForms, TableMenuBringsBackTheMainWindowHoweverItCloses)
{
    for (bool closeBox : {false, true}) {
        auto* start = shown<frmStart>("frmStart");
        start->Command1(2)->click();
        drain();
        EXPECT_EQ(forms::find("frmStart"), nullptr);
        auto* menu = dynamic_cast<frmTableMenu*>(forms::find("frmTableMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->windowTitle(), "テーブル設定メニュー");
        if (closeBox)
            menu->close();
        else
            menu->Command1(3)->click();
        drain();
        EXPECT_EQ(forms::find("frmTableMenu"), nullptr);
        ASSERT_NE(forms::find("frmStart"), nullptr);
        EXPECT_TRUE(forms::find("frmStart")->isVisible());
        forms::find("frmStart")->unload();
        drain();
    }
}

TEST_F(ShellForms, TableMenuShowsItsEditorsModalAndStays)
{
    // true makes the probe unload itself when it is activated. The click below runs the modal loop
    // and comes back only when the editor is gone, so a probe that stayed would hang the test.
    registerProbe("frmInpDef1", true);
    auto* menu = shown<frmTableMenu>("frmTableMenu");
    menu->Command1(1)->click();   // returns when the editor has closed
    EXPECT_EQ(log, QStringList({"frmInpDef1 mode 2 over the table menu"}));
    EXPECT_EQ(forms::find("frmTableMenu"), menu);
    EXPECT_TRUE(boxes.shown.empty());
    menu->Command1(0)->click();   // the item-name editor is not registered in this test
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "この画面（項目設定）はまだ用意されていません。");
    // The mode has gone from 2 to 1 although no editor came up: it follows the button, not the
    // success of the opening.
    EXPECT_EQ(appState().ScreenMode, 1);
    EXPECT_EQ(forms::find("frmTableMenu"), menu);
}

TEST_F(ShellForms, AboutBoxAndStartScreenShowTheVersion)
{
    auto* start = shown<frmStart>("frmStart");
    QString seen;
    // Queued before the trigger, because trigger blocks in the about box's modal loop; the timer
    // fires inside that loop, reads the label and clicks the button that ends it. The ASSERT
    // leaves only the lambda, so a missing box shows up again as an empty seen.
    QTimer::singleShot(0, [&] {
        auto* about = dynamic_cast<frmVersion*>(forms::find("frmVersion"));
        ASSERT_NE(about, nullptr);
        seen = about->Label1->text();
        EXPECT_EQ(about->windowTitle(), "バージョン情報");
        about->Command1->click();
    });
    start->mniHELP(2)->trigger();   // modal: returns after ＯＫ
    EXPECT_EQ(seen, "Version 5.00 [Rev.6]");
    EXPECT_EQ(forms::find("frmVersion"), nullptr);
    EXPECT_EQ(forms::find("frmStart"), start);

    auto* splash = dynamic_cast<frmSplash*>(forms::load("frmSplash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->lblVersion->text(), "Version 5.0.6");
    EXPECT_EQ(splash->windowTitle(), "VOKT For Windows");
}

TEST_F(ShellForms, ManualOpensWithTheDesktopViewerOrSaysWhy)
{
    QStringList opened;
    bool viewer = true;
    // Returns what the desktop would: true when a viewer took the file. Locals are captured by
    // reference, so viewer can be switched off further down.
    desktopopen::setHandler([&](const QString& path) { opened << path; return viewer; });
    const QString manual = program("マニュアル.pdf");

    ShowManual();   // no manual
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, manual + " が見つかりません！！！");
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(writeFile(manual, "%PDF"));
    ShowManual();
    EXPECT_EQ(opened, QStringList({manual}));
    EXPECT_EQ(boxes.shown.size(), 1u);

    viewer = false;
    ShowManual();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Acrobat Reader がインストールされていないため、ヘルプを表示できません！！！");
    EXPECT_EQ(boxes.shown[1].title, "ＶＯＫＴ For Windows");
}

TEST_F(ShellForms, CaptionOfAFormShowsProjectAndModelOnce)
{
    appState().ProjectName = "工事A.ITA";
    appState().ModelName = "M1.MDL";
    QWidget form;
    form.setWindowTitle("板取りデータ入力");
    SetModelCaption(&form);
    // The second call must not add the project and model again. The extensions .ITA and .MDL are
    // cut from the names in the caption.
    SetModelCaption(&form);
    EXPECT_EQ(form.windowTitle(), "板取りデータ入力 <<工事A[M1]>> ");
    EXPECT_EQ(AdjustCaption("【定板種別定義】"), "【定板種別定義】");
}

// Counts the pixels darker than mid-grey in the columns fromX to toX - 1 over the full height; a
// solid strip of 4 columns in an image 24 high gives 96. The comparison adds 1 or 0. The columns
// have to lie inside the image, as QImage::pixel needs a valid position.
int darkPixels(const QImage& image, int fromX, int toX)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST_F(ShellForms, ProgressBarInvertsTheTextUnderIt)
{
    PictureBox picture;
    picture.resize(200, 24);
    const QImage& img = picture.image();
    const int h = img.height();
    // The picture is 200 pixels wide, so a percent is 2 pixels: 25 ends at 50 and 80 at 160.
    // Values outside 0 to 100 are expected to be clamped, -3 to an empty bar and 130 to a full
    // one.
    struct Case { double percent; int barEndsNear; };
    const Case cases[] = {{-3, 0}, {130, 200}, {25, 50}, {80, 160}};
    for (const Case& c : cases) {
        DrawProgress(picture, 0);          // 0 always draws: a clean start
        DrawProgress(picture, c.percent);
        const QImage& image = picture.image();
        // Left of the text the bar is solid up to its end, empty after it.
        if (c.barEndsNear > 4) {
            EXPECT_EQ(darkPixels(image, 0, 4), 4 * h) << c.percent;
        }
        if (c.barEndsNear < 196) {
            EXPECT_EQ(darkPixels(image, 196, 200), 0) << c.percent;
        }
        if (c.barEndsNear > 4 && c.barEndsNear < 196) {
            // Samples two columns on either side of the end and leaves out the few at the end
            // itself, where rounding may move it: for 25 percent columns 47 and 48 must be dark,
            // 52 and 53 light.
            EXPECT_EQ(darkPixels(image, c.barEndsNear - 3, c.barEndsNear - 1), 2 * h) << c.percent;
            EXPECT_EQ(darkPixels(image, c.barEndsNear + 2, c.barEndsNear + 4), 0) << c.percent;
        }
    }
    // A full bar still shows its text, inverted.
    EXPECT_LT(darkPixels(picture.image(), 0, 200), 200 * h);
    (void)img;

    // The same percentage is drawn once (49.5 is drawn as 50); exactly 0 always draws.
    DrawProgress(picture, 49.5);
    // Red marks the image: a corner still red after the next call means that nothing was drawn.
    picture.image().fill(Qt::red);
    DrawProgress(picture, 50.2);
    EXPECT_EQ(picture.image().pixel(0, 0), QColor(Qt::red).rgb());
    DrawProgress(picture, 49.4);
    EXPECT_NE(picture.image().pixel(0, 0), QColor(Qt::red).rgb());
    DrawProgress(picture, 0);
    picture.image().fill(Qt::red);
    DrawProgress(picture, 0);
    EXPECT_NE(picture.image().pixel(0, 0), QColor(Qt::red).rgb());

    // A text given replaces the percentage; at 0 % the text stands alone.
    DrawProgress(picture, 0, "ＣＳＶファイル読み込み中．．．");
    // At 0 there is no bar, so the dark pixels are the text's alone and the longer text gives more
    // of them than the plain percentage.
    const int withText = darkPixels(picture.image(), 0, 200);
    DrawProgress(picture, 0);
    EXPECT_GT(withText, darkPixels(picture.image(), 0, 200));
    EXPECT_GT(darkPixels(picture.image(), 0, 200), 0);
}

TEST_F(ShellForms, MainPreparesTheFoldersAndShowsTheMainWindow)
{
    QDir(program("WORK")).removeRecursively();
    ASSERT_TRUE(writeFile(program("WORK/left-over.dat"), "x"));
    ASSERT_TRUE(writeFile(program("OPTIONS.INI"), "MarloOption=1\r\n"));
    resetApplicationState();
    appState().PrnPaperSize = 8;
    // The default printer comes from the printer source, here two fake printers.
    printoutput::setPrinterSource({[] { return QStringList{QStringLiteral("Laser"), QStringLiteral("Desk")}; },
                                   [] { return QStringLiteral("Desk"); }, {}});
    StartOptions quick;
    quick.splashMillis = 0;
    EXPECT_EQ(Main(quick), StartResult::Running);
    // Put back before the next ASSERT, which could leave the test and keep the fake printers for
    // the tests after it.
    printoutput::setPrinterSource({});
    drain();
    for (const char* folder : {"TABLE", "WORK", "DATA"})
        EXPECT_TRUE(QFileInfo(program(folder)).isDir()) << folder;
    EXPECT_TRUE(workIsEmpty());
    const ApplicationState& s = appState();
    EXPECT_EQ(s.TableFolder, program("TABLE/"));
    EXPECT_EQ(s.WorkFolder, program("WORK/"));
    EXPECT_EQ(s.PrnDeviceName, QStringLiteral("Desk"));
    EXPECT_EQ(s.PrnPaperSize, 9);
    EXPECT_EQ(s.PrnLandscape, 0);
    EXPECT_EQ(s.PrnColorMode, 2);
    EXPECT_EQ(s.MarloOption, 1);
    EXPECT_FALSE(busycursor::isBusy());
    EXPECT_EQ(forms::find("frmSplash"), nullptr);
    auto* start = dynamic_cast<frmStart*>(forms::find("frmStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(start->Command1(1)->isHidden());
    EXPECT_EQ(forms::activeForm(), start);
}

// Past the file-size limit a write fails and says so, like one on a full disk: the program
// is not ended by the signal the system sends.
TEST_F(ShellForms, MainLetsAWriteBeyondTheFileSizeLimitFailInsteadOfEndingTheProgram)
{
    // The default action of this signal ends the process. Setting it here makes sure that the call
    // of Main below, not one in an earlier test of the same process, is what changes it.
    std::signal(SIGXFSZ, SIG_DFL);
    resetApplicationState();
    StartOptions quick;
    quick.splashMillis = 0;
    EXPECT_EQ(Main(quick), StartResult::Running);
    drain();
    ASSERT_TRUE(writeFile(program("WORK/KANRIv3.DAT"), "old"));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit goes down; the hard limit stays, so the process may raise the soft one
    // again. 16 bytes are far below the 4096 to be written.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString why;
    int code = 0;
    const bool written = atomicfile::write(program("WORK/KANRIv3.DAT"), QByteArray(4096, 'x'), &why, &code);
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(why, program("WORK/KANRIv3.DAT") + " はファイルの大きさの上限を超えます。");
    EXPECT_EQ(readFile(program("WORK/KANRIv3.DAT")), "old");
}

// Under a window manager the start screen is mapped only after the first round of events: it
// is painted then, while the wait goes on, and stays for its whole time.
TEST_F(ShellForms, TheStartScreenIsPaintedWhenExposedLate)
{
    // Watches one widget for paint events. It is a child of that widget and goes with it, and it
    // returns false so that the painting itself still happens. The counter is borrowed and has to
    // outlive the widget.
    struct PaintCounter : QObject {
        int* paints;
        explicit PaintCounter(QObject* parent, int* count) : QObject(parent), paints(count) { parent->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    };
    int paints = 0;
    bool exposed = false;
    // Fires inside Main's wait, 100 ms into the 400, because Main does not return before the start
    // screen is gone. Without a start screen exposed stays false and the test fails.
    QTimer::singleShot(100, [&] {
        auto* splash = dynamic_cast<frmSplash*>(forms::find("frmSplash"));
        if (!splash)
            return;
        splash->hide();   // not mapped yet: shown for the first time only now
        new PaintCounter(splash->lblProductName, &paints);
        splash->show();
        exposed = true;
    });
    StartOptions options;
    options.splashMillis = 400;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Main(options), StartResult::Running);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_TRUE(exposed);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(forms::find("frmSplash"), nullptr);
}

// WORK/ as a link to a folder of the user's: the start says so and ends, and the folder keeps
// every file (the link is left too).
TEST_F(ShellForms, MainRefusesAWorkFolderThatIsALink)
{
    testsupport::TempDir mine;
    ASSERT_TRUE(writeFile(mine.file("keep.txt"), "mine"));
    ASSERT_TRUE(writeFile(mine.file("sub/deep.txt"), "deep"));
    QDir(program("WORK")).removeRecursively();
    ASSERT_TRUE(QFile::link(mine.path(), program("WORK")));
    resetApplicationState();
    StartOptions quick;
    quick.splashMillis = 0;
    // The refusal has to come before WORK is emptied: a normal start clears it, and through the
    // link that would delete the files in mine.
    EXPECT_EQ(Main(quick), StartResult::Refused);
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(program("WORK"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(readFile(mine.file("keep.txt")), "mine");
    EXPECT_EQ(readFile(mine.file("sub/deep.txt")), "deep");
    EXPECT_TRUE(QFileInfo(program("WORK")).isSymLink());
    EXPECT_EQ(forms::find("frmStart"), nullptr);
    EXPECT_EQ(forms::find("frmSplash"), nullptr);
    // Removes the link and not its target, so the clean-up of the program folder does not meet it.
    QFile::remove(program("WORK"));
}

}  // namespace
