/*
 * Prints the grid of a form as a ruled table on the preview's print component. The four Print
 * functions each pass one constant description, a layout with a form name, to printTable, which
 * sets the caption, opens the document, reads the grid through the host's callback, lets ruledlist
 * draw the pages and closes the document. A description is built on its first use and kept for the
 * life of the program, so its title is looked up once. Layout column 0 has no cell from the grid:
 * the cells of a row start with grid column 1.
 */
#include "table_printouts.h"

#include "drawing_primitives.h"
#include "preview_build.h"
#include "print_document.h"

namespace tableprintouts {

using ruledlist::Column;
using ruledlist::HeaderRow;
using ruledlist::Place;

namespace {

// The two tables of remnants share their columns; only the count's header differs.
TablePrintout remnantTable(const QString& title, const QString& countHeader, const QString& formName)
{
    // Seven columns stand against seven headers, so a column added to one list needs its partner
    // in the other. printTable also takes the number of cells it reads from this column list.
    return {ruledlist::oneRowLayout(title,
                                    {{10, Place::Centre}, {30, Place::Left}, {40, Place::Left}, {30, Place::Centre},
                                     {20, Place::Right}, {20, Place::Right}, {25, Place::Right}},
                                    {QStringLiteral("番号"), QStringLiteral("登録コード"), QStringLiteral("材質名"),
                                     QStringLiteral("断面サイズ"), QStringLiteral("Ｘ寸法(mm)"),
                                     QStringLiteral("Ｙ寸法(mm)"), countHeader}),
            formName};
}

}  // namespace

const TablePrintout& stockTypeTable()
{
    // The lambda fills the layout field by field and runs on the first call only; later calls
    // return the same object, so the reference stays valid.
    static const TablePrintout printout = [] {
        ruledlist::Layout l;
        l.title = printoutTitle(10, 0);
        l.columns = {{10, Place::Centre}, {40, Place::Left}, {30, Place::Left}, {20, Place::Centre},
                     {18, Place::Right},  {18, Place::Right}, {18, Place::Right}};
        l.headerRows = 2;
        l.fullLines = {1, 3, 6};
        l.lowerLines = {2, 4, 5};
        // Columns 1 to 6 have an upper and a lower header; column 0 has one header across both
        // rows and stays outside the range.
        l.ruleFrom = 1;
        l.ruleTo = 6;
        // The two numbers are the first and last column a header covers: 断面 with 3, 5 stands over
        // タイプ, ａ(mm) and ｂ(mm). Changing the columns means changing these, the line lists and the
        // rule range together.
        l.headers = {
            {QStringLiteral("番号"), 0, 0, HeaderRow::Both},
            {QStringLiteral("材質"), 1, 2, HeaderRow::Upper},
            {QStringLiteral("断面"), 3, 5, HeaderRow::Upper},
            {QStringLiteral("単位重量"), 6, 6, HeaderRow::Upper},
            {QStringLiteral("材質名"), 1, 1, HeaderRow::Lower},
            {QStringLiteral("材料"), 2, 2, HeaderRow::Lower},
            {QStringLiteral("タイプ"), 3, 3, HeaderRow::Lower},
            {QStringLiteral("ａ(mm)"), 4, 4, HeaderRow::Lower},
            {QStringLiteral("ｂ(mm)"), 5, 5, HeaderRow::Lower},
            {QStringLiteral("(kg/m3)"), 6, 6, HeaderRow::Lower},
        };
        return TablePrintout{l, QStringLiteral("frmInpDef1")};
    }();
    return printout;
}

const TablePrintout& plateSizeTable()
{
    static const TablePrintout printout{
        ruledlist::oneRowLayout(printoutTitle(11, 0),
                                {{10, Place::Centre}, {40, Place::Left}, {30, Place::Right}, {30, Place::Right}},
                                {QStringLiteral("番号"), QStringLiteral("材料名"), QStringLiteral("Ｘ寸法(mm)"),
                                 QStringLiteral("Ｙ寸法(mm)")}),
        QStringLiteral("frmInpDef2")};
    return printout;
}

const TablePrintout& remnantRegistry()
{
    static const TablePrintout printout =
        remnantTable(printoutTitle(12, 0), QStringLiteral("枚数(本数)"), QStringLiteral("frmInpDef3"));
    return printout;
}

const TablePrintout& remnantStockList()
{
    static const TablePrintout printout =
        remnantTable(printoutTitle(30, 0), QStringLiteral("残り枚数(本数)"), QStringLiteral("frmZanRes"));
    return printout;
}

QString pageLabelText(int page)
{
    // Three blanks go in front and the last three characters are kept: page 12 gives "   12" and
    // then " 12". From page 1000 on only the last three digits remain.
    return QStringLiteral("Page:") + (QStringLiteral("   ") + QString::number(page)).right(3);
}

void printTable(PreviewHost& host, const TablePrintout& printout)
{
    if (host.setCaption)
        host.setCaption(printout.layout.title);
    PrintDocument& prn = host.Printer1;
    prn.StartDoc();

    // The rows as the grid holds them, up to the first row without a text in column 1; the row
    // count is taken once, before the rows are read.
    const SourceGrid grid = host.sourceGrid ? host.sourceGrid(printout.formName) : SourceGrid();
    const int gridRows = grid.Rows();
    const int columns = int(printout.layout.columns.size());
    std::vector<QStringList> rows;
    // Row 0 is not read. A grid of 5 rows gives rows 1 to 4 at most, and one of 0 or 1 rows gives
    // an empty table.
    for (int i = 1; i <= gridRows - 1; ++i) {
        if (grid.TextMatrix(i, 1).isEmpty())
            break;
        // A layout of seven columns yields six cells, cells[0] holding grid column 1.
        QStringList cells;
        for (int k = 1; k < columns; ++k)
            cells << grid.TextMatrix(i, k);
        rows.push_back(std::move(cells));
    }

    // The label ends one label width left of the right margin, its bottom on the top margin.
    ruledlist::draw(prn, printout.layout, rows, [&prn](bool) {
        const PageMarginValues& m = pageMargins();
        // The page count is read when the label is drawn, so it has to come from the printer at
        // that moment and not from before the drawing.
        const QString s = pageLabelText(prn.PageCount());
        PrnText(prn, prn.PageWidth() - m.PageMarginRight - prn.TextWidth(s), m.PageMarginTop, s, 0, 8, 0);
    });
    prn.EndDoc();
}

}  // namespace tableprintouts

void PrintStockTypeTable(PreviewHost& host)
{
    tableprintouts::printTable(host, tableprintouts::stockTypeTable());
}

void PrintPlateSizeTable(PreviewHost& host)
{
    tableprintouts::printTable(host, tableprintouts::plateSizeTable());
}

void PrintRemnantRegistry(PreviewHost& host)
{
    tableprintouts::printTable(host, tableprintouts::remnantRegistry());
}

void PrintRemnantStockList(PreviewHost& host)
{
    tableprintouts::printTable(host, tableprintouts::remnantStockList());
}
