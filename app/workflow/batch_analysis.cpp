/*
 * Runs the complete models of the current project through WORK/ one by one and then puts the
 * user's own model back. AnalyzeModels drives it: modelFolders gives the list, isComplete filters
 * it, prepareWork fills WORK/ and the caller's runModel does the run. The steps share appState(),
 * whose ModelName must name the model before VOKT.INI is written and the run starts.
 */
#include "batch_analysis.h"

#include <QDir>
#include <QFileInfo>

#include "app_state.h"
#include "model_files.h"
#include "settings_file.h"
#include "work_folder.h"

namespace batchanalysis {

namespace {

// Writes VOKT.INI; the batch's first failure is kept for its closing message.
void writeIni(Outcome& outcome)
{
    QString why;
    ReadWriteIni(1, &why);
    if (outcome.iniError.isEmpty())
        outcome.iniError = why;
}

QString projectFolder()
{
    const ApplicationState& s = appState();
    return s.DataPath + s.ProjectName + "/";
}

// Empties WORK/ and copies the model's three run files into it.
bool prepareWork(const QString& modelFolder)
{
    const ApplicationState& s = appState();
    // The copy is tried only after WORK/ was emptied, so files of two models do not mix there.
    return DeleteTree(s.WorkFolder, false)
        && modelfiles::copyFiles(projectFolder() + modelFolder, s.WorkFolder, RunFiles);
}

}  // namespace

QStringList modelFolders()
{
    const ApplicationState& s = appState();
    // projectFolder() joins the name into a path, so a name that is not one plain component must
    // not reach the listing.
    if (!settingsfile::isSingleComponent(s.ProjectName))
        return {};
    QStringList out;
    const QDir project(projectFolder());
    for (const QString& name : project.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.size() > 4 && name.endsWith(QLatin1String(".MDL"), Qt::CaseInsensitive))
            out.append(name);
    }
    return out;
}

bool isComplete(const QString& modelFolder)
{
    const QString folder = projectFolder() + modelFolder + "/";
    for (const QString& file : RunFiles)
        if (!QFileInfo(folder + file).isFile())
            return false;
    return true;
}

Outcome AnalyzeModels(const std::function<bool()>& runModel)
{
    ApplicationState& s = appState();
    Outcome outcome;
    const QString saved = s.ModelName;
    s.BatchRunning = -1;
    s.AbortRequested = 0;

    // The list is complete before the first run: runs add files, never model folders.
    const QStringList models = modelFolders();
    for (const QString& model : models) {
        // An incomplete model is passed over and appears in none of the outcome's lists.
        if (isComplete(model)) {
            if (prepareWork(model)) {
                s.ModelName = model;
                writeIni(outcome);
                if (runModel())
                    outcome.ran.append(model);
                else
                    outcome.failed.append(model);
            } else {
                outcome.notCopied.append(model);
            }
        }
        if (s.AbortRequested != 0) {
            outcome.stopped = true;
            break;
        }
    }

    // The old name must be back before LoadModelIntoWork, which is given no model name here.
    s.ModelName = saved;
    writeIni(outcome);
    s.BatchRunning = 0;
    if (!saved.isEmpty()) {
        outcome.restored = LoadModelIntoWork(&outcome.restoreError);
    } else {
        outcome.restored = DeleteTree(s.WorkFolder, false, &outcome.restoreError);
    }
    return outcome;
}

}  // namespace batchanalysis
