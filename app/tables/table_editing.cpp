/*
 * Holds the row rules and message texts for editing tables in a grid. A row counts when its column
 * 1 is not blank after NoSpc, and checkRows and collectRows both go by that test. collectRows
 * drops the other rows silently and does not validate, so checkRows has to pass first or text in a
 * row without a key would be lost.
 */
#include "table_editing.h"

#include <QFileInfo>
#include <algorithm>

#include "trim_text.h"

namespace tableedit {

int gridRowsFor(int tableRows) { return std::clamp(tableRows, DataRows, MaxDataRows); }

// Meant for tableRows above MaxDataRows; at or below it the count in the message would be zero or
// negative.
QString rowsLeftOutText(int tableRows)
{
    return QStringLiteral("データが%1行を超えているため、%2行目以降（%3行）は読み込まれていません。")
        .arg(MaxDataRows)
        .arg(MaxDataRows + 1)
        .arg(tableRows - MaxDataRows);
}

QString unstorableText(const QString& columnName)
{
    return columnName + QStringLiteral("に使用できない文字が含まれています。");
}

std::optional<CellFailure> storageFailure(const celledit::CellReader& cell, int row, const QStringList& columnNames)
{
    for (int c = 1; c <= int(columnNames.size()); ++c) {
        const QString text = cell(row, c);
        const QString stored = NoSpc(text);
        // The quote is looked for in the trimmed text because that is what collectRows stores: a
        // quote behind leading spaces would come first once they are gone.
        if (text.contains(QChar(',')) || stored.startsWith(QChar('"')) || !celledit::canStore(stored))
            return CellFailure{row, c, unstorableText(columnNames[c - 1])};
    }
    return std::nullopt;
}

bool isStoredRow(const celledit::CellReader& cell, int row) { return !NoSpc(cell(row, 1)).isEmpty(); }

std::optional<CellFailure> checkRows(const celledit::CellReader& cell, int rows, const QStringList& columnNames,
                                     const QString& noKeyText, const RowCheck& checkRow)
{
    // This pass covers all rows before any content is checked, so a missing key in row 9 is
    // reported ahead of a bad size in row 2. Wholly blank rows are allowed as gaps.
    for (int r = 1; r <= rows; ++r) {
        if (isStoredRow(cell, r))
            continue;
        for (int c = 2; c <= int(columnNames.size()); ++c) {
            if (!NoSpc(cell(r, c)).isEmpty())
                return CellFailure{r, 1, noKeyText};
        }
    }
    for (int r = 1; r <= rows; ++r) {
        if (!isStoredRow(cell, r))
            continue;
        // The storage test comes first, so checkRow sees only rows whose texts passed it.
        if (auto failure = storageFailure(cell, r, columnNames))
            return failure;
        if (auto failure = checkRow(r))
            return failure;
    }
    return std::nullopt;
}

CommaTable collectRows(const celledit::CellReader& cell, int rows, int fields)
{
    CommaTable table(fields);
    for (int r = 1; r <= rows; ++r) {
        if (!isStoredRow(cell, r))
            continue;
        // Gaps close up here: grid rows 1 and 3 with row 2 blank become table rows 1 and 2, so the
        // two row numbers can differ.
        const int row = table.addRow();
        for (int c = 1; c <= fields; ++c)
            table(c, row) = NoSpc(cell(r, c));
    }
    return table;
}

QString readFailedText(const QString& label, const QString& reason)
{
    return label + QStringLiteral("を読み込めませんでした。") + (reason.isEmpty() ? QString() : "\r\n" + reason);
}

QString saveFailedText(const QString& label, const QString& reason)
{
    return label + QStringLiteral("を保存できませんでした。") + (reason.isEmpty() ? QString() : "\r\n" + reason);
}

QString fileReadFailedText(const QString& path, const QString& reason)
{
    // The space keeps the path apart from the text that follows it directly.
    return readFailedText(path + QChar(' '), reason);
}

QString fileSaveFailedText(const QString& path, const QString& reason)
{
    return saveFailedText(path + QChar(' '), reason);
}

QString replaceQuestionText(const QString& path)
{
    return QStringLiteral("%1 は既に存在します。\r\n上書きしますか？").arg(path);
}

QString chosenPath(const QString& path, const QString& ext)
{
    const QString trimmed = path.trimmed();
    const QString name = QFileInfo(trimmed).fileName();
    // The file name is tested, not the path, so a dot in a folder does not count: with "csv",
    // "a.b/list" becomes "a.b/list.csv" but "list.v2" stays. A path ending in "/" has no file name
    // and is returned trimmed.
    if (name.isEmpty() || ext.isEmpty() || name.contains(QChar('.')))
        return trimmed;
    return trimmed + QChar('.') + ext;
}

}  // namespace tableedit
