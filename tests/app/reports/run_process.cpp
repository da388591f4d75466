// A run in a program of its own, for the tests that kill a run part-way. The program folder is
// VOKT_HOME; VOKT.INI names the data path, the project and the model. Argument "run": the model
// is loaded into WORK/ as the model screen loads it and run as the run window runs it; "batch":
// every model of the project is run as 全モデル一括解析 runs them. Exit status 0 when every run
// completed, 1 when one did not, 2 for a wrong call or a program folder that cannot be set up.
#include <QCoreApplication>

#include "app_state.h"
#include "batch_analysis.h"
#include "model_files.h"
#include "run_drivers.h"
#include "settings_file.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString what = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
    if (!appfolders::setUp())
        return 2;
    ReadWriteIni(0);
    if (what == QLatin1String("run"))
        return LoadModelIntoWork() && runPreparedModel(nullptr, 2) ? 0 : 1;
    if (what == QLatin1String("batch")) {
        const batchanalysis::Outcome outcome = batchanalysis::AnalyzeModels([] { return runPreparedModel(nullptr, 2); });
        return outcome.failed.isEmpty() && outcome.notCopied.isEmpty() ? 0 : 1;
    }
    return 2;
}
