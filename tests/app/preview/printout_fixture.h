#pragma once
// What the printout tests share: a print document with the portrait A4 margins of a preview
// build, a host whose forms hold grids given as rows of texts, a recording observer, a program
// folder (program_folder.h) for WORK/ and TABLE/, and look-ups of the drawn lines and texts of
// a page.

#include <gtest/gtest.h>

#include <QMap>
#include <QPointF>
#include <vector>

#include "../core/recording_core_observer.h"
#include "app_state.h"
#include "cutting_conditions_file.h"
#include "drawing_primitives.h"
#include "preview_build.h"
#include "print_document.h"
#include "program_folder.h"
#include "test_support.h"

namespace printouttest {

using Op = PrintDocument::Op;
using Rows = std::vector<QStringList>;

class PrintoutFixture : public ::testing::Test {
protected:
    void SetUp() override { usePaper(PrintDocument::PaperA4, 0); }

    // Paper and orientation on the document, and the margins the preview sets for them.
    void usePaper(int code, int orientation)
    {
        doc.setPaperSize(code);
        doc.setOrientation(orientation);
        SetPageMargins(doc.Orientation());
    }

    // The grid of a form: grids[name][row] are the texts of columns 0, 1, ...; a form without
    // an entry is not loaded.
    PreviewHost host()
    {
        return PreviewHost{doc, conditions, [this](const QString& c) { captions << c; }, [this] { ++closed; },
                           &observer, [this](const QString& form) -> SourceGrid {
                               if (!grids.contains(form))
                                   return SourceGrid();
                               return SourceGrid([this, form] { return int(grids[form].size()); },
                                                 [this, form](int r, int c) {
                                                     const Rows& g = grids[form];
                                                     if (r < 0 || r >= int(g.size()) || c < 0 || c >= g[size_t(r)].size())
                                                         return QString();
                                                     return g[size_t(r)][c];
                                                 });
                           }};
    }

    // A grid of `rows` rows (header row included) with the given data rows from row 1 on.
    static Rows grid(int rows, const Rows& data)
    {
        Rows g(static_cast<size_t>(rows));
        for (size_t i = 0; i < data.size() && i + 1 < g.size(); ++i)
            g[i + 1] = data[i];
        return g;
    }

    std::vector<const Op*> ops(int page, Op::Kind kind) const
    {
        std::vector<const Op*> out;
        for (const Op& op : doc.page(page).ops)
            if (op.kind == kind)
                out.push_back(&op);
        return out;
    }
    QStringList texts(int page) const
    {
        QStringList out;
        for (const Op* op : ops(page, Op::Text))
            out << op->text;
        return out;
    }
    // The nth text op of a page with this text (nullptr when there is none).
    const Op* text(int page, const QString& t, int nth = 0) const
    {
        for (const Op* op : ops(page, Op::Text))
            if (op->text == t && nth-- == 0)
                return op;
        return nullptr;
    }
    // The point of a text's box named by an alignment code (angle 0), from where it was drawn.
    static QPointF anchor(const Op& op, int alignment)
    {
        PrintDocument measure;
        measure.setFontSize(op.fontSize);
        const double w = measure.TextWidth(op.text), h = measure.TextHeight(op.text);
        return {op.x1 + (alignment % 3) * w / 2, op.y1 + (alignment / 3) * h / 2};
    }
    bool hasLine(int page, double x1, double y1, double x2, double y2) const
    {
        for (const Op* op : ops(page, Op::Line))
            if (near(op->x1, x1) && near(op->y1, y1) && near(op->x2, x2) && near(op->y2, y2))
                return true;
        return false;
    }
    bool hasBox(int page, double x1, double y1, double x2, double y2) const
    {
        for (const Op* op : ops(page, Op::Rectangle))
            if (near(op->x1, x1) && near(op->y1, y1) && near(op->x2, x2) && near(op->y2, y2) && op->brush.style == 1)
                return true;
        return false;
    }
    static bool near(double a, double b) { return std::abs(a - b) < 0.001; }

    // Expects a text drawn once with the point named by the alignment at (x, y).
    void expectText(int page, const QString& t, double x, double y, int alignment, int nth = 0) const
    {
        const Op* op = text(page, t, nth);
        ASSERT_NE(op, nullptr) << "no text \"" << t.toStdString() << "\" on page " << page;
        const QPointF a = anchor(*op, alignment);
        EXPECT_NEAR(a.x(), x, 0.001) << t.toStdString();
        EXPECT_NEAR(a.y(), y, 0.001) << t.toStdString();
        EXPECT_EQ(op->angle, 0) << t.toStdString();
        EXPECT_EQ(op->textColor, 0u) << t.toStdString();
    }

    // The row height of the lists: 1.5 × the height of "あ" at 9 points.
    double rowHeight() const
    {
        PrintDocument measure;
        measure.setFontSize(9);
        return measure.TextHeight(QStringLiteral("あ")) * 1.5;
    }
    static double textHeight(double points, const QString& t = QStringLiteral("あ"))
    {
        PrintDocument measure;
        measure.setFontSize(points);
        return measure.TextHeight(t);
    }
    static double textWidth(double points, const QString& t)
    {
        PrintDocument measure;
        measure.setFontSize(points);
        return measure.TextWidth(t);
    }
    // Column edges from the left margin, each width converted on its own.
    static std::vector<double> edges(double left, const std::vector<double>& widthsMm)
    {
        std::vector<double> x{left};
        for (double w : widthsMm)
            x.push_back(x.back() + MmToTwips(w));
        return x;
    }

    // WORK/ without the final "/".
    QString work() const { return home.file(QStringLiteral("WORK")); }

    testsupport::ProgramFolder home;
    PrintDocument doc;
    CuttingConditions conditions;
    RecordingCoreObserver observer;
    QMap<QString, Rows> grids;
    QStringList captions;
    int closed = 0;
};

}  // namespace printouttest
