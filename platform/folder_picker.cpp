/*
 * Routes folder requests through one replaceable service pointer, shared by the whole process and
 * read afresh at each call, so a replacement takes effect from the next pick().
 */
#include "folder_picker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace folderpicker {

namespace {
FolderPickerService* g_service = nullptr;
}

QString QtFolderPicker::pick(const Request& request)
{
    // Widgets need a QApplication; a missing or non-widget application object fails the cast and
    // reads as a cancel.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QFileDialog dialog(request.owner, request.title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Window modality blocks only the owner's window chain; without an owner there is none to
    // block.
    dialog.setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);
    const QFileInfo initial(request.initialFolder);
    if (!request.initialFolder.isEmpty() && initial.isDir())
        dialog.setDirectory(initial.absoluteFilePath());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return {};
    // Only a real folder counts; anything else is like a cancel.
    const QFileInfo folder(chosen.first());
    return folder.isDir() ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
}

QString ScriptedFolderPicker::pick(const Request& request)
{
    // Recorded before the queue is checked, so requests answered "" for want of an answer are kept
    // too.
    asked.push_back(request);
    if (answers.empty())
        return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
}

FolderPickerService& service()
{
    static QtFolderPicker real;
    return g_service ? *g_service : real;
}

void setService(FolderPickerService* s)
{
    // Not owned: the caller keeps s alive until it is replaced.
    g_service = s;
}

QString pick(const QString& title, const QString& initialFolder, QWidget* owner)
{
    Request r;
    r.title = title;
    r.initialFolder = initialFolder;
    r.owner = owner;
    return service().pick(r);
}

}  // namespace folderpicker
