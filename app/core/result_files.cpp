/*
 * Recognises result file names by their text alone, without looking at the disk; the index is
 * compared whole, a section name is taken apart.
 */
#include "result_files.h"

#include "result_param_file.h"

namespace resultfiles {

bool isSectionFileName(const QString& name)
{
    static const QLatin1String stems[] = {QLatin1String("METDxN"), QLatin1String("METSxN"), QLatin1String("METHxN")};
    static const QLatin1String extension(".OUT");
    bool stem = false;
    for (const QLatin1String& s : stems)
        stem = stem || name.startsWith(s);
    if (!stem || !name.endsWith(extension))
        return false;
    // Each stem has six characters: "METSxN12.OUT" leaves 12 - 6 - 4 = 2 characters, "12".
    const QStringView number = QStringView(name).mid(6, name.size() - 6 - extension.size());
    // Refusing a leading zero also rules out section 0.
    if (number.isEmpty() || number.front() == QLatin1Char('0'))
        return false;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isResultFileName(const QString& name)
{
    return name == QLatin1String(resultparamfile::FileName) || isSectionFileName(name);
}

}  // namespace resultfiles
