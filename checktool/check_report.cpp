/*
 * Turns a parsed request into report bytes and then into the form each output needs.
 * BuildCheckReport calls the measurement functions it is handed and joins their lines; LogContents
 * and ReportText each take that finished string.
 */
#include "check_report.h"

#include "cp932.h"
#include "environment_measurements.h"

namespace kestrin {

Measurements SystemMeasurements()
{
    return {GetOsVersion, GetOsName, GetServicePack, CheckIeVersion, CheckMemory};
}

std::string BuildCheckReport(const CheckRequest& request, const Measurements& measurements)
{
    const auto thresholdOf = [&](Item item) -> std::optional<double> {
        const double value = request.threshold[item];
        if (value == kNoThreshold)
            return std::nullopt;
        return value;
    };

    std::string report;
    for (int position = 1; position <= kLastPosition; ++position) {
        // Positions start at 1, so an unnamed item with position 0 never matches. "/ram /osver"
        // gives Memory 1 and OsVersion 2, so memory is reported first. A position that no item
        // holds adds nothing.
        for (int i = 0; i < kItemCount; ++i) {
            if (!request.requested[i] || request.position[i] != position)
                continue;
            switch (Item(i)) {
            case OsVersion: report += measurements.osVersion(); break;
            case OsName: report += measurements.osName(); break;
            case ServicePack: report += measurements.servicePack(); break;
            case IeVersion: report += measurements.ieVersion(thresholdOf(IeVersion), request.pathFlag); break;
            case Memory: report += measurements.memory(thresholdOf(Memory)); break;
            }
        }
    }
    return report;
}

QByteArray LogContents(const std::string& report)
{
    QByteArray bytes(report.data(), qsizetype(report.size()));
    // The report's last line already ends in CR LF, so this second one makes the empty line.
    bytes += "\r\n";
    return bytes;
}

QString ReportText(const std::string& report)
{
    QString text = cp932::decode(report);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

}  // namespace kestrin
