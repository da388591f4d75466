#pragma once
// The fixture of the table editors' GUI tests: the GUI fixture's program folder with a project
// P.ITA (the current one, written to VOKT.INI) and the three tables, the core and table forms
// registered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app_state.h"
#include "form.h"
#include "frm_table_menu.h"
#include "gui_fixture.h"
#include "gui_support.h"
#include "message_box.h"
#include "settings_file.h"
#include "start_up.h"
#include "table_editor_form.h"
#include "table_forms.h"
#include "test_support.h"

namespace tablefixture {

using testsupport::drain;

// The three tables as the fixture writes them.
inline const char* const StockTypes = "SS400,鋼板,①板,9,,70.65,\r\nSS400,丸鋼,②棒,,25,3.85,\r\n";
inline const char* const PlateSizes = "SS400,1219,2438,\r\nSUS304,1000,,\r\n";
inline const char* const Remnants = "Z1,SS400,9,500,400,1,\r\nZ2,SS400,25,3000,,2,\r\n";

// Every file below a folder, hidden ones (a temporary file) included.
inline QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Runs the step once the editor of this name has been shown and filled (inside the table
// menu's modal loop).
template <class F>
void whenEditorReady(const char* name, std::function<void(F*)> step)
{
    QTimer::singleShot(10, [name, step] {
        auto* f = dynamic_cast<F*>(forms::find(QString::fromLatin1(name)));
        if (!f || !f->Tag.isEmpty() || !f->isVisible()) {
            whenEditorReady<F>(name, step);
            return;
        }
        step(f);
    });
}

class TableForms : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        registerShellForms();
        registerTableForms();

        ApplicationState& s = appState();
        home.useProject("P.ITA");
        s.RemnantOption = 1;
        ReadWriteIni(1);   // the model menu reads the project back when it loads
        testsupport::writeFile(s.TableFolder + "DEF1.TBL", testsupport::sjis(StockTypes));
        testsupport::writeFile(s.TableFolder + "DEF2.TBL", testsupport::sjis(PlateSizes));
        testsupport::writeFile(remnantFile(), testsupport::sjis(Remnants));
    }
    QString projectFolder() const { return home.path() + "/DATA/P.ITA/"; }
    QString remnantFile() const { return projectFolder() + "Zanzaiv3.DAT"; }
    QString tableFile(const char* name) const { return appState().TableFolder + QString::fromLatin1(name); }

    // Shows the form and waits until its first activation has filled the grid.
    template <class F = TableEditorForm>
    F* open(const char* name)
    {
        return testsupport::showForm<F>(name);
    }

    static void type(const char* keys) { testsupport::typeKeys(keys); }
    static void press(Qt::Key key) { testsupport::pressKey(key); }
    static void goTo(GridEditorForm* f, int row, int col)
    {
        f->Grid->setRow(row);
        f->Grid->setCol(col);
    }
    // Cells written as a paste writes them.
    static void setRow(GridEditorForm* f, int row, const std::vector<const char*>& texts)
    {
        int c = 1;
        for (const char* t : texts)
            f->Grid->setTextMatrix(row, c++, QString::fromUtf8(t));
    }
    static QStringList rowOf(GridEditorForm* f, int row)
    {
        QStringList cells;
        for (int c = 1; c < f->Grid->Cols(); ++c)
            cells << f->Grid->TextMatrix(row, c);
        return cells;
    }

    // The way through the table menu: its button opens the editor of this name (modal), the
    // step fills it and clicks 登録; no message, the editor gone, the menu active and enabled
    // again, and the table file holds what was stored.
    template <class F>
    void storeFromTableMenu(int button, const char* name, std::function<void(F*)> fill, const QString& file,
                            const QByteArray& stored)
    {
        forms::show(QStringLiteral("frmTableMenu"));
        drain();
        auto* menu = dynamic_cast<frmTableMenu*>(forms::find(QStringLiteral("frmTableMenu")));
        ASSERT_NE(menu, nullptr);

        bool stepRan = false;
        whenEditorReady<F>(name, [&](F* f) {
            stepRan = true;
            fill(f);
        });
        menu->Command1(button)->click();   // modal: returns when the editor has gone
        drain();

        EXPECT_TRUE(stepRan);
        EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
        EXPECT_EQ(testsupport::readFile(file), stored);
        EXPECT_EQ(forms::find(QString::fromLatin1(name)), nullptr);
        EXPECT_EQ(forms::find(QStringLiteral("frmTableMenu")), menu);
        EXPECT_EQ(forms::activeForm(), menu);
        EXPECT_TRUE(menu->isEnabled());
        menu->unload();
        drain();
    }

    // A row written into the grid before 登録, and the cell and message of the check's refusal
    // (no message: the row is stored).
    struct StoreCase {
        int row;
        std::vector<const char*> cells;
        int col;
        const char* message;
    };

    // 登録 refused by the check: its one critical message, the cell it names current in the
    // focused grid, the editor still open and its file as it was.
    void expectStoreRefused(TableEditorForm* f, int row, int col, const char* message, const QString& file,
                            const QByteArray& stored) const
    {
        ASSERT_EQ(boxes.shown.size(), 1u) << message;
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(message));
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
        EXPECT_EQ(boxes.shown[0].title, "ＶＯＫＴ For Windows");
        EXPECT_EQ(f->Grid->Row(), row);
        EXPECT_EQ(f->Grid->Col(), col);
        EXPECT_TRUE(f->Grid->hasFocus());
        EXPECT_EQ(forms::find(f->formName()), f);
        EXPECT_EQ(testsupport::readFile(file), stored);
    }
};

}  // namespace tablefixture
