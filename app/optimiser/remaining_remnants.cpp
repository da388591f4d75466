/*
 * Traces the stock entries of a finished run back to registered remnants and lowers their counts.
 * The remnant table and the section list are read first, then one layout header per section;
 * sheets and entries are paired purely by section and entry number. All changes are made to the
 * table in memory that is returned to the caller.
 */
#include "remaining_remnants.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "app_state.h"
#include "field_splitter.h"
#include "layout_file.h"
#include "number_text.h"

// The run labels its remnant entries with this same function, which is why rowOfEntry can look for
// an exact match.
QString remnantEntryLabel(const CommaTable& remnants, int row)
{
    const QString x = remnants.value(RemnantTable::X, row);
    const QString y = remnants.value(RemnantTable::Y, row);
    const QString size = numtext::readNumber(y) == 0 ? x : x + "*" + y;
    return remnants.value(RemnantTable::Code, row) + "[" + size + "]";
}

namespace {

QString countText(double value)
{
    // The bound keeps the cast to qint64 in range; a value such as 2.5 takes the other branch.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

int rowOfEntry(const CommaTable& remnants, const QString& label)
{
    // A working copy for NextToken, because the whole label is still compared below.
    QString rest = label;
    const QString code = NextToken(rest, QStringLiteral("["), true);
    for (int r = 1; r <= remnants.rows(); ++r)
        if (remnants(RemnantTable::Code, r) == code && remnantEntryLabel(remnants, r) == label)
            return r;
    for (int r = 1; r <= remnants.rows(); ++r)
        if (remnants(RemnantTable::Code, r) == code)
            return r;
    // Rows count from 1, so 0 can mean no row.
    return 0;
}

}  // namespace

void subtractRemnantUse(CommaTable& remnants, const std::vector<CuttingSection>& sections, int n,
                        const std::vector<std::vector<int16_t>>& used)
{
    for (int i = 1; i <= n && i < int(sections.size()); ++i) {
        const CuttingSection& section = sections[size_t(i)];
        for (int k = 1; k <= section.entryCount(); ++k) {
            const StockEntry& entry = section.entry(k);
            if (entry.Count == resultparamfile::UnlimitedCount)
                continue;
            const int row = rowOfEntry(remnants, entry.Label);
            if (row == 0)
                continue;
            int16_t sheets = 0;
            if (i < int(used.size()) && k < int(used[size_t(i)].size()))
                sheets = used[size_t(i)][size_t(k)];
            // A reference into the table: a second entry of the same row starts from the lowered
            // text. "5" with uses of 2 and 1 becomes "3", then "2".
            QString& count = remnants(RemnantTable::Count, row);
            count = countText(numtext::readNumber(count) - sheets);
        }
    }
}

namespace {

// The sheets used per entry from the header of a section's layout file; false when the
// section has no layout file.
bool readSheetsUsed(const QString& modelFolder, int section, std::vector<int16_t>& used)
{
    QString path = layoutFilePath(modelFolder, section);
    // The base goes with the file chosen, so the two change together.
    int32_t base = 10000;
    if (!QFileInfo::exists(path)) {
        path = olderLayoutFilePath(modelFolder, section);
        base = kOlderPieceNumberBase;
        if (!QFileInfo::exists(path))
            return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const LayoutHeader header = decodeLayoutHeader(file.read(kLayoutRecordSize));
    used = header.SheetsUsed;
    appState().PieceNumberBase = base;
    return true;
}

}  // namespace

CommaTable ListRemainingRemnants()
{
    CommaTable remnants(RemnantTable::FieldCount);
    ReadWriteRemnants(0, remnants);

    int16_t n = 0, k = 0;
    std::vector<CuttingSection> sections;
    std::vector<int16_t> remaining;
    ReadWriteResultParams(0, n, sections, k, remaining);

    const ApplicationState& s = appState();
    const QString modelFolder = s.DataPath + s.ProjectName + "/" + s.ModelName + "/";
    std::vector<std::vector<int16_t>> used(size_t(std::max<int>(n, 0)) + 1);
    // A failed read is ignored on purpose of the tally: used[i] stays empty and the section takes
    // nothing off.
    for (int i = 1; i <= n; ++i)
        readSheetsUsed(modelFolder, i, used[size_t(i)]);
    subtractRemnantUse(remnants, sections, n, used);
    return remnants;
}
