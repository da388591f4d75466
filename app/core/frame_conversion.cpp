/*
 * Turns the window-frame list into the bar list that the optimiser cuts. The frame list and the
 * cutting conditions are read first, each frame is then split into its sides, each side is
 * classified against stock and remnants, and the finished list is written in one go at the end.
 * Lists are indexed from 1, so element 0 of each vector is a placeholder and is left out of the
 * counts.
 */
#include "frame_conversion.h"

#include <limits>
#include <optional>
#include <vector>

#include "core_observer.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "stock_matching.h"
#include "trim_text.h"

namespace {

// Returns false so that callers can store the reason and leave in one expression.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// An empty reason from the write means success. The limit is tested before the count is narrowed
// to 16 bits, as 9000 non-square frames with unmerged sides already make 36000 bars.
bool writeBars(int32_t count, std::vector<CutPieceRecord>& records, QString* error)
{
    if (count > std::numeric_limits<int16_t>::max())
        return fail(error, QStringLiteral("窓枠から作られる切り棒が %1 件になり、切断データの限度（３２７６７件）を超えます。").arg(count));
    int16_t n = int16_t(count);
    QString why;
    ReadWriteCutList(1, n, records, std::nullopt, &why);
    return why.isEmpty() || fail(error, why);
}

}  // namespace

int16_t ConvertFramesToBars(CoreObserver& observer, QString* error)
{
    if (error)
        error->clear();

    int16_t frameCount = 0;
    std::vector<CutPieceRecord> frames(1);
    QString why;
    ReadWriteCutList(0, frameCount, frames, QStringLiteral("WAKU"), &why);
    if (!why.isEmpty()) {
        fail(error, why);
        return -2;
    }

    std::vector<CutPieceRecord> bars(1);
    // With no frames the empty list still has to be written: -1 tells that this worked, -2 that it
    // failed.
    if (frameCount == 0) {
        observer.message(QString::fromUtf8(frameconversion::NoFramesText),
                         QString::fromUtf8(frameconversion::NoFramesTitle), CoreObserver::Icon::None);
        return writeBars(0, bars, error) ? -1 : -2;
    }

    // A missing or unreadable conditions file reads as cleared conditions; the fit classes
    // then follow from those.
    CuttingConditions c;
    ReadWriteCuttingConditions(0, c);
    std::vector<float> remnantX, remnantY;
    std::vector<QString> remnantSections;
    ListRemnantsForKey(c.RemnantUse, c.StockKind, remnantX, remnantY, remnantSections);
    // Fixes the length at StockSizeCount entries plus element 0, so that stockX and stockY can
    // share its index.
    c.StockSizes.resize(size_t(cuttingconditionsfile::StockSizeCount) + 1);
    std::vector<float> stockX(c.StockSizes.size()), stockY(c.StockSizes.size());
    for (size_t j = 1; j < c.StockSizes.size(); ++j)
        ParseSizePair(c.StockSizes[j], stockX[j], stockY[j]);

    bars.reserve(size_t(frameCount) * 4 + 1);
    for (int i = 1; i <= frameCount; ++i) {
        const CutPieceRecord& frame = frames[size_t(i)];
        // Held in 32 bits so that four times a 16-bit count cannot overflow.
        const int32_t n = frame.Count;
        const QString section = NoSpc(frame.sectionSizeText());

        auto append = [&](float length, int32_t count) {
            CutPieceRecord bar;
            bar.Mark = frame.Mark;
            bar.SectionSizeText = frame.SectionSizeText;
            bar.X = length;
            // Count fits 16 bits: it is either n or a total within +-MergeLimit.
            bar.Count = int16_t(count);
            int16_t cls = 0;
            ClassifyPiece(cls, length, length, section, c.StockSizes, stockX, stockY, c.StockTrim, remnantX,
                          remnantY, remnantSections, c.RemnantTrim, c.PieceMargin, c.Direction, c.ExclusionX,
                          c.ExclusionY);
            bar.FitClass = cls == 1 ? 1 : cls == -1 ? 2 : 0;
            // A list beyond the 16-bit range is refused before it is written.
            bar.RowNumber = int16_t(bars.size());
            bars.push_back(bar);
        };
        auto side = [&](float length, int32_t members) {
            // For a square frame n = 8000 gives 32000 and one record; n = 8001 gives 32004 and
            // therefore four records of 8001.
            const int32_t total = members * n;
            if (total >= -frameconversion::MergeLimit && total <= frameconversion::MergeLimit) {
                append(length, total);
                return;
            }
            for (int32_t k = 0; k < members; ++k)
                append(length, n);
        };

        if (frame.X == frame.Y) {
            side(frame.X, 4);
        } else {
            side(frame.X, 2);
            side(frame.Y, 2);
        }
    }

    return writeBars(int32_t(bars.size() - 1), bars, error) ? 0 : -2;
}
