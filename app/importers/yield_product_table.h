#pragma once
// The product tables of the yield workbook import: for each mode of the workbook the product
// rows (name, stock lengths, section) and the member suffixes, one per column pair of the
// workbook. They are the edition's data, kept in TABLE/OptionTable1/YIELDPRD.TXT beside the
// program; a customer's edition replaces that file.
//
// YIELDPRD.TXT (CP932, CR LF; blank lines and lines starting with ";" are skipped):
//   [ALUMINIUM]            28 lines  name,stock length
//                                    lines 1-14 the first colour series, 15-28 the same
//                                    products of the second series in the same order
//   [ALUMINIUM SUFFIXES]   20 lines  "：" and the member name, in the order of the columns
//   [WOOD]                  7 lines  name,section a*b,length 1,length 2,... (2 to 20 lengths)
//   [WOOD SUFFIXES]        34 lines  as for aluminium
// Fields are separated by commas, half-width blanks around them dropped. The aluminium
// section is always "*".
//
// The file is checked whole when it is read: exact counts, names unique in their mode without
// regard to letter case and usable as model folder names (and without "[" or "]", which would
// break the stock texts), lengths positive numbers, wood sections two whole numbers joined by
// "*", suffixes starting with "：". The first problem found is reported.

#include <QByteArray>
#include <QString>
#include <vector>

namespace yieldtable {

inline constexpr const char* FileName = "YIELDPRD.TXT";
inline constexpr int kAluminiumRows = 28;
inline constexpr int kAluminiumSuffixes = 20;
inline constexpr int kWoodRows = 7;
inline constexpr int kWoodSuffixes = 34;
inline constexpr int kFewestWoodLengths = 2;
inline constexpr int kMostWoodLengths = 20;

// program folder + "TABLE/OptionTable1/YIELDPRD.TXT"
QString defaultPath();

}  // namespace yieldtable

// One product row.
struct YieldProduct {
    QString ProductName;    // model title, model folder name, material name
    QString StockLengths;   // aluminium: one length; wood: the lengths joined by ","
    QString SectionText;    // section-size text of every piece: "*" or "a*b"
};

// The rows and suffixes of one mode; both indexed from 1 (element 0 unused).
struct YieldModeTable {
    std::vector<YieldProduct> YieldProductTable;
    std::vector<QString> MemberSuffixList;

    int rowCount() const { return int(YieldProductTable.size()) - 1; }
};

struct YieldTables {
    YieldModeTable aluminium;
    YieldModeTable wood;
};

namespace yieldtable {

// Reads and checks the tables; false with the first problem (one line of text) otherwise.
bool parse(const QByteArray& bytes, YieldTables& tables, QString* problem);
bool read(const QString& path, YieldTables& tables, QString* problem);

}  // namespace yieldtable
