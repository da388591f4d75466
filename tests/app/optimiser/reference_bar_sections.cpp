/*
 * Cuts bars section by section and leaves result files to compare another implementation with. For
 * one section it gathers the fitting pieces into types, sorts them by length and writes the piece
 * file. Then it repeats one cycle: try the strip plans on the stock entries, keep the best, work
 * out how many bars take that pattern, and subtract them from the open quantities and the stock.
 * Patterns gather in memory and reach the disk together with the header. The counts in cut and
 * sections are updated in place, so a later pass goes on from what is left.
 */
#include "reference_bar_sections.h"

#include "app_state.h"
#include "atomic_file.h"
#include "cut_list_file.h"
#include "layout_file.h"
#include "number_text.h"
#include "optimiser_observer.h"
#include "result_piece_file.h"
#include "stock_matching.h"
#include "strip_layout.h"
#include "trim_text.h"

#include <QFile>
#include <cmath>
#include <cstdlib>

namespace {

using Label = OptimiserObserver::Label;

// The fit test, bar branch: lengths only.
int16_t fitsBar(const CuttingSection& section, float X, float Y, float trim, float exX)
{
    // Results: 1 for a length not above the exclusion length, 2 when no entry has stock, -1 when
    // the stocked entries are too short, 0 when one of them takes the piece.
    if (!(X > exX))
        return 1;
    int16_t result = 2;
    for (int k = 1; k <= section.entryCount(); ++k) {
        if (!(section.Entries[k].Count > 0))
            continue;
        result = -1;
        // The trim comes off the stock, but the cutting margin is not added to the piece. A piece
        // can therefore pass here and still not be placed: 998 passes a bar of 1000, yet needs
        // 1003 with a margin of 5.
        const float a = section.Entries[k].X - trim;
        if (!(X > a || Y > a))
            return 0;
    }
    return result;
}

int32_t cLng(double v)
{
    return numtext::toInt32(v);
}

QString percent(float v)
{
    // Rounds to one decimal with halves upwards: 36.3636 gives floor(363.636 + 0.5) = 364, shown
    // as 36.4.
    return QString::number(std::floor(double(v) * 10.0 + 0.5) / 10.0, 'f', 1);
}

void removeFiles(const QString& folder, int i)
{
    for (const char* stem : {"METDxN", "METHxN", "METSxN"})
        QFile::remove(folder + stem + QString::number(i) + ".OUT");
}

// Record k sits at offset k * kLayoutRecordSize, with slot 0 for the header. The buffer starts as
// one zeroed record, so the header slot exists before the totals are known.
struct RecordFile {
    QByteArray bytes = QByteArray(kLayoutRecordSize, '\0');
    void put(int k, const QByteArray& record)
    {
        if (bytes.size() < qsizetype(k + 1) * kLayoutRecordSize)
            bytes.resize(qsizetype(k + 1) * kLayoutRecordSize, '\0');
        // The record must be exactly kLayoutRecordSize bytes long, or replace would shift the
        // records behind it.
        bytes.replace(qsizetype(k) * kLayoutRecordSize, kLayoutRecordSize, record);
    }
};

}  // namespace

void referenceRunBarSections(int16_t passFlag, std::vector<CutPieceRecord>& cut, int16_t N,
                             int16_t first, int16_t last, std::vector<CuttingSection>& sections,
                             int16_t& result, const SectionRunContext& context)
{
    OptimiserObserver silent;
    OptimiserObserver& ob = context.observer ? *context.observer : silent;
    const CuttingConditions& cond = context.conditions;
    ApplicationState& app = appState();
    const bool batch = app.BatchRunning != 0;

    // Start of a call: no progress panel yet.
    app.PieceNumberBase = 10000;
    const float trim = passFlag == 1 ? cond.RemnantTrim : cond.StockTrim;
    const QString kind = passFlag == 1 ? "残材" : "定尺";
    ob.setCaption(Label::Label2, kind + "の使用本数");
    ob.setCaption(Label::Label3, "歩留り");
    ob.setCaption(Label::Label4, "棒の残り本数");
    // Quantities as they stand in the cut list file. An earlier pass may already have lowered
    // those in cut, so the piece file takes its counts from here.
    int16_t fileCount = 0;
    std::vector<CutPieceRecord> fileRecords;
    ReadWriteCutList(0, fileCount, fileRecords);
    const QString folder = app.DataPath + app.ProjectName + "/" + app.ModelName + "/";

    LayoutWorkspace ws;
    for (int i = first; i <= last; ++i) {
        CuttingSection& sec = sections[i];
        const int m = sec.entryCount();
        ob.letEventsRun();
        ob.setCaption(Label::Label1, "断面サイズ  " + QString::number(i) + "/" + QString::number(last)
                                         + " 検討中．．．");
        // Old files go before the pieces are looked at, so a section left by one of the early
        // continues keeps none from a former run.
        removeFiles(folder, i);

        // Gather; a type is the length in tenths on a width of 10, sorted by area only.
        std::vector<int> idx(1);
        for (int j = 1; j <= N; ++j)
            if (SameKey(cut[j].sectionSizeText(), sec.Name) && cut[j].Count > 0
                && fitsBar(sec, cut[j].X, cut[j].Y, trim, cond.ExclusionX) == 0)
                idx.push_back(j);
        int n = int(idx.size()) - 1;
        if (n == 0)
            continue;
        std::vector<int32_t> TX(n + 1), TY(n + 1);
        std::vector<int16_t> TS(n + 1), q(n + 1);
        std::vector<double> area(n + 1);
        for (int t = 1; t <= n; ++t) {
            const CutPieceRecord& r = cut[idx[t]];
            TS[t] = r.Shape;
            TX[t] = cLng(double(r.X * 10.0f));
            TY[t] = 10;
            q[t] = r.Count;
            area[t] = double(TX[t]) * 10.0;
        }
        // The exchange order decides where equal lengths end up, so a library sort cannot replace
        // it: A 1000, B 1000, C 2000 becomes C, B, A, because C swaps with A and B stays, where a
        // stable sort would give C, A, B. The five arrays swap together so that index t stays one
        // type.
        for (int a = 1; a <= n - 1; ++a)
            for (int b = a + 1; b <= n; ++b)
                if (area[a] < area[b]) {
                    std::swap(TX[a], TX[b]);
                    std::swap(TS[a], TS[b]);
                    std::swap(q[a], q[b]);
                    std::swap(idx[a], idx[b]);
                    std::swap(area[a], area[b]);
                }
        // After the descending sort, lengths that came to 0 tenths stand at the end and are cut
        // off by lowering n.
        while (n > 0 && area[n] == 0)
            --n;
        if (n == 0)
            continue;
        // Placement codes above 10000 have 10000 taken off further down to get the type, so type
        // numbers have to stay below that.
        if (n > 9999) {
            if (!batch)
                ob.warning(kind + "の断面サイズ " + NoSpc(sec.Name) + " は切り棒の種類が多すぎます（９９９９種類まで）。",
                           "棒取り実行失敗");
            continue;
        }
        // The margin is added after the sort, so the order rests on the bare lengths. It is in
        // tenths too: 998 with a margin of 5 becomes 9980 + 50 = 10030.
        for (int t = 1; t <= n; ++t)
            TX[t] = cLng(double(TX[t]) + double(cond.PieceMargin * 10.0f));

        std::vector<CutPieceRecord> pieces(n + 1);
        for (int t = 1; t <= n; ++t) {
            pieces[t] = cut[idx[t]];
            pieces[t].FitClass = 0;
            if (idx[t] <= fileCount)
                pieces[t].Count = fileRecords[idx[t]].Count;
        }
        int16_t pn = int16_t(n);
        ReadWriteResultPieces(1, folder + "METDxN" + QString::number(i) + ".OUT", pn, pieces);

        RecordFile file;
        const QString layoutPath = folder + "METSxN" + QString::number(i) + ".OUT";
        int layoutCount = 0, sheetTotal = 0;
        LayoutRecord buf;
        buf.RemnantPass = passFlag;
        std::vector<int> used(m + 1, 0);
        int kStar = 0;
        ws.resize(n);
        for (int t = 1; t <= n; ++t) {
            ws.TypeX[t] = TX[t];
            ws.TypeY[t] = TY[t];
            ws.TypeShape[t] = TS[t];
        }
        std::array<int16_t, 5> bestPlan{};

        // Captures by reference, so it writes the totals reached at the moment of the call. The
        // header replaces slot 0, and the write covers the whole file with the patterns gathered
        // so far.
        auto writeHeader = [&]() {
            LayoutHeader h;
            h.LayoutCount = int16_t(layoutCount);
            h.SheetTotal = int16_t(sheetTotal);
            h.SheetsUsed.assign(m + 1, 0);
            for (int k = 1; k <= m; ++k)
                h.SheetsUsed[k] = int16_t(used[k]);
            file.put(0, encodeLayoutHeader(h));
            atomicfile::write(layoutPath, file.bytes);
        };

        for (;;) {
            // One stock length.
            for (int s = 0; s < 5; ++s)
                buf.StripPlan[s][0] = 0;
            for (int c = 0; c <= 3000; ++c)
                buf.Placement[c][0] = 0;
            ws.LayoutCodeCount = 0;
            ob.letEventsRun();
            ob.repaint();
            ob.setVisible(Label::Label6, true);
            ob.setCaption(Label::Label6, "【断面サイズ = " + NoSpc(sec.Name) + " 】");
            int sum = 0;
            for (int t = 1; t <= n; ++t)
                if (q[t] > 0)
                    sum += q[t];
            ob.setVisible(Label::Label9, true);
            ob.setCaption(Label::Label9, QString::number(sum));
            const QString sheetText = kind + "  " + QString::number(sheetTotal + 1) + " 本目を検討中";
            // An entry has 4^5 = 1024 plans, and all entries share 438 units, so the display runs
            // from 101/539, about 18.7 %, to 539/539 = 100 %. Plans skipped by an early stop leave
            // it short of that.
            const float step = 438.0f / float(m * 1024);
            int planCounter = 0;
            ob.showProgress(true);
            ob.drawProgress(101.0f / 539.0f * 100.0f, sheetText);
            ob.letEventsRun();

            float best = 0;
            bestPlan = {};
            for (int k = 1; best < 100 && k <= m; ++k) {
                const StockEntry& e = sec.Entries[k];
                ob.setVisible(Label::Label5, true);
                ob.setCaption(Label::Label5, kind + "：(" + numtext::singleDigits(e.X) + "*"
                                                 + numtext::singleDigits(e.Y) + ")");
                ob.setVisible(Label::Label7, true);
                ob.setCaption(Label::Label7, QString::number(used[k] + 1) + "本");
                ob.setVisible(Label::Label8, true);
                float shown = 0;
                if (e.Count > 0) {
                    const int32_t W = cLng(double((e.X - trim) * 10.0f));
                    const int32_t H = 10;
                    const float L = e.X;
                    if (W != 0) {
                        bool stop = false;
                        for (int c1 = 1; c1 <= 4 && !stop; ++c1)
                            for (int c2 = 1; c2 <= 4 && !stop; ++c2)
                                for (int c3 = 1; c3 <= 4 && !stop; ++c3)
                                    for (int c4 = 1; c4 <= 4 && !stop; ++c4)
                                        for (int c5 = 1; c5 <= 4 && !stop; ++c5) {
                                            ++planCounter;
                                            if (context.stats)
                                                ++context.stats->layouts;
                                            if (c5 == 4 && c4 == 4)
                                                ob.drawProgress((float(planCounter) * step + 101.0f) / 539.0f * 100.0f,
                                                                sheetText);
                                            ob.letEventsRun();
                                            // The quantities are copied afresh so that each plan
                                            // starts from the same open pieces.
                                            for (int t = 1; t <= n; ++t)
                                                ws.TypeAvail[t] = q[t];
                                            float placed = 0, stripEnd = 0;
                                            ws.LayoutCodeCount = 0;
                                            int32_t leftA = 0, leftB = 0;
                                            VOKTORIxEXEC(ws, leftA, leftB, placed, stripEnd, true, int16_t(c1),
                                                         int16_t(c2), int16_t(c3), int16_t(c4), int16_t(c5), W, H,
                                                         int16_t(n));
                                            // Placement takes codes in slots 1 to 3000, so this
                                            // check has to come before the copy. It ends the whole
                                            // call and not just the section: the current bar is
                                            // dropped, later sections lose their files, and result
                                            // is still 0.
                                            if (ws.LayoutCodeCount > 3000) {
                                                if (!batch)
                                                    ob.warning("一枚の" + kind
                                                                   + "から切り取れる板枚数が限度（３０００）を超えました。",
                                                               "棒取り実行失敗");
                                                // Patterns already written keep their header.
                                                if (layoutCount > 0)
                                                    writeHeader();
                                                else
                                                    atomicfile::write(layoutPath, file.bytes);
                                                for (int s = i + 1; s <= last; ++s)
                                                    removeFiles(folder, s);
                                                result = 0;
                                                return;
                                            }
                                            // The stock counts as 1 mm wide, so placed area and
                                            // length divide directly: two pieces of 400 on 1000
                                            // give 80. The divisor is the full length, not the
                                            // trimmed one.
                                            const float yield = placed / L * 100.0f;
                                            if (yield > shown)
                                                shown = yield;
                                            // Of equal yields the first plan on the first entry is
                                            // kept, so the order of the loops is part of the
                                            // result.
                                            if (yield > best) {
                                                best = yield;
                                                bestPlan = {int16_t(c1), int16_t(c2), int16_t(c3),
                                                            int16_t(c4), int16_t(c5)};
                                                kStar = k;
                                                buf.Placement[0][0] = int16_t(ws.LayoutCodeCount);
                                                for (int c = 1; c <= 3000; ++c)
                                                    buf.Placement[c][0] =
                                                        c <= ws.LayoutCodeCount ? ws.LayoutCodes[c] : 0;
                                                // Ends the plans of this entry only; with a best
                                                // below 100 the next entries are still tried.
                                                if (yield >= 99)
                                                    stop = true;
                                            }
                                        }
                    }
                }
                if (shown > 0)
                    ob.setCaption(Label::Label8, "( " + percent(shown) + " %)");
            }
            for (int s = 0; s < 5; ++s)
                buf.StripPlan[s][0] = bestPlan[s];
            buf.Yield[0] = best;
            buf.StockIndex = int16_t(kStar);
            if (context.stats)
                ++context.stats->sheets;

            // Counts how often each type occurs on one bar. A zero code is not a piece; otherwise
            // the type is the absolute value, less 10000 if above that: 10003 gives 3.
            std::vector<int> usedT(n + 1, 0);
            bool anyUsed = false;
            for (int c = 1; c <= buf.Placement[0][0]; ++c) {
                int t = std::abs(buf.Placement[c][0]);
                if (t == 0)
                    continue;
                if (t > 10000)
                    t -= 10000;
                ++usedT[t];
                anyUsed = true;
            }
            // Nothing was placed. The standard pass reports this and, without an earlier pattern,
            // removes the section's files, the piece file included. The remnant pass stays silent
            // and writes the header even when there is no pattern.
            if (!anyUsed) {
                if (passFlag == 0) {
                    if (!batch)
                        ob.warning(kind + "と切り棒があいません。", "棒取り 実行エラー");
                    if (layoutCount == 0) {
                        removeFiles(folder, i);
                        break;
                    }
                }
                writeHeader();
                break;
            }
            const int onHand = sec.Entries[kStar].Count;
            // The pattern is repeated as long as its scarcest type lasts: with 7 pieces open and 2
            // on a bar, floor(7 / 2) = 3. In the remnant pass the number on hand caps this; the
            // standard pass applies no such cap.
            int rep = 32767;
            for (int t = 1; t <= n; ++t) {
                if (usedT[t] == 0 || (passFlag == 1 && !(onHand > 0)))
                    continue;
                int r = int(std::floor(double(q[t]) / usedT[t]));
                if (passFlag == 1 && onHand < r)
                    r = onHand;
                rep = std::min(rep, r);
            }
            buf.RepeatCount = int16_t(rep);
            ++layoutCount;
            file.put(layoutCount, encodeLayoutRecord(buf));
            // Goes through codes and not types, so a type that occurs twice on the bar loses 2 *
            // rep: 7 - 3 - 3 = 1.
            for (int c = 1; c <= buf.Placement[0][0]; ++c) {
                int t = std::abs(buf.Placement[c][0]);
                if (t == 0)
                    continue;
                if (t > 10000)
                    t -= 10000;
                q[t] = int16_t(q[t] - rep);
            }
            // q can be negative as a mark, so its absolute value goes back to cut.
            for (int t = 1; t <= n; ++t)
                cut[idx[t]].Count = int16_t(std::abs(q[t]));
            sheetTotal += rep;
            used[kStar] += rep;
            sec.Entries[kStar].Count = int16_t(sec.Entries[kStar].Count - rep);
            // Has to follow the stock reduction. A type that fits no remnant still in stock gets a
            // negative q, so it no longer counts as open work below, while its quantity survives
            // for the next pass.
            if (passFlag == 1)
                for (int t = 1; t <= n; ++t)
                    if (fitsBar(sec, cut[idx[t]].X, cut[idx[t]].Y, trim, cond.ExclusionX) != 0)
                        q[t] = int16_t(-std::abs(q[t]));
            bool more = false, stock = false;
            for (int t = 1; t <= n; ++t)
                more = more || q[t] > 0;
            for (int k = 1; k <= m; ++k)
                stock = stock || sec.Entries[k].Count > 0;
            if (!(more && stock)) {
                writeHeader();
                break;
            }
        }
    }
    ob.showProgress(false);
    result = 0;
}
