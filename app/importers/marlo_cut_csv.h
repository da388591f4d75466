#pragma once
// PlateCutCsv: a customer's cut-data file NAME.CSV in the model folder NAME.MDL (CP932 text,
// lines ended by CR LF, LF or CR), read only.
//
// The file is a stream of items in the runtime's input conventions, whatever its line
// structure:
//  - blanks, tabs and line ends before an item are skipped (so empty lines give no item);
//  - an item that starts with a double quote runs to the next double quote, a comma inside
//    belonging to it; what follows the closing quote up to the next comma or line end is
//    dropped;
//  - any other item ends at a comma or a line end, without its trailing blanks and tabs;
//  - the comma that ends an item is used up, so "a,,b" holds an empty item between a and b.
//
// Every five consecutive items make one record (a record may run across a line end):
//   1 mark (text)   2 plate thickness   3 X   4 Y (mm, single)   5 count (32-bit)
// A number item reads as the runtime's Val reads its text (numtext::readNumber); a text that
// is not a number reads as 0, and so does a number the field cannot hold (a single beyond
// 3.4E+38, a count beyond the 32-bit range; the count is rounded half to even).
// A record is taken when X > 0, Y > 0 and count > 0, so a header line of five titles drops by
// itself; the thickness is not tested. Items left over at the end, fewer than five, make no
// record: they are counted instead.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace marlocsv {

struct Record {
    QString mark;          // as read, untrimmed
    float thickness = 0;
    float x = 0;
    float y = 0;
    int32_t count = 0;
    bool operator==(const Record&) const = default;
};

// The items of a text in the order they stand.
std::vector<QString> items(const QString& text);

struct Contents {
    std::vector<Record> taken;   // the records taken, in file order
    int records = 0;             // complete records read, taken or not
    int leftoverItems = 0;       // items after the last complete record (0 to 4)
};

// Reads the CP932 bytes of a file.
Contents read(const QByteArray& bytes);

}  // namespace marlocsv
