#pragma once
// NextToken: the one field splitter of the system (comma tables, CSV member lists, remnant
// labels). It keeps no state between calls.

#include <QString>

// Cuts the next field off line at separator and leaves in line what follows the separator
// that ended the field.
// - With quote grouping (the default) and a line that starts with a double quote, separators
//   before the next double quote belong to the field, which runs on to the first separator
//   after that quote; the quotes stay in the field. Without a closing quote the first
//   separator ends the field. A doubled quote is not an escape.
// - When no separator follows, the field is the rest of the line and line becomes empty.
// - A separator written with a leading "\" is matched without the "\" and stays at the start
//   of the rest of the line (no caller uses this form).
// - With trim, half-width blanks are removed at both ends of the field (full-width blanks
//   stay: they can be part of a value).
// Unlike the original, no window events are processed here; long loops pump between lines.
QString NextToken(QString& line, const QString& separator, bool trim, bool quotes = true);
