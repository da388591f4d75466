#pragma once
// The batch analysis of a project without its screen: every complete model of the current
// project is copied into WORK/, made current (also in VOKT.INI) and run, one after the other;
// a stop request (AbortRequested) is honoured after the model being run; at the end the model
// that was current is current again and WORK/ holds its files. The model screen asks first,
// runs the run window for each model and shows what the outcome tells.

#include <QString>
#include <QStringList>
#include <functional>

#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "model_title_file.h"

namespace batchanalysis {

// The three files that make a model take part; only these are copied into WORK/. A
// window-frame model takes part through the bar list its frame list was converted into.
inline const QStringList RunFiles = {QString::fromLatin1(modeltitlefile::FileName),
                                     QString::fromLatin1(cuttingconditionsfile::FileName),
                                     QString::fromLatin1(cutlistfile::PiecesName)};

// The model folders of the current project: folders (not plain files) whose name ends in
// ".MDL" in any case, each by its real name, sorted by name.
QStringList modelFolders();

// True when the model folder of the current project holds all three run files.
bool isComplete(const QString& modelFolder);

struct Outcome {
    QStringList ran;          // model folders run to a whole result, in order
    QStringList notCopied;    // complete models whose files could not be put into WORK/
    QStringList failed;       // models whose run was refused or failed: they have no result
    bool stopped = false;     // a stop request ended the batch early
    bool restored = true;     // WORK/ holds the restored model again (or is empty without one)
    QString restoreError;
    QString iniError;         // why VOKT.INI could not be written (the first failure), "" when it was
};

// Runs the batch. runModel shows the run window for the model now in WORK/ and current and
// returns whether the run wrote its whole result; it may set AbortRequested. BatchRunning is -1
// while the batch goes and 0 afterwards.
Outcome AnalyzeModels(const std::function<bool()>& runModel);

}  // namespace batchanalysis
