#pragma once
// The model screen's tests of the current model folder (DataPath + ProjectName + "/" +
// ModelName + "/") and the copies between it and WORK/. No widgets here: the screens call
// these and report what fails.
//
// File names are compared exactly, as the readers open them.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace modelfiles {
// A bar list under another name: it still counts as a cut list. The files the core reads and
// writes are named by their formats (cuttingconditionsfile::FileName, cutlistfile::PiecesName).
inline constexpr const char* OldBarListFile = "KIRIxBOUv3.DAT";

// The model folder name without its ".MDL" (the last four characters); "" for "".
QString baseName(const QString& folderName);

// True when the current project holds a model folder of this name (a single folder name,
// not empty): the test a VOKT.INI read applies to the model it names.
bool modelFolderExists(const QString& modelName);

// True when the folder holds at least one plain file (the temporaries of killed writes do not
// count).
bool holdsFiles(const QString& folder);

// Copies every plain file of one folder into another under the same names, each through a
// temporary file and a rename; every file is tried. false (error: the first failure) when a
// file could not be copied. Only the names given are copied when names is not empty.
bool copyFiles(const QString& from, const QString& to, const QStringList& names = {}, QString* error = nullptr);
}  // namespace modelfiles

// Without a current model (no project or no model name) the three tests are false.

// KANRIv3.DAT is in the current model folder.
bool HasConditionsFile();

// KANRIv3.DAT is there, and KIRIxITAv3.DAT or KIRIxBOUv3.DAT.
bool IsInputComplete();

// The model folder holds a run's result: METDxPRM.OUT, and a section file of a run
// (resultfiles::isSectionFileName) that is a plain file.
bool HasResultFiles();

// Empties WORK/ (the folder stays) and copies every plain file of the current model folder
// into it. false when WORK/ could not be emptied or a file could not be copied (error says
// which); a model folder that is gone leaves WORK/ empty and counts as a failure.
bool LoadModelIntoWork(QString* error = nullptr);

// The model screen's save: writes TITLEv3.DAT in WORK/ from the panel, then copies every
// plain file of WORK/ into the current model folder. false, with the reason, when either
// fails; WORK/ is never emptied here.
bool SaveWorkingCopy(int16_t kind, const QString& title, const QString& company, QString* error = nullptr);
