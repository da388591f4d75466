#include "work_folder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app_state.h"
#include "atomic_file.h"
#include "folder_switch.h"
#include "result_files.h"
#include "result_param_file.h"
#include "system_error.h"

namespace fs = std::filesystem;

namespace {

bool fail(QString* error, const QString& what)
{
    if (error)
        *error = what;
    return false;
}

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folder resolved through any symbolic links on the way (the folder itself exists).
QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? absoluteClean(path) : c;
}

bool isInside(const QString& path, const QString& base, bool allowEqual)
{
    if (base.isEmpty() || base == "/")
        return false;
    if (path == base)
        return allowEqual;
    return path.startsWith(base + "/");
}

// WORK/ itself or below it, or strictly below the data path.
bool isAllowed(const QString& resolved)
{
    const ApplicationState& s = appState();
    const auto base = [](const QString& folder) {
        return folder.isEmpty() ? QString() : canonical(absoluteClean(folder));
    };
    return isInside(resolved, base(s.WorkFolder), true) || isInside(resolved, base(s.DataPath), false);
}

QString pathText(const fs::path& p) { return QString::fromStdString(p.string()); }

// Whether the result files that WORK/ holds are copies of the model's own (perhaps not all of
// them): both or neither hold METDxPRM.OUT, and every result file that both hold is the same.
// Two runs may write the same index; their section files differ. A file that cannot be read
// judges nothing.
bool sameRun(const QString& work, const QStringList& inWork, const QString& model, const QStringList& inModel)
{
    const QString index = QString::fromLatin1(resultparamfile::FileName);
    if (inWork.contains(index) != inModel.contains(index))
        return false;
    for (const QString& name : inWork) {
        if (!inModel.contains(name))
            continue;
        if (QFileInfo(work + name).size() != QFileInfo(model + name).size())
            return false;
        QByteArray a, b;
        if (atomicfile::read(work + name, a) && atomicfile::read(model + name, b) && a != b)
            return false;
    }
    return true;
}

}  // namespace

bool DeleteTree(const QString& path, bool removeRoot, QString* error)
{
    if (error)
        error->clear();
    if (path.trimmed().isEmpty())
        return fail(error, QStringLiteral("削除するフォルダが指定されていません。"));
    const QString root = absoluteClean(path);
    if (root == "/")
        return fail(error, QStringLiteral("/ は削除できません。"));

    const fs::path rootPath(root.toStdString());
    std::error_code ec;
    const fs::file_status rootStatus = fs::symlink_status(rootPath, ec);
    if (ec || !fs::exists(rootStatus))
        return true;   // nothing there
    if (fs::is_symlink(rootStatus)) {
        // A link in place of the folder: never entered; removed as a link when asked to.
        const QString parent = canonical(QFileInfo(root).absolutePath());
        if (!isAllowed(parent + "/" + QFileInfo(root).fileName()))
            return fail(error, QStringLiteral("%1 は作業フォルダとデータフォルダの外にあるため、削除できません。").arg(root));
        if (removeRoot)
            fs::remove(rootPath, ec);
        return true;
    }
    if (!fs::is_directory(rootStatus))
        return true;
    if (!isAllowed(canonical(root)))
        return fail(error, QStringLiteral("%1 は作業フォルダとデータフォルダの外にあるため、削除できません。").arg(root));

    // Breadth-first list of the folders (the list grows while it is walked), then every other
    // entry of each folder: files, links and anything else that is not a real folder.
    std::vector<fs::path> folders{rootPath};
    std::vector<fs::path> files;
    for (size_t i = 0; i < folders.size(); ++i) {
        std::error_code walk;
        for (fs::directory_iterator it(folders[i], walk), end; !walk && it != end; it.increment(walk)) {
            std::error_code st;
            const fs::file_status status = it->symlink_status(st);
            if (!st && fs::is_directory(status))
                folders.push_back(it->path());
            else
                files.push_back(it->path());
        }
    }
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        std::error_code rm;
        if (!fs::remove(*it, rm) && rm)
            return fail(error, syserror::describe(rm.value(), pathText(*it)));
    }
    const size_t last = removeRoot ? 0 : 1;
    for (size_t i = folders.size(); i-- > last;) {
        std::error_code rm;
        fs::remove(folders[i], rm);   // a folder that is not empty stays
    }
    return true;
}

QString currentModelFolder()
{
    const ApplicationState& s = appState();
    return s.DataPath + s.ProjectName + "/" + s.ModelName + "/";
}

bool SaveWorkToModel(QString* error, SaveInto into)
{
    if (error)
        error->clear();
    const ApplicationState& s = appState();
    if (s.ProjectName.isEmpty() || s.ModelName.isEmpty())
        return fail(error, QStringLiteral("保存先のモデルが選ばれていません。"));
    const QString target = currentModelFolder();
    if (!QFileInfo(target).isDir())
        return fail(error, syserror::describe(ENOENT, target));
    // Every file is written into a new model folder first, which takes the place of the old
    // one in one step once all were written: the model folder never mixes new files with old
    // ones, also after a kill or a power loss.
    const QDir work(s.WorkFolder);
    atomicfile::FolderBatch batch(target);
    // Where the files go one by one, a changed result loses its index first and gets it back
    // last: a kill in between leaves the model not run rather than a mix of two runs.
    batch.setIndex(QString::fromLatin1(resultparamfile::FileName));
    QStringList written, resultsWritten;
    for (const QFileInfo& file : work.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (file.isSymLink() || !file.isFile() || atomicfile::isTemporaryName(file.fileName()))
            continue;
        QByteArray bytes;
        QString why;
        if (!atomicfile::read(file.absoluteFilePath(), bytes, &why) || !batch.add(file.fileName(), bytes, &why))
            return fail(error, why);
        written << file.fileName();
        if (resultfiles::isResultFileName(file.fileName()))
            resultsWritten << file.fileName();
    }
    // Saved into another model, or holding result files of another run (a run model saved as
    // another model that was run, or what a killed run left in a model), the working copy's
    // result replaces the model's whole result, none replacing it by none: the model's own
    // result files that the save does not write go with it, so the model never reads as a mix
    // of two runs, nor as run on another model's input.
    if (into == SaveInto::AnotherModel || !resultsWritten.isEmpty()) {
        QStringList results;
        for (const QString& name : QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (resultfiles::isResultFileName(name))
                results << name;
        if (into == SaveInto::AnotherModel || !sameRun(appfolders::withSlash(s.WorkFolder), resultsWritten, target, results))
            for (const QString& name : results)
                if (!written.contains(name))
                    batch.leaveOut(name);
    }
    return batch.commit(error);
}

bool isTemporaryFolderName(const QString& name)
{
    for (const QString& prefix : {atomicfile::kTemporaryPrefix, kModelBuildPrefix, kWorkAsidePrefix})
        if (atomicfile::hasTemporaryForm(name, prefix))
            return true;
    return false;
}
