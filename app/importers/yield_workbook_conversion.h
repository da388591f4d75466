#pragma once
// The conversion of a yield workbook: the spreadsheet application (LibreOffice, see
// spreadsheet_conversion.h) saves each known sheet of the workbook as a CSV file in the work
// folder, Tmp1.csv or Tmp2.csv, and tells the workbook's mode by the sheets it found:
//
//   sheet name (blanks at both ends dropped)   saved to    mode
//   "ＡＬ歩留表ｽﾃﾝｶﾗｰ）"                       Tmp1.csv    2 aluminium
//   "ＡＬ歩留表（ﾌﾞﾗｯｸ）"                       Tmp2.csv    2 aluminium
//   "障子集成材製品寸法一覧"                   Tmp1.csv    1 wood
//
// (the first name has a closing parenthesis and no opening one). Sheets are taken in workbook
// order, hidden ones too: a later known sheet sets the mode and replaces an earlier one's file.
// A workbook without a known sheet leaves the mode as the caller set it.
//
// Boxes go through the observer, titled "ＶＯＫＴ For Windows" (full width).

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "core_observer.h"

namespace spreadsheet {
class Office;
}

namespace yieldconversion {

inline constexpr const char* kConversionTitle = "ＶＯＫＴ For Windows";

struct KnownSheet {
    const char* name;
    int element;    // CSV file name and sheet name element
    int16_t mode;
};
inline constexpr KnownSheet kKnownSheets[] = {
    {"ＡＬ歩留表ｽﾃﾝｶﾗｰ）", 1, 2},
    {"ＡＬ歩留表（ﾌﾞﾗｯｸ）", 2, 2},
    {"障子集成材製品寸法一覧", 1, 1},
};

}  // namespace yieldconversion

// Elements 1 and 2: the CSV files of the work folder; element 0 unused.
using CsvFileNames = std::array<QString, 3>;
// Elements 1 and 2: the name of the sheet saved to CSV file 1 or 2; element 0 unused.
using SheetNames = std::array<QString, 3>;

// workFolder + "Tmp1.csv", "Tmp2.csv" (workFolder ends with "/").
CsvFileNames yieldCsvFileNames(const QString& workFolder);

class WorkbookConversion {
public:
    explicit WorkbookConversion(CoreObserver& observer);
    ~WorkbookConversion();

    // Looks for the spreadsheet application: 1 it can be used; 0 there is none (or it does
    // not answer with a version); -1 it is older than 7.2. (2, an application already running,
    // cannot occur: the conversion runs on a private profile of its own.)
    int16_t ExcelOpen();

    // mode 1 or less, and 2: the application and everything it converted are let go; any
    // other mode: nothing.
    void ExcelClose(int16_t mode);

    // Saves the known sheets of the workbook (see above). False with the reason when the
    // application failed (an unreadable workbook, a timeout) or a CSV file cannot be written.
    bool Excel_Go(const QString& workbook, int16_t& mode, SheetNames& sheetNames, const CsvFileNames& csvFileNames,
                  QString* error);

    // ExcelOpen, Excel_Go, ExcelClose. 0 when the conversion ran; -1 when the application
    // cannot be used or the conversion failed, after a box has told the user why.
    int16_t ConvertWorkbook(const QString& workbook, int16_t& mode, SheetNames& sheetNames,
                            const CsvFileNames& csvFileNames);

    // How long one run of the application may take (120 s unless a test says otherwise).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void tell(const QString& text);

    CoreObserver& m_observer;
    std::unique_ptr<spreadsheet::Office> m_application;
    int m_timeoutMs;
};
