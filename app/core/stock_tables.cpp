/*
 * Moves comma tables between memory and their files. The two shared tables go through
 * readWriteSharedTable, which puts a missing file back from its default before reading, while the
 * remnants belong to a project and may simply be absent. Public calls clear the error text first,
 * because the helpers below keep the first reason they find there.
 */
#include "stock_tables.h"

#include <QFileInfo>

#include "app_state.h"
#include "atomic_file.h"
#include "field_splitter.h"
#include "text_lines.h"

namespace {

void setError(QString* error, const QString& text)
{
    // A reason already set is kept, so a later failure does not hide the first one.
    if (error && error->isEmpty())
        *error = text;
}

void writeTable(const CommaTable& table, int fields, const QString& path, QString* error)
{
    TextLineWriter w;
    for (int row = 1; row <= table.rows(); ++row) {
        QString line;
        // Reading through value() gives "" for fields the table lacks, so a narrower table still
        // writes full rows.
        for (int field = 1; field <= fields; ++field)
            line += table.value(field, row) + QChar(',');
        // The row label names the line in the message if the text cannot be stored in CP932.
        w.textLine(line, QStringLiteral("%1 行目").arg(row));
    }
    w.commit(path, error);
}

void readTable(CommaTable& table, int fields, const QString& path, QString* error)
{
    // The table is emptied before loading, so a failed load leaves no rows from an earlier read.
    table = CommaTable(fields);
    TextLineReader r;
    QString why;
    if (!r.load(path, &why)) {
        setError(error, why);
        return;
    }
    while (auto line = r.wholeLine()) {
        const int row = table.addRow();
        QString rest = *line;
        // NextToken cuts each field off the front of rest, and the loop stops once nothing is
        // left: "A,B" fills fields 1 and 2 and leaves the others empty.
        for (int field = 1; field <= fields && !rest.isEmpty(); ++field)
            table(field, row) = NextToken(rest, QStringLiteral(","), true);
    }
}

// Copies the shipped default over a missing table, through a temporary file.
void restoreDefault(const QString& path, const char* defaultName, QString* error)
{
    if (QFileInfo::exists(path))
        return;
    const QString source = appState().TableFolder + QString::fromLatin1(defaultName);
    QByteArray bytes;
    if (!QFileInfo::exists(source) || !atomicfile::read(source, bytes)) {
        setError(error, QStringLiteral("%1 がなく、%2 から元に戻せません。").arg(path, source));
        return;
    }
    // The bytes are copied as they are, without decoding, so the restored file equals the default
    // exactly.
    atomicfile::write(path, bytes, error);
}

void readWriteSharedTable(int16_t mode, CommaTable& table, int fields, const std::optional<QString>& path,
                          const char* fileName, const char* defaultName, QString* error)
{
    if (error)
        error->clear();
    const QString file = path ? *path : appState().TableFolder + QString::fromLatin1(fileName);
    if (mode != 0) {
        writeTable(table, fields, file, error);
        return;
    }
    restoreDefault(file, defaultName, error);
    // If the restore failed, the file is still missing: the table gets no rows and the reason set
    // by restoreDefault stays in error.
    if (!QFileInfo::exists(file)) {
        table = CommaTable(fields);
        return;
    }
    readTable(table, fields, file, error);
}

}  // namespace

void ReadWriteStockTypes(int16_t mode, CommaTable& table, const std::optional<QString>& path, QString* error)
{
    readWriteSharedTable(mode, table, StockTypeTable::FieldCount, path, StockTypeTable::FileName,
                         StockTypeTable::DefaultFileName, error);
}

void ReadWriteStockSizes(int16_t mode, CommaTable& table, const std::optional<QString>& path, QString* error)
{
    readWriteSharedTable(mode, table, StockSizeTable::FieldCount, path, StockSizeTable::FileName,
                         StockSizeTable::DefaultFileName, error);
}

bool ReadWriteRemnants(int16_t mode, CommaTable& table, const std::optional<QString>& path, QString* error)
{
    if (error)
        error->clear();
    const ApplicationState& s = appState();
    const QString file = path ? *path : s.DataPath + s.ProjectName + "/" + QString::fromLatin1(RemnantTable::FileName);
    if (mode != 0) {
        writeTable(table, RemnantTable::FieldCount, file, error);
        return false;
    }
    if (!QFileInfo::exists(file)) {
        table = CommaTable(RemnantTable::FieldCount);
        // True tells the caller that there was no file, which an empty table alone would not show.
        return true;
    }
    readTable(table, RemnantTable::FieldCount, file, error);
    return false;
}
