/*
 * Has the spreadsheet application turn a workbook into CSV files and copies those of the known
 * sheets to the names the caller gives. The application object is created on opening and held
 * until closing; the conversion refuses to run without it. The copies have to be made before
 * closing, which lets go of what the application converted. ConvertWorkbook keeps this order and
 * turns each failure into a box and -1.
 */
#include "yield_workbook_conversion.h"

#include <algorithm>
#include <vector>

#include "atomic_file.h"
#include "spreadsheet_conversion.h"
#include "yield_workbook_csv.h"

namespace {

const char* const NoApplicationText =
    "LibreOfficeが使用できません。\r\nlibreoffice-calc をインストールしてから、もう一度実行してください。";
const char* const TooOldText = "LibreOfficeのバージョンが7.2より古いため、データを作成できません。";
const char* const FailedText = "歩留解析表を変換できませんでした。";

// Two forms of the name are kept: the trimmed one is matched and handed to the caller, the
// untrimmed one inside sheet is needed to find the sheet in the workbook's order.
struct FoundSheet {
    const yieldconversion::KnownSheet* known;
    QString trimmedName;
    spreadsheet::SheetCsv sheet;
};

const yieldconversion::KnownSheet* knownSheet(const QString& trimmedName)
{
    // The loop variable is a reference, so the address returned is that of the table element and
    // stays valid after the call.
    for (const auto& known : yieldconversion::kKnownSheets)
        if (trimmedName == QString::fromUtf8(known.name))
            return &known;
    return nullptr;
}

// The order of the sheets changes the outcome only when two known sheets go to the same file
// or set different modes; only then is it asked for (a second run of the application).
bool orderMatters(const std::vector<FoundSheet>& found)
{
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j)
            if (found[i].known->element == found[j].known->element || found[i].known->mode != found[j].known->mode)
                return true;
    return false;
}

}  // namespace

CsvFileNames yieldCsvFileNames(const QString& workFolder)
{
    return {QString(), workFolder + QStringLiteral("Tmp1.csv"), workFolder + QStringLiteral("Tmp2.csv")};
}

WorkbookConversion::WorkbookConversion(CoreObserver& observer)
    : m_observer(observer), m_timeoutMs(spreadsheet::Office::kDefaultTimeoutMs)
{
}

// Defined here because the header only declares Office, and the unique_ptr needs the complete type
// to delete it.
WorkbookConversion::~WorkbookConversion() = default;

int16_t WorkbookConversion::ExcelOpen()
{
    m_application = std::make_unique<spreadsheet::Office>();
    m_application->setTimeout(m_timeoutMs);
    switch (m_application->open()) {
    case spreadsheet::Office::Status::Ready:
        return 1;
    case spreadsheet::Office::Status::TooOld:
        // The object stays held in this case, so ExcelClose is still due; ConvertWorkbook calls it
        // after its box.
        return -1;
    case spreadsheet::Office::Status::Missing:
        break;
    }
    // With the object gone, a later Excel_Go refuses with the text for a missing application.
    m_application.reset();
    return 0;
}

void WorkbookConversion::ExcelClose(int16_t mode)
{
    if (mode <= 2)
        m_application.reset();
}

bool WorkbookConversion::Excel_Go(const QString& workbook, int16_t& mode, SheetNames& sheetNames,
                                  const CsvFileNames& csvFileNames, QString* error)
{
    if (!m_application) {
        if (error)
            *error = QString::fromUtf8(NoApplicationText);
        return false;
    }
    std::vector<spreadsheet::SheetCsv> sheets;
    if (!m_application->convertSheetsToCsv(workbook, sheets, error))
        return false;

    std::vector<FoundSheet> found;
    for (const spreadsheet::SheetCsv& sheet : sheets) {
        const QString trimmed = yieldcsv::trimBlanks(sheet.sheetName);
        if (const auto* known = knownSheet(trimmed))
            found.push_back({known, trimmed, sheet});
    }
    if (orderMatters(found)) {
        QStringList order;
        if (!m_application->sheetOrder(workbook, order, error))
            return false;
        const auto position = [&order](const FoundSheet& f) {
            const qsizetype at = order.indexOf(f.sheet.sheetName);
            // A sheet that the order list does not name goes behind all that it does name.
            return at < 0 ? order.size() : at;
        };
        // Sheets that get the same position keep the order in which they were converted.
        std::stable_sort(found.begin(), found.end(),
                         [&](const FoundSheet& a, const FoundSheet& b) { return position(a) < position(b); });
    }

    for (const FoundSheet& f : found) {
        const int element = f.known->element;
        // Name and mode are set before the file is copied, so after a false result they may
        // already describe a sheet whose CSV file was not written.
        sheetNames[size_t(element)] = f.trimmedName;
        mode = f.known->mode;
        QByteArray bytes;
        if (!atomicfile::read(f.sheet.path, bytes)) {
            if (error)
                *error = QStringLiteral("%1 を読み込めませんでした。").arg(f.sheet.path);
            return false;
        }
        if (!atomicfile::write(csvFileNames[size_t(element)], bytes, error))
            return false;
    }
    return true;
}

int16_t WorkbookConversion::ConvertWorkbook(const QString& workbook, int16_t& mode, SheetNames& sheetNames,
                                            const CsvFileNames& csvFileNames)
{
    switch (ExcelOpen()) {
    case 1: {
        QString error;
        const bool converted = Excel_Go(workbook, mode, sheetNames, csvFileNames, &error);
        // Closed after success and failure alike, and ahead of the failure box; error is a string
        // of its own and outlives the application.
        ExcelClose(0);
        if (!converted) {
            tell(QString::fromUtf8(FailedText) + QStringLiteral("\r\n") + error);
            return -1;
        }
        return 0;
    }
    // ExcelOpen has already dropped the object here, so there is nothing to close.
    case 0:
        tell(QString::fromUtf8(NoApplicationText));
        return -1;
    default:
        tell(QString::fromUtf8(TooOldText));
        ExcelClose(0);
        return -1;
    }
}

void WorkbookConversion::tell(const QString& text)
{
    m_observer.message(text, QString::fromUtf8(yieldconversion::kConversionTitle), CoreObserver::Icon::Warning);
}
