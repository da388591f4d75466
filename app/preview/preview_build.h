#pragma once
// What the preview builds and how: the preview kind of a print kind, the printer settings and
// margins put on the print document before every build, the dispatch to the printout of the
// kind (the result reports in two passes), the fit-page zoom and the page scroll range.
// No widgets: the preview form (frmAna3) calls these and the printouts plug in here.

#include "cutting_conditions_file.h"

#include <QString>
#include <cstdint>
#include <functional>

struct ApplicationState;
class CoreObserver;
class PrintDocument;

// Read-only view of the grid of a form beneath the preview (the editor or list that opened
// it): its row count and cell texts. A default one is a grid of no rows, which prints an
// empty table; cells outside the grid read as "".
class SourceGrid {
public:
    SourceGrid() = default;
    SourceGrid(std::function<int()> rows, std::function<QString(int row, int col)> text)
        : m_rows(std::move(rows)), m_text(std::move(text)) {}
    int Rows() const { return m_rows ? m_rows() : 0; }
    QString TextMatrix(int row, int col) const { return m_text ? m_text(row, col) : QString(); }

private:
    std::function<int()> m_rows;
    std::function<QString(int, int)> m_text;
};

// What the preview form offers the printouts it builds.
struct PreviewHost {
    PrintDocument& Printer1;            // the print component every printout draws on
    CuttingConditions& Conditions;      // the model's conditions (read when loaded for a report)
    std::function<void(const QString&)> setCaption;   // the table printouts put their title there
    std::function<void()> closePreview;  // closes the preview after the current event
    // Message boxes and letting events run while a report builds; none: silent, no events.
    CoreObserver* observer = nullptr;
    // The grid "Grid" of the loaded form of this name; none loaded: a grid of no rows.
    std::function<SourceGrid(const QString& formName)> sourceGrid = {};
};

// The printouts by name. Each is empty until the part of the program that prints it registers
// itself; a kind whose printout is missing builds an empty preview.
struct PreviewPrintouts {
    // Result reports: pages <= 0 is the counting pass (sets pages), pages > 0 the drawing pass.
    std::function<void(PreviewHost&, int16_t& pages)> PrintPlateResult;
    std::function<void(PreviewHost&, int16_t& pages)> PrintBarResult;
    // Whole documents from the grids of the calling forms.
    std::function<void(PreviewHost&)> PrintStockTypeTable;     // 10
    std::function<void(PreviewHost&)> PrintPlateSizeTable;     // 11
    std::function<void(PreviewHost&)> PrintRemnantRegistry;    // 12
    std::function<void(PreviewHost&)> PreviewPlateInput;       // 13
    std::function<void(PreviewHost&)> PreviewBarInput;         // 14
    std::function<void(PreviewHost&)> PreviewFrameInput;       // 15
    std::function<void(PreviewHost&)> PrintRemnantStockList;   // 30
    // All input data of the model (20); result -1 when the model has none (the routine has
    // told the user and closed the preview).
    std::function<void(PreviewHost&, int16_t& result)> PrintModelInput;
};
PreviewPrintouts& previewPrintouts();

// Plugs the table, cut-list and all-input printouts into previewPrintouts().
void registerPreviewPrintouts();

// 2 plate result report, 3 bar result report (ModelKind 1), or the print kind itself for 10,
// 11, 12, 13, 14, 15, 20 and 30; any other print kind is a result report.
int16_t previewKindFor(int16_t printKind, int16_t modelKind);
inline bool isResultReport(int16_t previewKind) { return previewKind < 10; }

// The printer settings of the application state on the document (device, paper, orientation,
// colour mode), then the page margins for the orientation the document reports. `beforeOrientation`
// runs just before the orientation is set (the form lets pending events run there).
void applyPrinterSettings(PrintDocument& prn, const std::function<void()>& beforeOrientation = {});

// The title of the printout of a preview kind (the all-input printout's by the model kind): the
// printouts head their pages with it and their print jobs are named after it.
QString printoutTitle(int16_t previewKind, int16_t modelKind);

// The name the print jobs of a printout carry: "VOKT - ", the printout's title and the project
// and model it belongs to where it has them ("VOKT - 棒取り結果リスト P.ITA/M1.MDL"). The
// remnant registration belongs to its project alone, the stock tables to none.
QString printJobName(int16_t previewKind, const ApplicationState& state);

enum class BuildResult { Built, Stopped };

// Builds the document of the kind. The document is emptied first, so a kind that draws nothing
// (or a report whose counting pass finds no page) leaves an empty preview, and named after the
// printout (printJobName of the application state). Result reports run their counting pass
// and, when it counted pages, their drawing pass with the count. Stopped when the all-input
// printout returned -1.
BuildResult buildDocument(int16_t previewKind, PreviewHost& host);

// The zoom that fits the page into the view: (view size × 100) \ page size across and down,
// both rounded to whole twips with halves to even first; the smaller, the height's on a tie.
int fitZoom(double viewWidth, double viewHeight, double pageWidth, double pageHeight);

// The page scroll bar after a build with `pageCount` pages: result reports 0 .. p − 1 (the
// cover is page 0), other kinds 1 .. p; value at the minimum. With no pages the range is the
// minimum alone.
struct PageScrollRange {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};
PageScrollRange pageScrollRange(int16_t previewKind, int pageCount);

// The page of the document shown for a scroll value (pages count from 1).
int pageForScrollValue(int scrollMinimum, int value);
