#pragma once
// The converted sheets of a yield workbook as the import reads them: CP932 CSV files whose
// rows end with CR LF, split into fields by SplitCsvLine.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Splits one CSV line into fields 1 ... count of the caller's array:
//  - the line is read with one comma appended; a double quote flips the in-quotes switch and
//    is dropped; a comma outside quotes ends the field; a comma inside quotes is dropped (it
//    neither ends the field nor becomes part of it); any other character is kept;
//  - so "" gives one empty field, ",,," four, `a,"1,234",b` a | 1234 | b, `x""y` xy, and a
//    line that ends inside an open quote loses its last field.
// count is the number of fields of the line. Element 0 and the elements above count are left
// as they are, and the array is never resized: fields beyond its last element are dropped.
void SplitCsvLine(const QString& line, std::vector<QString>& fields, int32_t& count);

namespace yieldcsv {

// The lines of a converted sheet, decoded from CP932. Lines end with CR LF or a lone CR; an LF
// alone belongs to its line (a line break inside a quoted cell). A last line without an end
// counts; a final line end makes no extra empty line. False when the file cannot be read.
bool readLines(const QString& path, QStringList& lines);

// The text without half-width blanks at both ends (other blanks stay).
QString trimBlanks(const QString& text);

}  // namespace yieldcsv
