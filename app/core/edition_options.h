#pragma once
// The edition switches (CsvModelOption, RemnantOption, MarloOption, ObxOption) come from the
// small settings file OPTIONS.INI beside the program, one "Name=value" line each (1 on, 0 off);
// lines starting with ";" or "#" are comments, names are case-insensitive. A missing file or
// line keeps the built-in value: CSV models and remnants on, both importers off.

#include <QByteArray>
#include <QString>

namespace editionoptions {

inline constexpr const char* FileName = "OPTIONS.INI";

// Sets the four switches of the application state from the text of the file.
void apply(const QByteArray& text);

// Reads program folder + OPTIONS.INI (when it exists) into the application state.
void load();

}  // namespace editionoptions
