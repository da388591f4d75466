#pragma once
// Helpers shared by the library's sources. The text and byte functions stand alone (no Qt, no
// platform/), so the CP932 byte classes are kept here.

namespace dovalib_internal {

// The first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// A byte that can be the second byte of a double-byte character (0x40-0x7E, 0x80-0xFC).
inline bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace dovalib_internal
