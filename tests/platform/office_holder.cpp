// A conversion of the spreadsheet application in a program of its own, for the tests that need
// another program's conversion: converts the workbook named by the argument, writes the path
// of its private folder on standard output and keeps the folder in use until standard input
// ends (or the program is killed). PATH, TMPDIR and XDG_CACHE_HOME come from the test.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include "spreadsheet_conversion.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    spreadsheet::setInstallFolders(QStringList());
    spreadsheet::Office office;
    std::vector<spreadsheet::SheetCsv> sheets;
    if (argc < 2 || office.open() != spreadsheet::Office::Status::Ready
        || !office.convertSheetsToCsv(QFile::decodeName(argv[1]), sheets))
        return 1;
    // The sheets are in a folder of the private folder.
    const QString folder = QFileInfo(QFileInfo(sheets.front().path).absolutePath()).absolutePath();
    std::printf("%s\n", QFile::encodeName(folder).constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
