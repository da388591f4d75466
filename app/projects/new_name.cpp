/*
 * Judges a typed folder name by its text alone, and asks the file system for its length limit.
 */
#include "new_name.h"

#include <QFile>

#include <unistd.h>

#include "cp932.h"
#include "work_folder.h"

namespace newname {

namespace {

bool isForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

}  // namespace

Check checkNewName(const QString& name, const QString& suffix, int maxNameBytes)
{
    if (name.isEmpty())
        return Check::Empty;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return Check::Unusable;
    for (const QChar c : name)
        if (isForbidden(c))
            return Check::Unusable;
    if (!cp932::canEncode(name))
        return Check::Unusable;
    // Counts encoded bytes, not characters: in UTF-8 a kana takes three.
    if (QFile::encodeName(name + suffix).size() > maxNameBytes)
        return Check::Unusable;
    if (isTemporaryFolderName(name + suffix))
        return Check::Unusable;
    return Check::Usable;
}

int maxNameBytesOf(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf gives -1 on failure or when there is no limit; that, and values from 4080 up, fall
    // back to 255, so the cast to int cannot overflow.
    return limit > 0 && limit < kDefaultMaxNameBytes * 16 ? int(limit) : kDefaultMaxNameBytes;
}

}  // namespace newname
