#pragma once
// The forms and printouts name Windows fonts; they are drawn with the IPA fonts of Debian:
//   ＭＳ ゴシック / MS Gothic -> IPAGothic, ＭＳ Ｐゴシック / MS PGothic -> IPAPGothic,
//   ＭＳ 明朝 / MS Mincho -> IPAMincho (and ＭＳ Ｐ明朝 -> IPAPMincho).

class QCoreApplication;

namespace fonts {

// Registers the substitutions with QFont; call once after the application object exists.
void installSubstitutions();

// Loads Qt's Japanese translation so standard buttons read はい, いいえ, キャンセル, and adds the
// file dialogs' few strings that it lacks. Returns false when the translation file is not installed (English buttons then).
bool installJapaneseTranslation(QCoreApplication& app);

}  // namespace fonts
