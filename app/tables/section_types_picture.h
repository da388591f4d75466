#pragma once
// The picture beside the stock-type grid that explains the five section types and where a and
// b are measured on each: a fixed black-on-white image of PictureWidth x PictureHeight pixels,
// titled "断面形状の説明", a table with the headings タイプ and 断面形状, the group labels
// 板取り (plates) and 棒取り (bars, pipes, strips, sections) written downwards at the left, and
// one row per type with a small drawing: ① a plate (a the thickness), ② a round bar (b the
// diameter), ③ a pipe (b the outer diameter, a the wall), ④ a flat strip (a the thickness, b
// the width), ⑤ a rolled section, which takes its designation instead of sizes.

#include <QImage>

namespace sectionpicture {

inline constexpr int PictureWidth = 365;
inline constexpr int PictureHeight = 553;

// Draws the picture; the same image every time.
QImage sectionTypesPicture();

}  // namespace sectionpicture
