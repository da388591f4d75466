#pragma once
// ResultParamFile: METDxPRM.OUT in the model folder, the index of a run's results. Lines
// (CP932, CR LF), in this order:
//   n                                          number line
//   per section i = 1 ... n: Name; UnitWeight  text line; number line
//   per section i = 1 ... n: m, then per entry j = 1 ... m:
//       X; Y; Count; Label                     number; number; number; text line
//   k                                          number line
//   Remaining(1 ... k)                         number lines
// All names and weights come first, then all entries.

#include <QString>
#include <cstdint>
#include <vector>

namespace resultparamfile {
inline constexpr const char* FileName = "METDxPRM.OUT";
// Stands for an unlimited supply of a standard size; any other count is a remnant on hand.
inline constexpr int16_t UnlimitedCount = 32767;
}  // namespace resultparamfile

// One stock size a section offered: X and Y in mm (Y 0 for bars), the count on hand before
// the run, and a label (a remnant's code with its size, or a standard size's stock-size text).
struct StockEntry {
    float X = 0;
    float Y = 0;
    int16_t Count = 0;
    QString Label;

    bool operator==(const StockEntry&) const = default;
};

// One cutting section of a run: all pieces of one section size; section i owns METDxN<i>.OUT
// and METSxN<i>.OUT. Entries are indexed 1 ... m (element 0 unused); m is entryCount().
struct CuttingSection {
    QString Name;              // the section's SectionSizeText
    float UnitWeight = 0;      // kg/m3
    std::vector<StockEntry> Entries = std::vector<StockEntry>(1);

    int entryCount() const { return Entries.empty() ? 0 : int(Entries.size()) - 1; }
    StockEntry& entry(int j) { return Entries.at(size_t(j)); }
    const StockEntry& entry(int j) const { return Entries.at(size_t(j)); }
    // Appends an entry and returns its index.
    int addEntry(const StockEntry& e)
    {
        if (Entries.empty())
            Entries.resize(1);
        Entries.push_back(e);
        return entryCount();
    }

    bool operator==(const CuttingSection&) const = default;
};

// mode 0 reads the file of the current model (DataPath + ProjectName + "/" + ModelName + "/"):
// - a missing file leaves every argument unchanged and gives true (the original's True, -1);
// - otherwise n, sections (1 ... n), k and remaining (1 ... k) are replaced and the result is
//   false. A negative count reads as 0; a file that ends early stops the read there, the values
//   not read staying empty or 0 (the arrays keep the sizes their counts announced).
// Any other mode writes sections 1 ... n and remaining 1 ... k (n and k bounded to the arrays),
// replacing the file through a temporary file; the result is false.
// error, when given, is set to the reason of a failure ("" otherwise). cutShort, when given, is
// set to whether the file ends before a line its counts announce (a damaged file: a run writes
// every line), false otherwise (also for a missing file or one that cannot be read).
bool ReadWriteResultParams(int16_t mode, int16_t& n, std::vector<CuttingSection>& sections, int16_t& k,
                           std::vector<int16_t>& remaining, QString* error = nullptr, bool* cutShort = nullptr);
