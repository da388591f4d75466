/*
 * Prints and previews the input lists of plates, bars and frames as ruled tables. Rows come either
 * from the grid of an input form or from the stored cut list, are brought to the same cell order,
 * and are drawn by ruledlist::draw with the layout of their kind. The print functions draw into a
 * document whose start and end they leave to the caller; the preview functions open and close it
 * themselves and read from the grid.
 */
#include "cut_list_printouts.h"

#include "cut_list_file.h"
#include "drawing_primitives.h"
#include "number_text.h"
#include "preview_build.h"
#include "print_document.h"
#include "trim_text.h"

namespace cutlistprintouts {

using ruledlist::HeaderRow;
using ruledlist::Place;

// Built on the first call and shared afterwards. The rows made by gridRows and fileRows have six
// cells for these seven columns: they carry none for the leading number column, so a change to the
// columns after it must be matched in both functions.
const ruledlist::Layout& plateLayout()
{
    static const ruledlist::Layout layout = [] {
        ruledlist::Layout l;
        l.title = printoutTitle(13, 0);
        l.columns = {{10, Place::Centre}, {55, Place::Left}, {20, Place::Centre}, {20, Place::Centre},
                     {25, Place::Right},  {25, Place::Right}, {18, Place::Right}};
        l.headerRows = 2;
        l.fullLines = {1, 3, 6};
        l.lowerLines = {2, 4, 5};
        l.ruleFrom = 1;
        l.ruleTo = 6;
        l.headers = {
            {QStringLiteral("番号"), 0, 0, HeaderRow::Both},
            {QStringLiteral("必要枚数"), 6, 6, HeaderRow::Both},
            {QStringLiteral("切り板"), 1, 2, HeaderRow::Upper},
            {QStringLiteral("切り板寸法"), 3, 5, HeaderRow::Upper},
            {QStringLiteral("切り板マーク"), 1, 1, HeaderRow::Lower},
            {QStringLiteral("板厚(mm)"), 2, 2, HeaderRow::Lower},
            {QStringLiteral("形"), 3, 3, HeaderRow::Lower},
            {QStringLiteral("Ｘ(a)寸法 (mm)"), 4, 4, HeaderRow::Lower},
            {QStringLiteral("Ｙ(b)寸法 (mm)"), 5, 5, HeaderRow::Lower},
        };
        return l;
    }();
    return layout;
}

const ruledlist::Layout& barLayout()
{
    // No heading spans several columns here, so the one-row helper is enough: five headings for
    // five columns, in the same order.
    static const ruledlist::Layout layout = ruledlist::oneRowLayout(
        printoutTitle(14, 1),
        {{10, Place::Centre}, {55, Place::Left}, {20, Place::Centre}, {30, Place::Right}, {18, Place::Right}},
        {QStringLiteral("番号"), QStringLiteral("棒取りマーク"), QStringLiteral("断面サイズ"),
         QStringLiteral("棒長(mm)"), QStringLiteral("必要本数")});
    return layout;
}

const ruledlist::Layout& frameLayout()
{
    static const ruledlist::Layout layout = [] {
        ruledlist::Layout l;
        l.title = printoutTitle(15, 1);
        // Same scheme as the plate list without the shape column, which moves the count to column
        // 5. The section size is set left here, not centred.
        l.columns = {{10, Place::Centre}, {55, Place::Left}, {20, Place::Left},
                     {25, Place::Right},  {25, Place::Right}, {18, Place::Right}};
        l.headerRows = 2;
        l.fullLines = {1, 3, 5};
        l.lowerLines = {2, 4};
        l.ruleFrom = 1;
        l.ruleTo = 5;
        l.headers = {
            {QStringLiteral("番号"), 0, 0, HeaderRow::Both},
            {QStringLiteral("必要枠数"), 5, 5, HeaderRow::Both},
            {QStringLiteral("切り棒"), 1, 2, HeaderRow::Upper},
            {QStringLiteral("枠寸法"), 3, 4, HeaderRow::Upper},
            {QStringLiteral("切り棒マーク"), 1, 1, HeaderRow::Lower},
            {QStringLiteral("断面サイズ"), 2, 2, HeaderRow::Lower},
            {QStringLiteral("横(W) (mm)"), 3, 3, HeaderRow::Lower},
            {QStringLiteral("縦(H) (mm)"), 4, 4, HeaderRow::Lower},
        };
        return l;
    }();
    return layout;
}

namespace {

QString formOf(ListKind kind)
{
    // The names are the keys by which the host finds the grid of each input form, so they have to
    // match what the host expects.
    switch (kind) {
    case ListKind::Plate: return QStringLiteral("frmInp3");
    case ListKind::Bar: return QStringLiteral("frmInp4");
    case ListKind::Frame: return QStringLiteral("frmInp5");
    }
    return QString();
}

const ruledlist::Layout& layoutOf(ListKind kind)
{
    switch (kind) {
    case ListKind::Plate: return plateLayout();
    case ListKind::Bar: return barLayout();
    // Leaves the switch for the final return, which also gives the function a value on every path.
    case ListKind::Frame: break;
    }
    return frameLayout();
}

}  // namespace

std::vector<QStringList> gridRows(PreviewHost& host, ListKind kind)
{
    // The host may have no grid source set; a default grid then stands in, and the call is not
    // attempted.
    const SourceGrid grid = host.sourceGrid ? host.sourceGrid(formOf(kind)) : SourceGrid();
    const int count = grid.Rows();
    std::vector<QStringList> rows;
    // Row 0 is not read and the last row is count - 1: with a count of 4, rows 1 to 3 are looked
    // at.
    for (int i = 1; i <= count - 1; ++i) {
        const QString mark = grid.TextMatrix(i, 1);
        // The first row without a mark ends the list, so filled rows below a gap are not printed.
        // The mark is tested untrimmed.
        if (mark.isEmpty())
            break;
        // The size columns the list centres are trimmed; every other cell prints as shown.
        switch (kind) {
        case ListKind::Plate:
            rows.push_back({mark, NoSpc(grid.TextMatrix(i, 2)), NoSpc(grid.TextMatrix(i, 3)), grid.TextMatrix(i, 4),
                            grid.TextMatrix(i, 5), grid.TextMatrix(i, 6)});
            break;
        case ListKind::Bar:
            rows.push_back({mark, NoSpc(grid.TextMatrix(i, 2)), grid.TextMatrix(i, 3), grid.TextMatrix(i, 4)});
            break;
        case ListKind::Frame:
            rows.push_back({mark, grid.TextMatrix(i, 2), grid.TextMatrix(i, 3), grid.TextMatrix(i, 4),
                            grid.TextMatrix(i, 5)});
            break;
        }
    }
    return rows;
}

std::vector<QStringList> fileRows(ListKind kind)
{
    int16_t count = 0;
    std::vector<CutPieceRecord> records;
    // Frames are read with an extra name argument, the other two kinds with the function's
    // default.
    if (kind == ListKind::Frame)
        ReadWriteCutList(0, count, records, QStringLiteral("WAKU"));
    else
        ReadWriteCutList(0, count, records);
    std::vector<QStringList> rows;
    // Records count from 1, and both limits apply: a count of 5 with a vector of 4 elements yields
    // records 1 to 3.
    for (int i = 1; i <= count && i < int(records.size()); ++i) {
        const CutPieceRecord& r = records[size_t(i)];
        // Unlike in the grid, an empty mark does not end the list here; the record still gives a
        // row.
        const QString mark = NoSpc(r.mark());
        switch (kind) {
        case ListKind::Plate:
            rows.push_back({mark, NoSpc(r.sectionSizeText()), numtext::strInt(r.Shape), numtext::strSingle(r.X),
                            numtext::strSingle(r.Y), numtext::strInt(r.Count)});
            break;
        case ListKind::Bar:
            // A bar has no shape or Y cell, so its row is two cells shorter than a plate's.
            rows.push_back({mark, NoSpc(r.sectionSizeText()), numtext::strSingle(r.X), numtext::strInt(r.Count)});
            break;
        case ListKind::Frame:
            // The frame list prints the section size as stored, padding included.
            rows.push_back({mark, r.sectionSizeText(), numtext::strSingle(r.X), numtext::strSingle(r.Y),
                            numtext::strInt(r.Count)});
            break;
        }
    }
    return rows;
}

namespace {

// Shared by printing and preview. The page number belongs to the caller and is moved on here, so
// several lists printed one after another can be numbered through.
void printList(PreviewHost& host, int16_t& page, bool fromFile, ListKind kind)
{
    PrintDocument& prn = host.Printer1;
    const std::vector<QStringList> rows = fromFile ? fileRows(kind) : gridRows(host, kind);
    ruledlist::draw(prn, layoutOf(kind), rows, [&prn, &page](bool newPage) {
        // The number has to go up before it is printed, or a new page would repeat the previous
        // page's number. Starting from 1, a call without a new page prints 1 and the next one with
        // a new page prints 2.
        if (newPage)
            ++page;
        PrintPageNumber(prn, page);
    });
}

void previewList(PreviewHost& host, ListKind kind)
{
    PrintDocument& prn = host.Printer1;
    // The document must be open before the list is drawn and closed after it; printList does
    // neither.
    prn.StartDoc();
    int16_t page = 1;
    printList(host, page, false, kind);
    prn.EndDoc();
}

}  // namespace

}  // namespace cutlistprintouts

using cutlistprintouts::ListKind;

// Expects a started document. On return, page holds the number last printed, ready to be passed on
// to the next list.
void PrintPlateInput(PreviewHost& host, int16_t& page, bool fromFile)
{
    cutlistprintouts::printList(host, page, fromFile, ListKind::Plate);
}

void PrintBarInput(PreviewHost& host, int16_t& page, bool fromFile)
{
    cutlistprintouts::printList(host, page, fromFile, ListKind::Bar);
}

void PrintFrameInput(PreviewHost& host, int16_t& page, bool fromFile)
{
    cutlistprintouts::printList(host, page, fromFile, ListKind::Frame);
}

// Shows what the input form's grid holds at the moment, not the stored list, and numbers its pages
// from 1.
void PreviewPlateInput(PreviewHost& host)
{
    cutlistprintouts::previewList(host, ListKind::Plate);
}

void PreviewBarInput(PreviewHost& host)
{
    cutlistprintouts::previewList(host, ListKind::Bar);
}

void PreviewFrameInput(PreviewHost& host)
{
    cutlistprintouts::previewList(host, ListKind::Frame);
}
