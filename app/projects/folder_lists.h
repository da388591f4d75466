#pragma once
// What the project list and the model list show, and what they do to folders, without a
// screen: the folders of a data path or project, their rows with dates and titles, the order
// of the rows, the match of a typed name, and creating and deleting one listed folder.
//
// A project is a folder NAME.ITA directly in the data path; a model a folder NAME.MDL directly
// in a project folder. The suffix matches in any letter case, and each row keeps the folder
// name as the file system has it, so a folder abc.ita opens as abc.ita.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <vector>

namespace folderlists {

inline const QString kProjectSuffix = QStringLiteral(".ITA");
inline const QString kModelSuffix = QStringLiteral(".MDL");

// A time key for a cell without a time (text columns, missing dates).
inline constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

struct ListRow {
    QString folder;         // the folder name as listed ("abc.ITA")
    QStringList texts;      // one text per column; texts[0] is the name without its suffix
    QList<qint64> times;    // per column: the time behind a date text, kNoTime for none
};

// How a column sorts when its title is clicked.
enum class ColumnOrder { TextAscending, TimeDescending };

// The folder name less its last suffix-length characters.
QString nameOf(const QString& folder, const QString& suffix);

// The current project's or model's name for the preselection: the folder name less its suffix
// when it ends with the suffix (any case), else "".
QString preselectNameOf(const QString& folder, const QString& suffix);

// The folders directly in parent whose names end with suffix in any letter case (and are
// longer than it), dot-folders included, links to folders followed; sorted by name without
// regard to case (then with it), so the order does not depend on the file system.
QStringList listFolders(const QString& parent, const QString& suffix);

// Project rows of a data path: name, date of the folder (project date text).
std::vector<ListRow> projectRows(const QString& dataPath);

// The first section file of a run in a model folder (resultfiles::isSectionFileName), in order
// of names; "" when there is none, or no METDxPRM.OUT.
QString findResultFile(const QString& modelFolder);

// Model rows of a project folder: name, title (second line of TITLEv3.DAT, trimmed), the
// title file's date, the date of the result file. With screenMode 3 only models with a result
// file are listed.
std::vector<ListRow> modelRows(const QString& projectFolder, int16_t screenMode);

// Sorts the rows by a column: texts without regard to case, ascending; times newest first,
// rows without a time last. Rows that compare equal keep their order.
void sortRows(std::vector<ListRow>& rows, const std::vector<ColumnOrder>& orders, int column);

// The first row whose name equals the typed name without regard to case, -1 when none does.
int findRowByName(const std::vector<ListRow>& rows, const QString& name);

// Creates the folder parent + folder with one mkdir (no parents, nothing replaced), then
// removes the stale temporaries that killed imports and saves left in parent and that prove to
// be the program's own (atomicfile::removeStaleTemporaries). error gets the reason when it
// fails.
bool createFolder(const QString& parent, const QString& folder, QString* error = nullptr);

// Deletes the folder parent + folder with everything in it. Only a direct child of parent is
// deleted: the folder name must be one plain component. error gets the reason when it fails:
// with a partial delete, the file that stayed.
bool deleteFolder(const QString& parent, const QString& folder, QString* error = nullptr);

}  // namespace folderlists
