#pragma once
// The open and save file dialogs. A request carries what the forms set on the dialog (title,
// default file name, folder, filter, default extension); the answer is the chosen path, or
// nothing when the user cancelled. Tests install a handler that answers without a window.
//
// Filters are given in the forms' own notation: pairs of description and patterns separated
// by "|", patterns separated by ";" ("CSVファイル (*.csv)|*.csv|すべて (*.*)|*.*").

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace filedialogs {

enum class Kind { Open, Save };

struct Request {
    QString title;
    QString fileName;        // proposed file name or path
    QString initialFolder;   // folder to start in when fileName names none
    QString filter;          // "description|patterns|description|patterns"
    int filterIndex = 1;     // 1-based pair chosen at start
    QString defaultExt;      // added to a typed name without extension ("csv")
    bool fileMustExist = true;       // open: only existing files
    bool overwritePrompt = false;    // save: ask before replacing a file
    QWidget* owner = nullptr;
};

using Handler = std::function<std::optional<QString>(Kind, const Request&)>;

std::optional<QString> getOpenFileName(const Request& request);
std::optional<QString> getSaveFileName(const Request& request);

// Installs a handler in place of the real dialogs; an empty function restores them.
void setHandler(Handler handler);

// The forms' filter notation in Qt's ("CSV (*.csv);;All (*.*)"); exposed for tests.
QString toQtFilter(const QString& filter);

}  // namespace filedialogs
