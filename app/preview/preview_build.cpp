/*
 * Turns a preview kind into a finished print document and works out how the view shows it. The
 * printouts sit in one shared table of functions, which has to be filled before buildDocument
 * runs, as an empty slot draws nothing. The printer settings and page margins also have to be
 * applied first, because the printouts place their texts by them. The zoom and scroll functions
 * are plain arithmetic on sizes and page counts and keep no state.
 */
#include "preview_build.h"

#include "app_state.h"
#include "cut_list_printouts.h"
#include "drawing_primitives.h"
#include "model_input_printout.h"
#include "number_text.h"
#include "print_document.h"
#include "table_printouts.h"

#include <QStringList>

#include <algorithm>

PreviewPrintouts& previewPrintouts()
{
    // One table for the whole program, made on the first call and returned by reference, so a slot
    // assigned anywhere is seen by the next build.
    static PreviewPrintouts printouts;
    return printouts;
}

void registerPreviewPrintouts()
{
    // The two result report slots are not touched here; while they are empty, kinds 2 and 3 build
    // an empty document.
    PreviewPrintouts& p = previewPrintouts();
    p.PrintStockTypeTable = PrintStockTypeTable;
    p.PrintPlateSizeTable = PrintPlateSizeTable;
    p.PrintRemnantRegistry = PrintRemnantRegistry;
    p.PrintRemnantStockList = PrintRemnantStockList;
    p.PreviewPlateInput = PreviewPlateInput;
    p.PreviewBarInput = PreviewBarInput;
    p.PreviewFrameInput = PreviewFrameInput;
    p.PrintModelInput = PrintModelInput;
}

int16_t previewKindFor(int16_t printKind, int16_t modelKind)
{
    switch (printKind) {
    case 10: case 11: case 12: case 13: case 14: case 15: case 20: case 30:
        return printKind;
    default:
        // Only model kind 1 leads to the bar report; any other value falls to the plate report.
        return modelKind == 1 ? 3 : 2;
    }
}

void applyPrinterSettings(PrintDocument& prn, const std::function<void()>& beforeOrientation)
{
    const ApplicationState& s = appState();
    prn.setDevice(s.PrnDeviceName);
    prn.setPaperSize(s.PrnPaperSize);
    if (beforeOrientation)
        beforeOrientation();
    prn.setOrientation(s.PrnLandscape == 0 ? 0 : 1);
    prn.setColorMode(s.PrnColorMode);
    // Has to come after setOrientation: the margins follow the orientation read back from the
    // document, not the stored setting.
    SetPageMargins(prn.Orientation());
}

QString printoutTitle(int16_t previewKind, int16_t modelKind)
{
    switch (previewKind) {
    case 2: return QStringLiteral("板取り結果リスト");
    case 3: return QStringLiteral("棒取り結果リスト");
    case 10: return QStringLiteral("定板種別定義");
    case 11: return QStringLiteral("定板サイズ定義");
    case 12: return QStringLiteral("残材登録データ");
    case 13: return QStringLiteral("板取り入力データ");
    case 14: return QStringLiteral("棒取り入力データ");
    case 15: return QStringLiteral("窓枠取り入力データ");
    // Calls itself once with 13 or 14, which do not look at the model kind, so the 0 passed on has
    // no effect. Kind 20 with model kind 1 gives the title of 14.
    case 20: return printoutTitle(modelKind != 0 ? 14 : 13, 0);
    case 30: return QStringLiteral("残材の残り一覧表");
    default: return QString();
    }
}

QString printJobName(int16_t previewKind, const ApplicationState& state)
{
    // Collects only the names that apply and are not empty, so the join leaves no stray slash.
    // Kind 12 with project P and model M gives "P", kind 13 gives "P/M", and kind 10 adds neither
    // name nor space.
    QStringList owner;
    if (previewKind != 10 && previewKind != 11 && !state.ProjectName.isEmpty())
        owner << state.ProjectName;
    if (previewKind != 10 && previewKind != 11 && previewKind != 12 && !state.ModelName.isEmpty())
        owner << state.ModelName;
    QString name = QStringLiteral("VOKT - ") + printoutTitle(previewKind, state.ModelKind);
    if (!owner.isEmpty())
        name += QLatin1Char(' ') + owner.join(QLatin1Char('/'));
    return name;
}

BuildResult buildDocument(int16_t previewKind, PreviewHost& host)
{
    host.Printer1.clear();
    host.Printer1.setDocName(printJobName(previewKind, appState()));
    PreviewPrintouts& p = previewPrintouts();
    // Calling an empty std::function would throw; the test leaves the cleared document as it is
    // instead.
    auto run = [&](const std::function<void(PreviewHost&)>& printout) {
        if (printout)
            printout(host);
    };
    switch (previewKind) {
    case 2:
    case 3: {
        const auto& report = previewKind == 2 ? p.PrintPlateResult : p.PrintBarResult;
        if (!report)
            return BuildResult::Built;
        // Zero asks for the counting pass, which writes the number of pages back. If it counts 5,
        // the second call receives 5 and draws; if it leaves 0, nothing is drawn.
        int16_t pages = 0;
        report(host, pages);
        if (pages > 0)
            report(host, pages);
        return BuildResult::Built;
    }
    case 10: run(p.PrintStockTypeTable); break;
    case 11: run(p.PrintPlateSizeTable); break;
    case 12: run(p.PrintRemnantRegistry); break;
    case 13: run(p.PreviewPlateInput); break;
    case 14: run(p.PreviewBarInput); break;
    case 15: run(p.PreviewFrameInput); break;
    case 30: run(p.PrintRemnantStockList); break;
    case 20:
        if (p.PrintModelInput) {
            // Starts at 0 so that only a printout that sets -1 itself stops the build.
            int16_t result = 0;
            p.PrintModelInput(host, result);
            if (result == -1)
                return BuildResult::Stopped;
        }
        break;
    default:
        break;
    }
    return BuildResult::Built;
}

int fitZoom(double viewWidth, double viewHeight, double pageWidth, double pageHeight)
{
    // The integer division drops the fraction. A view of 9000 × 6000 on a page of 11906 × 16838
    // gives 900000 / 11906 = 75 across and 600000 / 16838 = 35 down, so the zoom is 35.
    const auto ratio = [](double view, double page) {
        const long long num = static_cast<long long>(numtext::roundHalfEven(view * 100));
        const long long den = static_cast<long long>(numtext::roundHalfEven(page));
        return den != 0 ? num / den : 0;   // a page of no size: zoom 0, the view takes its least
    };
    const long long z1 = ratio(viewWidth, pageWidth);
    const long long z2 = ratio(viewHeight, pageHeight);
    return static_cast<int>(z1 < z2 ? z1 : z2);
}

PageScrollRange pageScrollRange(int16_t previewKind, int pageCount)
{
    PageScrollRange r;
    // Five pages give 0 to 4 for a result report and 1 to 5 otherwise; std::max keeps the maximum
    // from falling below the minimum when there are no pages.
    if (isResultReport(previewKind)) {
        r.minimum = 0;
        r.maximum = std::max(0, pageCount - 1);
    } else {
        r.minimum = 1;
        r.maximum = std::max(1, pageCount);
    }
    r.value = r.minimum;
    return r;
}

int pageForScrollValue(int scrollMinimum, int value)
{
    // The minimum tells the two numberings apart: from 0, value 3 is page 4; from 1, value 3 is
    // page 3. It has to be the minimum that pageScrollRange gave.
    return scrollMinimum != 0 ? value : value + 1;
}
