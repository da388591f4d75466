/*
 * Answers open and save requests through one path: ask() lets an installed handler answer and
 * otherwise shows a Qt dialog set up from the request. The filter notation with | is first turned
 * into Qt's list in the same order, so the request's filter number can pick from it.
 */
#include "file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace filedialogs {

namespace {

Handler& handler()
{
    static Handler h;
    return h;
}

QStringList qtFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QChar('|'));
    // A description without patterns after it is dropped, and an empty filter, which splits into
    // one empty part, gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        // Qt separates patterns by blanks: CSV|*.csv;*.txt becomes CSV (*.csv *.txt).
        patterns.replace(QChar(';'), QChar(' '));
        const QString description = parts[i].trimmed();
        // A description that already ends with its patterns ("PDF ファイル (*.pdf)") shows them
        // once; Qt takes the patterns from that last pair of brackets.
        const QString shown = QStringLiteral("(") + patterns + QStringLiteral(")");
        // Compared with ; turned to blanks, so that brackets written as (*.bmp;*.jpg) are
        // recognised too.
        QString compact = description;
        compact.replace(QChar(';'), QChar(' '));
        if (compact.endsWith(shown))
            out << compact.left(compact.size() - shown.size()).trimmed() + " " + shown;
        else
            out << description + " " + shown;
    }
    return out;
}

std::optional<QString> runDialog(Kind kind, const Request& r)
{
    QFileDialog dialog(r.owner, r.title);
    dialog.setAcceptMode(kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == Kind::Open && r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = qtFilters(r.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // Number 1 is the first pair; a number outside the list leaves Qt's own choice.
        const int index = r.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (!r.defaultExt.isEmpty())
        dialog.setDefaultSuffix(r.defaultExt);
    const QFileInfo proposed(r.fileName);
    // A full path decides the folder itself and initialFolder is ignored: /data/x.csv opens /data
    // with x.csv proposed.
    if (!r.fileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    } else {
        if (!r.initialFolder.isEmpty())
            dialog.setDirectory(r.initialFolder);
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> ask(Kind kind, const Request& r)
{
    // An empty answer from the handler counts as cancelled, as it does from the dialog.
    if (handler())
        return handler()(kind, r);
    return runDialog(kind, r);
}

}  // namespace

QString toQtFilter(const QString& filter) { return qtFilters(filter).join(";;"); }

std::optional<QString> getOpenFileName(const Request& request) { return ask(Kind::Open, request); }
std::optional<QString> getSaveFileName(const Request& request) { return ask(Kind::Save, request); }

void setHandler(Handler h) { handler() = std::move(h); }

}  // namespace filedialogs
