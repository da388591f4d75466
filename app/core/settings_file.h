#pragma once
// SettingsIni: VOKT.INI in the program folder, four quoted lines (CP932, CR LF):
//   DataPath, ProjectName, ModelName, LastImportFolder
// (files of three lines, written before the fourth value existed, are read too).
//
// ProjectCsvSetting: CSVInf.txt in the project folder (DataPath + ProjectName + "/"):
//   CsvReadChoice (number line: 0 do not read, 1 read the member CSV list), CsvPath (text line).

#include <QString>
#include <cstdint>

namespace settingsfile {
inline constexpr const char* IniName = "VOKT.INI";
inline constexpr const char* CsvInfoName = "CSVInf.txt";

// True when the text names one folder inside another: not empty, no "/" or "\", not "." or "..".
bool isSingleComponent(const QString& name);

// What the user is told when VOKT.INI cannot be written: the file, then the reason.
QString writeFailureText(const QString& reason);
}  // namespace settingsfile

// Reads or writes DataPath, ProjectName, ModelName and LastImportFolder of the application
// state. mode 0 reads:
// - a missing file: DataPath = program folder + "DATA/", no project or model,
//   LastImportFolder = DataPath;
// - DataPath = line 1 (a trailing "/" added) when it is not blank and names a folder, else the
//   default; ProjectName = line 2 when it is a single folder name whose folder exists in
//   DataPath, else ""; ModelName the same inside the project, and "" whenever ProjectName is;
//   LastImportFolder = line 4 when there is one (else it keeps its value), DataPath when empty.
// Any other mode writes the four values, replacing the file through a temporary file.
// error, when given, is set to the reason of a failed write ("" otherwise).
//
// A failed write (a read-only file, a full disk) leaves the file behind the program: until a
// write succeeds, reads take the four values that write meant to store (IniNotWritten of the
// application state), checked as the file's lines are, instead of the file's older ones. So
// the forms that read VOKT.INI back when they load never switch to a data path, project or
// model other than the one the user last chose.
void ReadWriteIni(int16_t mode, QString* error = nullptr);

// Reads or writes CSVInf.txt of the current project. Nothing happens when there is no current
// project or its folder does not exist. mode 0 reads choice and path when the file exists and
// leaves them unchanged otherwise; any other mode writes them.
void ReadWriteCsvInfo(int16_t mode, int16_t& choice, QString& path, QString* error = nullptr);
