#pragma once
// The cut-list printouts: a model's plate, bar or window-frame list as a ruled list, its rows
// from the grid of the open editor (what the user sees, saved or not) or from the cut-list file
// of WorkFolder.
//
// PrintPlateInput, PrintBarInput and PrintFrameInput draw one list into a started document
// whose current page is empty: the title on that page, the header on every page, "Page:" and
// the page number at the top (PrintPageNumber), a new page whenever a row would pass the
// bottom margin. `page` holds the number of the page in hand and on return that of the list's
// last page. fromFile false reads the editor's grid (frmInp3, frmInp4, frmInp5) up to the first
// row whose mark cell is exactly ""; true reads KIRIxITAv3.DAT (the frame list KIRIxWAKv3.DAT),
// whose reader has dropped the records without a mark, numbers as their text with the leading
// blank ("1250" reads " 1250").
//
// PreviewPlateInput, PreviewBarInput and PreviewFrameInput make one whole document of a list
// from its editor's grid, pages numbered from 1 (print kinds 13, 14, 15).

#include <QStringList>
#include <cstdint>
#include <vector>

#include "ruled_list.h"

struct PreviewHost;

void PrintPlateInput(PreviewHost& host, int16_t& page, bool fromFile = false);
void PrintBarInput(PreviewHost& host, int16_t& page, bool fromFile = false);
void PrintFrameInput(PreviewHost& host, int16_t& page, bool fromFile = false);

void PreviewPlateInput(PreviewHost& host);
void PreviewBarInput(PreviewHost& host);
void PreviewFrameInput(PreviewHost& host);

namespace cutlistprintouts {

const ruledlist::Layout& plateLayout();
const ruledlist::Layout& barLayout();
const ruledlist::Layout& frameLayout();

enum class ListKind { Plate, Bar, Frame };

// The cell texts of the rows (columns 1 and on) as the list prints them, from the editor's
// grid or from the file.
std::vector<QStringList> gridRows(PreviewHost& host, ListKind kind);
std::vector<QStringList> fileRows(ListKind kind);

}  // namespace cutlistprintouts
