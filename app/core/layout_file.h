#pragma once
// The layout file of one cutting section: METSxN<n>.OUT in the model folder, the cutting
// patterns the optimiser found (which pieces, from which stock entry, in which strip plan, on
// how many identical sheets or bars).
//
// Little-endian, packed, records of 12038 bytes; record k starts at byte 12038 × k. Record 0 is
// the header, records 1..L the patterns in the order they were found.
//
//   LayoutRecord                          LayoutHeader (record 0)
//   0   Int16[5][2] StripPlan (stage, pass)   0   Int16 LayoutCount (L)
//   20  Single[2]   Yield (pass)              4   Int16 SheetTotal
//   28  Int16       StockIndex                32  Int16 m, the stock entries of the section
//   30  Int16       RepeatCount               32+4k Int16 sheets used of entry k (k = 1..m)
//   32  Int16[3001][2] Placement (c, pass)    every other byte 0
//   12036 Int16     RemnantPass
//
// Placement(0, p) is the number of codes of pass p, (c, p) for c = 1..that number the
// PlacementCodes in placing order, elements beyond it 0. Pass 0 is the layout on the stock
// entry, pass 1 the leftover pass on the rectangle pass 0 left free (plates only).
//
// The older METHxN<n>.OUT has the same layout with PieceNumberBase 1000; readers fall back to
// it only when METSxN<n>.OUT does not exist. A file whose section was cut short holds a header
// of zeros and reads as holding no pattern; a file of 0 bytes reads the same.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kLayoutRecordSize = 12038;
constexpr int kPlacementSlots = 3001;   // element 0 (the count) and codes 1..3000
// The PieceNumberBase of METSxN<n>.OUT, which the optimisers write, and of the older
// METHxN<n>.OUT.
constexpr int32_t kPieceNumberBase = 10000;
constexpr int kOlderPieceNumberBase = 1000;

struct LayoutRecord {
    std::array<std::array<int16_t, 2>, 5> StripPlan{};            // [stage 0..4][pass]
    std::array<float, 2> Yield{};                                 // percent, per pass
    int16_t StockIndex = 0;                                       // stock entry k (1..m)
    int16_t RepeatCount = 0;                                      // identical sheets or bars
    std::array<std::array<int16_t, 2>, kPlacementSlots> Placement{};   // [c][pass]
    int16_t RemnantPass = 0;                                      // 1 from the remnant pass

    int codeCount(int pass) const { return Placement[0][pass]; }
    void clearPass(int pass);
};

struct LayoutHeader {
    int16_t LayoutCount = 0;
    int16_t SheetTotal = 0;
    std::vector<int16_t> SheetsUsed;   // index 1..m (element 0 unused); size m + 1

    int entryCount() const { return SheetsUsed.empty() ? 0 : int(SheetsUsed.size()) - 1; }
};

// One placement code taken apart. Code 0 ends a stage; ±t (1 ≤ t ≤ base) is a strip piece of
// type t, ±(base + t) a piece of type t stacked in the column above the latest strip piece;
// a negative code is turned by 90 degrees against the strip's natural orientation.
struct PlacementCode {
    bool stageEnd = false;
    bool column = false;
    bool turned = false;
    int type = 0;

    static PlacementCode decode(int16_t code, int32_t pieceNumberBase);
};

// Record bytes (exactly kLayoutRecordSize) and back. decode reads missing bytes as 0.
QByteArray encodeLayoutRecord(const LayoutRecord& record);
LayoutRecord decodeLayoutRecord(const QByteArray& bytes, qsizetype offset = 0);
QByteArray encodeLayoutHeader(const LayoutHeader& header);
LayoutHeader decodeLayoutHeader(const QByteArray& bytes, qsizetype offset = 0);

// The result file names of section n in a model folder (which ends with "/").
QString layoutFilePath(const QString& modelFolder, int section);        // METSxN<n>.OUT
QString olderLayoutFilePath(const QString& modelFolder, int section);   // METHxN<n>.OUT
QString resultPieceFilePath(const QString& modelFolder, int section);   // METDxN<n>.OUT

struct LayoutFile {
    LayoutHeader header;
    std::vector<LayoutRecord> records;   // records 1..L as records[0..L-1]
    int32_t PieceNumberBase = kPieceNumberBase;   // kOlderPieceNumberBase from METHxN<n>.OUT

    // Reads section n of a model folder: METSxN<n>.OUT, or METHxN<n>.OUT when that one is
    // missing. False when neither exists (the section has no layout). A header count beyond
    // the records present is cut to the records present; a negative count reads as 0.
    bool read(const QString& modelFolder, int section);

    // Takes a file apart from its bytes.
    void parse(const QByteArray& bytes, int32_t pieceNumberBase);
};

// Collects a section's layout file while the section is laid out: a zero header first, the
// patterns as they are found, the real header when the section is finished. The bytes are
// written through a temporary file and a rename.
class LayoutFileWriter {
public:
    LayoutFileWriter() { clear(); }
    void clear();                            // a zero header and no pattern
    void append(const LayoutRecord& record);
    void setHeader(const LayoutHeader& header);
    int recordCount() const { return int(m_bytes.size() / kLayoutRecordSize) - 1; }
    const QByteArray& bytes() const { return m_bytes; }
    bool write(const QString& path, QString* error = nullptr) const;

private:
    QByteArray m_bytes;
};

// One decoded piece of a pass, in the units of the sizes handed to decodeLayoutPass, with the
// rectangle's origin corner at (0, 0). sizeX/sizeY are the piece's extent along the stock's
// X and Y sides.
struct PlacedPiece {
    int type = 0;
    bool column = false;
    double x = 0, y = 0, sizeX = 0, sizeY = 0;
};

// Turns pass p of a pattern back into placed pieces: the codes are split into stages at the
// 0 codes, each stage lays its strip along the stock's X side at the free rectangle's low Y
// edge (direction sign +1) or along its Y side at the low X edge (−1); column pieces stand on
// their strip piece. typeX/typeY give each type's sides (index = type). (rectX, rectY) is the
// rectangle of the pass; leftX/leftY, when given, receive the free rectangle after stage 5.
std::vector<PlacedPiece> decodeLayoutPass(const LayoutRecord& record, int pass,
                                          int32_t pieceNumberBase,
                                          const std::vector<double>& typeX,
                                          const std::vector<double>& typeY, double rectX,
                                          double rectY, double* leftX = nullptr,
                                          double* leftY = nullptr);
