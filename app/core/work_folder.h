#pragma once
// Deleting folder trees (emptying WORK/, deleting model and project folders), saving the
// working copy of a model back into its model folder, and the names of the folders built for a
// while.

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

// Which model a save goes into: the one whose working copy WorkFolder holds, or another one
// (別名で保存 onto another model).
enum class SaveInto { OwnModel, AnotherModel };

// Copies every plain file of WorkFolder into the current model folder, replacing files of the
// same name; the model's other files and subfolders stay, but for its result files when the
// save goes into another model or WorkFolder holds the result files of another run: the
// model's result then becomes exactly WorkFolder's (none when it holds none), as a mix of two
// runs, or a result beside other input, would read as one run. Subfolders, links and the
// temporaries of killed writes are not copied. The new set of files replaces the old one in
// one step (atomicfile::FolderBatch), so a failure (a full disk, a read-only file) leaves the
// model folder as it was, and after a kill or a power loss it holds the old set or the new one;
// where the files go one by one, a changed result reads as not run until it is whole. false
// (error says why) when a file could not be copied, the model folder is missing or there is no
// current model. The caller then keeps WORK/ as it is.
bool SaveWorkToModel(QString* error = nullptr, SaveInto into = SaveInto::OwnModel);

// The names of folders that are built, or set aside, for a while (prefix and six characters,
// made by atomicfile::makeTemporaryFolder, which marks them as the program's own): a model
// being written by the yield-workbook import, only inside the temporary project it builds (a
// killed one goes with that project), and the working copy set aside while models are created,
// beside WORK/ (a stale one goes when the next creation sets one aside). Folders of the usual
// prefix (".vokt-tmp-") are built in the data path and in project folders.
inline const QString kModelBuildPrefix = QStringLiteral(".model-");
inline const QString kWorkAsidePrefix = QStringLiteral("WORK-aside-");

// True for a folder name of the form of one of these temporary folders (".vokt-tmp-", ".model-"
// or "WORK-aside-" and six characters, letter case counting): no folder is made for the user
// under such a name.
bool isTemporaryFolderName(const QString& name);
