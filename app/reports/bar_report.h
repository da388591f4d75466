#pragma once
// The working data and steps of one call of PrintBarResult, shared by its list pages
// (bar_result_report.cpp) and its layout pages (bar_layout_pages.cpp). What it does as the
// plate report does is in ResultReport.

#include "result_report.h"

namespace barreport {

using resultreport::UsedSection;
using resultreport::isStandardEntry;

// A piece type of a pattern and how many pieces of it one bar holds.
struct PatternPiece {
    int type = 0;
    int perBar = 0;
};

// The distinct piece types of a pattern's pass 0 in the order of their first code: a code 0
// ends a stage, codes after the fifth stage are passed over, a stacked code (above base) and
// a turned one (negative) count as their type.
std::vector<PatternPiece> patternPieces(const LayoutRecord& record, int32_t pieceNumberBase);

class BarReport : public resultreport::ResultReport {
public:
    BarReport(PreviewHost& host, int16_t pages);

private:
    // Load step and list pages.
    void load() override;
    void conditionsBlock() override;
    void standardEntries();
    QString exclusionSizeValue() const override;
    bool drawableEntry(const StockEntry& entry) const override;
    int passesRead() const override { return 1; }

    // Layout pages: the blocks of a section are numbered from 1, odd ones starting a page.
    void sectionStart(const UsedSection&) override { m_patternNumber = 0; }
    void patternPage(const UsedSection& used, int entry, const LayoutRecord& record) override;
    int m_patternNumber = 0;

    // The longest stock length that some pattern of any section is cut from: the bar drawings
    // of the whole document share the scale that makes it span the table's width.
    float m_longestStockLength = 0;
};

}  // namespace barreport
