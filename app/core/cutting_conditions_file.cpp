/*
 * Saves and loads a model's job header and cutting conditions as a text file whose lines are known
 * by their position. write() and read() therefore have to take the items in the same order, and a
 * change in one needs the same change in the other. The struct form of
 * ReadWriteCuttingConditions() does the work; the long-argument form packs its arguments into a
 * struct, calls it and unpacks after a read. The folder and the edition switches come from
 * appState().
 */
#include "cutting_conditions_file.h"

#include <QFileInfo>

#include "app_state.h"
#include "atomic_file.h"
#include "number_text.h"
#include "text_lines.h"

namespace {

constexpr const char* Tag = "VER5";
constexpr int OlderStockSizeCount = 5;

int16_t int16Of(std::optional<double> v) { return numtext::toInt16(v.value_or(0)); }
float floatOf(std::optional<double> v) { return float(v.value_or(0)); }
QString textOf(std::optional<QString> v) { return v.value_or(QString()); }

void write(const CuttingConditions& c, const QString& path, QString* error)
{
    const ApplicationState& s = appState();
    TextLineWriter w;
    w.textLine(QString::fromLatin1(Tag));
    for (int i = 1; i <= 6; ++i)
        w.textLine(c.HeaderItems[size_t(i)], QStringLiteral("項目%1").arg(i));
    w.numberLine(int32_t(c.CuttingKind));
    w.textLine(c.StockKind, QStringLiteral("定板種類"));
    // 20 lines go out whatever the vector holds, as the reader counts lines: a vector of 6
    // elements gives sizes 1 to 5 and 15 empty lines.
    for (int i = 1; i <= cuttingconditionsfile::StockSizeCount; ++i)
        w.textLine(size_t(i) < c.StockSizes.size() ? c.StockSizes[size_t(i)] : QString(), QStringLiteral("定板指定"));
    w.numberPairLine(c.StockTrim, c.PieceMargin);
    w.textLine(c.Direction, QStringLiteral("板取り方向"));
    w.numberPairLine(c.ExclusionX, c.ExclusionY);
    // The flags come from the switches, not from c, and the same switches choose the blocks below,
    // so flags and blocks agree in the file.
    w.numberLine(int32_t(s.CsvModelOption));
    w.numberLine(int32_t(s.RemnantOption));
    if (s.CsvModelOption == 1) {
        w.numberLine(int32_t(c.CsvReadChoice));
        w.textLine(c.CsvPath, QStringLiteral("ＣＳＶファイル名"));
    }
    if (s.RemnantOption == 1) {
        w.numberLine(int32_t(c.RemnantUse));
        w.numberLine(c.RemnantTrim);
    }
    w.commit(path, error);
}

// The two CSV values outlive the reset because read() replaces them only when their lines are
// present; the caller's values thus serve as defaults.
void clear(CuttingConditions& c)
{
    const int16_t csvReadChoice = c.CsvReadChoice;
    const QString csvPath = c.CsvPath;
    c = CuttingConditions{};
    c.CsvReadChoice = csvReadChoice;
    c.CsvPath = csvPath;
}

void read(CuttingConditions& c, const QByteArray& bytes)
{
    TextLineReader r(bytes);
    int sizes = cuttingconditionsfile::StockSizeCount;
    if (r.textItem().value_or(QString()) != QLatin1String(Tag)) {
        // The older layout has no tag: its first line is header item 1.
        sizes = OlderStockSizeCount;
        r = TextLineReader(bytes);
    }

    for (int i = 1; i <= 6; ++i)
        c.HeaderItems[size_t(i)] = textOf(r.textItem());
    c.CuttingKind = int16Of(r.numberItem());
    c.StockKind = textOf(r.wholeLine());
    c.StockSizes.assign(size_t(cuttingconditionsfile::StockSizeCount) + 1, QString());
    for (int i = 1; i <= sizes; ++i)
        c.StockSizes[size_t(i)] = textOf(r.textItem());
    const auto trims = r.numberPair().value_or(std::pair{0.0, 0.0});
    c.StockTrim = float(trims.first);
    c.PieceMargin = float(trims.second);
    c.Direction = textOf(r.textItem());
    const auto exclusion = r.numberPair().value_or(std::pair{0.0, 0.0});
    c.ExclusionX = float(exclusion.first);
    c.ExclusionY = float(exclusion.second);

    c.CsvOptionFlag = int16Of(r.numberItem());
    c.RemnantOptionFlag = int16Of(r.numberItem());
    // The file's own flag decides, not the current switch, so a file saved under other switches is
    // still read in step. With both flags 1 the remnant lines are 37 and 38, without the CSV block
    // 35 and 36.
    if (c.CsvOptionFlag == 1) {
        if (auto v = r.numberItem())
            c.CsvReadChoice = numtext::toInt16(*v);
        if (auto v = r.textItem())
            c.CsvPath = *v;
    }
    c.RemnantUse = 0;
    c.RemnantTrim = 0;
    if (c.RemnantOptionFlag == 1) {
        c.RemnantUse = int16Of(r.numberItem());
        c.RemnantTrim = floatOf(r.numberItem());
    }
}

}  // namespace

bool ReadWriteCuttingConditions(int16_t mode, CuttingConditions& conditions, QString* error)
{
    if (error)
        error->clear();
    const QString path = appState().WorkFolder + QString::fromLatin1(cuttingconditionsfile::FileName);
    if (mode != 0) {
        write(conditions, path, error);
        return false;
    }

    // Done before the test for the file, so that a missing file leaves no values of an earlier
    // model.
    clear(conditions);
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    atomicfile::read(path, bytes, error);
    read(conditions, bytes);
    return false;
}

bool ReadWriteCuttingConditions(int16_t mode, QString& header1, QString& header2, QString& header3,
                                QString& header4, QString& header5, QString& header6, QString& stockKind,
                                std::vector<QString>& stockSizes, int16_t& cuttingKind, float& stockTrim,
                                float& pieceMargin, QString& direction, float& exclusionX, float& exclusionY,
                                int16_t& csvReadChoice, QString& csvPath, int16_t& remnantUse, float& remnantTrim,
                                QString* error)
{
    // The null at 0 lets the index match HeaderItems 1 to 6.
    QString* headers[] = {nullptr, &header1, &header2, &header3, &header4, &header5, &header6};
    CuttingConditions c;
    for (int i = 1; i <= 6; ++i)
        c.HeaderItems[size_t(i)] = *headers[i];
    c.StockKind = stockKind;
    c.StockSizes = stockSizes;
    c.CuttingKind = cuttingKind;
    c.StockTrim = stockTrim;
    c.PieceMargin = pieceMargin;
    c.Direction = direction;
    c.ExclusionX = exclusionX;
    c.ExclusionY = exclusionY;
    // Needed for a read too: clear() keeps these two values, so leaving them out would blank the
    // caller's path when the file has no CSV lines.
    c.CsvReadChoice = csvReadChoice;
    c.CsvPath = csvPath;
    c.RemnantUse = remnantUse;
    c.RemnantTrim = remnantTrim;

    const bool result = ReadWriteCuttingConditions(mode, c, error);
    // Runs for a missing file as well, which blanks the caller's other values; a write leaves the
    // arguments untouched.
    if (mode == 0) {
        for (int i = 1; i <= 6; ++i)
            *headers[i] = c.HeaderItems[size_t(i)];
        stockKind = c.StockKind;
        stockSizes = c.StockSizes;
        cuttingKind = c.CuttingKind;
        stockTrim = c.StockTrim;
        pieceMargin = c.PieceMargin;
        direction = c.Direction;
        exclusionX = c.ExclusionX;
        exclusionY = c.ExclusionY;
        csvReadChoice = c.CsvReadChoice;
        csvPath = c.CsvPath;
        remnantUse = c.RemnantUse;
        remnantTrim = c.RemnantTrim;
    }
    return result;
}
