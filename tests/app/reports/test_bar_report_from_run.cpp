// The bar result report of models cut by the program's own bar run: a bar model and a
// window-frame model, made with the program's writers and run by the run driver as the run
// window runs it, are reported as the files the driver wrote say; the PDF of the report holds
// its Japanese text as text.
#include <gtest/gtest.h>

#include "comma_table_rows.h"
#include "frame_conversion.h"
#include "print_render.h"
#include "run_report_fixture.h"
#include "stock_tables.h"
#include "trim_text.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>

using namespace reportfixture;

namespace {

class BarReportFromRun : public RunReportFixture {
protected:
    // Pipes of two sizes, the remnants of the project, the title of a bar model, conditions
    // with remnant use, two standard lengths and an exclusion length.
    void prepareModel(int16_t cuttingKind)
    {
        ApplicationState& st = appState();
        st.ProjectName = QStringLiteral("工事A.ITA");
        st.ModelName = QStringLiteral("M1.MDL");
        st.RemnantOption = 1;
        CommaTable types = commaTable(StockTypeTable::FieldCount,
                                      {{"STK400", "鋼管", "③パイプ", "3.2", "60.5", "4.52"},
                                       {"STK400", "鋼管", "③パイプ", "4.5", "89.1", "9.39"},
                                       {"SS400", "丸鋼", "②棒", "", "25", "3.85"}});
        ReadWriteStockTypes(1, types);
        CommaTable remnants = commaTable(RemnantTable::FieldCount, {{"R1", "STK400", "3.2*60.5", "3000", "0", "2"},
                                                                    {"R2", "STK400", "3.2*60.5", "2500", "", "1"},
                                                                    {"R3", "SS400", "25", "4000", "", "3"}});
        ReadWriteRemnants(1, remnants);
        int16_t kind = 1;
        QString title = QStringLiteral("棒取りテスト"), company = QStringLiteral("株式会社テスト");
        ReadWriteTitleFile(1, kind, title, company);
        CuttingConditions c;
        c.HeaderItems = {"", "工事名テスト", "受注先A", "W-001", "P-002", "H-003", "山田"};
        c.CuttingKind = cuttingKind;
        c.StockKind = "STK400[鋼管]";
        c.StockSizes[1] = "鋼管[5500]";
        c.StockSizes[2] = "鋼管[6000]";
        c.StockTrim = 5;
        c.PieceMargin = 3;
        c.Direction = "自由";
        c.ExclusionX = 20;
        c.RemnantUse = 1;
        c.RemnantTrim = 2.5f;
        ReadWriteCuttingConditions(1, c);
    }

    // Runs the model, builds its report through the preview and checks every page against the
    // files the run wrote.
    void runAndCheck(const QString& cuttingKindText)
    {
        ASSERT_NO_FATAL_FAILURE(runModel());
        const auto [n, k, listCount, sections, remaining, list] = readRunResult();
        ASSERT_GT(listCount, 0);
        ASSERT_EQ(k, listCount);

        // The blocks the report has to show: per used section, by entry, in file order.
        ShownLayouts reported;
        ASSERT_NO_FATAL_FAILURE(readShownLayouts(n, reported));
        const std::vector<LayoutPage>& blocks = reported.pages;
        ASSERT_GE(reported.layouts.size(), 2u);   // a remnant section and a standard one at least
        // The scale of the drawings: the longest stock entry a pattern is cut from, over every
        // layout file.
        float longest = 0;
        for (int i = 1; i <= n; ++i) {
            LayoutFile f;
            if (f.read(modelFolder(), i))
                for (const LayoutRecord& r : f.records)
                    longest = std::max(longest, sections[size_t(i)].entry(r.StockIndex).X);
        }
        bool repeated = false, remnantUsed = false;
        for (const LayoutPage& b : blocks) {
            repeated |= b.record.RepeatCount > 1;
            remnantUsed |= sections[size_t(b.section)].entry(b.entry).Count != 32767;
        }
        EXPECT_TRUE(repeated && remnantUsed);

        ASSERT_NO_FATAL_FAILURE(buildFromIni(3));

        const int pages = doc.PageCount();
        for (int page = 2; page <= pages; ++page)
            EXPECT_TRUE(text(page, QStringLiteral("Page:%1/%2").arg(page - 1, 3).arg(pages - 1, 3))) << page;
        EXPECT_EQ(texts(2).at(texts(2).indexOf("  （板取り種別）  ") + 1), cuttingKindText);

        // The blocks of the layout pages in document order: each begins with its table's
        // first head.
        std::vector<QStringList> shown;
        std::vector<std::vector<const PrintDocument::Op*>> turned;
        for (int page = 2; page <= pages; ++page)
            for (const auto* op : ops(page, PrintDocument::Op::Text)) {
                if (op->text == "切棒") {
                    shown.emplace_back();
                    turned.emplace_back();
                }
                if (!shown.empty()) {
                    shown.back() << op->text;
                    if (op->angle == 900)
                        turned.back().push_back(op);
                }
            }
        ASSERT_EQ(shown.size(), blocks.size());
        EXPECT_EQ(pages, int(doc.PageCount()));

        std::map<int, int> cutOfRow;
        for (size_t b = 0; b < blocks.size(); ++b) {
            SCOPED_TRACE("block " + std::to_string(b + 1));
            const auto& [section, e, record] = blocks[b];
            const StockEntry& entry = sections[size_t(section)].entry(e);
            const QStringList& t = shown[b];

            // The rows rebuilt from the layout codes: types by first appearance, pieces per bar.
            PatternTypes placed;
            ASSERT_NO_FATAL_FAILURE(typesOf(record, 1, placed));
            const std::vector<int>& types = placed.types;
            const std::vector<int>& counts = placed.counts;
            QStringList rows, labels;
            double sumLen = 0;
            for (size_t K = 0; K < types.size(); ++K) {
                const CutPieceRecord& q = reported.pieceFiles.at(section).at(size_t(types[K]));
                ASSERT_TRUE(q.RowNumber >= 1 && q.RowNumber <= listCount);
                const CutPieceRecord& asked = list[size_t(q.RowNumber)];
                EXPECT_EQ(q.mark(), asked.mark());
                rows << QStringLiteral("%1").arg(q.RowNumber, 4) << QStringLiteral("%1").arg(K + 1, 2) << NoSpc(q.mark())
                     << NoSpc(q.sectionSizeText()) << QStringLiteral("%1").arg(double(q.X), 10)
                     << QStringLiteral("%1").arg(counts[K], 5) << QStringLiteral("%1").arg(asked.Count, 5);
                for (int i = 0; i < counts[K]; ++i)
                    labels << NoSpc(q.mark()) + "-" + QString::number(double(q.X));
                sumLen += counts[K] * double(q.X);
                cutOfRow[q.RowNumber] += counts[K] * record.RepeatCount;
            }
            const qsizetype head = t.indexOf("総数");
            ASSERT_GE(head, 0);
            EXPECT_EQ(t.mid(head + 1, rows.size()), rows) << t.join('|').toStdString();
            QStringList drawnLabels;
            for (const auto* op : turned[b])
                drawnLabels << op->text;
            EXPECT_EQ(drawnLabels, labels);
            // The pieces lie end to end from the bar's left end, at the document's one scale.
            const double scale = 63 * MmToTwips(2) / double(longest);
            double cursor = turned[b].front()->x1;
            size_t i = 0;
            for (size_t K = 0; K < types.size(); ++K)
                for (int c = 0; c < counts[K]; ++c, ++i) {
                    EXPECT_NEAR(turned[b][i]->x1, cursor, 1e-3);
                    cursor += reported.pieceFiles.at(section).at(size_t(types[K])).X * scale;
                }
            EXPECT_LE(cursor, turned[b].front()->x1 + entry.X * scale + 1e-3);

            const double yield = figure(t, R"(^ 歩留り：(\d+(?:\.\d)?)\(%\) $)");
            EXPECT_LE(yield, 100 * sumLen / entry.X + 1e-4);
            EXPECT_GT(yield, 100 * sumLen / entry.X - 0.1 - 1e-4);
            const double metres = figure(t, R"(^ 長さ：(\d+(?:\.\d{1,3})?)\(m\) $)");
            EXPECT_NEAR(metres, entry.X / 1000.0 * yield / 100, 0.0015);
            const double weight = figure(t, R"(^重量：(\d+(?:\.\d{1,3})?)\(Kg\)$)");
            EXPECT_NEAR(weight, sections[size_t(section)].UnitWeight * entry.X / 1000.0 * yield / 100, 0.0015);

            const bool remnant = entry.Count != 32767;
            EXPECT_TRUE(t.contains(remnant ? "残材：" : "定尺："));
            EXPECT_TRUE(t.contains(QStringLiteral("%1-%2(STK400[鋼管])").arg(sections[size_t(section)].Name).arg(entry.X)));
            EXPECT_TRUE(t.contains(QStringLiteral("(%1)").arg(std::lrint(entry.X - 5))));
            EXPECT_TRUE(t.contains(QStringLiteral("×%1本").arg(record.RepeatCount)));
        }

        // The bars add up to the layout headers, and every piece asked for was cut or is still
        // to be cut.
        expectRepeatsAddUp(reported);
        for (int r = 1; r <= listCount; ++r) {
            if (list[size_t(r)].FitClass == 0) {
                EXPECT_EQ(cutOfRow[r] + remaining[size_t(r)], list[size_t(r)].Count) << r;
            }
        }
    }

    // The text of the report's PDF as poppler extracts it; "" when poppler-utils is missing.
    QString pdfText()
    {
        const QString pdf = home.path() + QStringLiteral("/report.pdf");
        QString error;
        EXPECT_TRUE(printrender::writePdf(doc, pdf, &error)) << error.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(BarReportFromRun, ABarModelIsReportedAsItsResultFilesSay)
{
    prepareModel(0);
    // B-3 has a section no stock type offers (left uncut), B-4 lies within the exclusion
    // length, B-5 fits no bar.
    writeCutList({piece("A-1", "3.2*60.5", 0, 2421, 0, 7, 0, 1), piece("A-2", "3.2*60.5", 0, 1000, 0, 5, 0, 2),
                  piece("A-3", "3.2*60.5", 0, 1750, 0, 9, 0, 3), piece("B-1", "4.5*89.1", 0, 2900, 0, 4, 0, 4),
                  piece("B-2", "4.5*89.1", 0, 600, 0, 11, 0, 5), piece("B-3", "6*100", 0, 500, 0, 2, 0, 6),
                  piece("B-4", "3.2*60.5", 0, 15, 0, 3, 0, 7), piece("B-5", "3.2*60.5", 0, 7000, 0, 1, 0, 8)});
    runAndCheck("棒取り");
    EXPECT_TRUE(texts(2).contains("(1)R1[3000] 3.2*60.5"));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString t = pdfText();
    for (const char* s : {"棒 取 り 結 果", "棒取り結果リスト", "（定尺必要本数）", "【 棒取り除外リスト 】", "定尺：",
                          "STK400[鋼管]", "残り本数", "小さい"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST_F(BarReportFromRun, AWindowFrameModelIsReportedFromItsBarMembers)
{
    prepareModel(1);
    // Frames: W-1 1200 × 900 three times, W-2 a square of 800 twice, W-3 of large pipe.
    std::vector<CutPieceRecord> frames(1);
    for (const auto& [mark, section, w, h, count] : {std::tuple{"W-1", "3.2*60.5", 1200.0f, 900.0f, int16_t(3)},
                                                     std::tuple{"W-2", "3.2*60.5", 800.0f, 800.0f, int16_t(2)},
                                                     std::tuple{"W-3", "4.5*89.1", 1800.0f, 2100.0f, int16_t(1)}}) {
        CutPieceRecord r = piece(mark, section, 0, w, h, count, 0, int16_t(frames.size()));
        frames.push_back(r);
    }
    int16_t count = int16_t(frames.size() - 1);
    ReadWriteCutList(1, count, frames, QStringLiteral("WAKU"));
    appState().ModelKind = 1;
    ASSERT_EQ(ConvertFramesToBars(observer), 0);
    runAndCheck("窓枠取り");

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString t = pdfText();
    for (const char* s : {"窓枠取り", "棒取り結果リスト", "W-1-1200", "×"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

}  // namespace
