#pragma once
// The first-run tables: when TABLE/DEF1.TBL or TABLE/DEF2.TBL is missing, it is copied from
// TABLE/DefaultTable/ (or TABLE/OptionTable1/ in the OBX edition). Existing tables are never
// overwritten; a missing source leaves the table missing (its reader then restores it from
// DEF1ORG.TBL or DEF2ORG.TBL).

#include <QString>

// tableFolder ends with "/". Returns false when a copy was needed and failed.
bool CopyFirstRunTables(const QString& tableFolder, bool obxEdition);
