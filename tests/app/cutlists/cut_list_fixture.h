#pragma once
// The shared fixture of the cut-list form tests: the GUI fixture's program folder with a model's
// stock types and cutting conditions in WORK/ (a bar model's unless a test writes its own), the
// real cut-list forms, probe forms for the screens around them (conditions form, save dialog,
// preview) and keys typed where the focus is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

#include "app_state.h"
#include "comma_table_rows.h"
#include "cut_list_file.h"
#include "cutlist_forms.h"
#include "cutting_conditions_file.h"
#include "form.h"
#include "grid_editor_form.h"
#include "gui_fixture.h"
#include "gui_support.h"
#include "message_box.h"
#include "start_up.h"
#include "stock_tables.h"
#include "test_support.h"
#include "twips.h"

namespace cutlistfixture {

using testsupport::drain;

// A stand-in for the screens around the editors: notes its activation; the preview also notes
// the print kind and the marks it would print from the editor's grid.
class Probe : public forms::Form {
public:
    Probe(const QString& name, QStringList* log) : Form(name), m_log(log) {}
protected:
    void Form_Activate() override
    {
        m_log->append(formName());
        if (formName() == "frmAna3") {
            const int kind = appState().PrintKind;
            m_log->append(QString("PrintKind %1").arg(kind));
            const QString editor = kind == 13 ? "frmInp3" : kind == 14 ? "frmInp4" : "frmInp5";
            if (auto* f = dynamic_cast<GridEditorForm*>(forms::find(editor)))
                for (int r = 1; !f->Grid->TextMatrix(r, 1).isEmpty(); ++r)
                    m_log->append(f->Grid->TextMatrix(r, 1));
        }
        unload();
    }
private:
    QStringList* m_log;
};

class CutListForms : public testsupport::GuiFixture<> {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        registerShellForms();
        registerCutListForms();
        for (const char* name : {"frmInp2", "frmAna1", "frmAna3"})
            registerStandIn(name, [this, name] { return new Probe(name, &log); });
        writeModel();
    }

    // The model the lists are edited for: a bar model whose stock kind is STK[鋼管].
    virtual void writeModel()
    {
        appState().ModelKind = 1;
        // Bars of 19 and 25 and pipes of 2.3*34 of STK[鋼管]; another material name of the grade
        // offers 2.3*48.6 (the frame list's choice only).
        CommaTable types = commaTable(StockTypeTable::FieldCount, {{"STK", "鋼管", "②棒", "", "25"},
                                                                   {"STK", "鋼管", "②棒", "", "19"},
                                                                   {"STK", "角管", "③パイプ", "2.3", "48.6"},
                                                                   {"STK", "鋼管", "③パイプ", "2.3", "34"}});
        ReadWriteStockTypes(1, types);
        writeConditions(0);
    }

    void writeConditions(int16_t cuttingKind, float exclusionX = 0)
    {
        CuttingConditions c;
        c.CuttingKind = cuttingKind;
        c.StockKind = "STK[鋼管]";
        c.StockSizes[1] = "鋼管[5500]";
        c.Direction = "自由";
        c.ExclusionX = exclusionX;
        ReadWriteCuttingConditions(1, c);
    }

    QString work() const { return appState().WorkFolder; }
    QString barsPath() const { return work() + cutlistfile::PiecesName; }
    QString framesPath() const { return work() + cutlistfile::FramesName; }

    struct Row {
        const char* mark;
        const char* section;
        float x;
        float y;
        int16_t count;
    };
    static void writeList(const std::vector<Row>& rows, bool frames)
    {
        std::vector<CutPieceRecord> records(1);
        for (const Row& row : rows) {
            CutPieceRecord r;
            r.setMark(QString::fromUtf8(row.mark));
            r.setSectionSizeText(QString::fromUtf8(row.section));
            r.X = row.x;
            r.Y = row.y;
            r.Count = row.count;
            r.RowNumber = int16_t(records.size());
            records.push_back(r);
        }
        int16_t n = int16_t(records.size() - 1);
        ReadWriteCutList(1, n, records, frames ? std::optional<QString>("WAKU") : std::nullopt);
    }
    static std::vector<CutPieceRecord> readList(bool frames)
    {
        int16_t n = 0;
        std::vector<CutPieceRecord> records(1);
        ReadWriteCutList(0, n, records, frames ? std::optional<QString>("WAKU") : std::nullopt);
        records.resize(std::size_t(n) + 1);
        return records;
    }

    template <class F>
    F* open(const char* name)
    {
        return testsupport::showForm<F>(name);
    }

    // Keys go where the focus is, as the user's do.
    static void type(const char* keys) { testsupport::typeKeys(keys); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { testsupport::pressKey(key, modifiers); }
    static void goTo(GridEditorForm* f, int row, int col)
    {
        f->Grid->setRow(row);
        f->Grid->setCol(col);
    }
    // The centre of the current cell in the grid's viewport.
    static QPoint cellCentre(GridEditorForm* f)
    {
        const FlexGrid* g = f->Grid;
        const QPoint inGrid(twips::toPixelsX(g->CellLeft() + g->CellWidth() / 2, g),
                            twips::toPixelsY(g->CellTop() + g->CellHeight() / 2, g));
        return g->viewport()->mapFrom(g, inGrid);
    }
    // Cells written as a paste writes them: the current cell is kept elsewhere.
    static void setRow(GridEditorForm* f, int row, const std::vector<const char*>& texts)
    {
        for (std::size_t c = 0; c < texts.size(); ++c)
            f->Grid->setTextMatrix(row, int(c) + 1, QString::fromUtf8(texts[c]));
    }
    template <std::size_t N>
    static void setRow(GridEditorForm* f, int row, const std::array<const char*, N>& texts)
    {
        setRow(f, row, std::vector<const char*>(texts.begin(), texts.end()));
    }
    static QStringList rowTexts(GridEditorForm* f, int row)
    {
        QStringList texts;
        for (int c = 0; c < f->Grid->Cols(); ++c)
            texts << f->Grid->TextMatrix(row, c);
        return texts;
    }

    // The entries of a menu with their shortcuts, "-" for a separator.
    static QStringList menuEntries(const QMenu* menu)
    {
        QStringList items;
        for (QAction* item : menu->actions())
            items << (item->isSeparator() ? QString("-") : item->text() + " " + item->shortcut().toString());
        return items;
    }

    // The sort by section size (bar and frame lists): rows 1 ... 5 numbered in column 1, with
    // the sizes "25*3", "25*2.3", "*", "12*3", "12" in column 2 and `rest` after; typed into the
    // text box of row 6, the shortcut still orders them by the number left of "*", then the
    // number right of it.
    static void expectSectionSizeSort(GridEditorForm* f, const std::vector<const char*>& rest)
    {
        const char* keys[] = {"25*3", "25*2.3", "*", "12*3", "12"};
        for (int r = 1; r <= 5; ++r) {
            const QByteArray number = QByteArray::number(r);
            std::vector<const char*> texts{number.constData(), keys[r - 1]};
            texts.insert(texts.end(), rest.begin(), rest.end());
            setRow(f, r, texts);
        }
        goTo(f, 6, 1);
        type("m");
        ASSERT_TRUE(f->InpBox->hasFocus());
        press(Qt::Key_A, Qt::ControlModifier);
        QStringList sorted;
        for (int r = 1; r <= 5; ++r)
            sorted << f->Grid->TextMatrix(r, 2);
        EXPECT_EQ(sorted, QStringList({"*", "12", "12*3", "25*2.3", "25*3"}));
        EXPECT_EQ(f->Grid->TextMatrix(1, 1), "3");
    }

    // A check's failure as 次へ shows it, each case in a freshly opened editor of that name: the
    // row's cells written with the current cell elsewhere, then 次へ: one box with the case's
    // message (the program's title, a critical icon), its cell current, in view and the grid
    // focused, the editor still there, none of `files` written and no other screen shown.
    struct CheckCase {
        const char* name;
        int row;
        std::vector<const char*> cells;
        int col;
        QString message;
    };
    template <class F>
    void expectCheckFailures(const char* formName, const std::vector<CheckCase>& cases, const QStringList& files)
    {
        for (const CheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            F* f = open<F>(formName);
            ASSERT_NE(f, nullptr);
            goTo(f, 20, int(c.cells.size()));
            setRow(f, c.row, c.cells);
            boxes.shown.clear();
            f->Command2(0)->click();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(boxes.shown[0].title, "ＶＯＫＴ For Windows");
            EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
            EXPECT_EQ(f->Grid->Row(), c.row);
            EXPECT_EQ(f->Grid->Col(), c.col);
            EXPECT_TRUE(f->Grid->rowIsVisible(c.row));
            EXPECT_TRUE(f->Grid->hasFocus());
            EXPECT_TRUE(f->isLoaded());
            for (const QString& file : files)
                EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
            EXPECT_TRUE(log.isEmpty());
            f->unload();
            drain();
        }
    }

    // Runs the action once the modal form of that name has been shown and activated (its
    // first activation has cleared Tag).
    void whenShown(const QString& name, std::function<void(forms::Form*)> action)
    {
        auto* timer = new QTimer(&timers);   // gone with the test should the form never show
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
            forms::Form* f = forms::find(name);
            if (!f || !f->isVisible() || !f->Tag.isEmpty())
                return;
            timer->stop();
            timer->deleteLater();
            action(f);
        });
        timer->start();
    }

    QStringList log;
    QObject timers;
};

}  // namespace cutlistfixture
