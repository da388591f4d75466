#include "plate_sections.h"

#include "app_state.h"
#include "cut_list_file.h"
#include "layout_file.h"
#include "number_text.h"
#include "optimiser_observer.h"
#include "plan_search.h"
#include "result_piece_file.h"
#include "stock_matching.h"
#include "strip_layout.h"
#include "trim_text.h"

#include <QFile>
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

using Label = OptimiserObserver::Label;

constexpr int32_t kNoRepeat = 32767;
// Types are coded as PieceNumberBase + t in 16 bits, so a section holds at most 9999.
constexpr int kMostTypes = 9999;

// "##0.0": at least one integer digit and one decimal, halves rounded away from zero.
QString formatPercent(float value)
{
    const double scaled = std::floor(std::fabs(double(value)) * 10.0 + 0.5) / 10.0;
    return QString::number(value < 0 ? -scaled : scaled, 'f', 1);
}

QString sectionFileText(int number)
{
    return QString::number(number);
}

void removeSectionFiles(const QString& folder, int section)
{
    QFile::remove(resultPieceFilePath(folder, section));
    QFile::remove(olderLayoutFilePath(folder, section));
    QFile::remove(layoutFilePath(folder, section));
}

// The piece types of one section, 1..n, in the optimiser's order.
struct SectionTypes {
    int n = 0;
    std::vector<int32_t> X, Y;
    std::vector<int16_t> shape, q;
    std::vector<int> cutIndex;
};

// Labels and progress of the stock entries while the search reduces.
class EntryLabels : public PassSearchListener {
public:
    EntryLabels(OptimiserObserver& observer, const CuttingSection& section,
                const std::vector<int32_t>& used, const QString& kindWord,
                const QString& sheetText, float step)
        : m_observer(observer), m_section(section), m_used(used), m_kindWord(kindWord),
          m_sheetText(sheetText), m_step(step)
    {
    }
    void entryStarted(const SearchEntry& entry) override
    {
        if (entry.k < 1 || entry.k > m_section.entryCount())
            return;
        const StockEntry& e = m_section.entry(entry.k);
        m_observer.setVisible(Label::Label5, true);
        m_observer.setCaption(Label::Label5, m_kindWord + QStringLiteral("：(")
                                                 + numtext::singleDigits(e.X) + QStringLiteral("*")
                                                 + numtext::singleDigits(e.Y) + QStringLiteral(")"));
        m_observer.setVisible(Label::Label7, true);
        m_observer.setCaption(Label::Label7,
                              QString::number(m_used[entry.k] + 1) + QStringLiteral("枚"));
        m_observer.setVisible(Label::Label8, true);
    }
    void entryFinished(const SearchEntry& entry, float shown) override
    {
        (void)entry;
        if (shown > 0)
            m_observer.setCaption(Label::Label8,
                                  QStringLiteral("( ") + formatPercent(shown) + QStringLiteral(" %)"));
    }
    void progress(int32_t planCounter) override
    {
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
    QString m_sheetText;
    float m_step;
};

// One call of the pass.
class PlatePass {
public:
    PlatePass(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
              int16_t first, int16_t last, std::vector<CuttingSection>& sections,
              const SectionRunContext& context, OptimiserObserver& observer)
        : m_passFlag(passFlag), m_remnant(passFlag == 1), m_cut(cutRecords), m_N(N),
          m_first(first), m_last(last), m_sections(sections), m_cond(context.conditions),
          m_ob(observer), m_stats(context.stats), m_search(context.threads)
    {
    }

    void run();

private:
    enum class SectionEnd { Next, EndPass };

    SectionEnd runSection(int i);
    bool gather(int i, SectionTypes& types);
    void endPass(int sectionReached, bool showLimitMessage);
    bool writeFile(const QString& path, bool ok, const QString& error);
    void warn(const QString& text, const QString& title);
    bool batch() const { return appState().BatchRunning != 0; }

    int16_t m_passFlag;
    bool m_remnant;
    std::vector<CutPieceRecord>& m_cut;
    int16_t m_N;
    int16_t m_first, m_last;
    std::vector<CuttingSection>& m_sections;
    const CuttingConditions& m_cond;
    OptimiserObserver& m_ob;
    SectionRunStats* m_stats;
    PlanSearch m_search;

    float m_trim = 0;
    QString m_kindWord;
    bool m_fixed = false;
    int16_t m_fileCount = 0;
    std::vector<CutPieceRecord> m_fileRecords;
    QString m_folder;
    LayoutFileWriter m_layout;   // the layout file of the section being laid out
};

void PlatePass::warn(const QString& text, const QString& title)
{
    if (!batch())
        m_ob.warning(text, title);
}

bool PlatePass::writeFile(const QString& path, bool ok, const QString& error)
{
    if (!ok)
        warn(QStringLiteral("結果ファイルを書き込めませんでした。\n") + path + QStringLiteral("\n") + error,
             QStringLiteral("板取り実行失敗"));
    return ok;
}

void PlatePass::run()
{
    ApplicationState& app = appState();
    app.PieceNumberBase = kPieceNumberBase;
    m_trim = m_remnant ? m_cond.RemnantTrim : m_cond.StockTrim;
    m_kindWord = m_remnant ? QStringLiteral("残材") : QStringLiteral("定板");
    m_ob.setCaption(Label::Label2, m_kindWord + QStringLiteral("の使用枚数"));
    m_ob.setCaption(Label::Label3, QStringLiteral("歩留り"));
    m_ob.setCaption(Label::Label4, QStringLiteral("切り板の残り枚数"));
    QString status = QStringLiteral("板取り実行中．．．");
    if (batch())
        status += QStringLiteral(" (ＥＳＣキーで中断)");
    m_fixed = m_cond.Direction == QStringLiteral("固定") || app.ModelKind == 1;
    ReadWriteCutList(0, m_fileCount, m_fileRecords);
    m_ob.showProgress(true);
    m_ob.letEventsRun();
    m_ob.drawProgress(0, status);
    m_folder = app.DataPath + app.ProjectName + QStringLiteral("/") + app.ModelName + QStringLiteral("/");

    for (int i = m_first; i <= m_last; ++i) {
        if (runSection(i) == SectionEnd::EndPass)
            return;
    }
    m_ob.showProgress(false);
}

// The pass ends early (code limit, a stop request, a file that cannot be written): the
// section being laid out keeps its layout file with a zero header, and the files of the
// sections the pass did not reach are removed, so an earlier run's layouts are never taken
// for this run's.
void PlatePass::endPass(int sectionReached, bool showLimitMessage)
{
    if (showLimitMessage)
        warn(QStringLiteral("一枚の") + m_kindWord
                 + QStringLiteral("から切り取れる板枚数が限度（３０００）を超えました。"),
             QStringLiteral("板取り実行失敗"));
    QString error;
    const QString path = layoutFilePath(m_folder, sectionReached);
    const bool ok = m_layout.write(path, &error);
    for (int s = sectionReached + 1; s <= m_last; ++s)
        removeSectionFiles(m_folder, s);
    writeFile(path, ok, error);
}

bool PlatePass::gather(int i, SectionTypes& types)
{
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

    // One type per gathered record; the order is that of the exchange sort below.
    std::vector<int32_t> X(n + 1), Y(n + 1);
    std::vector<int16_t> shape(n + 1), q(n + 1);
    std::vector<int> cut(n + 1);
    std::vector<double> area(n + 1);
    for (int t = 1; t <= n; ++t) {
        const CutPieceRecord& r = m_cut[gathered[t - 1]];
        shape[t] = r.Shape;
        X[t] = tenthsOf(r.X);
        Y[t] = shape[t] == 2 ? X[t] : tenthsOf(r.Y);
        q[t] = r.Count;
        cut[t] = gathered[t - 1];
        area[t] = double(X[t]) * double(Y[t]);
    }
    // Exchange sort, largest area first, equal areas by the larger Y first. Kept as an
    // exchange sort: its order of types that compare equal is part of the result files.
    auto lastEvents = std::chrono::steady_clock::now();
    for (int a = 1; a < n; ++a) {
        // Thousands of types take a while: events keep running meanwhile.
        if (std::chrono::steady_clock::now() - lastEvents > std::chrono::milliseconds(20)) {
            m_ob.letEventsRun();
            lastEvents = std::chrono::steady_clock::now();
        }
        for (int b = a + 1; b <= n; ++b) {
            if (area[a] < area[b] || (area[a] == area[b] && Y[a] < Y[b])) {
                std::swap(X[a], X[b]);
                std::swap(Y[a], Y[b]);
                std::swap(shape[a], shape[b]);
                std::swap(q[a], q[b]);
                std::swap(cut[a], cut[b]);
                std::swap(area[a], area[b]);
            }
        }
    }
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
    for (int t = 1; t <= kept; ++t) {
        types.X[t] = withMargin(types.X[t], m_cond.PieceMargin);
        types.Y[t] = withMargin(types.Y[t], m_cond.PieceMargin);
    }
    return true;
}

PlatePass::SectionEnd PlatePass::runSection(int i)
{
    m_ob.letEventsRun();
    m_ob.setCaption(Label::Label1, QStringLiteral("断面サイズ  ") + sectionFileText(i) + QStringLiteral("/")
                                       + sectionFileText(m_last) + QStringLiteral(" 検討中．．．"));
    removeSectionFiles(m_folder, i);
    m_layout.clear();

    SectionTypes types;
    if (!gather(i, types))
        return SectionEnd::Next;
    const int n = types.n;
    if (n > kMostTypes) {
        // The placement codes cannot tell such types from column pieces: the section is left
        // uncut, its quantities stay to be cut.
        warn(m_kindWord + QStringLiteral("の断面サイズ ") + NoSpc(m_sections[i].Name)
                 + QStringLiteral(" は切り板の種類が多すぎます（９９９９種類まで）。"),
             QStringLiteral("板取り実行失敗"));
        return SectionEnd::Next;
    }

    // The sorted piece file: each type's cut record with its required quantity.
    std::vector<CutPieceRecord> pieces(n + 1);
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
    ReadWriteResultPieces(1, piecePath, pieceCount, pieces, &error);
    if (!writeFile(piecePath, error.isEmpty(), error)) {
        for (int s = i + 1; s <= m_last; ++s)
            removeSectionFiles(m_folder, s);
        return SectionEnd::EndPass;
    }

    CuttingSection& section = m_sections[i];
    const int m = section.entryCount();
    int32_t layoutCount = 0, sheetTotal = 0;
    std::vector<int32_t> used(m + 1, 0);
    int16_t kStar = 0;
    LayoutRecord buffer;

    m_search.setTypes(n, types.X, types.Y, types.shape);
    std::vector<int16_t>& q = types.q;
    const QString label6 = QStringLiteral("【板厚 = ") + NoSpc(section.Name) + QStringLiteral(" (mm)】");

    auto sectionEnd = [&]() -> SectionEnd {
        LayoutHeader header;
        header.LayoutCount = int16_t(layoutCount);
        header.SheetTotal = int16_t(sheetTotal);
        header.SheetsUsed.assign(m + 1, 0);
        for (int k = 1; k <= m; ++k)
            header.SheetsUsed[k] = int16_t(used[k]);
        m_layout.setHeader(header);
        QString err;
        const QString path = layoutFilePath(m_folder, i);
        if (!writeFile(path, m_layout.write(path, &err), err)) {
            for (int s = i + 1; s <= m_last; ++s)
                removeSectionFiles(m_folder, s);
            return SectionEnd::EndPass;
        }
        return SectionEnd::Next;
    };

    for (;;) {
        bool acceptedFirst = false;
        int32_t leftX = 0, leftY = 0;
        for (int p = 0; p <= 1; ++p) {
            buffer.RemnantPass = m_passFlag;
            buffer.clearPass(p);
            m_ob.letEventsRun();
            if (m_ob.stopRequested()) {
                endPass(i, false);
                return SectionEnd::EndPass;
            }
            m_ob.repaint();
            m_ob.setVisible(Label::Label6, true);
            m_ob.setCaption(Label::Label6, label6);
            int32_t toCut = 0;
            for (int t = 1; t <= n; ++t)
                if (q[t] > 0)
                    toCut += q[t];
            m_ob.setVisible(Label::Label9, true);
            m_ob.setCaption(Label::Label9, QString::number(toCut));
            const QString sheetText = m_kindWord + QStringLiteral("  ") + QString::number(sheetTotal + 1)
                                      + QStringLiteral(" 枚目（第") + QString::number(p + 1)
                                      + QStringLiteral("段回目）を検討中");
            const float step = 438.0f / float(m * 1024);
            m_ob.showProgress(true);
            m_ob.drawProgress(101.0f / 539.0f * 100.0f, sheetText);
            m_ob.letEventsRun();

            std::vector<SearchEntry> entries;
            if (p == 0) {
                for (int k = 1; k <= m; ++k) {
                    const StockEntry& e = section.entry(k);
                    SearchEntry s;
                    s.k = int16_t(k);
                    s.skip = e.Count <= 0;
                    if (!s.skip) {
                        s.W = tenthsOf(e.X - m_trim);
                        s.H = tenthsOf(e.Y - m_trim);
                        s.area = e.X * e.Y;
                        s.skip = s.W == 0 || s.H == 0;
                    }
                    entries.push_back(s);
                }
            } else if (kStar >= 1 && kStar <= m) {
                SearchEntry s;
                s.k = kStar;
                s.W = leftX;
                s.H = leftY;
                s.area = float(double(int64_t(leftX) * int64_t(leftY)) / 100.0);
                s.skip = section.entry(kStar).Count <= 0 || !acceptedFirst || leftX == 0 || leftY == 0;
                entries.push_back(s);
            }
            EntryLabels labels(m_ob, section, used, m_kindWord, sheetText, step);
            const PassSearchResult found = m_search.search(q, entries, m_fixed, AcceptRule::PlateTies, labels);
            if (m_stats)
                m_stats->layouts += found.planCounter;
            if (found.status != PassSearchResult::Status::Finished) {
                endPass(i, found.status == PassSearchResult::Status::CodeLimit);
                return SectionEnd::EndPass;
            }
            if (found.accepted) {
                kStar = found.kStar;
                const SearchEntry& e = *std::find_if(entries.begin(), entries.end(),
                                                     [&](const SearchEntry& s) { return s.k == kStar; });
                // The codes of the accepted plan, laid out once more.
                const auto& c = found.plan;
                const PlanSearch::PlanLayout layout = m_search.layOut(q, c, e.W, e.H, m_fixed);
                assert(layout.outcome == found.outcome);
                const int32_t la = layout.outcome.leftA, lb = layout.outcome.leftB;
                buffer.Placement[0][p] = int16_t(layout.codes.size());
                for (size_t k = 0; k < layout.codes.size(); ++k)
                    buffer.Placement[k + 1][p] = layout.codes[k];
                int sigma = 1;
                for (int16_t choice : c)
                    if (choice == 3 || choice == 4)
                        sigma = -sigma;
                leftX = sigma == 1 ? la : lb;
                leftY = sigma == 1 ? lb : la;
                if (p == 0)
                    acceptedFirst = true;
            }
            // A pass that accepted no plan keeps a plan of zeros.
            for (int s = 0; s < 5; ++s)
                buffer.StripPlan[s][p] = found.accepted ? found.plan[s] : 0;
            buffer.Yield[p] = found.bestYield;
            buffer.StockIndex = kStar;
            for (int c = 1; c <= buffer.Placement[0][p]; ++c) {
                const PlacementCode code = PlacementCode::decode(buffer.Placement[c][p], kPieceNumberBase);
                if (!code.stageEnd)
                    --q[code.type];
            }
        }

        if (m_stats)
            ++m_stats->sheets;
        // The pattern's pieces, and how many further sheets it can be repeated on.
        std::vector<int32_t> usedType(n + 1, 0);
        for (int p = 0; p <= 1; ++p)
            for (int c = 1; c <= buffer.Placement[0][p]; ++c) {
                const PlacementCode code = PlacementCode::decode(buffer.Placement[c][p], kPieceNumberBase);
                if (!code.stageEnd)
                    ++usedType[code.type];
            }
        const int32_t onHand = (kStar >= 1 && kStar <= m) ? section.entry(kStar).Count : 0;
        const bool repeatable = !m_remnant || onHand > 0;
        int32_t rep = kNoRepeat;
        if (repeatable) {
            for (int t = 1; t <= n; ++t) {
                if (usedType[t] == 0)
                    continue;
                int32_t r = int32_t(std::floor(double(q[t]) / double(usedType[t])));
                if (m_remnant && r >= onHand)
                    r = onHand - 1;
                rep = std::min(rep, r);
            }
        }
        if (rep == kNoRepeat) {
            // The sheet placed nothing.
            if (m_remnant)
                return sectionEnd();
            warn(m_kindWord + QStringLiteral("と切り板があいません。"), QStringLiteral("板取り 実行エラー"));
            if (layoutCount == 0) {
                removeSectionFiles(m_folder, i);
                return SectionEnd::Next;
            }
            // Patterns already written were cut and counted: they stay, and the section ends
            // with its header; what is left stays to be cut.
            return sectionEnd();
        }
        if (repeatable)
            for (int t = 1; t <= n; ++t)
                q[t] = int16_t(q[t] - usedType[t] * rep);
        ++rep;
        buffer.RepeatCount = int16_t(rep);
        ++layoutCount;
        m_layout.append(buffer);
        for (int t = 1; t <= n; ++t)
            m_cut[types.cutIndex[t]].Count = int16_t(std::abs(q[t]));
        sheetTotal += rep;
        used[kStar] += rep;
        section.entry(kStar).Count = int16_t(section.entry(kStar).Count - rep);
        if (m_remnant) {
            for (int t = 1; t <= n; ++t) {
                const CutPieceRecord& r = m_cut[types.cutIndex[t]];
                int16_t fit;
                CheckPieceFitsStock(fit, section, r.X, r.Y, m_trim, m_cond.PieceMargin,
                                    m_cond.Direction, m_cond.ExclusionX, m_cond.ExclusionY);
                if (fit != 0)
                    q[t] = int16_t(-std::abs(q[t]));
            }
        }
        bool piecesLeft = false, stockLeft = false;
        for (int t = 1; t <= n; ++t)
            piecesLeft = piecesLeft || q[t] > 0;
        for (int k = 1; k <= m; ++k)
            stockLeft = stockLeft || section.entry(k).Count > 0;
        if (!piecesLeft || !stockLeft)
            return sectionEnd();
    }
}

}  // namespace

int32_t tenthsOf(float mm)
{
    return numtext::toInt32(double(mm * 10.0f));
}

int32_t withMargin(int32_t tenths, float marginMm)
{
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

void RunPlateSections(int16_t passFlag, std::vector<CutPieceRecord>& cutRecords, int16_t N,
                      int16_t firstSection, int16_t lastSection,
                      std::vector<CuttingSection>& sections, int16_t& result,
                      const SectionRunContext& context)
{
    OptimiserObserver silent;
    OptimiserObserver& observer = context.observer ? *context.observer : silent;
    PlatePass pass(passFlag, cutRecords, N, firstSection, lastSection, sections, context, observer);
    pass.run();
    result = 0;
}
