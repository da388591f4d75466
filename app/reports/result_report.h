#pragma once
// What the plate and the bar result report do the same way: the two passes over one page
// count (the counting pass measures and breaks pages but draws nothing), the load of the
// model's result files with the used sections, the cover, the page start with its "Page:"
// number, the running line of a list page, the opening of the cutting-conditions block with
// the remnants, the tables of the stock entries needed, the lists of pieces left uncut and
// excluded, the failure boxes, the check of every index a result file holds before anything
// is drawn, and the layout pages' order with their ruled piece tables. Each report supplies
// its texts, the rest of its cutting-conditions block and the drawing of a pattern.

#include "cut_piece_record.h"
#include "layout_file.h"
#include "result_param_file.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

class PrintDocument;
struct CuttingConditions;
struct PreviewHost;

namespace resultreport {

// The failure boxes carry their explanation in the title bar and these texts.
inline const QString kCannotPrintText = QStringLiteral("結果の印刷ができません");
inline const QString kCannotPrintStopText = QStringLiteral("結果の印刷ができません。");
// A result file whose indexes point outside what the run wrote (a damaged or foreign file).
inline const QString kBadFileTitle = QStringLiteral("結果ファイルが正しくありません");

// The smallest font size the fitting of labels and table rows goes down to (points).
inline constexpr float kMinimumFontSize = 1.0f;

// A section with both a piece file and a layout file.
struct UsedSection {
    int number = 0;            // i of METDxPRM.OUT and of the section's files
    QString name;              // the plate thickness or the bar's section size
    float unitWeight = 0;
    LayoutFile layout;         // header (sheets or bars cut per entry) and patterns
    int16_t pieceCount = 0;    // the piece file, read before the layout pages
    std::vector<CutPieceRecord> pieces;

    // Sheets (plates) or bars cut from stock entry e, as the layout header counts them.
    int16_t sheetsUsed(int entry) const
    {
        const auto& used = layout.header.SheetsUsed;
        return entry >= 1 && entry < int(used.size()) ? used[size_t(entry)] : 0;
    }
};

// A standard (unlimited) entry: its count before the run is 32767, compared in single precision.
bool isStandardEntry(const StockEntry& entry);

// The piece type of a placed code of a layout pass: a stacked code (above the section's piece
// number base) and a turned one (negative) count as their type.
inline int pieceType(int code, int32_t pieceNumberBase)
{
    int t = std::abs(code);
    if (t > pieceNumberBase)
        t -= pieceNumberBase;
    return t;
}

// The codes of a layout pass by stage: a code 0 ends a stage, codes after the fifth stage are
// passed over, a count beyond the record's slots reads as many as there are. Stages 1 ... 5,
// each a list with element 0 unused (as DrawPlateGroup takes them).
struct StageCodes {
    std::array<std::vector<int16_t>, 6> codes;
};
StageCodes stageCodes(const LayoutRecord& record, int pass);

// A list of pieces (left uncut, or excluded): its heading and its columns, x in millimetres
// from the frame's left edge.
struct PieceListColumn {
    double x = 0;
    QString head;
};
struct PieceListLayout {
    QString heading;
    std::vector<PieceListColumn> columns;
};

// The tables of the remnant and the standard entries needed ("（残材必要枚数）" with the head
// "残材コード", then the standard entries'): what the reports print in them differently.
struct ResultTableTexts {
    QString standardTitle;          // "（定板必要枚数）"
    QString standardHead;           // "定板"
    QString sizeHead;               // "サイズ(mm)": the size of the label's "[...]"
    QString sectionHead;            // "板厚(mm)"
    // The size stands centred under its head (false) or ends where its head ends (true).
    bool sizeRightAligned = false;
    // What goes to a new page together: the title and the heads when they would pass the
    // frame (false), or the title, the heads and the first row when they would pass the last
    // line a row may take (true).
    bool firstRowWithHeads = false;
};

// The heads of a layout page's piece table in which the reports differ.
struct PieceTableHeads {
    QString number;   // "切板" over "番号"
    QString section;  // "板厚"
    QString size;     // "切板寸法"
    QString count;    // "枚" over "数"
};

// The texts in which the reports differ in the steps they share.
struct ReportTexts {
    QString coverHeading;        // "板 取 り 結 果"
    QString listTitle;           // the title of the list pages, "板取り結果リスト"
    QString noPiecesTitle;       // the box of an empty cut list
    QString nothingCutTitle;     // the box of a model without any piece file
    ResultTableTexts resultTables;
    PieceListLayout notCut;
    PieceListLayout excluded;
    bool listsWidth = false;     // the piece lists show Y after X
    QString noSectionReason;     // why a piece of fit class 3 is excluded: "板厚なし"
    PieceTableHeads pieceTable;
};

// The model's result files as the load step reads them: the title and the item names, the cut
// list, METDxPRM.OUT, the sections with both a piece file and a layout file, and how many of
// their entries are remnants and standard entries.
struct LoadedResult {
    QString title, company;
    std::vector<QString> itemNames;
    int16_t n = 0;                          // cut list records 1 ... n
    std::vector<CutPieceRecord> cut;
    int16_t sectionCount = 0;               // sections 1 ... S of METDxPRM.OUT
    std::vector<CuttingSection> sections;
    int16_t k = 0;                          // remaining counts 1 ... k
    std::vector<int16_t> remaining;
    bool paramsCutShort = false;            // METDxPRM.OUT ends before all it announces
    std::vector<UsedSection> used;
    bool anyPieceFile = false;
    int remnantEntryCount = 0;
    int standardEntryCount = 0;
};

// The columns 1 ... 8 of a layout page's piece table (element 0 unused), in twips.
using TableColumns = std::array<double, 9>;

// A cell of a table row: where it stands, its text and its alignment.
struct RowCell {
    double x = 0;
    QString text;
    int alignment = 0;
};

class ResultReport {
public:
    virtual ~ResultReport() = default;

    // Builds the document; true at the normal end (pageCount() then holds the pages after the
    // cover), false after a failure box.
    bool run();
    int16_t pageCount() const { return m_j; }

protected:
    ResultReport(PreviewHost& host, int16_t pages, ReportTexts texts);

    // The steps in which the reports differ.
    virtual void conditionsBlock() = 0;
    // The exclusion size as the line prints it; a null text when the line is left out.
    virtual QString exclusionSizeValue() const = 0;
    // Whether a stock entry a pattern is cut from has a size to draw, and how many layout
    // passes the report reads of each pattern.
    virtual bool drawableEntry(const StockEntry& entry) const = 0;
    virtual int passesRead() const = 0;
    // The layout pages: sectionStart before the patterns of a used section with pieces,
    // then patternPage for each pattern, grouped by stock entry, in file order within one.
    virtual void sectionStart(const UsedSection& used) = 0;
    virtual void patternPage(const UsedSection& used, int entry, const LayoutRecord& record) = 0;
    // The load step; a report that needs more calls this first.
    virtual void load();
    // A page break in the cutting-conditions block, before a line that would run past the frame.
    virtual void conditionsPageBreak();

    // The cover with its big heading (drawing pass only).
    void cover();
    // The job header, the stock kind and today's date: the first lines of the first list page.
    void headerRows();
    // The first list page down to the remnants: the list title in force, the job header, the
    // block's heading, the kind of cutting and, when the model has remnants, their entries and
    // their trim.
    void conditionsOpening(const QString& heading, const QString& kind);
    // The remnant entries of the used sections, numbered on across the sections:
    // "(n)" label " " section.
    void remnantEntries();
    // A trim line of the block: "       縁取り寸法：" value "(mm)".
    static QString trimLine(float value);
    // One line of the cutting-conditions block: advance, a new page when the line would stand
    // below the frame, its label at L + 7 mm and a value (when not null) at L + 35 mm.
    void conditionsRow(const QString& label, const QString& value, int lines);
    // The stock entries of a conditions line in fixed 40 mm steps from L + 35 mm, wrapped to a
    // new line (and page) when an entry would pass the frame's right edge.
    void entryAt(double& x, const QString& entryText, const QString& lineLabel);
    void breakIfPastFrame();
    void notCutList();
    void exclusionSizeLine();
    void exclusionList();
    // Reads the used sections' piece files and checks every index of their layout files (stock
    // entries, code counts, piece types) against them and METDxPRM.OUT; false at the first bad
    // value, and for a METDxPRM.OUT that ends before all it announces (the lists would go over
    // every entry it claims). Done before any page.
    bool readPieceFilesAndCheck();

    // The layout pages' piece table: the font of its rows (from 9 points down in steps of 0.3
    // until 1.1 times the line height fits a row of rowH, not below the smallest size); the
    // ruled frame with the heads (the outer box from top to bottom, the box of the rows from
    // headBottom to rowsBottom, the column rules and the lines between rows in the row font);
    // and one row: the cut list's row number, the type's index on the page and its mark, the
    // cells in which the reports differ, the pieces per pattern and the count the cut list
    // asks for (none for a row number that points nowhere, the list changed after the run).
    float rowFontSize(float rowH);
    void pieceTableFrame(const TableColumns& col, double top, double bottom, double headBottom, double rowsBottom,
                         int rows, float rowH, float rowFont);
    void pieceTableRow(const TableColumns& col, double y, const CutPieceRecord& p, int index,
                       const std::vector<RowCell>& cells, int perPattern);

    // Page protocol and drawing that only the drawing pass does.
    void newPage();
    void advance(const QString& label, int lines = 1);
    void text(double x, double y, const QString& s, int alignment, int32_t colour = 0);
    void turnedText(double x, double y, const QString& s, double angle, int alignment);
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2);
    void letEventsRun();
    bool fail(const QString& title, const QString& text);
    static double mm(double v);

    // What the load step read.
    const LoadedResult& result() const { return m_result; }

    PrintDocument& m_prn;
    const CuttingConditions& m_cond;
    const bool m_drawing;

    QString m_titleInForce;
    double L = 0, T = 0, R = 0, B = 0;        // the page frame
    double yy = 0;                            // the running line of a list page

private:
    PreviewHost& m_host;
    const int16_t m_pages;
    const ReportTexts m_texts;
    LoadedResult m_result;
    int16_t m_j = 0;                          // the page counter

    void resultTables();
    void resultTable(bool remnants);
    void resultTableHeads(bool remnants);
    QStringList pieceListCells(const CutPieceRecord& r, int u, int16_t count, bool exclusion) const;
    void pieceListStart(const PieceListLayout& list);
    void pieceListRow(const PieceListLayout& list, bool& started, const QStringList& cells);
    void layoutPages();
};

// The model folder of the current model, ending with "/".
QString modelFolder();

// A report's entry point: both passes build the report; the counting pass leaves the page
// count in pages, a failure leaves pages unchanged.
template <class Report>
void printReport(PreviewHost& host, int16_t& pages)
{
    Report report(host, pages);
    if (report.run())
        pages = report.pageCount();
}

}  // namespace resultreport
