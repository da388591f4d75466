#pragma once
// Kestrin's standard error carries only its own line, which a calling script reads: Qt's own
// messages (plugin and platform warnings, such as a display that cannot be reached) are kept
// off it unless the variable KESTRIN_DEBUG asks for them.

#include <QByteArray>

namespace kestrin {

inline constexpr char kDebugVariable[] = "KESTRIN_DEBUG";

// Whether a value of KESTRIN_DEBUG asks for Qt's messages: any value but empty or "0".
bool WantsQtMessages(const QByteArray& value);

// Installs the message handler that drops Qt's messages, unless KESTRIN_DEBUG asks for them.
// A fatal message still goes out: the tool ends on it, and its reason is the only trace.
void QuietQtMessages();

}  // namespace kestrin
