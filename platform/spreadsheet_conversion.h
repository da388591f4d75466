#pragma once
// The spreadsheet application: LibreOffice run headless (soffice), for the one job the
// workbook import asks of a spreadsheet program: save every sheet of a workbook as a CSV file
// the way that program saves one, and tell the order of the sheets.
//
//  - The program is "soffice" found on PATH, else in the usual install folders. It is usable
//    from version 7.2 on (the export of every sheet to a file of its own needs it).
//  - Every run works on a private copy of the workbook in a private temporary folder, with a
//    private user profile under $XDG_CACHE_HOME/vokt/: a LibreOffice the user has open is
//    neither used nor disturbed, and two programs on the same profile take turns (a flock on
//    libreoffice.lock there, held by the program and handed to its soffice, which the system
//    lets go once both have ended, also when they are killed). soffice's own temporary files
//    go into the private folder too.
//  - The private folder (vokt-office-XXXXXX in the system's temporary folder) holds a lock
//    file that names it, held by the program and by its soffice in the same way. The next
//    conversion, once it has the profile's turn, removes the folders whose lock file proves
//    them to be such a folder and whose lock is free: never one in use, nor a folder of the
//    user's with a name of that form. A folder loses its lock file last, so a removal cut short
//    by a kill leaves one that still proves to be such a folder, or an empty one.
//  - soffice runs in a process group led by a guard process, which ends the whole group once
//    the program lets go of it: after each run, and when the program ends in any way, killed
//    too. So no soffice of a killed program runs on beside the next conversion.
//  - The CSV files are CP932, comma separated, texts quoted when needed (a quote doubled),
//    cells written as shown, rows ended by CR LF (a line break inside a quoted cell stays LF).
//  - soffice ends with code 0 even when it converted nothing: a run is judged by the files it
//    left, and fails when it said "Error:" (it stops at the first file it cannot write). A run
//    that outlasts the timeout is ended together with its whole process group.
//
// Failures come back as a reason in Japanese, for the caller's message.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;

namespace spreadsheet {

struct Version {
    int major = 0;
    int minor = 0;
};
inline constexpr Version kOldestUsable{7, 2};

// The version in soffice's --version text ("LibreOffice 7.4.7.2 40(Build:2)" -> 7.4);
// nothing when the text holds none.
std::optional<Version> parseVersion(const QString& text);
bool isUsable(const Version& v);

// The folders searched after PATH (/usr/bin, /usr/local/bin, /usr/lib/libreoffice/program,
// /opt/libreoffice*/program, /snap/bin); tests set their own (an empty list searches PATH only).
QStringList installFolders();
void setInstallFolders(std::optional<QStringList> folders);

// The soffice to run, "" when there is none.
QString findProgram();

// CSV text as the spreadsheet program writes it: every LF outside double quotes that does not
// follow a CR becomes CR LF.
QByteArray withCrLf(const QByteArray& csv);

// One converted sheet: its name as the workbook holds it (blanks included) and its CSV file.
struct SheetCsv {
    QString sheetName;
    QString path;
};

class Office {
public:
    enum class Status { Ready, Missing, TooOld };
    static constexpr int kDefaultTimeoutMs = 120000;

    Office();
    ~Office();   // close()
    Office(const Office&) = delete;
    Office& operator=(const Office&) = delete;

    // Finds the program and reads its version.
    Status open();
    QString program() const { return m_program; }
    Version version() const { return m_version; }

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Converts the input to the format the filter names ("xls", "fods", a CSV filter with its
    // options) into a private folder; written gets the paths of the files made there.
    bool convert(const QString& input, const QString& filter, QStringList& written, QString* error = nullptr);

    // Every sheet of the workbook, hidden ones too, as a CSV file in a private folder, in no
    // particular order. False when no sheet came out.
    bool convertSheetsToCsv(const QString& workbook, std::vector<SheetCsv>& sheets, QString* error = nullptr);

    // The sheet names of the workbook in its order (through a conversion to flat ODF).
    bool sheetOrder(const QString& workbook, QStringList& names, QString* error = nullptr);

    // Removes the private folder with every file made in it; open() is needed again.
    void close();

private:
    // Runs soffice; locks are descriptors (-1: none) that its processes hold for as long as they run.
    bool run(const QStringList& arguments, QString* output, QString* error, const QString& tempFolder = QString(),
             std::array<int, 2> locks = {-1, -1});
    QString privateFolder(QString* error);

    QString m_program;
    Version m_version;
    int m_timeoutMs = kDefaultTimeoutMs;
    std::unique_ptr<QTemporaryDir> m_private;
    int m_ownerLock = -1;   // the lock that marks m_private as in use
    int m_runs = 0;
};

// The CSV filter of the conversion: comma, double quote, CP932 (60), from line 1, cells as
// shown, every sheet to a file of its own (-1).
inline constexpr const char* kCsvFilter =
    "csv:Text - txt - csv (StarCalc):44,34,60,1,,0,false,true,true,false,false,-1";

}  // namespace spreadsheet
