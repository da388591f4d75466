#pragma once
// Kestrin's answers on standard output (the report or the option list when there is no screen)
// and what it says when one cannot be delivered.
//
// A write or flush of standard output that fails (a full disk, a closed or read-only
// descriptor, the file-size limit) is a report not delivered: one line on standard error and
// status 1, as for a log that could not be written. A standard descriptor that is closed when
// the tool starts gets /dev/null opened read-only in its place, so a file or socket the tool
// opens later cannot take its number and receive the answer; a write to it fails as it should.

#include <QString>
#include <cstdio>

namespace kestrin {

// Puts /dev/null, read-only, on each of the descriptors 0, 1 and 2 that is closed.
void ReserveStandardDescriptors();

// Writes the text in the local encoding to the stream and flushes it; false, with the errno,
// when either fails.
bool WriteAnswer(std::FILE* stream, const QString& text, int* errorNumber);

// The line for standard error after a failed write to standard output.
QString OutputFailureLine(int errorNumber);

}  // namespace kestrin
