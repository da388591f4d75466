// One yield workbook import in a program of its own, for the test that kills an import
// part-way: the program folder is VOKT_HOME (with the product tables in TABLE/OptionTable1/),
// the data path its DATA/, and soffice the fake the test put on PATH. Arguments: the workbook
// and the project name. Exit status 0 when the project was made, 1 when the import refused.
#include <QCoreApplication>
#include <QFile>

#include "app_state.h"
#include "spreadsheet_conversion.h"
#include "yield_workbook_import.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    spreadsheet::setInstallFolders(QStringList());
    appState().DataPath = appfolders::programFolder() + QStringLiteral("DATA/");
    CoreObserver observer;
    WorkbookConversion conversion(observer);
    const yieldimport::Outcome outcome =
        yieldimport::ImportYieldWorkbookFiles(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), conversion, observer);
    return outcome == yieldimport::Outcome::Done ? 0 : 1;
}
