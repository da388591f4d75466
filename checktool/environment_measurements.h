#pragma once
// The five measurements of Kestrin. Each asks the system afresh and returns complete lines
// ("label : value", each ending in CR LF); what cannot be measured answers "NG" (the browser
// path "Unknown").
//
// On Linux the Windows version, name and service pack and the Internet Explorer version have
// no meaning, so those lines always answer NG: a caller comparing against a Windows value
// could do nothing with a kernel or distribution name. The installed memory is MemTotal of
// /proc/meminfo.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// "OS(Windows) Version : NG"
std::string GetOsVersion();
// "OS Name : NG"
std::string GetOsName();
// "OS ServicePack : NG"
std::string GetServicePack();
// "Internet Explorer Version : NG" with or without a minimum; with the path flag also
// "Internet Explorer Path : Unknown".
std::string CheckIeVersion(std::optional<double> threshold, bool pathFlag);
// "Momory : <M>MB", or with a minimum "Momory : OK" when M >= the minimum, else "Momory : NG";
// "Momory : NG" when the size cannot be read. ("Momory" is kept: callers parse these lines.)
std::string CheckMemory(std::optional<double> threshold);

// The reported megabytes M of a /proc/meminfo text: W = MemTotal in kB \ 1024, rounded up to
// a multiple of 4 as M = ((W - 1) \ 4) × 4 + 4 (W = 0 gives 4), in 64 bits throughout.
// Nothing when the text holds no readable "MemTotal: <n> kB" line.
std::optional<uint64_t> InstalledMegabytes(std::string_view meminfo);

// The memory line for a reported size (nothing: not measured).
std::string MemoryLine(std::optional<uint64_t> megabytes, std::optional<double> threshold);

}  // namespace kestrin
