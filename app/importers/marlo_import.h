#pragma once
// The Marlo cut-data import without a screen: the model rows of a project folder, the cut
// list built from a model's cut-data file (marlo_cut_csv.h), and the import of the selected
// models with its confirmation and messages.
//
// A model NAME.MDL (any letter case) of the project folder takes its cut data from NAME.CSV,
// found among the model folder's files without regard to case (the first in name order). The
// import replaces the model's plate cut list KIRIxITAv3.DAT in the model folder itself (not
// through WORK/; it takes effect when the model is next opened or run), then renames the CSV
// file to NAME_CSV.BAK so that it is not imported twice. An earlier backup is never replaced:
// the next free name of NAME_CSV_2.BAK, NAME_CSV_3.BAK, ... is taken instead.
//
// The messages go through the message-box service handed in (only its interface is used, so
// this library needs no widgets); tests answer them from a script.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "cut_piece_record.h"
#include "marlo_cut_csv.h"

namespace msgbox {
class MessageBoxService;
}

namespace marloimport {

// The title of the importer's boxes (half-width, unlike the program's other boxes).
inline const QString kTitle = QStringLiteral("VOKT For Windows");
inline const QString kNotProjectText =
    QStringLiteral("選択されたフォルダは、板取りの物件名フォルダではありません\r\n再度選択してください");
inline const QString kNothingSelectedText = QStringLiteral("取込むモデル名が選択されていません\r\n選択してください");
inline const QString kConfirmText = QStringLiteral("板取データ取込を行います");

// A cut list holds at most this many records, and a record at most this count.
inline constexpr int kCutListCapacity = 32767;

struct ModelRow {
    QString folder;   // NAME.MDL as the file system has it
    QString title;    // line 2 of TITLEv3.DAT as stored; "" without the file or the line
    bool hasCsv = false;
};

// The rows of the models of a project folder ("/" at the end or not), sorted by name without
// regard to case.
std::vector<ModelRow> ListImportModels(const QString& projectFolder);

// The model's base name: the folder name less its last four characters (".MDL").
QString baseNameOf(const QString& modelFolderName);

// The name of the model's cut-data file in its folder, "" when there is none.
QString findCsv(const QString& modelFolder, const QString& modelFolderName);

// The first free backup name in the model folder: BASE_CSV.BAK, else BASE_CSV_2.BAK, ...
QString backupNameFor(const QString& modelFolder, const QString& base);

// The cut list of the taken records: records 1 ... count (element 0 unused) with the mark
// trimmed by NoSpc, the thickness in the runtime's Str form (" 4.5", " .25"), Shape 1,
// FitClass 0 and RowNumber = the place in the list. A record whose count exceeds 32767 cannot
// be stored and is left out (counted in refused).
struct CutList {
    std::vector<CutPieceRecord> records{1};
    int count = 0;
    int refused = 0;
};
CutList buildCutList(const std::vector<marlocsv::Record>& taken);

// What became of one model.
enum class Outcome {
    Imported,         // cut list written, CSV renamed to backupName
    CsvMissing,       // no cut-data file (gone since the list was filled)
    CsvUnreadable,    // the file could not be read
    NoRecords,        // no record to write: the model's files stay as they are
    TooManyRecords,   // more than 32767 records: the model's files stay as they are
    WriteFailed,      // the cut list could not be written: the old one and the CSV stay
    RenameFailed,     // the cut list is written, but the CSV keeps its name
};

struct ModelResult {
    QString model;
    Outcome outcome = Outcome::CsvMissing;
    int written = 0;         // records written
    int refused = 0;         // records left out for their count
    int leftoverItems = 0;   // items at the end of the file that made no record
    QString backupName;      // the CSV's new name when imported
    QString error;           // the reason of a failed read, write or rename
};

// Imports the cut-data file of one model of the project folder (ending with "/").
ModelResult importModelCsv(const QString& projectFolder, const QString& modelFolderName);

// The closing message for the results: one line for each model that was not imported or lost
// records on the way, with the reason; "" when every model went through whole.
QString problemsText(const std::vector<ModelResult>& results);

enum class ImportResult {
    NothingSelected,   // the message was shown; the form stays open
    Cancelled,         // the confirmation was cancelled; nothing imported
    Done,              // the models were imported (or reported)
};

// The import of 取込: writes VOKT.INI (keeping LastImportFolder; a failure is shown and the
// import goes on); with no model selected shows kNothingSelectedText; asks kConfirmText (OK /
// Cancel); then imports the selected models of the project folder top to bottom, calling
// imported(i) after models[i] (the form marks its row), and at the end shows problemsText()
// when it is not empty. All boxes are titled kTitle.
ImportResult ImportModelCsvFiles(const QString& projectFolder, const std::vector<QString>& models,
                                 msgbox::MessageBoxService& boxes,
                                 const std::function<void(std::size_t)>& imported = {});

}  // namespace marloimport
