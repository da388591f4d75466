#pragma once
// Deleting folder trees (emptying WORK/, deleting model and project folders), saving the
// working copy of a model back into its model folder, and removing what killed work left.

#include <QString>

// Deletes everything below path, and the folder itself when removeRoot is true.
// - Refuses (false, error set) an empty path, "/", and any folder that is not WORK/ (or below
//   it) or strictly below the data path: a slip in a caller cannot reach the user's files.
// - A path that does not exist is nothing to do (true).
// - Symbolic links are removed as links, never followed; dot-files are deleted like any other.
// - Files are deleted first, deepest last-listed first; the first file that cannot be deleted
//   ends the routine (false, error names it) and no folder is removed. Then the folders are
//   removed from the deepest up, a folder that cannot be removed simply stays.
bool DeleteTree(const QString& path, bool removeRoot = false, QString* error = nullptr);

// The current model folder: DataPath + ProjectName + "/" + ModelName + "/".
QString currentModelFolder();

// Copies every plain file of WorkFolder into the current model folder, replacing files of the
// same name; the model's other files and subfolders stay. Subfolders, links and the temporaries
// of killed writes are not copied. The new set of files replaces the old one in one step
// (atomicfile::FolderBatch), so a failure (a full disk, a read-only file) leaves the model
// folder as it was, and after a kill or a power loss it holds the old set or the new one. false
// (error says why) when a file could not be copied, the model folder is missing or there is no
// current model. The caller then keeps WORK/ as it is.
bool SaveWorkToModel(QString* error = nullptr);

// The names of folders that are built, or set aside, for a while (prefix and six characters):
// a model being written, in its project folder, and the working copy set aside while models
// are created, beside WORK/. A project being imported is a temporary folder of the data path
// (atomicfile::makeTemporaryFolder).
inline const QString kModelBuildPrefix = QStringLiteral(".model-");
inline const QString kWorkAsidePrefix = QStringLiteral("WORK-aside-");

// Removes from a folder what killed writes, imports and model creations left there, once older
// than ten minutes: temporary files and folders, models being written and working copies set
// aside. Called where the program is about to make a folder there.
void removeLeftovers(const QString& folder);
