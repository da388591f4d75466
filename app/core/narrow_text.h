#pragma once
// The narrow (half-width) conversion of the Japanese code page, as key comparison needs it:
//   full-width ASCII (U+FF01 ... U+FF5E)  -> ASCII ("ＳＳ４００" -> "SS400")
//   full-width blank U+3000               -> blank
//   full-width katakana                   -> half-width katakana, a voiced or semi-voiced
//                                            sound split into base and mark ("ガ" -> "ｶﾞ")
//   。「」、・ー゛゜                       -> ｡｢｣､･ｰﾞﾟ
// Everything else (hiragana, kanji, katakana without a half-width form) stays as it is.

#include <QString>

QString narrowText(const QString& text);
