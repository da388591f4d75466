#pragma once
// The table printouts: the contents of the grid of the form beneath the preview as a ruled
// table, one document each. They share one routine and differ in data only:
//   PrintStockTypeTable    10  "定板種別定義"      frmInpDef1  (a two-row header)
//   PrintPlateSizeTable    11  "定板サイズ定義"    frmInpDef2
//   PrintRemnantRegistry   12  "残材登録データ"    frmInpDef3
//   PrintRemnantStockList  30  "残材の残り一覧表"  frmZanRes
// The grid's rows 1 .. Rows − 1 are printed as the grid holds their texts (columns 1 and on;
// column 0, the screen's row numbers, is not read) up to the first row whose column 1 is "".
// Every page carries the page label "Page:" with the page number right-aligned in three
// places, its bottom on the top margin; the title stands on the first page only. The title
// also becomes the preview's caption.

#include <QString>

#include "ruled_list.h"

struct PreviewHost;

void PrintStockTypeTable(PreviewHost& host);
void PrintPlateSizeTable(PreviewHost& host);
void PrintRemnantRegistry(PreviewHost& host);
void PrintRemnantStockList(PreviewHost& host);

namespace tableprintouts {

// What one table printout prints: its layout and the form whose grid it reads.
struct TablePrintout {
    ruledlist::Layout layout;
    QString formName;
};
const TablePrintout& stockTypeTable();
const TablePrintout& plateSizeTable();
const TablePrintout& remnantRegistry();
const TablePrintout& remnantStockList();

// The page label of a table page: "Page:" and the page number in three places ("Page:  1").
QString pageLabelText(int page);

// Builds the whole document of the printout on the host's print component.
void printTable(PreviewHost& host, const TablePrintout& printout);

}  // namespace tableprintouts
