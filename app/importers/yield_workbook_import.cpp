/*
 * Imports a yield workbook as a new project with one model folder for each product that has
 * pieces. The workbook is converted to CSV files in the work folder, the sheet passes collect cut
 * pieces by product row, and each product's title, conditions and piece files are written from
 * them. Project and models are built under temporary names and renamed when finished. The piece
 * store is shared by the passes of one import and also counts the pieces left out, which the
 * closing message lists. A separate entry converts the workbook only to suggest a text from its
 * first aluminium sheet.
 */
#include "yield_workbook_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "app_state.h"
#include "atomic_file.h"
#include "cp932.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "file_names.h"
#include "folder_lists.h"
#include "model_title_file.h"
#include "new_name.h"
#include "number_text.h"
#include "trim_text.h"
#include "work_folder.h"
#include "yield_workbook_csv.h"

namespace yieldimport {
namespace {

const char* const M1 = "指定したエクセルファイルが見つかりませんでした\r\n再度、指定してください";
const char* const M2 = "物件名は、必ず入力してください";
const char* const M3 = "既に、指定の物件名が登録されています\r\n物件名を変更してください";
const char* const M4 = "物件名の登録時にエラーが発生しました\r\n物件名に特殊文字を使用している場合は変更してください";
const char* const M5 = "取り込みが終了しました";
// The first line of M4, followed by the system's reason when the project folder could not be
// made or named for a reason that is not the name.
const char* const RegistrationFailed = "物件名の登録時にエラーが発生しました";

// The two blank-separated zeros of the conditions file: "0", thirteen blanks, "0".
const char* const TwoZeros = "0             0";

QByteArray encoded(const QString& text)
{
    const std::string bytes = cp932::encode(text).bytes;
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The last line gets its CR LF too; an empty string in the list gives an empty line.
QByteArray linesOf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encoded(line) + "\r\n";
    return bytes;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Creates the work folder when it is missing and deletes the given converted sheets of an
// earlier conversion; false with the reason when either cannot be done (nothing may go on
// with stale sheets).
bool prepareWorkFolder(const QString& folder, const QStringList& files, QString* error)
{
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return fail(error, QStringLiteral("%1 を作成できません。").arg(folder));
    for (const QString& path : files) {
        const QFileInfo file(path);
        // For a link whose target is gone exists() is false, so the link test is needed as well;
        // remove then deletes the link itself.
        if ((file.exists() || file.isSymLink()) && !QFile::remove(path))
            return fail(error, QStringLiteral("%1 を削除できません。").arg(path));
    }
    return true;
}

QString workFolder() { return appfolders::programFolder() + QStringLiteral("WORK/"); }

bool isWorkbookPath(const QString& path)
{
    // Exactly the last four characters count: "A.XLS" passes, "A.xlsx" ends in "xlsx" and does
    // not.
    return !path.isEmpty() && QFileInfo(path).isFile() && path.right(4).toLower() == QLatin1String(".xls");
}

const char* const WorkFolderText = "作業フォルダを準備できませんでした。";

// The checks of the project name before anything is made for it.
const char* checkProjectName(const QString& dataPath, const QString& name)
{
    // The result is the text to show, or null when the name can be used.
    if (name.isEmpty())
        return M2;
    if (newname::checkNewName(name, folderlists::kProjectSuffix, newname::maxNameBytesOf(dataPath)) != newname::Check::Usable)
        return M4;
    const QString folder = name + folderlists::kProjectSuffix;
    const QFileInfo exact(dataPath + folder);
    if (exact.exists() || exact.isSymLink())
        return M3;
    // A name that differs only in letter case from an entry there would be the same folder on
    // the customer's file systems: it is not created beside it.
    const QStringList entries = QDir(dataPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(folder, Qt::CaseInsensitive) == 0)
            return M4;
    return nullptr;
}

}  // namespace

// An entry is the field of a length, with the quantity in the next field, and a product row. Its
// place in the list picks the member suffix: {19, 2} is the second entry, so fields 19 and 20 give
// a piece of product 2 with suffix 2. Entries therefore have to stay in the order of the suffix
// section, and their number has to match its 20 lines. The list is static because a pass keeps a
// pointer to it.
const std::vector<ColumnEntry>& aluminiumColumnMap()
{
    static const std::vector<ColumnEntry> map{
        {12, 1},  {19, 2},  {26, 3},  {33, 4},  {40, 5},  {47, 5},  {54, 5},  {61, 5},  {68, 6},  {75, 6},
        {82, 6},  {89, 6},  {96, 9},  {103, 10}, {110, 7}, {117, 7}, {142, 11}, {149, 12}, {156, 13}, {163, 14},
    };
    return map;
}

// Built like the aluminium list, with 34 entries for the 34 wood suffixes. Length and quantity
// stand side by side here as well, so {10, 1} reads fields 10 and 11, and {12, 1} the next two.
const std::vector<ColumnEntry>& woodColumnMap()
{
    static const std::vector<ColumnEntry> map{
        {10, 1}, {12, 1}, {14, 1}, {16, 2}, {18, 2}, {20, 1}, {22, 1}, {24, 1},  {26, 1},  {28, 1},  {30, 1}, {32, 1},
        {34, 1}, {36, 3}, {54, 4}, {56, 6}, {58, 4}, {60, 6}, {62, 5}, {64, 4},  {66, 6},  {68, 5},  {70, 4}, {72, 4},
        {74, 6}, {76, 7}, {78, 7}, {95, 4}, {97, 4}, {99, 6}, {101, 5}, {103, 4}, {105, 6}, {107, 5},
    };
    return map;
}

SheetPass aluminiumFirstPass(const CsvFileNames& csv)
{
    return {csv[1], 2, 3, QStringLiteral("物件"), QStringLiteral("NO"), true, &aluminiumColumnMap(), 0};
}

SheetPass aluminiumSecondPass(const CsvFileNames& csv)
{
    // The heading of this sheet is looked for with a full-width ＮＯ, where the first sheet has a
    // half-width one; contains does not take one for the other. The same column list serves both
    // sheets, and the offset 14 moves its rows 1 to 14 to 15 to 28, the second colour series.
    return {csv[2], 2, 3, QStringLiteral("物件"), QStringLiteral("ＮＯ"), true, &aluminiumColumnMap(), 14};
}

SheetPass woodPass(const CsvFileNames& csv)
{
    // The wood sheet shares Tmp1.csv with the first aluminium sheet, so the mode has to be known
    // before a pass is chosen. No line is skipped after its heading.
    return {csv[1], 5, 6, QStringLiteral("物件"), QStringLiteral("NO"), false, &woodColumnMap(), 0};
}

// Adds the pieces of one sheet to the store, behind those already there. A file that cannot be
// read adds nothing and is no error: a workbook with only one of the two aluminium sheets leaves
// the other pass without a file.
void ReadYieldSheet(const SheetPass& pass, const YieldModeTable& table, PieceStore& store)
{
    QStringList lines;
    if (!yieldcsv::readLines(pass.file, lines))
        return;
    // One element more than the fields wanted, since SplitCsvLine fills from index 1.
    std::vector<QString> fields(size_t(kLineFields) + 1);
    int32_t count = 0;
    qsizetype next = 0;
    const auto readLine = [&] {
        if (next >= lines.size())
            return false;
        SplitCsvLine(lines[next++], fields, count);
        return true;
    };
    // A field the line does not have is empty, not what an earlier line left in the array.
    const auto field = [&](int f) { return f <= count && size_t(f) < fields.size() ? fields[size_t(f)] : QString(); };

    bool header = false;
    // The heading line has to hold both keywords in its key field. The search ends after a fixed
    // number of lines; if none matched, the rows are read from the line that follows them, without
    // the extra skip.
    for (int i = 0; i < kHeaderSearchLines && !header; ++i) {
        if (!readLine())
            return;
        const QString key = field(pass.keyField);
        header = key.contains(pass.keyword1) && key.contains(pass.keyword2);
    }
    if (header && pass.skipLineAfterHeader && !readLine())
        return;

    const std::vector<ColumnEntry>& map = *pass.columnMap;
    while (readLine()) {
        const QString key = field(pass.keyField);
        // The first row with an empty key field ends the table; whatever stands below it on the
        // sheet is not read.
        if (key.isEmpty())
            break;
        const QString label = key + QStringLiteral("：") + field(pass.labelField);
        for (size_t e = 0; e < map.size(); ++e) {
            const double length = numtext::readNumber(field(map[e].lengthField));
            const double quantity = numtext::readNumber(field(map[e].lengthField + 1));
            // Both values have to be above zero. Written as a negated test, it also skips a NaN.
            if (!(length > 0 && quantity > 0))
                continue;
            // With the offset 14, an entry for product 3 gives row 17. The test below keeps the
            // row inside both the product table and the store.
            const int row = map[e].productRow + pass.productOffset;
            if (row < 1 || row > table.rowCount() || size_t(row) >= store.pieces.size())
                continue;
            // A quantity that gives no piece is told as such, and never counts against the limit.
            const double rounded = numtext::roundHalfEven(quantity);
            // Tested before the cast to int16_t, whose largest value is 32767. Since the rounded
            // value is compared, 32767.4 still passes and 32767.5 does not.
            if (rounded > 32767) {
                ++store.countTooLarge[size_t(row)];
                continue;
            }
            if (rounded < 1) {   // 0.5 or less: a piece of count 0, which no cut list holds
                ++store.countZero[size_t(row)];
                continue;
            }
            std::vector<CutPieceRecord>& pieces = store.pieces[size_t(row)];
            // The first pieces in sheet order are kept; later ones are only counted for the
            // closing message.
            if (int(pieces.size()) >= kMostPiecesPerProduct) {
                ++store.beyondLimit[size_t(row)];
                continue;
            }
            CutPieceRecord piece;
            // The suffix brings its own colon: key "A", label field "1" and suffix "：B" give the
            // mark "A：1：B". at() relies on the suffix list being as long as the column list, which
            // the counts checked by the table's parse ensure.
            piece.setMark(label + table.MemberSuffixList.at(e + 1));
            piece.setSectionSizeText(table.YieldProductTable[size_t(row)].SectionText);
            piece.Shape = 0;
            piece.X = float(length);
            piece.Y = 0;
            piece.Count = int16_t(rounded);
            piece.FitClass = 0;
            // Numbered from 1 within the product, not within the sheet; the size is taken before
            // the piece is added.
            piece.RowNumber = int16_t(pieces.size() + 1);
            pieces.push_back(piece);
        }
    }
}

QByteArray titleFileBytes(const YieldProduct& product)
{
    return linesOf({QStringLiteral("1"), product.ProductName, QString()});
}

// The lines have no keys, so their number and order have to stay: the version, six empty lines, a
// zero, the title, the stock sizes, then five closing lines.
QByteArray conditionsFileBytes(bool aluminium, const YieldProduct& product)
{
    const QString& N = product.ProductName;
    QStringList lines{QStringLiteral("VER5")};
    for (int i = 0; i < 6; ++i)
        lines << QString();
    lines << QStringLiteral("0");
    lines << (aluminium ? QStringLiteral("アルミ[") : QStringLiteral("集成材[")) + N + QStringLiteral("]");
    QStringList lengths;
    if (aluminium) {
        lengths << product.StockLengths;
    } else {
        // The joined wood lengths are split by the CSV routine, which fills from index 1. A
        // product may have more lengths than the file has places; those beyond are dropped, and
        // the smaller of the two numbers keeps the loop inside the array.
        std::vector<QString> fields(size_t(cuttingconditionsfile::StockSizeCount) + 1);
        int32_t count = 0;
        SplitCsvLine(product.StockLengths, fields, count);
        for (int i = 1; i <= std::min<int>(count, cuttingconditionsfile::StockSizeCount); ++i)
            lengths << fields[size_t(i)];
    }
    // A line is written for each stock place whether it is used or not, since the closing lines
    // follow by position. Product "A" with the single length "2500" gives "A[2500]" and empty
    // lines for the rest.
    for (int i = 0; i < cuttingconditionsfile::StockSizeCount; ++i)
        lines << (i < lengths.size() ? N + QStringLiteral("[") + lengths[i] + QStringLiteral("]") : QString());
    lines << QString::fromLatin1(TwoZeros) << QStringLiteral("固定") << QString::fromLatin1(TwoZeros)
          << QStringLiteral("0") << QStringLiteral("0");
    return linesOf(lines);
}

// Writes one model as a whole or not at all: the three files go into a temporary folder beside the
// target, which is then renamed. On failure that folder is deleted and the reason returned.
bool WriteYieldModel(const QString& projectFolder, bool aluminium, const YieldProduct& product,
                     const std::vector<CutPieceRecord>& pieces, QString* error)
{
    const QString target = projectFolder + product.ProductName + folderlists::kModelSuffix;
    // The temporary folder is hidden and has no model suffix: no list shows it meanwhile.
    QString why;
    const QString building = atomicfile::makeTemporaryFolder(projectFolder, kModelBuildPrefix, &why);
    if (building.isEmpty())
        return fail(error, why);
    const QString temporary = building + QStringLiteral("/");

    // Element 0 is a blank record, so the pieces start at index 1; the count handed to the encoder
    // leaves it out.
    std::vector<CutPieceRecord> records(1);
    records.insert(records.end(), pieces.begin(), pieces.end());
    // The chain stops at the first file that cannot be written, so why still holds the reason for
    // that one.
    bool written = atomicfile::write(temporary + QString::fromLatin1(modeltitlefile::FileName), titleFileBytes(product), &why)
        && atomicfile::write(temporary + QString::fromLatin1(cuttingconditionsfile::FileName),
                             conditionsFileBytes(aluminium, product), &why)
        && atomicfile::write(temporary + QString::fromLatin1(cutlistfile::PiecesName),
                             cutlistfile::encode(int16_t(pieces.size()), records), &why);
    if (written) {
        bool taken = false;
        written = filenames::renameNoReplace(building, target, &taken, &why);
        if (taken)
            why = QStringLiteral("%1 は既にあります。").arg(target);
    }
    if (!written) {
        // Whichever step failed, the folder still has its temporary name here, so nothing is
        // removed at the target.
        QDir(temporary).removeRecursively();
        return fail(error, why);
    }
    // Under its own name the model holds its three files only.
    atomicfile::releaseTemporaryFolder(target);
    return true;
}

// Converts the workbook and returns the third field of the fourth line of the first aluminium
// sheet, or an empty string when there is none. It makes no project, and the import converts the
// workbook again for itself.
QString ConvertChosenWorkbook(const QString& workbookText, WorkbookConversion& conversion, CoreObserver& observer)
{
    const CsvFileNames csv = yieldCsvFileNames(workFolder());
    QString problem;
    // Done before the path is looked at. A Tmp1.csv left from another workbook would otherwise
    // supply the suggestion when this one has no sheet for that file.
    if (!prepareWorkFolder(workFolder(), {csv[1]}, &problem)) {
        observer.message(QString::fromUtf8(WorkFolderText) + QStringLiteral("\r\n") + problem, QString::fromUtf8(kImportTitle),
                         CoreObserver::Icon::Warning);
        return QString();
    }
    const QString workbook = yieldcsv::trimBlanks(workbookText);
    if (!isWorkbookPath(workbook))
        return QString();
    int16_t mode = 1;
    SheetNames sheetNames;
    // A failed conversion has already shown its box, so nothing is added here. A wood workbook
    // leaves the mode at 1 and gets no suggestion.
    if (conversion.ConvertWorkbook(workbook, mode, sheetNames, csv) != 0 || mode != 2)
        return QString();
    // Without Tmp1.csv (a workbook with only the black sheet) or a fourth line there is no
    // suggestion.
    QStringList lines;
    if (!yieldcsv::readLines(csv[1], lines) || lines.size() < 4)
        return QString();
    std::vector<QString> fields(201);
    int32_t count = 0;
    SplitCsvLine(lines[3], fields, count);
    return count >= 3 ? fields[3] : QString();
}

// Runs the import in an order where each step may refuse: tables, work folder, workbook path,
// conversion, project name. Nothing is made in the data folder until all of them have passed.
// After that, a model that fails is only listed; the project as a whole is refused just when its
// folder cannot be made or renamed.
Outcome ImportYieldWorkbookFiles(const QString& workbookText, const QString& projectText, WorkbookConversion& conversion,
                                 CoreObserver& observer, const QString& tablePath)
{
    const QString title = QString::fromUtf8(kImportTitle);
    int progress = 10;
    // The value is remembered because the product loop moves on from it by single steps.
    const auto setProgress = [&](int value) {
        progress = value;
        observer.drawProgress(value, QString());
    };
    // Shows the text, then hides the progress display, which has been on since the start; a
    // refusal that does not come through here has to hide it itself.
    const auto refuse = [&](const QString& text, CoreObserver::Icon icon = CoreObserver::Icon::None) {
        observer.message(text, title, icon);
        observer.showProgress(false);
        return Outcome::Refused;
    };
    observer.showProgress(true);
    setProgress(10);

    // The edition's product tables: a missing or broken file refuses before anything is made.
    YieldTables tables;
    QString problem;
    if (!yieldtable::read(tablePath, tables, &problem))
        return refuse(QStringLiteral("歩留解析表の製品テーブル（%1）が正しくありません。\r\n").arg(tablePath) + problem,
                      CoreObserver::Icon::Warning);

    const CsvFileNames csv = yieldCsvFileNames(workFolder());
    // Both files have to go: with an old Tmp2.csv left over, a workbook with only the first
    // aluminium sheet would get the pieces of an earlier one as its second series.
    if (!prepareWorkFolder(workFolder(), {csv[1], csv[2]}, &problem))
        return refuse(QString::fromUtf8(WorkFolderText) + QStringLiteral("\r\n") + problem, CoreObserver::Icon::Warning);

    const QString workbook = yieldcsv::trimBlanks(workbookText);
    if (!isWorkbookPath(workbook))
        return refuse(QString::fromUtf8(M1));

    // Wood is the starting value, and a workbook without a known sheet leaves it so. The wood pass
    // then finds no Tmp1.csv and yields no pieces.
    int16_t mode = 1;
    SheetNames sheetNames;
    if (conversion.ConvertWorkbook(workbook, mode, sheetNames, csv) != 0) {
        // ConvertWorkbook has told the user why, so this path shows no second box.
        observer.showProgress(false);
        return Outcome::Refused;
    }
    setProgress(30);
    const bool aluminium = mode == 2;
    setProgress(50);

    // The conversion runs before the name is looked at, as the user knows it.
    const QString dataPath = appState().DataPath;
    const QString name = NoSpc(projectText);
    if (const char* refusal = checkProjectName(dataPath, name))
        return refuse(QString::fromUtf8(refusal));
    // The project is built under a hidden temporary name and moved into place with one rename
    // once every model is written: a kill on the way leaves no project that looks whole, only
    // a temporary folder that the next import (or new project) removes.
    const QString project = dataPath + name + folderlists::kProjectSuffix;
    const QString building = atomicfile::makeTemporaryFolder(dataPath, atomicfile::kTemporaryPrefix, &problem);
    if (building.isEmpty())
        return refuse(QString::fromUtf8(RegistrationFailed) + QStringLiteral("\r\n") + problem);
    const QString projectFolder = building + QStringLiteral("/");

    const YieldModeTable& table = aluminium ? tables.aluminium : tables.wood;
    PieceStore store(table.rowCount());
    // Both passes fill the same store but different rows, 1 to 14 and 15 to 28, so neither uses up
    // the other's piece limit.
    if (aluminium) {
        ReadYieldSheet(aluminiumFirstPass(csv), table, store);
        ReadYieldSheet(aluminiumSecondPass(csv), table, store);
    } else {
        ReadYieldSheet(woodPass(csv), table, store);
    }
    setProgress(80);

    QStringList notWritten, notTaken;
    for (int p = 1; p <= table.rowCount(); ++p) {
        // The steps start from 80. Seven wood products reach 87; 28 aluminium products would reach
        // 108, so the value is held at 100.
        setProgress(std::min(progress + 1, 100));
        const YieldProduct& product = table.YieldProductTable[size_t(p)];
        const std::vector<CutPieceRecord>& pieces = store.pieces[size_t(p)];
        // A product without pieces gets no model folder, but its left-out pieces are still listed
        // below.
        if (!pieces.empty()) {
            QString why;
            // The reason names the files where the project will be.
            if (!WriteYieldModel(projectFolder, aluminium, product, pieces, &why))
                notWritten << QStringLiteral("　%1：%2").arg(product.ProductName, why.replace(building, project));
        }
        if (store.beyondLimit[size_t(p)] > 0)
            notTaken << QStringLiteral("　%1：%2件を超えた部材 %3件")
                            .arg(product.ProductName)
                            .arg(kMostPiecesPerProduct)
                            .arg(store.beyondLimit[size_t(p)]);
        if (store.countTooLarge[size_t(p)] > 0)
            notTaken << QStringLiteral("　%1：数量が32767を超える部材 %2件").arg(product.ProductName).arg(store.countTooLarge[size_t(p)]);
        if (store.countZero[size_t(p)] > 0)
            notTaken << QStringLiteral("　%1：数量が0.5以下の部材 %2件").arg(product.ProductName).arg(store.countZero[size_t(p)]);
    }

    // A project of that name made meanwhile is not replaced.
    bool taken = false;
    // The models are already in place inside the folder, so this one rename makes the whole
    // project appear. If it fails, the temporary folder is removed with all of them.
    if (!filenames::renameNoReplace(building, project, &taken, &problem)) {
        QDir(building).removeRecursively();
        return refuse(taken ? QString::fromUtf8(M3)
                            : QString::fromUtf8(RegistrationFailed) + QStringLiteral("\r\n") + problem.replace(building, project));
    }
    atomicfile::releaseTemporaryFolder(project);

    setProgress(100);
    QString text = QString::fromUtf8(M5);
    // Products or pieces that were left out only lengthen the message; the outcome is still Done,
    // and the project stays with the models that could be written.
    if (!notWritten.isEmpty())
        text += QStringLiteral("\r\n\r\n次の製品のモデルを作成できませんでした。\r\n") + notWritten.join(QStringLiteral("\r\n"));
    if (!notTaken.isEmpty())
        text += QStringLiteral("\r\n\r\n次の部材は取り込みませんでした。\r\n") + notTaken.join(QStringLiteral("\r\n"));
    observer.message(text, title, CoreObserver::Icon::None);
    observer.showProgress(false);
    return Outcome::Done;
}

}  // namespace yieldimport
