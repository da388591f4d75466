/*
 * Converts a cut piece to and from its packed 80-byte form, and its texts to and from fixed CP932
 * fields. toBytes() and fromBytes() use the same offsets and must change together. Numbers go byte
 * by byte, so neither the machine's byte order nor the alignment of the struct matters; texts are
 * copied raw and decoded only on request.
 */
#include "cut_piece_record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "cp932.h"

namespace {

void putInt16(char* out, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    out[0] = char(u & 0xFF);
    out[1] = char(u >> 8);
}

void putFloat(char* out, float v)
{
    // 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
    const auto u = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out[i] = char((u >> (8 * i)) & 0xFF);
}

int16_t getInt16(const unsigned char* in)
{
    return static_cast<int16_t>(uint16_t(in[0] | (in[1] << 8)));
}

float getFloat(const unsigned char* in)
{
    // Widened before the shift: a top byte of 0x80 or more, as in a negative number, would not fit
    // a signed int.
    const uint32_t u = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
    return std::bit_cast<float>(u);
}

}  // namespace

QString decodeTextField(const CutPieceRecord::TextField& field)
{
    std::string bytes(field.data(), field.size());
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    return cp932::decode(bytes);
}

bool encodeTextField(const QString& text, CutPieceRecord::TextField& field)
{
    const cp932::Encoded e = cp932::encodeField(text, CutPieceRecord::TextWidth);
    // The field is overwritten even when the result is false; e.bytes must hold at least 32 bytes
    // here.
    std::memcpy(field.data(), e.bytes.data(), field.size());
    return e.ok();
}

bool CutPieceRecord::setMark(const QString& text) { return encodeTextField(text, Mark); }
bool CutPieceRecord::setSectionSizeText(const QString& text) { return encodeTextField(text, SectionSizeText); }
QString CutPieceRecord::mark() const { return decodeTextField(Mark); }
QString CutPieceRecord::sectionSizeText() const { return decodeTextField(SectionSizeText); }

void CutPieceRecord::toBytes(char* out) const
{
    std::memcpy(out, Mark.data(), TextWidth);
    std::memcpy(out + 32, SectionSizeText.data(), TextWidth);
    putInt16(out + 64, Shape);
    putFloat(out + 66, X);
    putFloat(out + 70, Y);
    putInt16(out + 74, Count);
    putInt16(out + 76, FitClass);
    putInt16(out + 78, RowNumber);
}

CutPieceRecord CutPieceRecord::fromBytes(std::string_view bytes)
{
    // Starts as zeros, so 70 bytes of input fill Mark to X and leave Y and the rest 0; input
    // beyond 80 bytes is ignored.
    unsigned char buf[Size] = {};
    std::memcpy(buf, bytes.data(), std::min(bytes.size(), size_t(Size)));
    CutPieceRecord r;
    std::memcpy(r.Mark.data(), buf, TextWidth);
    std::memcpy(r.SectionSizeText.data(), buf + 32, TextWidth);
    r.Shape = getInt16(buf + 64);
    r.X = getFloat(buf + 66);
    r.Y = getFloat(buf + 70);
    r.Count = getInt16(buf + 74);
    r.FitClass = getInt16(buf + 76);
    r.RowNumber = getInt16(buf + 78);
    return r;
}
