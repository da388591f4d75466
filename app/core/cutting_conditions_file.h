#pragma once
// CuttingConditions: KANRIv3.DAT in WorkFolder, the job header and cutting conditions of a
// model. Lines (CP932, CR LF) of the current layout:
//   1        "VER5"                                   text line
//   2 ... 7  HeaderItems 1 ... 6                      text lines
//   8        CuttingKind                              number line
//   9        StockKind                                text line (read as the whole line)
//   10 ... 29 StockSizes 1 ... 20 ("" = empty line)   text lines
//   30       StockTrim, PieceMargin                   number pair line
//   31       Direction                                text line
//   32       ExclusionX, ExclusionY                   number pair line
//   33       CsvOptionFlag (CsvModelOption when written)    number line
//   34       RemnantOptionFlag (RemnantOption when written) number line
//   then, when CsvOptionFlag = 1:     CSV read choice (number line), CSV path (text line)
//   then, when RemnantOptionFlag = 1: RemnantUse (number line), RemnantTrim (number line)
// The older layout (read only) has no tag line and 5 stock sizes instead of 20.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace cuttingconditionsfile {
inline constexpr const char* FileName = "KANRIv3.DAT";
inline constexpr int StockSizeCount = 20;
}

struct CuttingConditions {
    std::array<QString, 7> HeaderItems;   // 1 ... 6; element 0 unused
    int16_t CuttingKind = 0;              // plates 0; bars 0, or 1 for window frames
    QString StockKind;                    // Grade + "[" + MaterialName + "]"
    std::vector<QString> StockSizes = std::vector<QString>(21);  // 1 ... 20; element 0 unused
    float StockTrim = 0;
    float PieceMargin = 0;
    QString Direction;                    // "自由" or "固定"
    float ExclusionX = 0;
    float ExclusionY = 0;
    int16_t CsvOptionFlag = 0;            // as read; the writer stores CsvModelOption
    int16_t RemnantOptionFlag = 0;        // as read; the writer stores RemnantOption
    int16_t CsvReadChoice = 0;
    QString CsvPath;
    int16_t RemnantUse = 0;
    float RemnantTrim = 0;

    bool operator==(const CuttingConditions&) const = default;
};

// The conditions as a whole. mode 0 reads:
// - a missing file clears every value but CsvReadChoice and CsvPath and gives true (the
//   original's True, -1);
// - otherwise the file is read (either layout), the stock sizes re-dimensioned to 0 ... 20;
//   lines the file does not hold read as empty or 0, a missing CSV line keeps the value
//   given, a missing remnant line reads as 0; the result is false.
// Any other mode writes the current layout with the flags and blocks chosen by the edition
// switches CsvModelOption and RemnantOption, replacing the file through a temporary file;
// the result is false. Texts written as one line have CR and LF replaced by blanks.
// error, when given, is set to the reason of a failed write or read ("" otherwise).
bool ReadWriteCuttingConditions(int16_t mode, CuttingConditions& conditions, QString* error = nullptr);

// The same with the 19 arguments in the order the forms pass them (note that StockKind and the
// sizes come before CuttingKind here, after it in the file). stockSizes is indexed 1 ... 20;
// a read re-dimensions it to 0 ... 20, a write takes missing elements as empty.
bool ReadWriteCuttingConditions(int16_t mode, QString& header1, QString& header2, QString& header3,
                                QString& header4, QString& header5, QString& header6, QString& stockKind,
                                std::vector<QString>& stockSizes, int16_t& cuttingKind, float& stockTrim,
                                float& pieceMargin, QString& direction, float& exclusionX, float& exclusionY,
                                int16_t& csvReadChoice, QString& csvPath, int16_t& remnantUse, float& remnantTrim,
                                QString* error = nullptr);
