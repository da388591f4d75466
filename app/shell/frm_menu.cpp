/*
 * Builds the menu of the open project and leads from it to the next screen. Loading reads the
 * settings first, then fills the labels and fits the layout to the remnant option. Each button
 * records its mode in the shared application state before a form is opened, and the menu unloads
 * only when that form did open. Closing the window by its control menu takes the same way as the
 * last button.
 */
#include "frm_menu.h"

#include <QFileInfo>
#include <QFont>

#include "app_state.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "settings_file.h"
#include "twips.h"
#include "work_folder.h"

frmMenu::frmMenu() : Form(QStringLiteral("frmMenu"))
{
    setWindowTitle(QStringLiteral("板取りメニュー"));

    Frame2 = new QGroupBox(client());
    twips::setGeometry(Frame2, 240, 120, 6855, 1080);
    const char* names[] = {"データパス名：", "物件名："};
    for (int i = 0; i < 2; ++i) {
        auto* name = new QLabel(QString::fromUtf8(names[i]), Frame2);
        twips::setGeometry(name, 240, 240 + i * 420, 1560, 300);
        Label1.add(i, name);
        auto* value = new QLabel(Frame2);
        twips::setGeometry(value, 1800, 240 + i * 420, 4815, 300);
        Label2.add(i, value);
    }

    Frame1 = new QGroupBox(client());
    twips::setGeometry(Frame1, 240, 1320, 6855, 6580);
    const char* captions[] = {"データ入力", "解析実行", "結果確認", "残材の登録", "戻る"};
    const int tops[] = {360, 1560, 2760, 4080, 5280};
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(15.75);   // QFont's size argument is whole points only
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), Frame1);
        button->setFont(font);
        button->setAutoDefault(false);
        twips::setGeometry(button, 360, tops[i], 6135, 1000);
        Command1.add(i, button);
    }
    Command1.connectEach(&QPushButton::clicked, this, [this](int index) { Command1_Click(index); });

    resize(twips::toPixelsX(7335, this), twips::toPixelsY(8150, this));
}

void frmMenu::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    centerForm();
    // Has to come before the labels, which show the data path and project from the application
    // state.
    ReadWriteIni(0);
    ApplicationState& s = appState();
    Label2(0)->setText(s.DataPath);
    // The path is joined as it stands, so DataPath must end with a separator. A project whose
    // folder is gone leaves the label empty.
    const bool projectThere = s.ProjectName.contains(QStringLiteral(".ITA")) &&
                              QFileInfo(s.DataPath + s.ProjectName + "/").isDir();
    // Drops the four characters of the extension: "ABC.ITA" has 7, so the first 3 remain and the
    // label shows "ABC".
    Label2(1)->setText(projectThere ? s.ProjectName.left(qMax(0, int(s.ProjectName.size()) - 4)) : QString());
    s.DataChanged = 0;
    if (s.RemnantOption == 1) {
        Command1(3)->setVisible(true);
    } else {
        Command1(3)->setVisible(false);
        // The last button moves up into the place of the hidden one, from 5280 to 4080 twips.
        twips::setTop(Command1(4), twips::top(Command1(3)));
    }
    // The height follows the last button, so this comes after the move: 5280 + 1000 + 300 = 6580
    // twips with the remnant button, 4080 + 1000 + 300 = 5380 without it.
    twips::setHeight(Frame1, twips::top(Command1(4)) + twips::height(Command1(4)) + 300);
    setHeightTwips(twips::top(Frame1) + twips::height(Frame1) + nonClientHeightTwips() + 250);
}

void frmMenu::Command1_Click(int Index)
{
    ApplicationState& s = appState();
    // Modes 1 to 3 all open frmInp1 below, so this number is what tells them apart; it must be set
    // before the form opens.
    s.ScreenMode = int16_t(Index + 1);
    switch (Index) {
    case 0:
    case 1:
    case 2:
        if (openForm(QStringLiteral("frmInp1")))
            unload();
        break;
    case 3:
        if (openForm(QStringLiteral("frmInpDef3")))
            unload();
        break;
    case 4:
        // Back: the model's working copy is discarded and the model forgotten; the project
        // stays, so the project list offers it again.
        DeleteTree(s.WorkFolder, false);
        // Cleared before the settings are written, so that the write finds no model in the state.
        s.ModelName.clear();
        writeSettingsIni();
        forms::show(QStringLiteral("frmStart"));
        unload();
        break;
    default:
        break;
    }
}

void frmMenu::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    (void)cancel;
    if (mode == forms::UnloadMode::ControlMenu)
        Command1_Click(4);
}
