/*
 * Gives a table folder its two starting tables from the subfolder chosen by the edition, keeping
 * tables that are already there.
 */
#include "first_run_tables.h"

#include <QFileInfo>

#include "atomic_file.h"

bool CopyFirstRunTables(const QString& tableFolder, bool obxEdition)
{
    const QString source = tableFolder + (obxEdition ? "OptionTable1/" : "DefaultTable/");
    bool ok = true;
    for (const char* name : {"DEF1.TBL", "DEF2.TBL"}) {
        const QString target = tableFolder + name;
        if (QFileInfo::exists(target))
            continue;
        QByteArray bytes;
        // A failed read skips the write, so no empty table is created, and the loop still tries
        // the other name.
        if (!atomicfile::read(source + name, bytes) || !atomicfile::write(target, bytes))
            ok = false;
    }
    return ok;
}
