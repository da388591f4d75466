#pragma once
// Text the program keeps in its files must survive CP932 unchanged (cp932::canEncode). Where
// the user types or picks a text, it is refused there with one kind of message; the writers
// refuse it too (TextLineWriter), so a file never holds a "?" the user did not type.

#include <QString>

namespace storabletext {

// The characters of the text that CP932 cannot hold, each once, in order; "" when it holds
// them all.
QString unheldCharacters(const QString& text);

// The refusal of such a text, naming what it is and the characters:
// "タイトル名に使用できない文字「ü」が含まれています！！！"; "" when the text can be held.
QString refusal(const QString& what, const QString& text);

}  // namespace storabletext
