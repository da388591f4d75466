/*
 * Converts millimetre sizes to whole tenths and sorts a piece into the result codes that steer a
 * section pass. The fit test checks the exclusion size first, then looks through the stocked
 * entries until one fits.
 */
#include "section_run.h"

#include "app_state.h"
#include "number_text.h"

int32_t tenthsOf(float mm)
{
    return numtext::toInt32(double(mm * 10.0f));
}

int32_t withMargin(int32_t tenths, float marginMm)
{
    // The length is already in tenths, so only the margin is scaled: 10000 with a 2.5 mm margin
    // gives 10025.
    return numtext::toInt32(double(tenths) + double(marginMm * 10.0f));
}

void CheckPieceFitsStock(int16_t& result, const CuttingSection& section, float X, float Y,
                         float trim, float margin, const QString& direction, float exclusionX,
                         float exclusionY)
{
    (void)margin;
    const bool free = direction == QStringLiteral("自由");
    const bool bars = appState().ModelKind == 1;
    if (bars) {
        if (!(X > exclusionX)) {
            result = 1;
            return;
        }
    } else {
        // With exclusion 100 × 50, a 40 × 90 piece is excluded only if free, because turned it
        // lies within both limits.
        if (!(X > exclusionX || Y > exclusionY) || (free && !(X > exclusionY || Y > exclusionX))) {
            result = 1;
            return;
        }
    }
    result = 2;
    for (int k = 1; k <= section.entryCount(); ++k) {
        const StockEntry& e = section.entry(k);
        if (e.Count <= 0)
            continue;
        // Provisional: it stands unless this or a later stocked entry fits.
        result = -1;
        const float a = e.X - trim;
        if (bars) {
            if (!(X > a || Y > a)) {
                result = 0;
                return;
            }
            continue;
        }
        const float b = e.Y - trim;
        if (!(X > a || Y > b) || (free && !(X > b || Y > a))) {
            result = 0;
            return;
        }
    }
}
