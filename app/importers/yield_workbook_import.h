#pragma once
// The yield workbook import (歩留解析表取込) without its form: it checks the input, has the
// workbook converted, reads the converted sheets, collects the pieces of every product and
// writes a new project under DataPath with one bar-cutting model per product that got pieces.
//
// A sheet pass reads a converted sheet (Tmp1.csv or Tmp2.csv): up to 10 lines are searched
// for the header row (its key field holds both keywords); in the aluminium passes the line
// after it is skipped; the data rows follow (line 11 on when no header was found) and end at
// the first line with an empty key field. Each line gives, per column-map entry whose length
// and quantity (the field after the length) are both above 0, a piece of the entry's product
// row: mark key field + "：" + second label field + the entry's suffix (cut at 32 bytes), the
// product's section, the length, the quantity rounded half to even. A product row keeps at
// most 6000 pieces; a quantity above 32767 does not fit the record and is not taken, nor one
// of 0.5 or less, which rounds to a count of 0. Fields a line does not have read as empty.
//
// The project is built in a hidden temporary folder of the data path and renamed to NAME.ITA
// once every model is written; each model is written into a temporary folder inside it and
// renamed to NAME.MDL once its three files are written. So neither a project nor a model is
// ever seen half written, also after a kill. Both temporary folders carry the program's marker
// (atomicfile::makeTemporaryFolder) until they have their names; the one a killed import left
// goes, once stale, with the next import or new project.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core_observer.h"
#include "cut_piece_record.h"
#include "yield_product_table.h"
#include "yield_workbook_conversion.h"

namespace yieldimport {

inline constexpr const char* kImportTitle = "VOKT For Windows";
inline constexpr int kMostPiecesPerProduct = 6000;
inline constexpr int kLineFields = 500;
inline constexpr int kHeaderSearchLines = 10;

// One entry of a column map: the field of the length (the quantity is the next field) and
// the product row, before the pass's offset.
struct ColumnEntry {
    int lengthField;
    int productRow;
};

// YieldColumnMap of each mode, in map order (entry i takes suffix i + 1).
const std::vector<ColumnEntry>& aluminiumColumnMap();   // 20 entries
const std::vector<ColumnEntry>& woodColumnMap();        // 34 entries

struct SheetPass {
    QString file;
    int keyField = 0;
    int labelField = 0;
    QString keyword1;
    QString keyword2;
    bool skipLineAfterHeader = false;
    const std::vector<ColumnEntry>* columnMap = nullptr;
    int productOffset = 0;
};

// The passes of the aluminium workbook (first and second sheet) and of the wood workbook.
SheetPass aluminiumFirstPass(const CsvFileNames& csv);
SheetPass aluminiumSecondPass(const CsvFileNames& csv);
SheetPass woodPass(const CsvFileNames& csv);

// The pieces of every product row 1 ... rows (element 0 unused), and what was not taken.
struct PieceStore {
    explicit PieceStore(int rows)
        : pieces(size_t(rows) + 1), beyondLimit(size_t(rows) + 1), countTooLarge(size_t(rows) + 1), countZero(size_t(rows) + 1)
    {
    }
    std::vector<std::vector<CutPieceRecord>> pieces;   // RowNumber 1 ... in the order found
    std::vector<int> beyondLimit;                      // pieces beyond the 6000th
    std::vector<int> countTooLarge;                    // quantities above 32767
    std::vector<int> countZero;                        // quantities of 0.5 or less
};

// One sheet pass into the store. A missing or unreadable file gives no rows.
void ReadYieldSheet(const SheetPass& pass, const YieldModeTable& table, PieceStore& store);

// The three files of the model of a product, byte for byte:
//   TITLEv3.DAT    "1", N, "" (bar cutting, the title, no company)
//   KANRIv3.DAT    VER5, six empty header items, "0", the stock kind アルミ[N] or 集成材[N],
//                  20 stock sizes N[length] (the product's lengths, the rest empty),
//                  "0             0", "固定", "0             0", "0", "0"
//   KIRIxITAv3.DAT the pieces
QByteArray titleFileBytes(const YieldProduct& product);
QByteArray conditionsFileBytes(bool aluminium, const YieldProduct& product);

// Writes the model folder projectFolder/N.MDL (projectFolder ends with "/"). False with the
// reason when it could not be written; nothing of it is left then.
bool WriteYieldModel(const QString& projectFolder, bool aluminium, const YieldProduct& product,
                     const std::vector<CutPieceRecord>& pieces, QString* error = nullptr);

// The work behind 参照 once a workbook was chosen: the work folder is made when missing and
// its Tmp1.csv deleted (Tmp2.csv stays); a path that is not an existing ".xls" file is not
// converted; otherwise the workbook is converted and, for an aluminium workbook, field 3 of
// line 4 of Tmp1.csv is the project name it suggests. Returns the suggestion, "" for none.
QString ConvertChosenWorkbook(const QString& workbookText, WorkbookConversion& conversion, CoreObserver& observer);

enum class Outcome {
    Refused,   // a box said why; the form stays open with its inputs
    Done,      // the project was made; the form closes
};

// The import behind 取込, from setting the progress bar on: the workbook path and project name
// as the form holds them. The boxes, the progress bar (showProgress, drawProgress with the
// value) go through the observer; the conversion's boxes through the conversion's observer.
// The product tables are read from tablePath. A project folder that cannot be made or named
// for a reason other than its name (a data path that has gone, a read-only one) is refused
// with the first line of M4 and the system's reason.
Outcome ImportYieldWorkbookFiles(const QString& workbookText, const QString& projectText, WorkbookConversion& conversion,
                                 CoreObserver& observer, const QString& tablePath = yieldtable::defaultPath());

}  // namespace yieldimport
