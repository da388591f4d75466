#pragma once
// The keys every grid editor treats alike, checked the same way on each (the cut lists and the
// tables): ESC typed on the grid does nothing; in the text box over column 1 and in the combo
// box over comboColumn (0: the editor has none) of row 1 it cancels the edit, so the row keeps
// its texts and nothing counts as changed.

#include <gtest/gtest.h>

#include <QStringList>

#include "grid_editor_form.h"
#include "gui_support.h"

namespace gridkeys {

inline QStringList rowTexts(const FlexGrid* g, int row)
{
    QStringList texts;
    for (int c = 1; c < g->Cols(); ++c)
        texts << g->TextMatrix(row, c);
    return texts;
}

inline void expectEscCancelsEdits(GridEditorForm* f, int comboColumn)
{
    using testsupport::pressKey;
    using testsupport::typeKeys;
    FlexGrid* g = f->Grid;
    const QStringList before = rowTexts(g, 1);

    g->setRow(1);
    g->setCol(1);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(f->isShown(f->InpBox));

    typeKeys("xy");
    ASSERT_TRUE(f->InpBox->hasFocus());
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(f->isShown(f->InpBox));
    EXPECT_EQ(f->InpBox->text(), before[0]);

    if (comboColumn != 0) {
        // A digit beyond the choices opens the combo box empty.
        g->setCol(comboColumn);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(f->isShown(f->InputCombo));
        typeKeys("9");
        ASSERT_TRUE(f->isShown(f->InputCombo));
        ASSERT_EQ(f->InputCombo->currentText(), "");
        pressKey(Qt::Key_Escape);
        EXPECT_TRUE(g->hasFocus());
        EXPECT_FALSE(f->isShown(f->InputCombo));
        EXPECT_EQ(f->InputCombo->currentText(), before[comboColumn - 1]);
    }

    g->setRow(2);
    EXPECT_EQ(rowTexts(g, 1), before);
    EXPECT_EQ(f->GridChanged, 0);
}

}  // namespace gridkeys
