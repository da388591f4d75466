#pragma once
// The working data and steps of one call of PrintPlateResult, shared by its list pages
// (plate_result_report.cpp) and its layout pages (plate_layout_pages.cpp). What it does as
// the bar report does is in ResultReport.

#include "result_report.h"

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
    void standardEntries();
    QString exclusionSizeValue() const override;
    bool drawableEntry(const StockEntry& entry) const override;
    int passesRead() const override { return 2; }

    // Layout pages.
    void sectionStart(const UsedSection& used) override;
    void patternPage(const UsedSection& used, int entry, const LayoutRecord& record) override;

    // The section whose patterns are drawn: its thickness and the sizes of its piece types with
    // the piece margin (Y 0 for a circle).
    float m_thickness = 0;
    std::vector<float> m_PX, m_PY;
    // The geometry of the layout page being drawn (twips).
    struct PageGeometry {
        bool a3 = false;
        double ox = 0, oy = 0, col1 = 0, col1b = 0, tTop = 0, bBot = 0, rBot = 0, r0 = 0, DW = 0, DH = 0;
    } m_geo;
    resultreport::TableColumns m_col{};       // the columns 1 ... 8 of the last table column drawn
    float m_usedArea = 0;
};

}  // namespace platereport
