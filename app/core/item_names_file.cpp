/*
 * Loads and saves the six item labels of the table folder. The mode picks one of three paths:
 * built-in names, writing, or reading.
 */
#include "item_names_file.h"

#include <QFileInfo>

#include "app_state.h"
#include "text_lines.h"

namespace itemnamesfile {

std::vector<QString> builtInNames()
{
    return {QString(),
            QString::fromUtf8("作 業 名"),
            QString::fromUtf8("受 注 先"),
            QString::fromUtf8("作業番号"),
            QString::fromUtf8("注文番号"),
            QString::fromUtf8("手配番号"),
            QString::fromUtf8("作 成 者")};
}

}  // namespace itemnamesfile

void ReadWriteItemNames(int16_t mode, std::vector<QString>& names, QString* error)
{
    if (error)
        error->clear();
    const QString path = appState().TableFolder + QString::fromLatin1(itemnamesfile::FileName);

    if (mode == -1) {
        names = itemnamesfile::builtInNames();
        return;
    }
    if (mode != 0) {
        TextLineWriter w;
        // A short vector is allowed: elements it lacks are written as empty text instead of being
        // read past its end.
        for (size_t i = 1; i <= 6; ++i)
            w.quotedLine(i < names.size() ? names[i] : QString(), QStringLiteral("項目%1").arg(i));
        w.commit(path, error);
        return;
    }

    // Filled in first, so that a missing file, a failed load or a missing line leaves the built-in
    // name in place.
    names = itemnamesfile::builtInNames();
    if (!QFileInfo::exists(path))
        return;
    TextLineReader r;
    if (!r.load(path, error))
        return;
    for (size_t i = 1; i <= 6; ++i) {
        if (auto name = r.textItem())
            names[i] = *name;
    }
}
