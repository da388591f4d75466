#pragma once
// The application state: the process-wide values through which the forms hand data to each
// other (data folder, project, model, the folders beside the program, modes, printer
// settings, run flags and edition switches). One instance for the process; any form or
// module reads and assigns the values directly.
//
// Folder values use "/" and always end with "/".

#include <QString>
#include <QStringList>
#include <cstdint>

struct ApplicationState {
    QString DataPath;              // folder of the project folders; default program folder + "DATA/"
    QString ProjectName;           // NAME.ITA of the current project, "" for none
    QString ModelName;             // NAME.MDL of the current model, "" for none
    QString TableFolder;           // program folder + "TABLE/"
    QString WorkFolder;            // program folder + "WORK/": working copy of the model
    int16_t BrowseMode = 0;        // 1 while the data path tree runs as the importer's folder picker
    QString LastImportFolder;      // last project folder picked for the Marlo import, ends with "/"
    int32_t PieceNumberBase = 0;   // 10000 with METSxN<n>.OUT, 1000 with METHxN<n>.OUT
    int16_t DataChanged = 0;       // -1 when WORK/ holds unsaved changes
    int16_t PrnLandscape = 0;      // 0 portrait, 1 landscape
    QString PrnDeviceName;         // printer to print on ("" when none is installed)
    int16_t PrnPaperSize = 9;      // 9 A4, 8 A3, 256 user size
    int16_t PrnColorMode = 2;      // 1 monochrome, 2 colour
    int16_t ScreenMode = 0;        // index + 1 of the last menu button pressed
    int16_t PrintKind = 0;         // document the preview builds (0 result report ... 30 remnants)
    int16_t ModelKind = 0;         // 0 plate cutting, 1 bar cutting
    int16_t CsvModelOption = 1;    // edition switch: CSV model creation, batch, CSV readings
    int16_t MarloOption = 0;       // edition switch: the Marlo CSV importer
    int16_t ObxOption = 0;         // edition switch: the OBX workbook importer and its tables
    int16_t RemnantOption = 1;     // edition switch: remnant registration, use and lists
    int16_t BatchRunning = 0;      // -1 while the batch run goes; no message boxes then
    int16_t AbortRequested = 0;    // -1 when the user asked to stop after the current model
    int16_t RunCompleted = 0;      // -1 when the run window's last run wrote its whole result
                                   // (the batch reads it: a failed model is named, not counted run)
    double PiValue = 3.14159265358979;
    // The four values VOKT.INI should hold when its last write failed, in the file's order;
    // empty while the file holds what was last written (see ReadWriteIni).
    QStringList IniNotWritten;
};

// The one instance.
ApplicationState& appState();

// Puts every value back to its start value (tests, and the start of the program).
void resetApplicationState();

namespace appfolders {

// The folder that holds the program file, ending with "/". The environment variable VOKT_HOME
// overrides it (tests point it at a temporary folder).
QString programFolder();

// The start-up step for the folders: sets TableFolder and WorkFolder, creates TABLE/, WORK/
// and DATA/ beside the program when missing, and empties WORK/ (the folder itself stays).
// Returns false when a folder cannot be created, and when WORK/ is a symbolic link: then
// nothing is created or emptied (emptying it would empty whatever it points to).
bool setUp();

// True when the path itself (a final "/" ignored) is a symbolic link.
bool isLink(const QString& path);

// Removes everything inside a folder, the folder itself stays. Symbolic links are removed,
// never followed, and a folder that is itself a link is not emptied (false). Returns false
// when something could not be removed.
bool emptyFolder(const QString& folder);

// Appends "/" unless the path already ends with one.
QString withSlash(const QString& path);

}  // namespace appfolders
