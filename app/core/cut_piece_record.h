#pragma once
// CutPieceRecord: one piece of a cut list, an 80-byte record shared by the cut-list files
// (KIRIxITAv3.DAT, KIRIxWAKv3.DAT) and the sorted piece files (METDxN<n>.OUT).
//
//   offset size field            encoding
//    0     32   Mark             CP932, blank-padded
//   32     32   SectionSizeText  CP932, blank-padded
//   64      2   Shape            int16 LE   (plates 1 rectangle, 2 circle; bars and frames 0)
//   66      4   X                float LE   (mm; unaligned on purpose: the record is packed)
//   70      4   Y                float LE
//   74      2   Count            int16 LE
//   76      2   FitClass         int16 LE   (0 cut, 1 within exclusion, 2 too large, 3 no size)
//   78      2   RowNumber        int16 LE   (1-based row of the record in its cut list)
//
// The two text fields are held as their 32 raw bytes so that what a file holds is written
// back unchanged. A field that was never assigned is 32 zero bytes; zero bytes read as blanks.

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

struct CutPieceRecord {
    static constexpr int Size = 80;
    static constexpr int TextWidth = 32;
    using TextField = std::array<char, TextWidth>;

    TextField Mark{};
    TextField SectionSizeText{};
    int16_t Shape = 0;
    float X = 0;
    float Y = 0;
    int16_t Count = 0;
    int16_t FitClass = 0;
    int16_t RowNumber = 0;

    // Stores the text encoded in CP932, padded with blanks or cut to 32 bytes (a cut never
    // splits a double-byte character; the field then ends with one blank). False when some
    // character has no CP932 form (it is stored as "?").
    bool setMark(const QString& text);
    bool setSectionSizeText(const QString& text);

    // The field decoded, padding included (32 characters for single-byte text); NUL reads as
    // a blank. Callers trim with NoSpc where they need the bare text.
    QString mark() const;
    QString sectionSizeText() const;

    // The 80 bytes of the record.
    void toBytes(char* out) const;
    // A record from up to 80 bytes; bytes missing at the end read as zero.
    static CutPieceRecord fromBytes(std::string_view bytes);

    bool operator==(const CutPieceRecord&) const = default;
};

// The text of a 32-byte field (NUL as blank).
QString decodeTextField(const CutPieceRecord::TextField& field);
// Encode-pad-cut of a text into a 32-byte field; false when a character has no CP932 form.
bool encodeTextField(const QString& text, CutPieceRecord::TextField& field);
