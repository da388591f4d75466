// The result reports on damaged and on valid result files of the same size. For each report
// (plates and bars) and each size (a METDxPRM.OUT of about 40 KB and 1 MB):
//  - valid: the file as a run writes it, sections of up to 3000 remnant entries, each section
//    with its piece file and a layout file whose one pattern is cut from the first entry;
//  - damaged: the same piece and layout files, and a METDxPRM.OUT of the same size whose one
//    section has a name that fills the file and announces 32767 entries the file does not hold,
//    so the entry its pattern is cut from reads empty;
//  - cut short: as damaged, but the file holds that entry whole and ends after it.
// Prints the time of reading METDxPRM.OUT alone and of both passes of the report (counting and
// drawing, as the preview runs them), the pages built and the box shown.
// Then the same reports of the valid files of the first size under model titles of different
// lengths (the cover cuts a title to its line): a short one, 20,000 and 60,000 characters of
// ASCII and full-width text, and a damaged title line of 23 KB of arbitrary bytes.
//
//   report_bench [KB ...]   (the sizes, 40 and 1024 by default; offscreen unless QT_QPA_PLATFORM is set)
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <vector>

#include "app_state.h"
#include "bar_result_report.h"
#include "bench_support.h"
#include "core_observer.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "layout_file.h"
#include "model_title_file.h"
#include "plate_result_report.h"
#include "preview_build.h"
#include "print_document.h"
#include "result_param_file.h"
#include "result_piece_file.h"
#include "settings_file.h"
#include "text_lines.h"

namespace {

constexpr int kMostEntries = 3000;   // a run writes no more entries into one section

struct Kind {
    const char* name;
    int16_t modelKind;
    QString sectionName;
    StockEntry entry(int j) const
    {
        return modelKind == 0 ? StockEntry{2000, 1000, 1, QString("Z%1[2000*1000]").arg(j, 5, 10, QChar('0'))}
                              : StockEntry{6000, 0, 1, QString("Z%1[6000]").arg(j, 5, 10, QChar('0'))};
    }
    CutPieceRecord piece() const
    {
        CutPieceRecord p;
        p.setMark("A-1");
        p.setSectionSizeText(sectionName);
        p.Shape = modelKind == 0 ? 1 : 0;
        p.X = 500;
        p.Y = modelKind == 0 ? 400 : 0;
        p.Count = 4;
        p.RowNumber = 1;
        return p;
    }
};

struct Observer : CoreObserver {
    QString shown;
    void message(const QString& text, const QString& title, Icon) override { shown = title + "|" + text; }
};

QString modelFolder()
{
    const ApplicationState& s = appState();
    return s.DataPath + s.ProjectName + "/" + s.ModelName + "/";
}

QString paramsPath() { return modelFolder() + resultparamfile::FileName; }

// The model title in WORK/.
void writeTitle(const Kind& kind, QString title)
{
    int16_t modelKind = kind.modelKind;
    QString company = "ベンチ会社";
    ReadWriteTitleFile(1, modelKind, title, company);
}

// A title of `length` characters, ASCII and full-width mixed.
QString longTitle(int length)
{
    const QString pattern = QStringLiteral("長いモデルタイトル Title-0123 ");
    QString title;
    title.reserve(length);
    while (title.size() < length)
        title += pattern;
    title.truncate(length);
    return title;
}

// A title file whose title line is `bytes` arbitrary bytes (no CR or LF), as a damaged disk
// leaves it.
void writeDamagedTitle(const Kind& kind, int bytes)
{
    std::mt19937 random(1);
    QByteArray line;
    line.reserve(bytes);
    while (line.size() < bytes) {
        const char c = char(random() & 0xFF);
        if (c != '\r' && c != '\n')
            line.append(c);
    }
    QFile file(appState().WorkFolder + modeltitlefile::FileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::number(kind.modelKind) + " \r\n" + line + "\r\nベンチ会社\r\n");
}

// The title and the cut list in WORK/, where the report reads them.
void writeInput(const Kind& kind)
{
    writeTitle(kind, "ベンチ");
    std::vector<CutPieceRecord> records{CutPieceRecord{}, kind.piece()};
    int16_t n = 1;
    ReadWriteCutList(1, n, records);
}

// Section i's piece file and its layout file with one pattern of four pieces on entry 1.
void writeSectionFiles(const Kind& kind, int i, int entries)
{
    std::vector<CutPieceRecord> pieces{CutPieceRecord{}, kind.piece()};
    int16_t count = 1;
    ReadWriteResultPieces(1, resultPieceFilePath(modelFolder(), i), count, pieces);

    LayoutRecord r;
    r.StockIndex = 1;
    r.RepeatCount = 1;
    for (int stage = 0; stage < 5; ++stage)
        r.StripPlan[size_t(stage)][0] = 1;
    for (int c = 1; c <= 4; ++c)
        r.Placement[size_t(c)][0] = 1;
    r.Placement[0][0] = 4;
    LayoutHeader h;
    h.LayoutCount = 1;
    h.SheetTotal = 1;
    h.SheetsUsed.assign(size_t(entries) + 1, 0);
    h.SheetsUsed[1] = 1;
    LayoutFileWriter w;
    w.append(r);
    w.setHeader(h);
    w.write(layoutFilePath(modelFolder(), i));
}

// The valid files: sections of remnant entries until METDxPRM.OUT reaches the size.
qint64 writeValid(const Kind& kind, qint64 size)
{
    QDir(modelFolder()).removeRecursively();
    QDir().mkpath(modelFolder());
    std::vector<CuttingSection> sections(1);
    int16_t n = 0, k = 1;
    std::vector<int16_t> remaining{0, 0};
    for (int j = 1;; ++j) {
        if (sections.size() == 1 || sections.back().entryCount() == kMostEntries) {
            CuttingSection s;
            s.Name = kind.sectionName;
            s.UnitWeight = 78.5f;
            sections.push_back(s);
        }
        sections.back().addEntry(kind.entry(j));
        // The file grows by about 32 bytes an entry: written and measured now and then.
        if (j % 256 == 0 || j * 32 >= size) {
            n = int16_t(sections.size() - 1);
            ReadWriteResultParams(1, n, sections, k, remaining);
            if (QFileInfo(paramsPath()).size() >= size)
                break;
        }
    }
    for (int i = 1; i <= n; ++i)
        writeSectionFiles(kind, i, sections[size_t(i)].entryCount());
    return QFileInfo(paramsPath()).size();
}

// The damaged file of the same size (the name takes what the other lines leave), beside the
// first section's piece and layout files; with wholeFirst it holds entry 1 and ends there.
void writeDamaged(const Kind& kind, qint64 size, bool wholeFirst)
{
    QDir(modelFolder()).removeRecursively();
    QDir().mkpath(modelFolder());
    writeSectionFiles(kind, 1, 1);
    const auto write = [&](qint64 nameLength) {
        TextLineWriter w;
        w.numberLine(int32_t(1));
        w.textLine(QString(int(nameLength), QChar('9')));
        w.numberLine(78.5f);
        w.numberLine(int32_t(32767));
        if (wholeFirst) {
            const StockEntry e = kind.entry(1);
            w.numberLine(e.X);
            w.numberLine(e.Y);
            w.numberLine(int32_t(e.Count));
            w.textLine(e.Label);
        }
        w.commit(paramsPath());
    };
    write(0);
    write(size - QFileInfo(paramsPath()).size());
}

struct Outcome {
    double readMs = 0;
    double reportMs = 0;
    int pages = 0;
    QString shown;
};

Outcome measure(const Kind& kind)
{
    Outcome out;
    int16_t n = 0, k = 0;
    std::vector<CuttingSection> sections;
    std::vector<int16_t> remaining;
    out.readMs = bench::timed([&] { ReadWriteResultParams(0, n, sections, k, remaining); });

    PrintDocument doc;
    CuttingConditions conditions;
    Observer observer;
    PreviewHost host{doc, conditions, {}, {}, &observer};
    out.reportMs = bench::timed([&] { buildDocument(kind.modelKind == 0 ? 2 : 3, host); });
    out.pages = doc.PageCount();
    out.shown = observer.shown;
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VOKT_HOME", home.path().toUtf8());
    appfolders::setUp();
    ApplicationState& s = appState();
    s.DataPath = home.path() + "/DATA/";
    s.ProjectName = "P.ITA";
    s.ModelName = "M.MDL";
    QDir().mkpath(modelFolder());
    ReadWriteIni(1);
    registerPlateResultReport();
    registerBarResultReport();

    // The sizes in KB: the arguments, or 40 and 1024.
    std::vector<qint64> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toLongLong() * 1024);
    if (sizes.empty())
        sizes = {qint64(40) * 1024, qint64(1024) * 1024};

    const Kind kinds[] = {{"plate", 0, "9"}, {"bar", 1, "3.2*60.5"}};
    std::printf("%-6s %-9s %10s %12s %12s %6s  %s\n", "report", "file", "bytes", "read ms", "report ms", "pages",
                "box");
    const auto print = [](const Kind& kind, const char* name, const Outcome& o) {
        std::printf("%-6s %-9s %10lld %12.1f %12.1f %6d  %s\n", kind.name, name,
                    static_cast<long long>(QFileInfo(paramsPath()).size()), o.readMs, o.reportMs, o.pages,
                    o.shown.isEmpty() ? "-" : o.shown.toUtf8().constData());
        std::fflush(stdout);
    };
    for (const Kind& kind : kinds) {
        s.ModelKind = kind.modelKind;
        writeInput(kind);
        for (const qint64 target : sizes) {
            const qint64 size = writeValid(kind, target);
            print(kind, "valid", measure(kind));
            writeDamaged(kind, size, false);
            print(kind, "damaged", measure(kind));
            writeDamaged(kind, size, true);
            print(kind, "cut short", measure(kind));
        }
    }

    std::printf("\n%-6s %-16s %12s %6s\n", "report", "title", "report ms", "pages");
    const auto printTitle = [](const Kind& kind, const QString& name, const Outcome& o) {
        std::printf("%-6s %-16s %12.1f %6d\n", kind.name, name.toUtf8().constData(), o.reportMs, o.pages);
        std::fflush(stdout);
    };
    for (const Kind& kind : kinds) {
        s.ModelKind = kind.modelKind;
        writeInput(kind);
        writeValid(kind, sizes.front());
        printTitle(kind, "short", measure(kind));
        for (const int length : {20000, 60000}) {
            writeTitle(kind, longTitle(length));
            printTitle(kind, QString("%1 chars").arg(length), measure(kind));
        }
        writeDamagedTitle(kind, 23 * 1024);
        printTitle(kind, "damaged 23 KB", measure(kind));
    }
    return 0;
}
