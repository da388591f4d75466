#include "run_drivers.h"

#include "app_state.h"
#include "atomic_file.h"
#include "bar_sections.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "model_title_file.h"
#include "number_text.h"
#include "optimiser_observer.h"
#include "plate_sections.h"
#include "remaining_remnants.h"
#include "result_param_file.h"
#include "section_pass.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "trim_text.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

using PassFunction = void (*)(int16_t, std::vector<CutPieceRecord>&, int16_t, int16_t, int16_t,
                              std::vector<CuttingSection>&, int16_t&, const SectionRunContext&);

// FitClass as the runs store it, from the raw class of ClassifyPiece.
int16_t fitClassOf(int16_t raw)
{
    switch (raw) {
    case 0: return 0;    // cut
    case 1: return 1;    // within the exclusion size
    case -1: return 2;   // fits none of the stock it was compared with
    default: return 3;   // nothing to compare with
    }
}

float numberOf(const QString& text)
{
    return float(numtext::readNumber(text));
}

// Stock size j (1..20) of the conditions, "" beyond the list.
QString stockSize(const CuttingConditions& conditions, int j)
{
    return size_t(j) < conditions.StockSizes.size() ? conditions.StockSizes[size_t(j)] : QString();
}

class RunDriver {
public:
    RunDriver(bool bars, const SectionRunContext& context, OptimiserObserver& observer)
        : m_bars(bars), m_pass(bars ? &RunBarSections : &RunPlateSections), m_context(context),
          m_cond(context.conditions), m_ob(observer)
    {
    }

    bool run();

private:
    bool refuse(const QString& text);
    bool failed(const QString& modelFolder);
    bool buildRemnantSections();
    bool buildStandardSections();
    void keepCountsBefore(int from, int to);
    QString nothingCutReason(bool remnants) const;

    const bool m_bars;
    const PassFunction m_pass;
    const SectionRunContext& m_context;
    const CuttingConditions& m_cond;
    OptimiserObserver& m_ob;

    QString m_grade;
    CommaTable m_stockTypes{StockTypeTable::FieldCount};
    CommaTable m_remnants{RemnantTable::FieldCount};
    std::vector<CutPieceRecord> m_cut = std::vector<CutPieceRecord>(1);
    std::vector<int16_t> m_counts;   // the counts of the cut records as read, 1..k
    int16_t m_k = 0;
    std::vector<CuttingSection> m_sections = std::vector<CuttingSection>(1);   // 1..n
    std::vector<CuttingSection> m_before = std::vector<CuttingSection>(1);     // as offered
};

bool RunDriver::refuse(const QString& text)
{
    if (appState().BatchRunning == 0)
        m_ob.warning(text, m_bars ? QStringLiteral("棒取り実行失敗") : QStringLiteral("板取り実行失敗"));
    return false;
}

void RunDriver::keepCountsBefore(int from, int to)
{
    m_before.resize(m_sections.size());
    for (int i = from; i <= to; ++i)
        m_before[size_t(i)] = m_sections[size_t(i)];
}

bool RunDriver::run()
{
    ApplicationState& app = appState();
    const QString modelFolder = app.DataPath + app.ProjectName + QStringLiteral("/") + app.ModelName + QStringLiteral("/");

    ReadWriteStockTypes(0, m_stockTypes);
    ReadWriteRemnants(0, m_remnants);
    const qsizetype bracket = m_cond.StockKind.indexOf(QChar('['));
    m_grade = bracket < 0 ? m_cond.StockKind : m_cond.StockKind.left(bracket);

    QString error;
    const QString workList = app.WorkFolder + QString::fromLatin1(cutlistfile::PiecesName);
    ReadWriteCutList(0, m_k, m_cut, std::nullopt, &error);
    if (!error.isEmpty())
        return refuse(QStringLiteral("切断データを読み込めませんでした。\n") + workList + QStringLiteral("\n") + error);
    if (m_k > kMostCutRecords)
        return refuse(QStringLiteral("切断データの件数（%1件）が限度（６０００件）を超えています。").arg(m_k));
    m_counts.assign(size_t(m_k) + 1, 0);
    for (int r = 1; r <= m_k; ++r)
        m_counts[size_t(r)] = m_cut[size_t(r)].Count;

    // The classification: every piece against the remnants of its section and the model's
    // stock sizes.
    std::vector<float> sizeX(cuttingconditionsfile::StockSizeCount + 1), sizeY(cuttingconditionsfile::StockSizeCount + 1);
    std::vector<QString> sizes(cuttingconditionsfile::StockSizeCount + 1);
    for (int j = 1; j <= cuttingconditionsfile::StockSizeCount; ++j) {
        sizes[size_t(j)] = stockSize(m_cond, j);
        ParseSizePair(sizes[size_t(j)], sizeX[size_t(j)], sizeY[size_t(j)]);
    }
    std::vector<float> remnantX, remnantY;
    std::vector<QString> remnantSections;
    ListRemnantsForKey(m_cond.RemnantUse, m_cond.StockKind, remnantX, remnantY, remnantSections);
    auto lastEvents = std::chrono::steady_clock::now();
    for (int r = 1; r <= m_k; ++r) {
        // Thousands of pieces against hundreds of remnants take a while: events keep running.
        if (std::chrono::steady_clock::now() - lastEvents > kEventInterval) {
            m_ob.letEventsRun();
            lastEvents = std::chrono::steady_clock::now();
        }
        CutPieceRecord& rec = m_cut[size_t(r)];
        int16_t raw = 0;
        ClassifyPiece(raw, rec.X, rec.Y, NoSpc(rec.sectionSizeText()), sizes, sizeX, sizeY, m_cond.StockTrim,
                      remnantX, remnantY, remnantSections, m_cond.RemnantTrim, m_cond.PieceMargin,
                      m_cond.Direction, m_cond.ExclusionX, m_cond.ExclusionY);
        rec.FitClass = fitClassOf(raw);
    }

    // Remnant sections are built before anything is written, so a refused run leaves the
    // model as it was; the panel shows the check all the same.
    const bool remnants = app.RemnantOption == 1 && m_cond.RemnantUse == 1;
    if (remnants && !buildRemnantSections())
        return false;

    // The classified list in WORK/ and its copy in the model folder.
    sectionpass::whileEventsRun(m_ob, [&] {
        ReadWriteCutList(1, m_k, m_cut, std::nullopt, &error);
        return error.isEmpty();
    });
    if (!error.isEmpty())
        return refuse(QStringLiteral("結果ファイルを書き込めませんでした。\n") + workList + QStringLiteral("\n") + error);
    QByteArray listBytes;
    const QString modelList = modelFolder + QString::fromLatin1(cutlistfile::PiecesName);
    if (!atomicfile::read(workList, listBytes, &error))
        return refuse(QStringLiteral("切断データを読み込めませんでした。\n") + workList + QStringLiteral("\n") + error);
    if (!sectionpass::whileEventsRun(m_ob, [&] { return atomicfile::write(modelList, listBytes, &error); }))
        return refuse(QStringLiteral("結果ファイルを書き込めませんでした。\n") + modelList + QStringLiteral("\n") + error);

    // The earlier result goes before the first section file of this run, and its removal is on
    // the disk before that file can be: a run that does not finish (killed, a power loss) leaves
    // no METDxPRM.OUT and reads as not run, never as a mix of two runs.
    sectionpass::whileEventsRun(m_ob, [&] {
        sectionpass::removeResultFiles(modelFolder);
        atomicfile::syncFolder(QFile::encodeName(QDir::cleanPath(modelFolder)));
        return true;
    });

    int16_t result = 0;
    const int remnantSectionCount = int(m_sections.size()) - 1;
    keepCountsBefore(1, remnantSectionCount);
    if (remnantSectionCount >= 1)
        m_pass(1, m_cut, m_k, 1, int16_t(remnantSectionCount), m_sections, result, m_context);
    if (result != 0)
        return failed(modelFolder);

    if (!buildStandardSections())
        return failed(modelFolder);

    // A run that cut nothing has no result: it says why, and no file of it reads as one.
    if (!m_ob.stopRequested()) {
        const QString why = nothingCutReason(remnants);
        if (!why.isEmpty()) {
            failed(modelFolder);
            return refuse(QStringLiteral("定板種類「%1」の部材を１つも切断できなかったため、計算結果はありません。\n")
                              .arg(m_cond.StockKind)
                          + why);
        }
    }

    // The result index, from the counts before each pass.
    const int n = int(m_sections.size()) - 1;
    std::vector<int16_t> remaining(size_t(m_k) + 1, 0);
    for (int r = 1; r <= m_k; ++r)
        remaining[size_t(r)] = m_cut[size_t(r)].Count;
    int16_t sectionCount = int16_t(n);
    sectionpass::whileEventsRun(m_ob, [&] {
        ReadWriteResultParams(1, sectionCount, m_before, m_k, remaining, &error);
        return error.isEmpty();
    });
    if (!error.isEmpty()) {
        refuse(QStringLiteral("結果ファイルを書き込めませんでした。\n") + modelFolder
               + QString::fromLatin1(resultparamfile::FileName) + QStringLiteral("\n") + error);
        return failed(modelFolder);
    }
    return !m_ob.stopRequested();
}

// A failed pass has shown its message: no result of this run may read as complete.
bool RunDriver::failed(const QString& modelFolder)
{
    sectionpass::removeResultFiles(modelFolder);
    return false;
}

// Why the passes cut no piece at all, "" when they cut some.
QString RunDriver::nothingCutReason(bool remnants) const
{
    int32_t toCut = 0;
    bool cut = false, someFit = false, allExcluded = true;
    for (int r = 1; r <= m_k; ++r) {
        const int16_t before = m_counts[size_t(r)];
        if (before <= 0)
            continue;
        toCut += before;
        cut = cut || m_cut[size_t(r)].Count < before;
        someFit = someFit || m_cut[size_t(r)].FitClass == 0;
        allExcluded = allExcluded && m_cut[size_t(r)].FitClass == 1;
    }
    if (cut)
        return QString();
    if (toCut <= 0)
        return QStringLiteral("切断する部材がありません。");
    if (m_sections.size() <= 1) {
        // No section was opened: the grade has no stock type, or the model offers no stock size
        // and no remnant of a piece's section.
        bool gradeHasTypes = false;
        for (int j = 1; j <= m_stockTypes.rows() && !gradeHasTypes; ++j)
            gradeHasTypes = SameKey(m_stockTypes(StockTypeTable::Grade, j), m_grade);
        if (!gradeHasTypes)
            return QStringLiteral("定板種別定義に、材質名「%1」の材料がありません。").arg(m_grade);
        return remnants ? QStringLiteral("定板指定がなく、使用できる残材もありません。") : QStringLiteral("定板指定がありません。");
    }
    if (allExcluded)
        return QStringLiteral("切断する部材は、すべて除外寸法内です。");
    const QString stock = (m_bars ? QStringLiteral("定尺") : QStringLiteral("定板")) + (remnants ? QStringLiteral("・残材") : QString());
    if (!someFit)
        return QStringLiteral("部材の寸法に合う%1がありません。").arg(stock);
    return QStringLiteral("部材の断面サイズに合う%1がないか、%1に割り付けられる部材がありません。").arg(stock);
}

// One remnant section per distinct section size among the remnants of the grade, in order of
// first appearance, when some piece has that size and the stock types have a row of the grade
// and size; its entries are all remnants of the grade and size, in table order.
bool RunDriver::buildRemnantSections()
{
    const QString text = QStringLiteral("残材チェック中．．．");
    m_ob.showProgress(true);
    m_ob.drawProgress(0, text);
    const int N = m_remnants.rows();
    // A row whose section size matches one looked at before gives the same answer: only the
    // first of each size is looked at (the key comparison is an equivalence).
    std::vector<QString> examined;
    std::vector<CuttingSection> opened;
    for (int i = 1; i <= N; ++i) {
        m_ob.drawProgress(std::floor(double(i - 1) / double(N) * 100.0 + 0.5), text);
        m_ob.letEventsRun();
        if (!SameKey(m_remnants(RemnantTable::Grade, i), m_grade))
            continue;
        const QString size = m_remnants(RemnantTable::SectionSizeText, i);
        bool seen = false;
        for (const QString& e : examined)
            seen = seen || SameKey(e, size);
        if (seen)
            continue;
        examined.push_back(size);

        bool pieceHasSize = false;
        for (int r = 1; r <= m_k && !pieceHasSize; ++r)
            pieceHasSize = SameKey(m_cut[size_t(r)].sectionSizeText(), size);
        if (!pieceHasSize)
            continue;
        int row = 0;
        for (int j = 1; j <= m_stockTypes.rows() && row == 0; ++j) {
            if (SameKey(m_stockTypes(StockTypeTable::Grade, j), m_grade)
                && SameKey(BuildSectionSizeText(m_stockTypes(StockTypeTable::StockShapeType, j),
                                                m_stockTypes(StockTypeTable::A, j),
                                                m_stockTypes(StockTypeTable::B, j), QStringLiteral("*")),
                           size))
                row = j;
        }
        if (row == 0)
            continue;

        CuttingSection section;
        section.Name = size;
        section.UnitWeight = numberOf(m_stockTypes(StockTypeTable::UnitWeight, row));
        for (int m = i; m <= N; ++m) {
            if (!SameKey(m_remnants(RemnantTable::Grade, m), m_grade)
                || !SameKey(m_remnants(RemnantTable::SectionSizeText, m), size))
                continue;
            StockEntry e;
            e.X = numberOf(m_remnants(RemnantTable::X, m));
            e.Y = numberOf(m_remnants(RemnantTable::Y, m));
            e.Count = numtext::toInt16(numtext::readNumber(m_remnants(RemnantTable::Count, m)));
            e.Label = remnantEntryLabel(m_remnants, m);
            section.addEntry(e);
        }
        if (section.entryCount() > kMostSectionEntries) {
            m_ob.showProgress(false);
            return refuse(QStringLiteral("残材の断面サイズ ") + NoSpc(size)
                          + QStringLiteral(" の登録が限度（３０００件）を超えています。"));
        }
        opened.push_back(section);
    }
    m_ob.drawProgress(100, text);
    m_ob.showProgress(false);
    for (CuttingSection& s : opened)
        m_sections.push_back(std::move(s));
    return true;
}

// One standard section per stock-type row of the grade, each offering the model's stock sizes
// up to the first empty one, while some piece is still to be cut. False when the pass failed.
bool RunDriver::buildStandardSections()
{
    const int f = int(m_sections.size());
    int32_t toCut = 0;
    for (int r = 1; r <= m_k; ++r)
        toCut += m_cut[size_t(r)].Count;
    if (toCut <= 0)
        return true;
    CuttingSection offered;
    for (int j = 1; j <= cuttingconditionsfile::StockSizeCount; ++j) {
        const QString size = stockSize(m_cond, j);
        if (size.isEmpty())
            break;
        StockEntry e;
        ParseSizePair(size, e.X, e.Y);
        e.Count = resultparamfile::UnlimitedCount;
        e.Label = size;
        offered.addEntry(e);
    }
    for (int j = 1; j <= m_stockTypes.rows(); ++j) {
        if (!SameKey(m_stockTypes(StockTypeTable::Grade, j), m_grade))
            continue;
        CuttingSection section = offered;
        section.Name = BuildSectionSizeText(m_stockTypes(StockTypeTable::StockShapeType, j),
                                            m_stockTypes(StockTypeTable::A, j), m_stockTypes(StockTypeTable::B, j),
                                            QStringLiteral("*"));
        section.UnitWeight = numberOf(m_stockTypes(StockTypeTable::UnitWeight, j));
        m_sections.push_back(section);
    }
    const int n = int(m_sections.size()) - 1;
    keepCountsBefore(f, n);
    if (n >= f && offered.entryCount() >= 1) {
        int16_t result = 0;
        m_pass(0, m_cut, m_k, int16_t(f), int16_t(n), m_sections, result, m_context);
        return result == 0;
    }
    m_sections.resize(size_t(f));
    m_before.resize(size_t(f));
    return true;
}

bool runDriver(bool bars, const SectionRunContext& context)
{
    OptimiserObserver silent;
    OptimiserObserver& observer = context.observer ? *context.observer : silent;
    QString why;
    try {
        RunDriver driver(bars, context, observer);
        return driver.run();
    } catch (const std::bad_alloc&) {
        why = QStringLiteral("メモリが足りないため、計算を中止しました。");
    } catch (const std::exception&) {
        why = QStringLiteral("計算中に思わぬエラーが起きたため、計算を中止しました。");
    }
    // Whatever the run had written is not a result.
    const ApplicationState& app = appState();
    sectionpass::removeResultFiles(app.DataPath + app.ProjectName + QStringLiteral("/") + app.ModelName + QStringLiteral("/"));
    if (app.BatchRunning == 0)
        observer.warning(why, bars ? QStringLiteral("棒取り実行失敗") : QStringLiteral("板取り実行失敗"));
    return false;
}

}  // namespace

bool CntxVOKTxEXEC1(const SectionRunContext& context)
{
    return runDriver(false, context);
}

bool CntxVOKTxEXEC2(const SectionRunContext& context)
{
    return runDriver(true, context);
}

bool runPreparedModel(OptimiserObserver* observer, int threads, SectionRunStats* stats)
{
    ApplicationState& s = appState();
    QString title, company;
    ReadWriteTitleFile(0, s.ModelKind, title, company);
    SectionRunContext context;
    ReadWriteCuttingConditions(0, context.conditions);
    context.observer = observer;
    context.threads = threads;
    context.stats = stats;
    return s.ModelKind == 0 ? CntxVOKTxEXEC1(context) : CntxVOKTxEXEC2(context);
}
