#pragma once
// The model menu as the user goes through it in the tests of the whole program.

#include <gtest/gtest.h>

#include "form.h"
#include "frm_inp1.h"
#include "frm_menu.h"
#include "test_support.h"

namespace testsupport {

// Presses button `index` of the model menu (shown first when it is not there) and returns the
// model screen it opens; null when there is none.
inline frmInp1* modelScreenFromMenu(int index)
{
    auto* menu = dynamic_cast<frmMenu*>(forms::find(QStringLiteral("frmMenu")));
    if (!menu) {
        forms::show(QStringLiteral("frmMenu"));
        drain();
        menu = dynamic_cast<frmMenu*>(forms::find(QStringLiteral("frmMenu")));
    }
    EXPECT_NE(menu, nullptr);
    if (!menu)
        return nullptr;
    menu->Command1(index)->click();
    drain();
    return dynamic_cast<frmInp1*>(forms::find(QStringLiteral("frmInp1")));
}

}  // namespace testsupport
