/*
 * Stores or fetches the title data depending on mode; the writer and the reader handle the values
 * one after another, so both branches must keep the same order.
 */
#include "model_title_file.h"

#include <QFileInfo>

#include "app_state.h"
#include "number_text.h"
#include "text_lines.h"

bool ReadWriteTitleFile(int16_t mode, int16_t& kind, QString& title, QString& company, QString* error)
{
    if (error)
        error->clear();
    const QString path = appState().WorkFolder + QString::fromLatin1(modeltitlefile::FileName);

    if (mode != 0) {
        TextLineWriter w;
        w.numberLine(int32_t(kind));
        w.textLine(title, QStringLiteral("タイトル名"));
        w.textLine(company, QStringLiteral("会社名"));
        w.commit(path, error);
        return false;
    }

    // Tested before kind, title or company is assigned, so the caller's values survive a missing
    // file.
    if (!QFileInfo::exists(path))
        return true;
    TextLineReader r;
    r.load(path, error);
    kind = numtext::toInt16(r.numberItem().value_or(0));
    title = r.wholeLine().value_or(QString());
    company = r.wholeLine().value_or(QString());
    return false;
}
