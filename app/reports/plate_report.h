#pragma once
// The working data and steps of one call of PrintPlateResult, shared by its list pages
// (plate_result_report.cpp) and its layout pages (plate_layout_pages.cpp).

#include "cut_piece_record.h"
#include "layout_file.h"
#include "result_param_file.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class PrintDocument;
struct CuttingConditions;
struct PreviewHost;

namespace platereport {

// A section with both a piece file and a layout file.
struct UsedSection {
    int number = 0;            // i of METDxPRM.OUT and of the section's files
    QString name;              // the plate thickness text
    float unitWeight = 0;
    LayoutFile layout;         // header (SheetsUsed) and patterns
    int16_t pieceCount = 0;    // the piece file, read before the layout pages
    std::vector<CutPieceRecord> pieces;

    int16_t sheetsUsed(int entry) const
    {
        const auto& used = layout.header.SheetsUsed;
        return entry >= 1 && entry < int(used.size()) ? used[size_t(entry)] : 0;
    }
};

// A standard (unlimited) entry: its count before the run is 32767, compared in single precision.
bool isStandardEntry(const StockEntry& entry);

class PlateReport {
public:
    PlateReport(PreviewHost& host, int16_t pages);

    // Builds the document; true at the normal end (pageCount() then holds the pages after the
    // cover), false after a failure box.
    bool run();
    int16_t pageCount() const { return m_j; }

private:
    // Load step and list pages.
    void load();
    void cover();
    void conditionsBlock();
    void remnantEntries();
    void standardEntries();
    void resultTable(bool remnants);
    void tableHeads(bool remnants);
    void notCutList();
    void exclusionSizeLine();
    void exclusionList();
    void pieceListStart(const QString& heading, bool exclusion);
    void pieceListRow(bool exclusion, bool& started, int u, int16_t lastCount);
    bool fail(const QString& title, const QString& text);
    bool readPieceFilesAndCheck();

    // Layout pages.
    void layoutPages();
    void layoutPage(const UsedSection& used, int entry, const LayoutRecord& record,
                    const std::vector<float>& PX, const std::vector<float>& PY, float thickness);

    // Page protocol and drawing that only the drawing pass does.
    void newPage();
    void advance(const QString& label, int lines = 1);
    void text(double x, double y, const QString& s, int alignment, int32_t colour = 0);
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2);
    void letEventsRun();
    static double mm(double v);

    PreviewHost& m_host;
    PrintDocument& m_prn;
    const CuttingConditions& m_cond;
    const int16_t m_pages;
    const bool m_drawing;

    QString m_title, m_company;
    std::vector<QString> m_itemNames;
    int16_t m_n = 0;                          // cut list records 1 ... n
    std::vector<CutPieceRecord> m_cut;
    int16_t m_sectionCount = 0;               // sections 1 ... S of METDxPRM.OUT
    std::vector<CuttingSection> m_sections;
    int16_t m_k = 0;                          // remaining counts 1 ... k
    std::vector<int16_t> m_remaining;
    std::vector<UsedSection> m_used;
    bool m_anyPieceFile = false;
    int m_remnantEntryCount = 0;
    int m_standardEntryCount = 0;

    int16_t m_j = 0;                          // the page counter
    QString m_titleInForce;
    double L = 0, T = 0, R = 0, B = 0;        // the page frame
    double yy = 0;                            // the running line of a list page

    // The geometry of the layout page being drawn (twips).
    struct PageGeometry {
        bool a3 = false;
        double ox = 0, oy = 0, col1 = 0, col1b = 0, tTop = 0, bBot = 0, rBot = 0, r0 = 0, DW = 0, DH = 0;
    } m_geo;
    std::array<double, 9> m_col{};            // the columns 1 ... 8 of the last table column drawn
    float m_usedArea = 0;
};

}  // namespace platereport
