/*
 * Turns the stored cutting conditions into the values of an entry form, checks them and turns them
 * back into a record to save. The stock tables give the offered kinds and sizes;
 * LoadConditionsEntry matches the stored record against them and fills a ConditionsEntry.
 * ValidateConditions reports the first problem in that entry, and SaveConditions writes what
 * conditionsToSave builds from it without checking again. Options in appState() decide whether the
 * CSV and remnant parts take effect.
 */
#include "conditions_entry.h"

#include <QFileInfo>
#include <algorithm>

#include "app_state.h"
#include "cut_list_file.h"
#include "number_text.h"
#include "settings_file.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "storable_text.h"
#include "trim_text.h"

namespace {

const QString Plate = QString::fromUtf8("①板");
const QString Free = QString::fromUtf8("自由");
const QString Fixed = QString::fromUtf8("固定");

QString gradeOf(const QString& stockKind)
{
    const qsizetype bracket = stockKind.indexOf(QChar('['));
    return bracket < 0 ? stockKind : stockKind.left(bracket);
}

enum class CsvFile { BadName, Missing, Found };

// The CSV path is taken literally (no patterns); a name Linux cannot hold is a bad name.
CsvFile lookUpCsv(const QString& text)
{
    const QString path = NoSpc(text);
    // A zero character cannot be part of a file name, so it is refused before the file system is
    // asked.
    if (path.isEmpty() || path.contains(QChar(0)))
        return CsvFile::BadName;
    // A folder of that name counts as Missing, since isFile is false for it.
    return QFileInfo(path).isFile() ? CsvFile::Found : CsvFile::Missing;
}

}  // namespace

namespace conditionsform {

QStringList cuttingKinds(int16_t modelKind)
{
    // The order matters: the index is stored as CuttingKind, and csvFrameShown takes index 1 for
    // the window-frame kind.
    if (modelKind != 0)
        return {QString::fromUtf8("棒取り"), QString::fromUtf8(WindowFrameKind)};
    return {QString::fromUtf8("板取り")};
}

QStringList stockKinds(int16_t modelKind, const CommaTable& stockTypes)
{
    QStringList keys;
    for (int row = 1; row <= stockTypes.rows(); ++row) {
        const bool plateRow = stockTypes.value(StockTypeTable::StockShapeType, row) == Plate;
        // A row stays when both tests agree: a plate row for kind 0, or a row of another type for
        // another kind.
        if (plateRow != (modelKind == 0))
            continue;
        const QString key = stockTypes.value(StockTypeTable::Grade, row) + "["
            + stockTypes.value(StockTypeTable::MaterialName, row) + "]";
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

QStringList stockSizeEntries(const QString& stockKind, int16_t modelKind, const CommaTable& stockSizes)
{
    QStringList entries;
    if (stockKind.isEmpty())
        return entries;
    // For "A[B]" the text after the first bracket is "B]", and dropping the last character leaves
    // "B".
    const qsizetype bracket = stockKind.indexOf(QChar('['));
    QString material = stockKind.mid(bracket + 1);
    material.chop(1);
    for (int row = 1; row <= stockSizes.rows(); ++row) {
        const QString name = stockSizes.value(StockSizeTable::MaterialName, row);
        if (!SameKey(name, material))
            continue;
        const QString x = stockSizes.value(StockSizeTable::X, row);
        entries << (modelKind != 0 ? name + "[" + x + "]"
                                   : name + "[" + x + "*" + stockSizes.value(StockSizeTable::Y, row) + "]");
    }
    return entries;
}

bool hasRemnants(const QString& stockKind, const CommaTable& remnants)
{
    const QString grade = gradeOf(stockKind);
    for (int row = 1; row <= remnants.rows(); ++row) {
        if (SameKey(remnants.value(RemnantTable::Grade, row), grade))
            return true;
    }
    return false;
}

std::vector<bool> storedSizeSelection(const QStringList& entries, const std::vector<QString>& storedSizes)
{
    std::vector<QString> stored = storedSizes;
    std::vector<bool> selected(size_t(entries.size()), false);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The search starts at element 1, or at the end when the vector is empty, where begin() +
        // 1 would be out of range.
        const auto hit = std::find(stored.begin() + std::min<size_t>(1, stored.size()), stored.end(), entries[i]);
        if (hit == stored.end())
            continue;
        // The used text becomes "-", which no entry with a bracket can equal. With two entries
        // "A[5]" and one stored "A[5]", the first is selected and the second finds nothing.
        selected[size_t(i)] = true;
        *hit = QStringLiteral("-");
    }
    return selected;
}

std::array<QString, 4> trimLabels(int16_t modelKind)
{
    if (modelKind != 0)
        return {QString::fromUtf8("定尺の縁取り寸法"), QString::fromUtf8("切り棒の縁取り寸法"),
                QString::fromUtf8("棒取り方向"), QString::fromUtf8("棒取り除外寸法")};
    return {QString::fromUtf8("定板の縁取り寸法"), QString::fromUtf8("切り板の縁取り寸法"),
            QString::fromUtf8("板取り方向"), QString::fromUtf8("板取り除外寸法")};
}

QString numberText(float value)
{
    // The runtime's text of a single puts a zero before the point ("0.5").
    QString text = numtext::singleDigits(value);
    // ".5" becomes "0.5" and "-.5" becomes "-0.5"; other texts pass unchanged.
    if (text.startsWith(QChar('.')))
        text.prepend(QChar('0'));
    else if (text.startsWith(QStringLiteral("-.")))
        text.insert(1, QChar('0'));
    return text;
}

QString alignedNumber(const QString& text)
{
    // "2.5" becomes 13 characters with the ten blanks, and the last ten are seven blanks and
    // "2.5".
    return (QString(NumberWidth, QChar(' ')) + text.trimmed()).right(NumberWidth);
}

float numberValue(const QString& text) { return float(numtext::readNumber(text)); }

bool numberBoxAccepts(QChar c) { return (c >= QChar('0') && c <= QChar('9')) || c == QChar('.') || c == QChar(8); }

}  // namespace conditionsform

using namespace conditionsform;

ConditionsEntry LoadConditionsEntry(int16_t modelKind, const QStringList& kinds, const CommaTable& stockSizes,
                                    const CommaTable& remnants)
{
    const ApplicationState& s = appState();
    CuttingConditions c;
    ReadWriteCuttingConditions(0, c);

    ConditionsEntry e;
    for (int i = 0; i < 6; ++i)
        e.headerTexts[size_t(i)] = c.HeaderItems[size_t(i) + 1];
    const qsizetype kindCount = cuttingKinds(modelKind).size();
    // A plate model has one kind, so a stored 1 falls back to 0 there; a bar model accepts 0 and
    // 1.
    e.cuttingKind = c.CuttingKind >= 0 && c.CuttingKind < kindCount ? c.CuttingKind : 0;

    // A kind that is not offered leaves the stock kind, size list and remnantsAvailable at their
    // empty defaults, so no size is selected and remnants cannot be used below.
    if (kinds.contains(c.StockKind)) {
        e.stockKind = c.StockKind;
        e.sizeEntries = stockSizeEntries(e.stockKind, modelKind, stockSizes);
        e.remnantsAvailable = s.RemnantOption == 1 && hasRemnants(e.stockKind, remnants);
    }
    e.sizeSelected = storedSizeSelection(e.sizeEntries, c.StockSizes);

    e.stockTrimText = alignedNumber(numberText(c.StockTrim));
    e.pieceMarginText = alignedNumber(numberText(c.PieceMargin));
    e.direction = modelKind != 0 ? Fixed : (c.Direction == Free || c.Direction == Fixed ? c.Direction : Free);
    e.exclusionXText = alignedNumber(numberText(c.ExclusionX));
    e.exclusionYText = alignedNumber(numberText(c.ExclusionY));

    if (s.CsvModelOption == 1) {
        int16_t choice = c.CsvReadChoice;
        QString path = c.CsvPath;
        ReadWriteCsvInfo(0, choice, path);
        e.csvRead = choice != 0;
        e.csvPathText = path;
        // Uses e.cuttingKind, which must be set by now because it helps pick the file name. An
        // existing cut list switches reading off but leaves the path in the box.
        if (cutListExists(modelKind, e))
            e.csvRead = false;
    }
    if (s.RemnantOption == 1) {
        // A stored wish to use remnants holds only if remnantsAvailable was set above, so an
        // unknown stock kind also clears it.
        e.useRemnants = c.RemnantUse == 1 && e.remnantsAvailable;
        e.remnantTrimText = NoSpc(numberText(c.RemnantTrim));
    }
    return e;
}

bool csvFrameShown(const ConditionsEntry& entry) { return appState().CsvModelOption == 1 && entry.cuttingKind != 1; }

std::optional<ConditionsProblem> ValidateConditions(const ConditionsEntry& entry, const QString& caption,
                                                    const QStringList& headerNames)
{
    auto problem = [&](const char* text, ConditionsControl control) {
        return std::optional<ConditionsProblem>(ConditionsProblem{QString::fromUtf8(text), caption, control});
    };
    for (int i = 0; i < 6; ++i) {
        // value(i) gives an empty text past the end of the list, so without captions the third
        // item is called 項目3.
        QString name = NoSpc(headerNames.value(i));
        if (name.isEmpty())
            name = QStringLiteral("項目%1").arg(i + 1);
        const QString refusal = storabletext::refusal(name, entry.headerTexts[size_t(i)]);
        if (!refusal.isEmpty())
            return ConditionsProblem{refusal, caption, ConditionsControl::HeaderItem, i};
    }
    if (entry.cuttingKind < 0)
        return problem(NoCuttingKindText, ConditionsControl::CuttingKind);
    // The flag counts only with the option on; using remnants skips both the stock kind and the
    // size check.
    const bool remnantsUsed = appState().RemnantOption == 1 && entry.useRemnants;
    if (!remnantsUsed) {
        if (entry.stockKind.isEmpty())
            return problem(NoStockKindText, ConditionsControl::StockKind);
        if (std::find(entry.sizeSelected.begin(), entry.sizeSelected.end(), true) == entry.sizeSelected.end())
            return problem(NoStockSizeText, ConditionsControl::StockSizes);
    }
    // Checked even when reading is off, because conditionsToSave keeps the path whenever it names
    // a file.
    if (csvFrameShown(entry)) {
        const QString refusal = storabletext::refusal(QStringLiteral("ＣＳＶファイル名"), NoSpc(entry.csvPathText));
        if (!refusal.isEmpty())
            return ConditionsProblem{refusal, caption, ConditionsControl::CsvPath};
    }
    if (csvFrameShown(entry) && entry.csvRead) {
        switch (lookUpCsv(entry.csvPathText)) {
        case CsvFile::BadName:
            return problem(BadCsvPathText, ConditionsControl::CsvPath);
        case CsvFile::Missing:
            return problem(NoCsvFileText, ConditionsControl::CsvPath);
        case CsvFile::Found:
            break;
        }
    }
    return std::nullopt;
}

CuttingConditions conditionsToSave(const ConditionsEntry& entry)
{
    const ApplicationState& s = appState();
    CuttingConditions c;
    // Element 0 stays empty, as storedSizeSelection reads from element 1; hence one more element
    // than sizes.
    c.StockSizes.assign(size_t(cuttingconditionsfile::StockSizeCount) + 1, QString());
    for (int i = 0; i < 6; ++i)
        c.HeaderItems[size_t(i) + 1] = entry.headerTexts[size_t(i)];
    c.CuttingKind = int16_t(entry.cuttingKind);
    c.StockKind = entry.stockKind;
    size_t k = 0;
    for (qsizetype i = 0; i < entry.sizeEntries.size() && k < size_t(cuttingconditionsfile::StockSizeCount); ++i) {
        // k rises before the store, so flags 1, 0, 1 put entry 0 into StockSizes[1] and entry 2
        // into StockSizes[2]. The loop ends once the record is full, and further selections are
        // left out.
        if (size_t(i) < entry.sizeSelected.size() && entry.sizeSelected[size_t(i)])
            c.StockSizes[++k] = entry.sizeEntries[i];
    }
    c.StockTrim = numberValue(entry.stockTrimText);
    c.PieceMargin = numberValue(entry.pieceMarginText);
    c.ExclusionX = numberValue(entry.exclusionXText);
    c.ExclusionY = numberValue(entry.exclusionYText);
    c.Direction = entry.direction;

    if (s.CsvModelOption == 1) {
        // With the frame hidden the path was not validated, so it is kept without looking for the
        // file. With it shown, a path that names no file leaves the record's own defaults.
        if (!csvFrameShown(entry)) {
            c.CsvReadChoice = entry.csvRead ? 1 : 0;
            c.CsvPath = NoSpc(entry.csvPathText);
        } else if (lookUpCsv(entry.csvPathText) == CsvFile::Found) {
            c.CsvReadChoice = entry.csvRead ? 1 : 0;
            c.CsvPath = NoSpc(entry.csvPathText);
        }
    }
    if (s.RemnantOption == 1) {
        c.RemnantUse = entry.useRemnants ? 1 : 0;
        c.RemnantTrim = numberValue(entry.remnantTrimText);
    }
    return c;
}

bool SaveConditions(const ConditionsEntry& entry, QString* error)
{
    CuttingConditions c = conditionsToSave(entry);
    QString why;
    // The CSV info goes first and the conditions are written only if that succeeded, so a failure
    // here leaves KANRIv3.DAT as it was.
    ReadWriteCsvInfo(1, c.CsvReadChoice, c.CsvPath, &why);
    if (why.isEmpty())
        ReadWriteCuttingConditions(1, c, &why);
    if (error)
        *error = why;
    return why.isEmpty();
}

// csvRead can still be true while the frame is hidden, so both are tested.
bool csvReadRequested(const ConditionsEntry& entry) { return csvFrameShown(entry) && entry.csvRead; }

bool cutListExists(int16_t modelKind, const ConditionsEntry& entry)
{
    // A model of kind 1 whose cutting kind is not 0 is looked up by its frame list, every other by
    // its piece list.
    const bool frames = modelKind == 1 && entry.cuttingKind != 0;
    return QFileInfo::exists(appState().WorkFolder
                             + QString::fromLatin1(frames ? cutlistfile::FramesName : cutlistfile::PiecesName));
}
