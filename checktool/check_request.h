#pragma once
// Reading Kestrin's command line: which items to report, in which order, with which minimums,
// and where the answer goes.
//
// Keywords are found anywhere in the upper-cased command text ("ram", "/RAM", "-ram" and
// "PARAM" all request the memory line); "-S" or "/S" inside any token selects the log file,
// "IEPATH" adds the browser path line and "?" shows the option list. The text is split at
// half-width blanks; each token that names an item gives it the next position, so an item is
// reported where it was last named, and "IEVER" or "RAM" with a "*" in the same token carries
// a minimum after the "*". Items past position 6 are not reported. Callers parse the output
// lines, so these rules stay as they are.

#include <array>
#include <string>
#include <string_view>

namespace kestrin {

// The report items in their fixed order, which is also the order in which the keywords are
// tested within one token.
enum Item : int { OsVersion = 0, OsName = 1, ServicePack = 2, IeVersion = 3, Memory = 4 };
inline constexpr int kItemCount = 5;
inline constexpr int kLastPosition = 6;

// The request keyword of each item, in item order.
inline constexpr std::array<const char*, kItemCount> kKeywords = {"OSVER", "OSNAME", "OSSP", "IEVER", "RAM"};

// A minimum of -1 stands for none (so a minimum written as -1 counts as none).
inline constexpr double kNoThreshold = -1;

struct CheckRequest {
    std::array<bool, kItemCount> requested{};
    std::array<int, kItemCount> position{};   // 0 = none
    std::array<double, kItemCount> threshold{kNoThreshold, kNoThreshold, kNoThreshold, kNoThreshold, kNoThreshold};
    bool pathFlag = false;   // "IEPATH": the browser path line follows the version line
    bool silent = false;     // "-S" or "/S": the report goes to Kestrin.log
    bool help = false;       // nothing requested, or "?": the option list instead of a report
};

// Reads the command text (CP932). Help is chosen when the trimmed text is empty, holds "?", or
// requests none of the five items; positions and thresholds are then left unset.
CheckRequest ReadRequest(std::string_view commandText);

// The program's arguments as one command text: each converted from the locale's encoding to
// CP932 and joined by single blanks. A character CP932 cannot hold becomes "?", as in the
// command line Windows hands a program of this code page.
std::string CommandTextOf(int argc, const char* const* argv);

}  // namespace kestrin
