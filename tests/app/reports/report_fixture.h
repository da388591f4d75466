#pragma once
// A model with hand-made result files for the report tests: a program folder
// (program_folder.h) with a project and model under DATA/, VOKT.INI pointing at them, and
// writers for the title, the cut list, METDxPRM.OUT, the piece files and the layout files.

#include "../core/recording_core_observer.h"
#include "app_state.h"
#include "bar_result_report.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "drawing_primitives.h"
#include "layout_file.h"
#include "model_title_file.h"
#include "plate_result_report.h"
#include "preview_build.h"
#include "print_document.h"
#include "program_folder.h"
#include "result_param_file.h"
#include "result_piece_file.h"
#include "settings_file.h"
#include "stock_tables.h"
#include "test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace reportfixture {

// The reports' observer: every message they show is a warning.
struct ReportObserver : RecordingCoreObserver {
    void message(const QString& text, const QString& title, Icon icon) override
    {
        EXPECT_EQ(icon, Icon::Warning);
        RecordingCoreObserver::message(text, title, icon);
    }
    // The messages as "title|text".
    QStringList lines() const
    {
        QStringList out;
        for (const Message& m : messages)
            out << m.title + "|" + m.text;
        return out;
    }
};

// A number printed in a total, the text around it taken off; NaN when no text has the form.
inline double figure(const QStringList& texts, const QString& pattern)
{
    const QRegularExpression re(pattern);
    for (const QString& t : texts) {
        const auto m = re.match(t);
        if (m.hasMatch())
            return m.captured(1).toDouble();
    }
    return std::nan("");
}

inline CutPieceRecord piece(const QString& mark, const QString& thickness, int16_t shape, float X, float Y,
                            int16_t count, int16_t fitClass, int16_t row)
{
    CutPieceRecord r;
    r.setMark(mark);
    r.setSectionSizeText(thickness);
    r.Shape = shape;
    r.X = X;
    r.Y = Y;
    r.Count = count;
    r.FitClass = fitClass;
    r.RowNumber = row;
    return r;
}

// A pattern: stock entry, repetition, and for each pass its five stage choices and its codes.
inline LayoutRecord pattern(int16_t stockIndex, int16_t repeat, std::initializer_list<int16_t> plan0,
                            std::initializer_list<int16_t> codes0, std::initializer_list<int16_t> plan1 = {},
                            std::initializer_list<int16_t> codes1 = {})
{
    LayoutRecord r;
    r.StockIndex = stockIndex;
    r.RepeatCount = repeat;
    auto fill = [&](int pass, std::initializer_list<int16_t> plan, std::initializer_list<int16_t> codes) {
        int s = 0;
        for (int16_t c : plan)
            r.StripPlan[size_t(s++)][size_t(pass)] = c;
        int c = 0;
        for (int16_t code : codes)
            r.Placement[size_t(++c)][size_t(pass)] = code;
        r.Placement[0][size_t(pass)] = int16_t(c);
    };
    fill(0, plan0, codes0);
    fill(1, plan1, codes1);
    return r;
}

struct SectionFiles {
    QString name;
    float unitWeight = 78.5f;
    std::vector<StockEntry> entries;          // 1..m as 0..m-1
    std::vector<CutPieceRecord> pieces;       // types 1..P as 0..P-1
    std::vector<LayoutRecord> patterns;
    bool pieceFile = true;
    bool layoutFile = true;
    bool older = false;                       // METHxN instead of METSxN
    int headerEntries = -1;                   // -1: as many as entries
};

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplicationState& s = appState();
        home.useProject(QStringLiteral("工事A.ITA"), QStringLiteral("M1.MDL"));
        ReadWriteIni(1);
        // VOKT.INI is what the report goes by; the state is cleared to show it.
        s.ProjectName.clear();
        s.ModelName.clear();
        SetPageMargins(0);
        registerPlateResultReport();
        registerBarResultReport();
    }
    void TearDown() override { previewPrintouts() = PreviewPrintouts(); }

    QString modelFolder() const { return home.path() + QStringLiteral("/DATA/工事A.ITA/M1.MDL/"); }

    void writeTitle(const QString& title, const QString& company)
    {
        int16_t kind = 0;
        QString t = title, c = company;
        ReadWriteTitleFile(1, kind, t, c);
    }
    void writeCutList(std::vector<CutPieceRecord> records)
    {
        records.insert(records.begin(), CutPieceRecord{});
        int16_t n = int16_t(records.size() - 1);
        ReadWriteCutList(1, n, records);
    }
    // METDxPRM.OUT with the sections' names, weights and entries, and the remaining counts;
    // then each section's piece and layout files.
    void writeResults(const std::vector<SectionFiles>& sections, std::vector<int16_t> remaining)
    {
        std::vector<CuttingSection> params(1);
        for (const SectionFiles& f : sections) {
            CuttingSection c;
            c.Name = f.name;
            c.UnitWeight = f.unitWeight;
            for (const StockEntry& e : f.entries)
                c.addEntry(e);
            params.push_back(c);
        }
        remaining.insert(remaining.begin(), 0);
        int16_t n = int16_t(params.size() - 1), k = int16_t(remaining.size() - 1);
        const QString saveModel = appState().ModelName, saveProject = appState().ProjectName;
        appState().ProjectName = QStringLiteral("工事A.ITA");
        appState().ModelName = QStringLiteral("M1.MDL");
        ReadWriteResultParams(1, n, params, k, remaining);
        appState().ProjectName = saveProject;
        appState().ModelName = saveModel;

        for (size_t i = 0; i < sections.size(); ++i)
            writeSectionFiles(int(i) + 1, sections[i]);
    }
    void writeSectionFiles(int number, const SectionFiles& f)
    {
        if (f.pieceFile) {
            std::vector<CutPieceRecord> p = f.pieces;
            p.insert(p.begin(), CutPieceRecord{});
            int16_t count = int16_t(p.size() - 1);
            ReadWriteResultPieces(1, resultPieceFilePath(modelFolder(), number), count, p);
        }
        if (f.layoutFile) {
            LayoutFileWriter w;
            LayoutHeader h;
            const int m = f.headerEntries < 0 ? int(f.entries.size()) : f.headerEntries;
            h.SheetsUsed.assign(size_t(m) + 1, 0);
            for (const LayoutRecord& r : f.patterns) {
                w.append(r);
                h.SheetTotal = int16_t(h.SheetTotal + r.RepeatCount);
                if (r.StockIndex >= 1 && r.StockIndex <= m)
                    h.SheetsUsed[size_t(r.StockIndex)] = int16_t(h.SheetsUsed[size_t(r.StockIndex)] + r.RepeatCount);
            }
            h.LayoutCount = int16_t(f.patterns.size());
            w.setHeader(h);
            w.write(f.older ? olderLayoutFilePath(modelFolder(), number) : layoutFilePath(modelFolder(), number));
        }
    }

    // Both passes through the preview's build, as the preview runs them: preview kind 2 the
    // plate report, 3 the bar report.
    void build(int16_t previewKind = 2)
    {
        PreviewHost host{doc, conditions, {}, {}, &observer};
        buildDocument(previewKind, host);
    }

    // Texts of a page of the document (1-based, the cover is page 1).
    std::vector<const PrintDocument::Op*> ops(int page, PrintDocument::Op::Kind kind) const
    {
        std::vector<const PrintDocument::Op*> out;
        for (const PrintDocument::Op& op : doc.page(page).ops)
            if (op.kind == kind)
                out.push_back(&op);
        return out;
    }
    QStringList texts(int page) const
    {
        QStringList out;
        for (const auto* op : ops(page, PrintDocument::Op::Text))
            out << op->text;
        return out;
    }
    const PrintDocument::Op* text(int page, const QString& s) const
    {
        for (const auto* op : ops(page, PrintDocument::Op::Text))
            if (op->text == s)
                return op;
        return nullptr;
    }

    testsupport::ProgramFolder home;
    PrintDocument doc;
    CuttingConditions conditions;
    ReportObserver observer;
};

}  // namespace reportfixture
