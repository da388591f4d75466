/*
 * Turns the cut-data files of selected models into plate cut lists. ImportModelCsvFiles saves the
 * settings, asks for confirmation and runs importModelCsv for one model after another; that finds
 * the CSV, parses it with marlocsv, builds the list, writes it and renames the CSV. Every stage
 * that fails ends its model with an Outcome in a ModelResult instead of a box, so the other models
 * still run, and problemsText turns the collected results into one closing message.
 */
#include "marlo_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "atomic_file.h"
#include "cut_list_file.h"
#include "file_names.h"
#include "folder_lists.h"
#include "message_box.h"
#include "model_title_file.h"
#include "number_text.h"
#include "settings_file.h"
#include "text_lines.h"
#include "trim_text.h"

namespace marloimport {

namespace {

QString withSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

// Names equal but for case are ordered by a second, case-sensitive comparison, so the order does
// not depend on how the folder was read: "A.CSV" comes before "a.csv".
bool nameLess(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString titleOf(const QString& modelFolder)
{
    const QString path = modelFolder + QString::fromLatin1(modeltitlefile::FileName);
    TextLineReader r;
    if (!QFileInfo::exists(path) || !r.load(path))
        return {};
    // The first line is read only to get past it; the title is the second.
    r.wholeLine();
    return r.wholeLine().value_or(QString());
}

// Whether anything, a dangling link included, bears the path's name.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link to its target and is false when the target is gone, so the link
    // itself has to be asked for as well.
    return info.exists() || info.isSymLink();
}

}  // namespace

// "PLATE.MDL" has nine characters, so left(5) gives "PLATE". The ending is not checked; callers
// must pass a name that has the four-character suffix.
QString baseNameOf(const QString& modelFolderName) { return modelFolderName.left(modelFolderName.size() - 4); }

QString findCsv(const QString& modelFolder, const QString& modelFolderName)
{
    const QString wanted = baseNameOf(modelFolderName) + QStringLiteral(".CSV");
    QStringList names = QDir(modelFolder).entryList(QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end(), nameLess);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

std::vector<ModelRow> ListImportModels(const QString& projectFolder)
{
    const QString folder = withSlash(projectFolder);
    std::vector<ModelRow> rows;
    for (const QString& name : folderlists::listFolders(folder, folderlists::kModelSuffix)) {
        const QString model = folder + name + QLatin1Char('/');
        rows.push_back({name, titleOf(model), !findCsv(model, name).isEmpty()});
    }
    return rows;
}

QString backupNameFor(const QString& modelFolder, const QString& base)
{
    const QString folder = withSlash(modelFolder);
    QString name = base + QStringLiteral("_CSV.BAK");
    // With A_CSV.BAK and A_CSV_2.BAK present, n reaches 3 and A_CSV_3.BAK is returned. The number
    // is filled in before base is joined on, so a percent sign in a model's name is left alone.
    for (int n = 2; taken(folder + name); ++n)
        name = base + QStringLiteral("_CSV_%1.BAK").arg(n);
    return name;
}

CutList buildCutList(const std::vector<marlocsv::Record>& taken)
{
    CutList list;
    for (const marlocsv::Record& r : taken) {
        // Count is a 16-bit field: 32767 still fits, while 32768 would change its value in the
        // cast below.
        if (r.count > kCutListCapacity) {
            ++list.refused;
            continue;
        }
        CutPieceRecord p;
        p.setMark(NoSpc(r.mark));
        p.setSectionSizeText(numtext::strSingle(r.thickness));
        p.Shape = 1;
        p.X = r.x;
        p.Y = r.y;
        p.Count = int16_t(r.count);
        p.FitClass = 0;
        // Element 0 is already there, so the size before the push is the record's own place: 1 for
        // the first. The limit keeps the cast in range for longer lists, which importModelCsv
        // turns down afterwards.
        p.RowNumber = int16_t(std::min<std::size_t>(list.records.size(), kCutListCapacity));
        list.records.push_back(p);
    }
    // Element 0 is not counted: three taken records with one refused leave a size of 3 and a count
    // of 2.
    list.count = int(list.records.size()) - 1;
    return list;
}

ModelResult importModelCsv(const QString& projectFolder, const QString& modelFolderName)
{
    ModelResult result;
    result.model = modelFolderName;
    const QString folder = withSlash(projectFolder) + modelFolderName + QLatin1Char('/');
    const QString csv = findCsv(folder, modelFolderName);
    if (csv.isEmpty()) {
        result.outcome = Outcome::CsvMissing;
        return result;
    }
    QByteArray bytes;
    if (!atomicfile::read(folder + csv, bytes, &result.error)) {
        result.outcome = Outcome::CsvUnreadable;
        return result;
    }
    const marlocsv::Contents contents = marlocsv::read(bytes);
    result.leftoverItems = contents.leftoverItems;
    const CutList list = buildCutList(contents.taken);
    result.refused = list.refused;
    // This covers both a file without usable rows and one whose rows were all refused for their
    // count.
    if (list.count == 0) {
        result.outcome = Outcome::NoRecords;
        return result;
    }
    // Tested before the write, since encode takes the count as a 16-bit number.
    if (list.count > kCutListCapacity) {
        result.outcome = Outcome::TooManyRecords;
        return result;
    }

    // The old list is replaced only once the new one is whole on disk, and the CSV renamed
    // only after that, so a failure on the way loses nothing and leaves the CSV to import again.
    const QString cutList = folder + QString::fromLatin1(cutlistfile::PiecesName);
    if (!atomicfile::write(cutList, cutlistfile::encode(int16_t(list.count), list.records), &result.error)) {
        result.outcome = Outcome::WriteFailed;
        return result;
    }
    result.written = list.count;
    const QString base = baseNameOf(modelFolderName);
    // A name found free can be taken before the rename, which then fails with exists set, and the
    // search starts again. The limit keeps this from going on without end.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString backup = backupNameFor(folder, base);
        bool exists = false;
        if (filenames::renameNoReplace(folder + csv, folder + backup, &exists, &result.error)) {
            result.outcome = Outcome::Imported;
            result.backupName = backup;
            // An attempt that failed before this one may have left its reason here.
            result.error.clear();
            return result;
        }
        // Another name would not help against a failure of a different kind, so the loop ends and
        // the model is reported as RenameFailed.
        if (!exists)
            break;   // taken in the meantime: the next free name is tried
    }
    result.outcome = Outcome::RenameFailed;
    return result;
}

// One model can give up to three lines: its outcome, its refused records and its leftover items.
QString problemsText(const std::vector<ModelResult>& results)
{
    QStringList lines;
    for (const ModelResult& r : results) {
        const QString reason = r.error.isEmpty() ? QString() : QStringLiteral("（%1）").arg(r.error);
        switch (r.outcome) {
        case Outcome::Imported:
            break;
        case Outcome::CsvMissing:
            lines << QStringLiteral("%1：ＣＳＶファイルが見つかりません。").arg(r.model);
            break;
        case Outcome::CsvUnreadable:
            lines << QStringLiteral("%1：ＣＳＶファイルを読み込めません。%2").arg(r.model, reason);
            break;
        case Outcome::NoRecords:
            lines << QStringLiteral("%1：取り込める行がありません。").arg(r.model);
            break;
        case Outcome::TooManyRecords:
            lines << QStringLiteral("%1：行数が %2 を超えるため取り込みませんでした。").arg(r.model).arg(kCutListCapacity);
            break;
        case Outcome::WriteFailed:
            lines << QStringLiteral("%1：切り板データを書き込めないため取り込みませんでした。%2").arg(r.model, reason);
            break;
        case Outcome::RenameFailed:
            lines << QStringLiteral("%1：取り込みましたが、ＣＳＶファイルの名前を変更できません。"
                                    "次の取込で同じファイルがもう一度取り込まれます。%2")
                         .arg(r.model, reason);
            break;
        }
        const bool written = r.outcome == Outcome::Imported || r.outcome == Outcome::RenameFailed;
        // Refused records are also told for NoRecords, where they may be the cause: a file whose
        // single record has the count 40000 gives both lines. Leftover items are told only when a
        // list was written.
        if (r.refused > 0 && (written || r.outcome == Outcome::NoRecords))
            lines << QStringLiteral("%1：数量が %2 を超える %3 行は取り込みませんでした。")
                         .arg(r.model)
                         .arg(kCutListCapacity)
                         .arg(r.refused);
        if (r.leftoverItems > 0 && written)
            lines << QStringLiteral("%1：ファイルの終わりの %2 項目は５項目に満たないため取り込みませんでした。")
                         .arg(r.model)
                         .arg(r.leftoverItems);
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("取込で次の問題がありました。\r\n\r\n")
           + lines.join(QStringLiteral("\r\n"));
}

ImportResult ImportModelCsvFiles(const QString& projectFolder, const std::vector<QString>& models,
                                 msgbox::MessageBoxService& boxes, const std::function<void(std::size_t)>& imported)
{
    const auto box = [&](const QString& text, msgbox::Buttons buttons, msgbox::Icon icon = msgbox::Icon::None) {
        msgbox::Request request;
        request.title = kTitle;
        request.text = text;
        request.buttons = buttons;
        request.icon = icon;
        return boxes.show(request);
    };

    // The picked folder becomes permanent here, whatever follows; a file that cannot take it
    // is reported and the import goes on.
    QString why;
    ReadWriteIni(1, &why);
    if (!why.isEmpty())
        box(settingsfile::writeFailureText(why), msgbox::Buttons::Ok, msgbox::Icon::Warning);
    if (models.empty()) {
        box(kNothingSelectedText, msgbox::Buttons::Ok);
        return ImportResult::NothingSelected;
    }
    // Closing the box with anything but OK counts as a cancel; the settings have been written by
    // then.
    if (box(kConfirmText, msgbox::Buttons::OkCancel) != msgbox::IdOk)
        return ImportResult::Cancelled;

    std::vector<ModelResult> results;
    for (std::size_t i = 0; i < models.size(); ++i) {
        results.push_back(importModelCsv(projectFolder, models[i]));
        // Called after a failed model too, so it means that the model was dealt with, not that it
        // succeeded. The default argument is an empty function, and calling that would throw.
        if (imported)
            imported(i);
    }
    const QString problems = problemsText(results);
    if (!problems.isEmpty())
        box(problems, msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return ImportResult::Done;
}

}  // namespace marloimport
