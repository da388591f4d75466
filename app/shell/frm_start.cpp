/*
 * Runs the main window, whose buttons and menu entries share one handler, Command1_Click, so both
 * ways into a screen behave alike. Loading decides from the option flags whether the importer is
 * offered, stacks the visible buttons, widens the window to its menu bar and then fits the height
 * to the frame. Later resizes return to that height. Choosing a screen unloads this window only if
 * the screen opened; closing by the control menu runs the exit path.
 */
#include "frm_start.h"

#include <QFont>
#include <QMenuBar>

#include "app_state.h"
#include "first_run_tables.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "settings_file.h"
#include "twips.h"
#include "work_folder.h"

frmStart::frmStart() : Form(QStringLiteral("frmStart"))
{
    setWindowTitle(QStringLiteral("VOKT　板取り最適化プログラム"));

    Frame1 = new QGroupBox(client());
    twips::setGeometry(Frame1, 240, 120, 6855, 5840);

    // The second caption is left empty for the importer, whose title Form_Load fills in when an
    // option asks for it.
    const char* captions[] = {"物件名選択", "", "テーブル設定", "データパス設定", "終了"};
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(15.75);   // QFont's size argument is whole points only
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), Frame1);
        button->setFont(font);
        button->setAutoDefault(false);
        twips::setGeometry(button, 360, 240 + i * 1100, 6135, 1000);
        Command1.add(i, button);
    }
    Command1.connectEach(&QPushButton::clicked, this, [this](int index) { Command1_Click(index); });
    QPushButton* previous = nullptr;
    // The importer comes last in the tab order although it stands second on the window.
    for (int i : {0, 2, 3, 4, 1}) {
        if (previous)
            setTabOrder(previous, Command1(i));
        previous = Command1(i);
    }

    QMenuBar* bar = menuBar();
    mnuJobSet = bar->addAction(QStringLiteral("物件名選択(&I)"));
    // Has no title yet; Form_Load names or hides it together with button 1.
    ItaRead = bar->addAction(QString());
    mnuTblSet = bar->addAction(QStringLiteral("テーブル設定(&T)"));
    mnuDatPath = bar->addAction(QStringLiteral("データパス設定(&P)"));
    mnuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    mniHELP.add(1, mnuHelp->addAction(QStringLiteral("操作マニュアル(&M)")));
    mniHELP.add(2, mnuHelp->addAction(QStringLiteral("バージョン情報(&V)")));
    mnuEND = bar->addAction(QStringLiteral("終了(&E)"));
    connect(mnuJobSet, &QAction::triggered, this, [this] { Command1_Click(0); });
    connect(ItaRead, &QAction::triggered, this, [this] { Command1_Click(1); });
    connect(mnuTblSet, &QAction::triggered, this, [this] { Command1_Click(2); });
    connect(mnuDatPath, &QAction::triggered, this, [this] { Command1_Click(3); });
    connect(mnuEND, &QAction::triggered, this, [this] { Command1_Click(4); });
    mniHELP.connectEach(&QAction::triggered, this, [this](int index) { mniHELP_Click(index); });

    resize(twips::toPixelsX(7335, this), twips::toPixelsY(6200, this));
}

void frmStart::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    ApplicationState& s = appState();

    // The visible buttons stand 100 twips apart from the first one down.
    int top = twips::top(Command1(0));
    const int h = twips::height(Command1(0));
    // Takes top by reference and moves it on one step, so the loop below places the other buttons
    // under the importer.
    const auto showImporter = [&](const char* caption, const char* menu) {
        top += h + 100;
        twips::setTop(Command1(1), top);
        Command1(1)->setText(QString::fromUtf8(caption));
        Command1(1)->setVisible(true);
        ItaRead->setText(QString::fromUtf8(menu));
        ItaRead->setVisible(true);
    };
    // With both options set this one wins; Command1_Click tests them in the same order, so the
    // caption and the form opened agree.
    if (s.MarloOption == 1) {
        showImporter("板取データ取込", "板取データ取込(R)");
    } else if (s.ObxOption == 1) {
        showImporter("歩留解析表取込", "歩留解析表取込(R)");
    } else {
        Command1(1)->setVisible(false);
        ItaRead->setVisible(false);
    }
    // With the importer the buttons stand at 240, 1340, 2440, 3540 and 4640 twips; without it the
    // last three close up to 1340, 2440 and 3540.
    for (int i = 2; i <= 4; ++i) {
        top += h + 100;
        twips::setTop(Command1(i), top);
        Command1(i)->setVisible(true);
    }

    CopyFirstRunTables(appfolders::programFolder() + "TABLE/", s.ObxOption != 0);

    // With the importer's title the menu bar no longer fits the design width, and the bar would
    // hide ヘルプ and 終了 behind its overflow button where Windows wraps it onto a second line.
    // The window widens to show every title; the frame and buttons widen with it.
    const int extra = menuBar()->sizeHint().width() - width();
    if (extra > 0) {
        resize(width() + extra, height());
        // The window is resized in pixels but the controls are kept in twips, so the difference is
        // converted before it is added.
        const int extraTwips = twips::fromPixelsX(extra, this);
        twips::setWidth(Frame1, twips::width(Frame1) + extraTwips);
        for (int i = 0; i < 5; ++i)
            twips::setWidth(Command1(i), twips::width(Command1(i)) + extraTwips);
    }

    // top is still that of the last button: 4640 + 1000 + 200 = 5840 twips with the importer, 3540
    // + 1000 + 200 = 4740 without.
    twips::setHeight(Frame1, top + h + 200);
    // Reads the frame's height, so the frame has to be sized first; centring follows once the
    // outer size is settled.
    setHeightTwips(fittedHeightTwips());
    centerForm();

    ReadWriteIni(0);
    s.DataChanged = 0;
}

int frmStart::fittedHeightTwips() const
{
    return twips::top(Frame1) + twips::height(Frame1) + nonClientHeightTwips() + 200;
}

void frmStart::Command1_Click(int Index)
{
    const ApplicationState& s = appState();
    switch (Index) {
    case 0:
        // When the form does not open, this window stays, so the user is not left without a
        // screen.
        if (openForm(QStringLiteral("SetJobName")))
            unload();
        break;
    case 1:
        // With neither option set the click does nothing.
        if (s.MarloOption == 1) {
            if (openForm(QStringLiteral("frmReadMarloCSV")))
                unload();
        } else if (s.ObxOption == 1) {
            if (openForm(QStringLiteral("frmReadOBXXLS")))
                unload();
        }
        break;
    case 2:
        if (openForm(QStringLiteral("frmTableMenu")))
            unload();
        break;
    case 3:
        if (openForm(QStringLiteral("SetDataPath")))
            unload();
        break;
    case 4: {
        // Exit: the open model's working copy is discarded, the project and model forgotten.
        ApplicationState& state = appState();
        DeleteTree(state.WorkFolder, false);
        // Both names are cleared before the write and the write comes before the program ends. Its
        // result is not used: a failure is shown in a box, and the program still ends.
        state.ProjectName.clear();
        state.ModelName.clear();
        writeSettingsIni();
        forms::endProgram(0);
        break;
    }
    default:
        break;
    }
}

void frmStart::mniHELP_Click(int Index)
{
    if (Index == 1)
        ShowManual();
    else if (Index == 2)
        openForm(QStringLiteral("frmVersion"), forms::ShowMode::Modal);
}

void frmStart::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    (void)cancel;
    // Other kinds of unload, such as those after a screen was opened, must not run the exit path,
    // which ends the program.
    if (mode == forms::UnloadMode::ControlMenu)
        Command1_Click(4);
}

void frmStart::Form_Resize()
{
    // Only the width can change; a minimised window is left alone.
    if (isMinimized() || m_snapping)
        return;
    const int want = fittedHeightTwips();
    // Compared in whole pixels, since a height in twips may not survive the conversion: at 15
    // twips a pixel, 4747 becomes 316 pixels and reads back as 4740, which would look like a
    // difference each time.
    if (twips::toPixelsY(want, this) == twips::toPixelsY(heightTwips(), this))
        return;
    // Setting the height can raise another resize; the flag makes that inner call return at once.
    m_snapping = true;
    setHeightTwips(want);
    m_snapping = false;
}
