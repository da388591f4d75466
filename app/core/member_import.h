#pragma once
// ImportMemberCsv: a CSV member list read into the cut list of the model in WorkFolder.
//
// MemberListCsv (read only, CP932, one record a line, fields split by NextToken: "," with
// trimming and quote grouping): there is no fixed header. A field of any line that contains
// one of the titles 部品番号, 総数, 材質, 板厚, 幅, 長さ, 材料名 makes its position that
// column's position from this line on (a later such field overrides an earlier one). A line
// is a data line when the six columns up to 長さ are located, the line reaches all of them and
// the 材料名 position (0 until located), and its 部品番号 reads as a nonzero number; so a
// title line is never data. A line ending in "," ends with an empty field, and a value is read
// from inside the double quotes a field is written in, so that lists saved by spreadsheets
// (empty last cells, quoted fields) are read whole.
//
// CsvErrorLog (ERRLOG.txt in WorkFolder, CP932, CR LF): the header line
// "部品番号,総数,材質,板厚,幅,長さ", then one line per rejected row with those six fields as
// split (trimmed, quotes kept) joined by ",". Written anew by every import that gets past the
// path check and deleted when no row is rejected.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CommaTable;
class CoreObserver;

namespace membercsv {
inline constexpr const char* ErrorLogName = "ERRLOG.txt";
inline constexpr const char* ErrorLogHeader = "部品番号,総数,材質,板厚,幅,長さ";
inline constexpr const char* ProgressText = "ＣＳＶファイル読み込み中．．．";
inline constexpr const char* BadPathText = "ﾌｧｲﾙ名またはドライブ名が不正です。";
inline constexpr const char* FileErrorText = "ファイルの読み書きに失敗しました。切り板データは変更されていません。";
inline constexpr const char* ProgramTitle = "ＶＯＫＴ For Windows";
// A size matches a CSV value when their difference is below this.
inline constexpr double Tolerance = 0.001;

// The import type (0 none, 1 plate, 2 bar, 3 pipe, 4 flat strip, 5 shaped section) and the size
// list of a stock kind (Grade + "[" + MaterialName + "]"), from the stock-type rows whose
// grade and material name both SameKey-match the stock kind's, or, when no row matches both,
// from the rows of the grade alone. Each matching row in table order adds its size text
// (plate A, bar B, pipe and strip A*B, section "*", NoSpc-trimmed parts) unless the same text
// is listed, and sets the type; a row of an unknown type repeats the previous row's type and
// text (0 and "" before any). Sizes are indexed from 0.
struct ImportSizes {
    int16_t type = 0;
    std::vector<QString> sizes;
};
ImportSizes importSizesFor(const QString& stockKind, const CommaTable& stockTypes);

// The fields of a member-list line, split by NextToken ("," with trimming and quote grouping).
// A line ending in "," ends with an empty field, as spreadsheets write a row whose last cells
// are empty; an empty line has no fields.
QStringList splitFields(const QString& line);

// The value a field stands for: a field written in double quotes ("101", "SS400"), as
// spreadsheets may write any field, is read without them.
QString valueOf(const QString& field);
}  // namespace membercsv

// Reads the member list at csvPath (trimmed with NoSpc; it must name a readable regular file,
// taken literally, else the message BadPathText titled ProgramTitle with the critical icon is
// shown and nothing is read or written) into KIRIxITAv3.DAT of WorkFolder:
// - rows whose 材質 does not SameKey-match the stock kind's grade are dropped, and so are all
//   rows when the stock kind has no stock type (type 0);
// - the size is looked up by the import type: plate 板厚 against the sizes, bar 幅, pipe and
//   strip 板厚 and 幅 against the two parts of A*B (each in single precision), all within
//   Tolerance; a section takes "*" without a search;
// - a found row gives one piece: Mark = 部品番号, SectionSizeText = the size text, Shape 1,
//   plate X = 幅 and Y = 長さ, other kinds X = 長さ and Y = 0, Count = 総数 rounded half to even,
//   FitClass 0, RowNumber = its place;
// - a row whose size is not found, whose count lies outside the 16-bit range, or that no
//   longer fits a full cut list (32767 pieces) goes to ERRLOG.txt.
// The cut list is rewritten with the pieces found (possibly none). With showProgress the
// observer's progress panel is shown, drawn with ProgressText per data line and hidden again;
// events are let run once per line either way.
//
// A file that cannot be read or written after the path check is reported (FileErrorText and
// the reason, titled ProgramTitle, critical) and the old cut list stays. Returns true when the
// cut list was rewritten.
bool ImportMemberCsv(CoreObserver& observer, const QString& stockKind, const CommaTable& stockTypes,
                     const QString& csvPath, bool showProgress = true);
