/*
 * Saves and reloads the index of a run as a flat sequence of lines in which each count precedes
 * the items it governs. Writing and reading are separate routines, so a change of order in one
 * must be repeated in the other. Both bound the counts before using them, and the arrays are
 * filled from element 1, with element 0 as a filler.
 */
#include "result_param_file.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "app_state.h"
#include "number_text.h"
#include "text_lines.h"

namespace {

// Limits a count to the last index of an array whose element 0 is unused: with four elements 7
// becomes 3, while a negative count or an empty array gives 0.
template <typename T>
int bounded(int count, const std::vector<T>& items)
{
    return std::clamp(count, 0, items.empty() ? 0 : int(items.size()) - 1);
}

QString modelFile()
{
    const ApplicationState& s = appState();
    return s.DataPath + s.ProjectName + "/" + s.ModelName + "/" + QString::fromLatin1(resultparamfile::FileName);
}

void write(int16_t n, const std::vector<CuttingSection>& sections, int16_t k, const std::vector<int16_t>& remaining,
           const QString& path, QString* error)
{
    const int sectionCount = bounded(n, sections);
    const int recordCount = bounded(k, remaining);
    TextLineWriter w;
    w.numberLine(int32_t(sectionCount));
    for (int i = 1; i <= sectionCount; ++i) {
        w.textLine(sections[size_t(i)].Name);
        w.numberLine(sections[size_t(i)].UnitWeight);
    }
    for (int i = 1; i <= sectionCount; ++i) {
        const CuttingSection& s = sections[size_t(i)];
        // The count is read back as a 16-bit number, so entries past 32767 are left out of both
        // the count line and the loop.
        const int m = std::min(s.entryCount(), int(INT16_MAX));
        w.numberLine(int32_t(m));
        for (int j = 1; j <= m; ++j) {
            const StockEntry& e = s.entry(j);
            w.numberLine(e.X);
            w.numberLine(e.Y);
            w.numberLine(int32_t(e.Count));
            w.textLine(e.Label);
        }
    }
    w.numberLine(int32_t(recordCount));
    for (int r = 1; r <= recordCount; ++r)
        w.numberLine(int32_t(remaining[size_t(r)]));
    w.commit(path, error);
}

// A count line: negative or missing reads as 0.
int countOf(std::optional<double> v) { return std::max<int>(numtext::toInt16(v.value_or(0)), 0); }

}  // namespace

bool ReadWriteResultParams(int16_t mode, int16_t& n, std::vector<CuttingSection>& sections, int16_t& k,
                           std::vector<int16_t>& remaining, QString* error, bool* cutShort)
{
    if (error)
        error->clear();
    if (cutShort)
        *cutShort = false;
    const QString path = modelFile();
    if (mode != 0) {
        // n and k go in by value: a count bounded there reaches the file, but the caller's
        // variables keep what was passed.
        write(n, sections, k, remaining, path, error);
        return false;
    }

    if (!QFileInfo::exists(path))
        return true;
    TextLineReader r;
    const bool loaded = r.load(path, error);

    // Every reading below gives nullopt once the file has ended, so a short file leaves the
    // rest empty or 0 without reading past it.
    const int sectionCount = countOf(r.numberItem());
    // The extra element keeps the numbering from 1, and assigning anew drops the sections of an
    // earlier read.
    sections.assign(size_t(sectionCount) + 1, CuttingSection{});
    for (int i = 1; i <= sectionCount; ++i) {
        sections[size_t(i)].Name = r.textItem().value_or(QString());
        sections[size_t(i)].UnitWeight = float(r.numberItem().value_or(0));
    }
    // Sections not reached before the file ends keep their initial Entries, one unused element,
    // and so have an entry count of 0.
    for (int i = 1; i <= sectionCount && !r.atEnd(); ++i) {
        CuttingSection& s = sections[size_t(i)];
        const int m = countOf(r.numberItem());
        s.Entries.assign(size_t(m) + 1, StockEntry{});
        for (int j = 1; j <= m && !r.atEnd(); ++j) {
            StockEntry& e = s.Entries[size_t(j)];
            e.X = float(r.numberItem().value_or(0));
            e.Y = float(r.numberItem().value_or(0));
            e.Count = numtext::toInt16(r.numberItem().value_or(0));
            e.Label = r.textItem().value_or(QString());
        }
    }
    // k and the remaining counts are the last lines: a file that ends before any line its
    // counts announce lacks them too. (A file that cannot be read at all reads as empty.)
    const std::optional<double> kLine = r.numberItem();
    const int recordCount = countOf(kLine);
    remaining.assign(size_t(recordCount) + 1, 0);
    int read = 0;
    for (; read < recordCount && !r.atEnd(); ++read)
        remaining[size_t(read) + 1] = numtext::toInt16(r.numberItem().value_or(0));
    // With k = 3 and only two lines after it the loop stops at read = 2, which counts as cut
    // short; with k = 0 no further line is expected.
    if (cutShort)
        *cutShort = loaded && (!kLine || read < recordCount);

    n = int16_t(sectionCount);
    k = int16_t(recordCount);
    return false;
}
