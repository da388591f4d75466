#pragma once
// Writes a print document as a PDF and reads its text back with pdftotext (poppler-utils), so
// a test can see that the Japanese text of a printout is extractable. The PDF goes into the
// folder named by VOKT_KEEP_PDF when that is set (to look at it afterwards), else into `dir`.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "print_document.h"
#include "print_render.h"

namespace printouttest {

inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The PDF's path, or "" when it could not be written.
inline QString writePdfFile(const PrintDocument& doc, const QString& dir, const QString& name)
{
    const QString keep = qEnvironmentVariable("VOKT_KEEP_PDF");
    const QString folder = keep.isEmpty() ? dir : keep;
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    return printrender::writePdf(doc, path) ? path : QString();
}

// The text of the PDF in reading order ("" when pdftotext failed).
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace printouttest
