#pragma once
// The comma tables: StockTypeTable (TABLE/DEF1.TBL), StockSizeTable (TABLE/DEF2.TBL) and the
// project's RemnantTable (Zanzaiv3.DAT). Every row is one text line (CP932, CR LF) of the
// row's fields in order, each field, the last included, followed by ","; no title row, no
// quoting (a quoted field is read with its quotes; a comma inside a field splits it).
//
// In memory a table is indexed (field, row) from 1; field 0 and row 0 are never used.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

class CommaTable {
public:
    explicit CommaTable(int fields = 0) : m_fields(fields) { setRows(0); }

    int fields() const { return m_fields; }
    // n, the upper bound of the row index (rows 1 ... n are used).
    int rows() const { return int(m_cells.size() / size_t(m_fields + 1)) - 1; }
    // Re-dimensions to rows 0 ... n, keeping the rows that stay.
    void setRows(int n) { m_cells.resize(size_t(std::max(n, 0) + 1) * size_t(m_fields + 1)); }
    // Adds one row of empty fields and returns its index.
    int addRow()
    {
        setRows(rows() + 1);
        return rows();
    }

    // The field of a row. Indexes outside the table are a programming error (asserted); use
    // value() to read without that risk.
    QString& operator()(int field, int row) { return m_cells[index(field, row)]; }
    const QString& operator()(int field, int row) const { return m_cells[index(field, row)]; }
    // The field, or "" outside the table.
    QString value(int field, int row) const
    {
        return field >= 0 && field <= m_fields && row >= 0 && row <= rows() ? m_cells[index(field, row)] : QString();
    }

    bool operator==(const CommaTable&) const = default;

private:
    size_t index(int field, int row) const
    {
        Q_ASSERT(field >= 0 && field <= m_fields && row >= 0 && row <= rows());
        return size_t(row) * size_t(m_fields + 1) + size_t(field);
    }
    int m_fields;
    std::vector<QString> m_cells;
};

// Field numbers of the three tables.
namespace StockTypeTable {
enum Field { Grade = 1, MaterialName, StockShapeType, A, B, UnitWeight };
inline constexpr int FieldCount = 6;
inline constexpr const char* FileName = "DEF1.TBL";
inline constexpr const char* DefaultFileName = "DEF1ORG.TBL";
}  // namespace StockTypeTable

namespace StockSizeTable {
enum Field { MaterialName = 1, X, Y };
inline constexpr int FieldCount = 3;
inline constexpr const char* FileName = "DEF2.TBL";
inline constexpr const char* DefaultFileName = "DEF2ORG.TBL";
}  // namespace StockSizeTable

namespace RemnantTable {
enum Field { Code = 1, Grade, SectionSizeText, X, Y, Count };
inline constexpr int FieldCount = 6;
inline constexpr const char* FileName = "Zanzaiv3.DAT";
}  // namespace RemnantTable

// All three: mode 0 reads, any other value writes; path, when given, replaces the default
// file. error, when given, is set to the reason of a failure ("" otherwise).
//
// Read: the table becomes (fields 0 ... F, rows 0 ... n), one row per line of the file (an
// empty line too), fields 1 ... F cut off the line by NextToken (separator ",", trim on,
// quote grouping on); fields beyond F are ignored, missing fields stay empty. An unreadable
// file gives a table without rows.
// Write: rows 1 ... n of the table, each as its F fields followed by ","; the file is
// replaced through a temporary file; a table without rows gives an empty file.

// DEF1.TBL of TableFolder. A missing file is first restored from TableFolder + DEF1ORG.TBL,
// under the path read (also a path given); when the default is missing too the table has no
// rows and error says so.
void ReadWriteStockTypes(int16_t mode, CommaTable& table, const std::optional<QString>& path = std::nullopt,
                         QString* error = nullptr);
// DEF2.TBL of TableFolder, restored from DEF2ORG.TBL the same way.
void ReadWriteStockSizes(int16_t mode, CommaTable& table, const std::optional<QString>& path = std::nullopt,
                         QString* error = nullptr);
// Zanzaiv3.DAT of the project (DataPath + ProjectName + "/"). Read: a missing file gives a
// table without rows and true (the original's True, -1); otherwise false. Write: false.
bool ReadWriteRemnants(int16_t mode, CommaTable& table, const std::optional<QString>& path = std::nullopt,
                       QString* error = nullptr);
