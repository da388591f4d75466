/*
 * Reads the folders of a data path or a project into rows, and creates or deletes a single folder.
 * listFolders supplies the names, projectRows and modelRows turn them into texts with matching
 * time keys, and sortRows and findRowByName work on those rows without going back to the disk.
 * Nothing is kept between calls, so rows read before createFolder or deleteFolder do not show the
 * change. These two report failure by returning false and, if the caller passed error, a text in
 * it.
 */
#include "folder_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "atomic_file.h"
#include "list_dates.h"
#include "model_title_file.h"
#include "result_files.h"
#include "result_param_file.h"
#include "settings_file.h"
#include "system_error.h"
#include "text_lines.h"
#include "trim_text.h"
#include "work_folder.h"

namespace folderlists {

namespace {

// An empty path becomes "/", the root, so callers that may get one have to test for it first.
QString withSlash(const QString& path) { return path.endsWith('/') ? path : path + '/'; }

bool nameLess(const QString& a, const QString& b)
{
    // Names that differ in case only are ordered by the second comparison, which puts ABC.ITA
    // before abc.ITA. Without it their order would be the one the file system happened to give.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

}  // namespace

QString nameOf(const QString& folder, const QString& suffix)
{
    // "abc.ITA" less four characters gives "abc". The lower bound of 0 matters for a folder name
    // shorter than the suffix: left() with a negative length would return the whole name.
    return folder.left(qMax(qsizetype(0), folder.size() - suffix.size()));
}

QString preselectNameOf(const QString& folder, const QString& suffix)
{
    return folder.endsWith(suffix, Qt::CaseInsensitive) ? nameOf(folder, suffix) : QString();
}

QStringList listFolders(const QString& parent, const QString& suffix)
{
    // QDir takes an empty path for the current directory, whose folders must not turn up as
    // projects or models.
    if (parent.isEmpty())
        return {};
    const QDir dir(parent);
    QStringList out;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        // The length test leaves out a folder called just ".ITA", which would have an empty name.
        // isDir() is asked again because QDir::System can let through entries that are not
        // folders.
        if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive) && entry.isDir())
            out.append(name);
    }
    std::stable_sort(out.begin(), out.end(), nameLess);
    return out;
}

std::vector<ListRow> projectRows(const QString& dataPath)
{
    std::vector<ListRow> rows;
    const QString base = withSlash(dataPath);
    for (const QString& folder : listFolders(base, kProjectSuffix)) {
        // Each folder's own date: one that cannot be read shows zeros.
        const auto when = listdates::modifiedTime(base + folder);
        ListRow row;
        row.folder = folder;
        row.texts = {nameOf(folder, kProjectSuffix), listdates::projectDateText(when)};
        // The keys run parallel to the texts, one per column. The name column has no time, and a
        // folder without a readable date gets kNoTime, which puts it last when sorted by date.
        row.times = {kNoTime, when ? listdates::timeKey(*when) : kNoTime};
        rows.push_back(row);
    }
    return rows;
}

QString findResultFile(const QString& modelFolder)
{
    // A run writes METDxPRM.OUT last: section files without it are what a run that did not
    // finish left, not a result.
    if (!QFileInfo(withSlash(modelFolder) + QString::fromLatin1(resultparamfile::FileName)).isFile())
        return {};
    const QDir dir(modelFolder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Sorted before the search, so that the same section file, and with it the same date, is found
    // on each call.
    std::stable_sort(names.begin(), names.end(), nameLess);
    for (const QString& name : names)
        if (resultfiles::isSectionFileName(name))
            return name;
    return {};
}

std::vector<ListRow> modelRows(const QString& projectFolder, int16_t screenMode)
{
    std::vector<ListRow> rows;
    const QString base = withSlash(projectFolder);
    for (const QString& folder : listFolders(base, kModelSuffix)) {
        const QString modelFolder = base + folder + '/';
        const QString result = findResultFile(modelFolder);
        // Skipped before the title file is opened, since the row would not be listed anyway.
        if (screenMode == 3 && result.isEmpty())
            continue;
        ListRow row;
        row.folder = folder;
        QString title, written, calculated;
        qint64 writtenKey = kNoTime, calculatedKey = kNoTime;
        const QString titleFile = modelFolder + QString::fromLatin1(modeltitlefile::FileName);
        if (QFileInfo(titleFile).isFile()) {
            TextLineReader r;
            if (r.load(titleFile)) {
                // Reads past the first line; the title is the next one. A file of one line gives
                // an empty title.
                r.wholeLine();
                title = NoSpc(r.wholeLine().value_or(QString()));
            }
            // The date does not depend on the title: a file whose text could not be loaded can
            // still show when it was written.
            if (const auto when = listdates::fileDateTimeW(titleFile)) {
                written = listdates::dateValueText(*when);
                writtenKey = listdates::timeKey(*when);
            }
        }
        if (!result.isEmpty()) {
            if (const auto when = listdates::modifiedTime(modelFolder + result)) {
                calculated = listdates::dateValueText(*when);
                calculatedKey = listdates::timeKey(*when);
            }
        }
        row.texts = {nameOf(folder, kModelSuffix), title, written, calculated};
        row.times = {kNoTime, kNoTime, writtenKey, calculatedKey};
        rows.push_back(row);
    }
    return rows;
}

void sortRows(std::vector<ListRow>& rows, const std::vector<ColumnOrder>& orders, int column)
{
    // A column without an order leaves the rows as they are.
    if (column < 0 || column >= int(orders.size()))
        return;
    const ColumnOrder order = orders[size_t(column)];
    const auto textOf = [column](const ListRow& r) { return column < r.texts.size() ? r.texts[column] : QString(); };
    const auto timeOf = [column](const ListRow& r) { return column < r.times.size() ? r.times[column] : kNoTime; };
    std::stable_sort(rows.begin(), rows.end(), [&](const ListRow& a, const ListRow& b) {
        // kNoTime is the smallest qint64, so comparing with "greater" moves rows without a time to
        // the end. Both comparisons are strict, as std::stable_sort requires.
        if (order == ColumnOrder::TimeDescending)
            return timeOf(a) > timeOf(b);
        return QString::compare(textOf(a), textOf(b), Qt::CaseInsensitive) < 0;
    });
}

int findRowByName(const std::vector<ListRow>& rows, const QString& name)
{
    const QString wanted = name.toUpper();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].texts.isEmpty() && rows[i].texts[0].toUpper() == wanted)
            return int(i);
    return -1;
}

bool createFolder(const QString& parent, const QString& folder, QString* error)
{
    if (error)
        error->clear();
    if (!settingsfile::isSingleComponent(folder)) {
        if (error)
            *error = QStringLiteral("%1 はフォルダ名として使えません。").arg(folder);
        return false;
    }
    const QString path = withSlash(parent) + folder;
    // mkdir fails if something of that name already exists, so an existing folder is never taken
    // for a new one.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        // The text describes the last system error, so no other system call may come between mkdir
        // and this.
        if (error)
            *error = syserror::describeLast(path);
        return false;
    }
    // Temporary folders are built in the data path (a project being imported) and in project
    // folders (a model being saved): the stale ones that killed work left in parent go.
    atomicfile::removeStaleTemporaries(parent);
    return true;
}

bool deleteFolder(const QString& parent, const QString& folder, QString* error)
{
    if (error)
        error->clear();
    // An empty parent is refused because withSlash would make it the root, and the folder deleted
    // would then be one directly under "/".
    if (parent.isEmpty() || !settingsfile::isSingleComponent(folder)) {
        if (error)
            *error = QStringLiteral("%1 は %2 のフォルダではありません。").arg(folder, parent);
        return false;
    }
    return DeleteTree(withSlash(parent) + folder, true, error);
}

}  // namespace folderlists
