/*
 * Offers the three table editors and the way back to the main window. The editors open modally
 * over this menu, which therefore stays loaded, while the last button only unloads it. Showing
 * frmStart is left to the unload handler, so the button does not do it itself.
 */
#include "frm_table_menu.h"

#include <QFont>

#include "app_state.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "twips.h"

frmTableMenu::frmTableMenu() : Form(QStringLiteral("frmTableMenu"))
{
    setWindowTitle(QStringLiteral("テーブル設定メニュー"));
    Frame1 = new QGroupBox(client());
    twips::setGeometry(Frame1, 240, 120, 6855, 4575);
    const char* captions[] = {"項目名の設定", "定板種別定義の設定", "定板サイズ定義の設定", "メニューへ"};
    const int tops[] = {240, 1320, 2400, 3480};
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 12);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), Frame1);
        button->setFont(font);
        button->setAutoDefault(false);
        twips::setGeometry(button, 360, tops[i], 6135, 855);
        Command1.add(i, button);
    }
    Command1.connectEach(&QPushButton::clicked, this, [this](int index) { Command1_Click(index); });
    resize(twips::toPixelsX(7335, this), twips::toPixelsY(4935, this));
}

void frmTableMenu::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    centerForm();
}

void frmTableMenu::Command1_Click(int Index)
{
    // Set before the editor opens, so it finds its own number: 1 for frmInpItem, 2 for frmInpDef1,
    // 3 for frmInpDef2.
    appState().ScreenMode = int16_t(Index + 1);
    static const char* const editors[] = {"frmInpItem", "frmInpDef1", "frmInpDef2"};
    // The range check guards the array, which has entries 0 to 2 only.
    if (Index >= 0 && Index <= 2)
        openForm(QString::fromLatin1(editors[Index]), forms::ShowMode::Modal);
    else if (Index == 3)
        unload();
}

void frmTableMenu::Form_Unload(bool& cancel)
{
    (void)cancel;
    forms::show(QStringLiteral("frmStart"));
}
