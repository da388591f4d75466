/*
 * Answers questions about the current model folder from the files on disk, and copies plain files
 * between that folder and WORK/. The project and model names are read from appState() at each
 * call, so nothing is cached here. Loading and copying both go through copyFiles, and failures end
 * in fail, which keeps the first reason.
 */
#include "model_files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "app_state.h"
#include "atomic_file.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "model_title_file.h"
#include "result_files.h"
#include "result_param_file.h"
#include "settings_file.h"
#include "system_error.h"
#include "work_folder.h"

namespace {

bool hasCurrentModel()
{
    const ApplicationState& s = appState();
    return !s.ProjectName.isEmpty() && !s.ModelName.isEmpty();
}

bool isFileInModel(const char* name) { return QFileInfo(currentModelFolder() + QString::fromLatin1(name)).isFile(); }

// Fills only an empty string, so a later failure never hides the first one; callers that start a
// new operation therefore clear it beforehand. The constant false lets them write "return
// fail(...)".
bool fail(QString* error, const QString& why)
{
    if (error && error->isEmpty())
        *error = why;
    return false;
}

}  // namespace

namespace modelfiles {

// QString::left returns the whole text for a negative length, hence qMax: "MAT12.MDL" gives
// "MAT12", and a three-character name gives "".
QString baseName(const QString& folderName) { return folderName.left(qMax(0, int(folderName.size()) - 4)); }

bool modelFolderExists(const QString& modelName)
{
    const ApplicationState& s = appState();
    return settingsfile::isSingleComponent(s.ProjectName) && settingsfile::isSingleComponent(modelName)
        && QFileInfo(s.DataPath + s.ProjectName + "/" + modelName).isDir();
}

// Hidden files are asked for by name because QDir::Files alone leaves them out.
bool holdsFiles(const QString& folder)
{
    // The temporary of a killed write is no data of the model.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!atomicfile::isTemporaryName(name))
            return true;
    return false;
}

bool copyFiles(const QString& from, const QString& to, const QStringList& names, QString* error)
{
    const QString source = appfolders::withSlash(from);
    const QString target = appfolders::withSlash(to);
    QStringList files = names;
    // An empty source folder leaves the list empty too: nothing is copied and the result is true.
    if (files.isEmpty())
        files = QDir(source).entryList(QDir::Files, QDir::Name);
    bool ok = true;
    for (const QString& name : files) {
        if (atomicfile::isTemporaryName(name))
            continue;
        QByteArray bytes;
        QString why;
        if (!QFileInfo(source + name).isFile()) {
            // A path that exists but is no plain file is reported as a directory, anything else as
            // not found.
            ok = fail(error, syserror::describe(QFileInfo::exists(source + name) ? EISDIR : ENOENT, source + name));
            continue;
        }
        // The write is reached only after a successful read, so an unreadable source never
        // replaces the target with empty bytes.
        if (!atomicfile::read(source + name, bytes, &why) || !atomicfile::write(target + name, bytes, &why))
            ok = fail(error, why);
    }
    return ok;
}

}  // namespace modelfiles

bool HasConditionsFile() { return hasCurrentModel() && isFileInModel(cuttingconditionsfile::FileName); }

bool IsInputComplete()
{
    return HasConditionsFile() && (isFileInModel(cutlistfile::PiecesName) || isFileInModel(modelfiles::OldBarListFile));
}

bool HasResultFiles()
{
    // A run writes METDxPRM.OUT last: section files without it are what a run that did not
    // finish left, not a result.
    if (!hasCurrentModel() || !isFileInModel(resultparamfile::FileName))
        return false;
    for (const QString& name : QDir(currentModelFolder()).entryList(QDir::Files))
        if (resultfiles::isSectionFileName(name))
            return true;
    return false;
}

bool LoadModelIntoWork(QString* error)
{
    if (error)
        error->clear();
    const ApplicationState& s = appState();
    QString why;
    if (!DeleteTree(s.WorkFolder, false, &why))
        return fail(error, why);
    const QString folder = currentModelFolder();
    // A vanished folder has to be caught here, since copyFiles would list no files in it and
    // report success.
    if (!hasCurrentModel() || !QFileInfo(folder).isDir())
        return fail(error, syserror::describe(ENOENT, folder));
    return modelfiles::copyFiles(folder, s.WorkFolder, {}, error);
}

bool SaveWorkingCopy(int16_t kind, const QString& title, const QString& company, QString* error)
{
    if (error)
        error->clear();
    QString t = title, c = company;
    QString why;
    ReadWriteTitleFile(1, kind, t, c, &why);
    // The title write reports failure only through this text. Returning now leaves the model
    // folder as it was.
    if (!why.isEmpty())
        return fail(error, why);
    return SaveWorkToModel(error);
}
