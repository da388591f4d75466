#pragma once
// Kestrin's report: the lines of the requested items in the order of the request, each line
// ending in CR LF, in CP932. The measurements are handed in, so the order and the minimums can
// be checked without asking the machine.

#include <functional>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "check_request.h"

namespace kestrin {

// One routine per item; each returns its complete lines.
struct Measurements {
    std::function<std::string()> osVersion;
    std::function<std::string()> osName;
    std::function<std::string()> servicePack;
    std::function<std::string(std::optional<double> threshold, bool pathFlag)> ieVersion;
    std::function<std::string(std::optional<double> threshold)> memory;
};

// The measurements of this machine (environment_measurements.h).
Measurements SystemMeasurements();

// CheckReport: for each position 1 to 6, the item at that position (if requested) appends its
// routine's lines. The browser and memory routines get their minimum unless it is -1.
std::string BuildCheckReport(const CheckRequest& request, const Measurements& measurements);

// The log file's contents: the report followed by one empty line.
QByteArray LogContents(const std::string& report);

// The report for a terminal or a message box: decoded, lines ended by LF.
QString ReportText(const std::string& report);

}  // namespace kestrin
