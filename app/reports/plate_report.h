#pragma once
// The working data and steps of one call of PrintPlateResult, shared by its list pages
// (plate_result_report.cpp) and its layout pages (plate_layout_pages.cpp). What it does as
// the bar report does is in ResultReport.

#include "result_report.h"

#include <array>

namespace platereport {

using resultreport::UsedSection;
using resultreport::isStandardEntry;

class PlateReport : public resultreport::ResultReport {
public:
    PlateReport(PreviewHost& host, int16_t pages);

private:
    // List pages.
    void conditionsBlock() override;
    void conditionsPageBreak() override;
    void remnantEntries();
    void standardEntries();
    void resultTables() override;
    void resultTable(bool remnants);
    void tableHeads(bool remnants);
    QStringList pieceListCells(const CutPieceRecord& r, int u, int16_t count, bool exclusion) const override;
    QString exclusionSizeValue() const override;
    bool drawableEntry(const StockEntry& entry) const override;
    int passesRead() const override { return 2; }

    // Layout pages.
    void layoutPages() override;
    void layoutPage(const UsedSection& used, int entry, const LayoutRecord& record,
                    const std::vector<float>& PX, const std::vector<float>& PY, float thickness);

    // The geometry of the layout page being drawn (twips).
    struct PageGeometry {
        bool a3 = false;
        double ox = 0, oy = 0, col1 = 0, col1b = 0, tTop = 0, bBot = 0, rBot = 0, r0 = 0, DW = 0, DH = 0;
    } m_geo;
    std::array<double, 9> m_col{};            // the columns 1 ... 8 of the last table column drawn
    float m_usedArea = 0;
};

}  // namespace platereport
