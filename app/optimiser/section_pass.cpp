/*
 * Carries the steps of a pass that plates and bars share, from choosing a section's pieces to
 * writing its files, and leaves the laying out of sheets to a subclass through layOutSheets().
 * run() has gather() turn matching cut records into types, writes them as the piece file and hands
 * over; the subclass reports patterns through cutPattern() and closes the section with one of the
 * ending methods. Cut records and section stock are held by reference and reduced pattern by
 * pattern, so what one section cuts is gone for the next. m_failed tells a failed pass from one
 * that merely ended early.
 */
#include "section_pass.h"

#include "app_state.h"
#include "cut_list_file.h"
#include "number_text.h"
#include "result_files.h"
#include "result_piece_file.h"
#include "stock_matching.h"
#include "trim_text.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>

namespace {

using Label = OptimiserObserver::Label;

// Types are coded as PieceNumberBase + t in 16 bits, so a section holds at most 9999.
constexpr int kMostTypes = 9999;
// The layout header counts sheets in 16 bits.
constexpr int32_t kMostSheets = 32767;

}  // namespace

namespace sectionpass {

QString formatPercent(float value)
{
    // Rounding is done here on the magnitude, so that halves go away from zero on both sides:
    // 12.25 gives floor(122.5 + 0.5) / 10 = 12.3, and -12.25 gives -12.3. The formatting below
    // then only prints a value that already has one decimal.
    const double scaled = std::floor(std::fabs(double(value)) * 10.0 + 0.5) / 10.0;
    return QString::number(value < 0 ? -scaled : scaled, 'f', 1);
}

void removeSectionFiles(const QString& modelFolder, int section)
{
    // The results of the removals are ignored, so a section that has no files yet is no error.
    QFile::remove(resultPieceFilePath(modelFolder, section));
    QFile::remove(olderLayoutFilePath(modelFolder, section));
    QFile::remove(layoutFilePath(modelFolder, section));
}

void removeResultFiles(const QString& modelFolder)
{
    const QDir folder(modelFolder);
    // The overall result goes first: if the removal is cut short, section files may remain, but
    // nothing presents them as a finished run.
    QFile::remove(folder.filePath(QString::fromLatin1(resultparamfile::FileName)));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (resultfiles::isSectionFileName(name))
            QFile::remove(folder.filePath(name));
}

bool whileEventsRun(OptimiserObserver& observer, const std::function<bool()>& work)
{
    // The launch policy is required: a deferred task never reports ready, and the loop below would
    // not end. The work may capture the caller's locals by reference, because this function does
    // not return before the work is done; even when letEventsRun() throws, the destructor of the
    // future waits for the thread.
    std::future<bool> done = std::async(std::launch::async, work);
    while (done.wait_for(kEventInterval) != std::future_status::ready)
        observer.letEventsRun();
    return done.get();
}

}  // namespace sectionpass

// ---------------------------------------------------------------------------------------------

class SectionPass::EntryLabels : public PassSearchListener {
public:
    // The section and the use counts are kept as references, so both must outlive the listener. In
    // return the captions follow the counts as cutPattern() raises them, without the listener
    // being told.
    EntryLabels(OptimiserObserver& observer, const CuttingSection& section,
                const std::vector<int32_t>& used, const QString& kindWord, const QString& unit,
                const QString& sheetText, float step)
        : m_observer(observer), m_section(section), m_used(used), m_kindWord(kindWord), m_unit(unit),
          m_sheetText(sheetText), m_step(step)
    {
    }
    void entryStarted(const SearchEntry& entry) override
    {
        // Entries are numbered from 1; a number outside the section's list leaves the labels as
        // they are.
        if (entry.k < 1 || entry.k > m_section.entryCount())
            return;
        const StockEntry& e = m_section.entry(entry.k);
        m_observer.setVisible(Label::Label5, true);
        m_observer.setCaption(Label::Label5, m_kindWord + QStringLiteral("：(")
                                                 + numtext::singleDigits(e.X) + QStringLiteral("*")
                                                 + numtext::singleDigits(e.Y) + QStringLiteral(")"));
        m_observer.setVisible(Label::Label7, true);
        // The caption shows the sheet being tried, not those already used: with 4 sheets of this
        // entry cut it reads 5.
        m_observer.setCaption(Label::Label7, QString::number(m_used[entry.k] + 1) + m_unit);
        m_observer.setVisible(Label::Label8, true);
    }
    void entryFinished(const SearchEntry& entry, float shown) override
    {
        (void)entry;
        // With nothing to show, the percentage of the earlier entry stays in place.
        if (shown > 0)
            m_observer.setCaption(Label::Label8, QStringLiteral("( ") + sectionpass::formatPercent(shown)
                                                     + QStringLiteral(" %)"));
    }
    void progress(int32_t planCounter) override
    {
        // The bar starts at 101/539, about 18.7 %, the same point showSheetStatus() draws, so it
        // does not jump when the search begins. It is full when planCounter * step reaches 438; at
        // 219 it stands at 320/539, about 59.4 %.
        const float percent = (float(planCounter) * m_step + 101.0f) / 539.0f * 100.0f;
        m_observer.drawProgress(percent, m_sheetText);
    }
    void letEventsRun() override { m_observer.letEventsRun(); }
    bool stopRequested() override { return m_observer.stopRequested(); }

private:
    OptimiserObserver& m_observer;
    const CuttingSection& m_section;
    const std::vector<int32_t>& m_used;
    QString m_kindWord;
    QString m_unit;
    QString m_sheetText;
    float m_step;
};

void SectionPass::showSheetStatus(const QString& sectionLabel, const std::vector<int16_t>& q, int n,
                                  const QString& sheetText)
{
    m_ob.repaint();
    m_ob.setVisible(OptimiserObserver::Label::Label6, true);
    m_ob.setCaption(OptimiserObserver::Label::Label6, sectionLabel);
    // Withdrawn types carry a negative quantity and are left out of the sum. The sum has 32 bits
    // because many 16-bit quantities can exceed 32767 together.
    int32_t toCut = 0;
    for (int t = 1; t <= n; ++t)
        if (q[t] > 0)
            toCut += q[t];
    m_ob.setVisible(OptimiserObserver::Label::Label9, true);
    m_ob.setCaption(OptimiserObserver::Label::Label9, QString::number(toCut));
    m_ob.showProgress(true);
    m_ob.drawProgress(101.0f / 539.0f * 100.0f, sheetText);
    m_ob.letEventsRun();
}

std::unique_ptr<PassSearchListener> SectionPass::entryLabels(const CuttingSection& section,
                                                             const std::vector<int32_t>& used,
                                                             const QString& sheetText, float step)
{
    return std::make_unique<EntryLabels>(m_ob, section, used, m_kindWord, m_unit, sheetText, step);
}

// ---------------------------------------------------------------------------------------------

SectionPass::SectionPass(Material material, int16_t passFlag, std::vector<CutPieceRecord>& cutRecords,
                         int16_t N, int16_t first, int16_t last, std::vector<CuttingSection>& sections,
                         const SectionRunContext& context, OptimiserObserver& observer)
    : m_material(material), m_passFlag(passFlag), m_remnant(passFlag == 1), m_cut(cutRecords), m_N(N),
      m_first(first), m_last(last), m_sections(sections), m_cond(context.conditions), m_ob(observer),
      m_stats(context.stats), m_search(context.threads)
{
}

bool SectionPass::batch() const
{
    return appState().BatchRunning != 0;
}

void SectionPass::warn(const QString& text, const QString& title)
{
    // In a batch the text is dropped without a trace, so callers must record a failure in m_failed
    // or in their result and not rely on the message.
    if (!batch())
        m_ob.warning(text, title);
}

// Writes nothing itself: it takes the outcome of a write already done, marks the pass as failed if
// that went wrong, and passes the outcome on so that callers can branch on it.
bool SectionPass::writeFile(const QString& path, bool ok, const QString& error)
{
    if (!ok) {
        m_failed = true;
        warn(QStringLiteral("結果ファイルを書き込めませんでした。\n") + path + QStringLiteral("\n") + error,
             m_failureTitle);
    }
    return ok;
}

bool SectionPass::writeLayout(const QString& path, QString* error)
{
    return sectionpass::whileEventsRun(m_ob, [&] { return m_layout.write(path, error); });
}

void SectionPass::removeFrom(int section)
{
    // The given section is included. A number past m_last removes nothing, so callers can pass i +
    // 1 even for the last section.
    for (int s = section; s <= m_last; ++s)
        sectionpass::removeSectionFiles(m_folder, s);
}

bool SectionPass::run()
{
    ApplicationState& app = appState();
    const bool bars = m_material == Material::Bars;
    app.PieceNumberBase = kPieceNumberBase;
    // gather() and withdrawUnfit() test pieces with this trim, so it has to be set before the
    // section loop.
    m_trim = m_remnant ? m_cond.RemnantTrim : m_cond.StockTrim;
    m_kindWord = m_remnant ? QStringLiteral("残材") : bars ? QStringLiteral("定尺") : QStringLiteral("定板");
    m_unit = bars ? QStringLiteral("本") : QStringLiteral("枚");
    m_failureTitle = bars ? QStringLiteral("棒取り実行失敗") : QStringLiteral("板取り実行失敗");
    m_ob.setCaption(Label::Label2, m_kindWord + (bars ? QStringLiteral("の使用本数") : QStringLiteral("の使用枚数")));
    m_ob.setCaption(Label::Label3, QStringLiteral("歩留り"));
    m_ob.setCaption(Label::Label4, bars ? QStringLiteral("棒の残り本数") : QStringLiteral("切り板の残り枚数"));
    // Bars never turn.
    m_fixed = bars || m_cond.Direction == QStringLiteral("固定") || app.ModelKind == 1;
    // Keeps the cut list as it stands in the file, because the counts in m_cut shrink while
    // patterns are cut. The piece files take their required quantities from this copy.
    ReadWriteCutList(0, m_fileCount, m_fileRecords);
    if (!bars) {
        // The plate pass shows its panel at once; the bar pass with its first bar.
        QString status = QStringLiteral("板取り実行中．．．");
        if (batch())
            status += QStringLiteral(" (ＥＳＣキーで中断)");
        m_ob.showProgress(true);
        m_ob.letEventsRun();
        m_ob.drawProgress(0, status);
    }
    m_folder = app.DataPath + app.ProjectName + QStringLiteral("/") + app.ModelName + QStringLiteral("/");

    for (int i = m_first; i <= m_last; ++i) {
        m_ob.letEventsRun();
        m_ob.setCaption(Label::Label1, QStringLiteral("断面サイズ  ") + QString::number(i) + QStringLiteral("/")
                                           + QString::number(m_last) + QStringLiteral(" 検討中．．．"));
        // Done before the pieces are gathered, so that a section skipped below does not keep the
        // files of an earlier run.
        sectionpass::removeSectionFiles(m_folder, i);
        // The writer is shared by all sections; without this the patterns and header of the
        // section before would end up in this one's file.
        m_layout.clear();

        Types types;
        if (!gather(i, types))
            continue;
        const int n = types.n;
        // The check also makes the narrowing of n to 16 bits for the piece file harmless.
        if (n > kMostTypes) {
            // The placement codes cannot tell such types from column pieces: the section is
            // left uncut, its quantities stay to be cut.
            warn(m_kindWord + QStringLiteral("の断面サイズ ") + NoSpc(m_sections[i].Name)
                     + (bars ? QStringLiteral(" は切り棒の種類が多すぎます（９９９９種類まで）。")
                             : QStringLiteral(" は切り板の種類が多すぎます（９９９９種類まで）。")),
                 m_failureTitle);
            continue;
        }

        // The sorted piece file: each type's cut record with its required quantity, the
        // count of the same record in the cut-list file.
        std::vector<CutPieceRecord> pieces(n + 1);
        // The two counts can differ: a record with 10 pieces in the file, 4 of them cut by an
        // earlier section, has 6 left in m_cut, yet the piece file states 10. A record beyond the
        // file's list keeps its count from m_cut.
        for (int t = 1; t <= n; ++t) {
            const int j = types.cutIndex[t];
            pieces[t] = m_cut[j];
            pieces[t].FitClass = 0;
            if (j <= m_fileCount && j < int(m_fileRecords.size()))
                pieces[t].Count = m_fileRecords[j].Count;
        }
        QString error;
        const QString piecePath = resultPieceFilePath(m_folder, i);
        int16_t pieceCount = int16_t(n);
        // The outcome is read from the error text afterwards, where empty means written; the
        // returned value is not used.
        sectionpass::whileEventsRun(m_ob, [&] {
            ReadWriteResultPieces(1, piecePath, pieceCount, pieces, &error);
            return error.isEmpty();
        });
        if (!writeFile(piecePath, error.isEmpty(), error)) {
            removeFrom(i + 1);
            return false;
        }

        // EndPass stands for a stop, a limit and a failure alike. Only a failure has set m_failed,
        // so the other two still return true.
        if (layOutSheets(i, types) == SectionEnd::EndPass)
            return !m_failed;
    }
    m_ob.showProgress(false);
    return !m_failed;
}

// Fills types with the pieces this section can take, and returns false when there are none.
// Records of another section size, with no quantity left, or with a fit result other than 0 are
// passed over.
bool SectionPass::gather(int i, Types& types)
{
    const bool bars = m_material == Material::Bars;
    const CuttingSection& section = m_sections[i];
    std::vector<int> gathered;
    for (int j = 1; j <= m_N; ++j) {
        const CutPieceRecord& r = m_cut[j];
        if (!SameKey(r.sectionSizeText(), section.Name) || r.Count <= 0)
            continue;
        int16_t fit;
        CheckPieceFitsStock(fit, section, r.X, r.Y, m_trim, m_cond.PieceMargin, m_cond.Direction,
                            m_cond.ExclusionX, m_cond.ExclusionY);
        if (fit == 0)
            gathered.push_back(j);
    }
    const int n = int(gathered.size());
    if (n == 0)
        return false;

    // One type per gathered record. A plate piece is its rectangle (a circle its square); a
    // bar piece is its length on a stock one millimetre wide, so its area is its length.
    std::vector<int32_t> X(n + 1), Y(n + 1);
    std::vector<int16_t> shape(n + 1), q(n + 1);
    std::vector<int> cut(n + 1);
    std::vector<double> area(n + 1);
    for (int t = 1; t <= n; ++t) {
        const CutPieceRecord& r = m_cut[gathered[t - 1]];
        shape[t] = r.Shape;
        // Sizes are counted in tenths of a millimetre, hence the 10 for a bar's width of one
        // millimetre.
        X[t] = tenthsOf(r.X);
        if (bars)
            Y[t] = 10;
        else
            Y[t] = shape[t] == 2 ? X[t] : tenthsOf(r.Y);
        q[t] = r.Count;
        cut[t] = gathered[t - 1];
        // The area is a double because the product can pass 32 bits: a piece of 6000 by 4000 mm
        // gives 60000 * 40000 = 2.4 billion, above the 2147483647 an int32_t holds.
        area[t] = double(X[t]) * double(Y[t]);
    }
    // Exchange sort, largest area first, equal areas by the larger Y first (all bar types
    // have the same Y: their equal lengths are left to the exchanges). Kept as an exchange
    // sort: its order of types that compare equal is part of the result files.
    auto lastEvents = std::chrono::steady_clock::now();
    // A stable sort would give another order. Take areas 5, 5', 7 with the same Y: the two fives
    // stay as they are, then 7 changes places with the first 5, giving 7, 5', 5, where a stable
    // sort gives 7, 5, 5'.
    for (int a = 1; a < n; ++a) {
        // Thousands of types take a while: events keep running meanwhile.
        if (std::chrono::steady_clock::now() - lastEvents > kEventInterval) {
            m_ob.letEventsRun();
            lastEvents = std::chrono::steady_clock::now();
        }
        for (int b = a + 1; b <= n; ++b) {
            if (area[a] < area[b] || (area[a] == area[b] && Y[a] < Y[b])) {
                // All six arrays describe the same type at the same index, so they must be
                // exchanged together; cut is what leads back to the cut record.
                std::swap(X[a], X[b]);
                std::swap(Y[a], Y[b]);
                std::swap(shape[a], shape[b]);
                std::swap(q[a], q[b]);
                std::swap(cut[a], cut[b]);
                std::swap(area[a], area[b]);
            }
        }
    }
    // Pieces with a zero length or width have area 0 and stand last after the sort, so cutting off
    // the tail drops them.
    int kept = n;
    while (kept > 0 && area[kept] == 0)
        --kept;
    if (kept == 0)
        return false;
    types.n = kept;
    types.X.assign(X.begin(), X.begin() + kept + 1);
    types.Y.assign(Y.begin(), Y.begin() + kept + 1);
    types.shape.assign(shape.begin(), shape.begin() + kept + 1);
    types.q.assign(q.begin(), q.begin() + kept + 1);
    types.cutIndex.assign(cut.begin(), cut.begin() + kept + 1);
    // The margin, once per side; a bar's width stays one millimetre.
    for (int t = 1; t <= kept; ++t) {
        // Added only after the sort, so the order follows the bare sizes and not the sizes with
        // margin.
        types.X[t] = withMargin(types.X[t], m_cond.PieceMargin);
        if (!bars)
            types.Y[t] = withMargin(types.Y[t], m_cond.PieceMargin);
    }
    return true;
}

bool SectionPass::cutPattern(int i, LayoutRecord& record, int16_t kStar, int32_t rep, Types& types,
                             int32_t& layoutCount, int32_t& sheetTotal, std::vector<int32_t>& used)
{
    CuttingSection& section = m_sections[i];
    // The narrowing relies on the caller having asked sheetsFit() first. The repeat count must be
    // set before the append, which hands the record to the writer.
    record.RepeatCount = int16_t(rep);
    ++layoutCount;
    m_layout.append(record);
    storeQuantities(types);
    sheetTotal += rep;
    used[kStar] += rep;
    // The stock goes down before the fit is tested again, so an entry whose last sheet was just
    // used no longer counts for withdrawUnfit(). With 5 sheets in stock and rep 3, 2 remain.
    section.entry(kStar).Count = int16_t(section.entry(kStar).Count - rep);
    if (m_remnant)
        withdrawUnfit(section, types);
    // A withdrawn type has a negative quantity and does not count as left, so a section with only
    // such types ends here.
    bool piecesLeft = false, stockLeft = false;
    for (int t = 1; t <= types.n; ++t)
        piecesLeft = piecesLeft || types.q[t] > 0;
    for (int k = 1; k <= section.entryCount(); ++k)
        stockLeft = stockLeft || section.entry(k).Count > 0;
    return piecesLeft && stockLeft;
}

SectionPass::SectionEnd SectionPass::placedNothing(int i, int32_t layoutCount, int32_t sheetTotal,
                                                   const std::vector<int32_t>& used)
{
    // No message in the remnant pass: pieces that fit no remnant can still be cut from standard
    // stock.
    if (m_remnant)
        return endSection(i, layoutCount, sheetTotal, used);
    if (m_material == Material::Bars)
        warn(m_kindWord + QStringLiteral("と切り棒があいません。"), QStringLiteral("棒取り 実行エラー"));
    else
        warn(m_kindWord + QStringLiteral("と切り板があいません。"), QStringLiteral("板取り 実行エラー"));
    // Without any pattern, the piece file that run() wrote before the sheet loop has to go as
    // well.
    if (layoutCount == 0) {
        sectionpass::removeSectionFiles(m_folder, i);
        return SectionEnd::Next;
    }
    return endSection(i, layoutCount, sheetTotal, used);
}

void SectionPass::setHeader(int i, int32_t layoutCount, int32_t sheetTotal, const std::vector<int32_t>& used)
{
    const int m = m_sections[i].entryCount();
    LayoutHeader header;
    // The 16-bit casts hold because sheetsFit() is meant to be asked before each pattern is
    // counted.
    header.LayoutCount = int16_t(layoutCount);
    header.SheetTotal = int16_t(sheetTotal);
    header.SheetsUsed.assign(m + 1, 0);
    for (int k = 1; k <= m; ++k)
        header.SheetsUsed[k] = int16_t(used[k]);
    m_layout.setHeader(header);
}

SectionPass::SectionEnd SectionPass::endSection(int i, int32_t layoutCount, int32_t sheetTotal,
                                                const std::vector<int32_t>& used)
{
    setHeader(i, layoutCount, sheetTotal, used);
    QString error;
    const QString path = layoutFilePath(m_folder, i);
    if (!writeFile(path, writeLayout(path, &error), error)) {
        removeFrom(i + 1);
        return SectionEnd::EndPass;
    }
    return SectionEnd::Next;
}

SectionPass::SectionEnd SectionPass::endPass(int sectionReached)
{
    QString error;
    const QString path = layoutFilePath(m_folder, sectionReached);
    // Writes whatever header the writer holds: zeros, unless setHeader() was called before. The
    // later sections' files are removed whether or not this write succeeds, and a failed write
    // shows only in m_failed, since EndPass is returned either way.
    const bool ok = writeLayout(path, &error);
    removeFrom(sectionReached + 1);
    writeFile(path, ok, error);
    return SectionEnd::EndPass;
}

SectionPass::SectionEnd SectionPass::failPass(int sectionReached, const QString& text)
{
    m_failed = true;
    warn(text, m_failureTitle);
    sectionpass::removeSectionFiles(m_folder, sectionReached);
    removeFrom(sectionReached + 1);
    return SectionEnd::EndPass;
}

bool SectionPass::layoutAgrees(const PlanOutcome& laidOut, const PlanOutcome& found, int i)
{
    if (laidOut == found)
        return true;
    // The result of failPass() is dropped here, so on false the caller has to return EndPass
    // itself.
    failPass(i, QStringLiteral("断面サイズ ") + NoSpc(m_sections[i].Name)
                    + QStringLiteral(" の配置が探索の結果と一致しないため、計算を中止しました。"));
    return false;
}

bool SectionPass::sheetsFit(int32_t sheetTotal, int32_t usedOfEntry, int32_t rep) const
{
    // Both sums are formed in 32 bits before anything is narrowed. With 32000 sheets so far, rep
    // 767 gives 32767 and fits, while 768 does not.
    return sheetTotal + rep <= kMostSheets && usedOfEntry + rep <= kMostSheets;
}

SectionPass::SectionEnd SectionPass::refuseSheetCount(int i, const Types& types, const std::vector<int16_t>& initialQ,
                                                      const CuttingSection& before)
{
    warn(m_kindWord + QStringLiteral("の断面サイズ ") + NoSpc(m_sections[i].Name) + QStringLiteral(" は使用")
             + m_unit + QStringLiteral("数が限度（３２７６７") + m_unit + QStringLiteral("）を超えるため、切断しません。"),
         m_failureTitle);
    // Undoes what cutPattern() did to the cut records and the stock. initialQ must therefore be
    // taken after the sort, as it is read by type number, and before the first pattern; the same
    // moment holds for the copy of the section.
    for (int t = 1; t <= types.n; ++t)
        m_cut[types.cutIndex[t]].Count = initialQ[t];
    m_sections[i] = before;
    m_layout.clear();
    sectionpass::removeSectionFiles(m_folder, i);
    return SectionEnd::Next;
}

SectionPass::SectionEnd SectionPass::endPassAtCodeLimit(int i, int32_t layoutCount, int32_t sheetTotal,
                                                        const std::vector<int32_t>& used)
{
    // The limit is given in plates (板枚数) for bars too.
    warn(QStringLiteral("一枚の") + m_kindWord + QStringLiteral("から切り取れる板枚数が限度（３０００）を超えました。"),
         m_failureTitle);
    // The written patterns' pieces are already off the cut records and their sheets off the
    // stock: the header shows them, as a section that ends there would.
    if (layoutCount > 0)
        setHeader(i, layoutCount, sheetTotal, used);
    return endPass(i);
}

void SectionPass::storeQuantities(const Types& types)
{
    // The sign only marks a withdrawal within this section. A type at -4 is stored as 4, so a
    // later section can still cut those pieces.
    for (int t = 1; t <= types.n; ++t)
        m_cut[types.cutIndex[t]].Count = int16_t(std::abs(types.q[t]));
}

void SectionPass::withdrawUnfit(const CuttingSection& section, Types& types)
{
    for (int t = 1; t <= types.n; ++t) {
        const CutPieceRecord& r = m_cut[types.cutIndex[t]];
        int16_t fit;
        CheckPieceFitsStock(fit, section, r.X, r.Y, m_trim, m_cond.PieceMargin, m_cond.Direction,
                            m_cond.ExclusionX, m_cond.ExclusionY);
        // Taking the absolute value first makes repeated calls harmless: 6 becomes -6 and stays -6
        // after the next pattern, where a plain change of sign would bring the type back.
        if (fit != 0)
            types.q[t] = int16_t(-std::abs(types.q[t]));
    }
}
