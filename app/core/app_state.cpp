/*
 * Holds the process-wide state and prepares the folders the program works in. setUp() derives the
 * paths from programFolder(), stores them in the shared state, then creates the folders and
 * empties the work folder. Routines that build paths from WorkFolder need setUp() first, and again
 * after resetApplicationState(), which blanks it.
 */
#include "app_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

ApplicationState& appState()
{
    static ApplicationState state;
    return state;
}

void resetApplicationState() { appState() = ApplicationState{}; }

namespace appfolders {

QString withSlash(const QString& path)
{
    return path.endsWith(QChar('/')) ? path : path + QChar('/');
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("VOKT_HOME");
    if (!home.isEmpty())
        return withSlash(QDir::cleanPath(QFileInfo(home).absoluteFilePath()));
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Without an application object Qt cannot tell the folder, so the link /proc/self/exe is read;
    // the current folder is the last resort.
    if (dir.isEmpty()) {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        dir = ec ? QDir::currentPath() : QString::fromStdString(exe.parent_path().string());
    }
    return withSlash(dir);
}

bool isLink(const QString& path)
{
    // Without the final "/": a path ending in "/" names what the link points to.
    const QString clean = QDir::cleanPath(path);
    std::error_code ec;
    return !clean.isEmpty() && std::filesystem::is_symlink(std::filesystem::path(QFile::encodeName(clean).toStdString()), ec);
}

bool emptyFolder(const QString& folder)
{
    namespace fs = std::filesystem;
    const fs::path root(QFile::encodeName(QDir::cleanPath(folder)).toStdString());
    std::error_code ec;
    // A symbolic link in place of the folder itself is not followed either.
    if (isLink(folder) || !fs::is_directory(root, ec))
        return false;
    bool ok = true;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code for each entry, so one that cannot be removed does not end the loop.
        std::error_code rc;
        // remove_all removes a symbolic link itself, never what it points to.
        fs::remove_all(it->path(), rc);
        if (rc)
            ok = false;
    }
    return ok && !ec;
}

bool setUp()
{
    ApplicationState& s = appState();
    const QString program = programFolder();
    s.TableFolder = program + "TABLE/";
    s.WorkFolder = program + "WORK/";
    if (isLink(s.WorkFolder))
        return false;
    QDir dir;
    bool ok = dir.mkpath(s.TableFolder) && dir.mkpath(s.WorkFolder) && dir.mkpath(program + "DATA/");
    // The call stands first so that the folder is emptied even when a mkpath failed.
    ok = emptyFolder(s.WorkFolder) && ok;
    return ok;
}

}  // namespace appfolders
